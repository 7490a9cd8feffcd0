// The caret and selection anchor of a document, and the change records that report repaint areas.
#pragma once

#include <cstdint>
#include <functional>

#include "QBGeometry.h"

enum TSelectionType : uint8_t { stLineBased, stBlock };

enum TChangeType : uint8_t { ctNone, ctFile, ctLineRange, ctBlock, ctLine, ctLineFrom, ctChar, ctTwoChars, ctPostFile };

struct TChangeRecord {
  TChangeType ChangeType = ctNone;
  int32_t Data1 = 0;
  int32_t Data2 = 0;
  int32_t Data3 = 0;
  int32_t Data4 = 0;
  friend constexpr bool operator==(const TChangeRecord&, const TChangeRecord&) = default;
};

using TNotifyEvent = std::function<void(void* Sender)>;
using TChangeEvent =
    std::function<void(void* Sender, TChangeType ChangeType, int32_t Data1, int32_t Data2, int32_t Data3, int32_t Data4)>;

// Never clamps: the document's movements keep the caret inside the text.
class TCaretPos {
 public:
  TNotifyEvent OnChange;
  TChangeEvent OnSelChange;

  TCaretPos() = default;
  TCaretPos(const TCaretPos&) = delete;
  TCaretPos& operator=(const TCaretPos&) = delete;

  void Reset();

  TPoint Data() const { return FCaretPos; }
  TPoint SelEnd() const { return FSelStartPos; }
  int32_t X() const { return FCaretPos.X; }
  int32_t Y() const { return FCaretPos.Y; }
  TPoint FirstPoint() const;
  TPoint LastPoint() const;
  TPoint GetFirstPoint() const { return FirstPoint(); }
  TPoint GetLastPoint() const { return LastPoint(); }
  TSelectionType SelectionType() const { return FSelectionType; }
  void SetSelectionType(TSelectionType Value);

  void SetX(int32_t AX, bool SelEnd);
  void SetY(int32_t AY, bool SelEnd);
  void SetPoint(int32_t AX, int32_t AY, bool SelEnd);
  void SetPoint(TPoint APoint, bool SelEnd) { SetPoint(APoint.X, APoint.Y, SelEnd); }
  void CreateSelection(TPoint ASelStart, TPoint ASelEnd, TSelectionType ASelectionType);
  void RemoveSelection();

  void GetSelBdry(TPoint& FirstPoint, TPoint& SecondPoint) const;
  void GetSelBdry(TPoint PointA, TPoint PointB, TPoint& FirstPoint, TPoint& SecondPoint) const;
  // Shifts columns after an indentation change of the selected lines.
  void InternalPush(int32_t Size, bool LastLine);

  // The repaint area of the current selection.
  TChangeRecord Extent() const;

 private:
  TPoint FCaretPos;
  TPoint FSelStartPos;
  TSelectionType FSelectionType = stLineBased;
  TChangeRecord FSavedSelExtent;

  void Changed();
  void SelChanged(const TChangeRecord& R);
  void SelChanged(TChangeType T, int32_t D1, int32_t D2, int32_t D3 = 0, int32_t D4 = 0);
  void CollapseTo(TPoint P);
};
