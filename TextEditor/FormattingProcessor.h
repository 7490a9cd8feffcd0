// Formatting processors: the base class an editor consults to colour text and export it as HTML, the CSS
// helpers, hyperlinks, and the bracket-list and documentation-source processors.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "CaretPos.h"
#include "EditorSupport.h"
#include "QBGeometry.h"
#include "QBPersistent.h"
#include "QBString.h"
#include "QBSysColors.h"

using TGetLineWidthEvent = std::function<int32_t(int32_t ALineIndex)>;
using TGetCharEvent = std::function<char16_t(int32_t ALineIndex, int32_t ACol)>;
using TGetLineCountEvent = std::function<int32_t()>;
using TGetWordEvent = std::function<String(const TPoint& APoint, bool APascalIdent)>;
using TGetWordBoundaryEvent = std::function<bool(const TPoint& APoint, int32_t& SP, int32_t& EP)>;

struct TCSSDeclaration {
  String CSSProperty;
  String Value;
  friend bool operator==(const TCSSDeclaration&, const TCSSDeclaration&) = default;
};
using TCSSDeclarationBlock = std::vector<TCSSDeclaration>;

// Selector is a class name without the leading period; a rule's index is its CSS class number.
struct TCSSRule {
  String Selector;
  TCSSDeclarationBlock Declarations;
  friend bool operator==(const TCSSRule&, const TCSSRule&) = default;
};
using TCSSRules = std::vector<TCSSRule>;

struct TColorScheme {
  TColor Default = 0;
  TColor Accent1 = 0;
  TColor Accent2 = 0;
  TColor Accent3 = 0;
  TColor Soft = 0;
  TColor Intense = 0;
};

TCSSDeclaration MakeCSSDeclaration(const String& AProperty, const String& AValue);
// Declarations with an empty property are left out.
TCSSRule MakeCSSRule(const String& ASelector, std::initializer_list<TCSSDeclaration> ADeclarations);
// "#" and the red, green and blue bytes as upper-case hexadecimal digits; system colours are not translated.
String ColorToCSS(TColor AColor);

struct TLinkRec {
  TPoint Location;  // X = column of the link's first character, Y = line
  int32_t EndPos = 0;
  String Caption;
  String URL;
};

class THyperlink {
 public:
  THyperlink(const TPoint& ALocation, int32_t AEndPos, const String& ACaption, const String& AURL)
      : Location(ALocation), EndPos(AEndPos), Caption(ACaption), ExplicitURL(AURL) {}
  TPoint Location;
  int32_t EndPos;
  String Caption;
  String ExplicitURL;
  // ExplicitURL, or the caption when there is none.
  String URL() const { return ExplicitURL.empty() ? Caption : ExplicitURL; }
  TLinkRec ToRecord() const { return TLinkRec{Location, EndPos, Caption, URL()}; }
};

// Reads the text only through the callbacks the attached editor installs, and serves one editor at a time.
class TFormattingProcessor : public TPersistent {
 public:
  TFormattingProcessor() = default;
  TFormattingProcessor(const TFormattingProcessor&) = delete;
  TFormattingProcessor& operator=(const TFormattingProcessor&) = delete;

  TNotifyEvent OnChange;
  TGetLineWidthEvent OnGetLineWidth;
  TGetCharEvent OnGetChar;
  TGetLineCountEvent OnGetLineCount;
  TGetWordEvent OnGetWord;
  TGetWordBoundaryEvent OnGetWordBoundary;

  // Changes only the record's Color and Style.
  virtual void GetCharFormat(int32_t ALineIndex, int32_t ACol, char16_t AChar, TFontRecord& AFontRecord) = 0;
  // What else must be repainted after a change of the document: ctNone nothing, ctFile everything, ctLineRange
  // lines Data1 to Data2.
  virtual TChangeRecord FileChangeNotification(TChangeType ChangeType, int32_t Data1, int32_t Data2, int32_t Data3,
                                               int32_t Data4);
  virtual TCSSRules GetCSSRules() = 0;
  // An index into GetCSSRules; above 0xFFFF two indices (low 16 bits, then high).
  virtual int32_t GetCharCSSClass(int32_t ALineIndex, int32_t ACol, char16_t AChar) = 0;
  virtual void ApplyColorScheme(const TColorScheme& AColorScheme) = 0;
  // A cache block allocated with new[] (the editor frees it with delete[]) and its size; none by default.
  virtual int32_t GetCache(uint8_t*& ACache);
  virtual bool RestoreCache(uint8_t* ACache, int32_t ASize);
  virtual void ClearCache();

  void BeginUpdate() { ++FUpdateLevel; }
  void EndUpdate();
  int32_t UpdateLevel() const { return FUpdateLevel; }

 protected:
  // OnChange, unless an update is in progress.
  void Changed();
  // The callbacks, safe while none is installed (no lines).
  int32_t LineCount() const { return OnGetLineCount ? OnGetLineCount() : 0; }
  int32_t LineWidth(int32_t ALineIndex) const { return OnGetLineWidth ? OnGetLineWidth(ALineIndex) : 0; }
  char16_t CharAt(int32_t ALineIndex, int32_t ACol) const { return OnGetChar ? OnGetChar(ALineIndex, ACol) : u' '; }

 private:
  int32_t FUpdateLevel = 0;
};

// Colours bracketed lists: the brackets themselves and everything inside them on a line.
class TBracketListFormattingProcessor : public TFormattingProcessor {
 public:
  String ClassName() const override { return u"TBracketListFormattingProcessor"; }
  void Assign(const TPersistent* Source) override;

  TColor BracketColor() const { return FBracketColor; }
  void SetBracketColor(TColor Value);

  // The character is a bracket, or the running depth over the line up to it is positive.
  bool IsInBracketList(int32_t ALineIndex, int32_t ACol) const;

  void GetCharFormat(int32_t ALineIndex, int32_t ACol, char16_t AChar, TFontRecord& AFontRecord) override;
  TCSSRules GetCSSRules() override;
  int32_t GetCharCSSClass(int32_t ALineIndex, int32_t ACol, char16_t AChar) override;
  void ApplyColorScheme(const TColorScheme& AColorScheme) override;

 private:
  TColor FBracketColor = 0x999999;
};

// The markup of the documentation source: line marks (! < > § and doubled << >> §§), code between backquotes
// and links between ‹ and ›.
class TQBRefFormattingProcessor : public TFormattingProcessor {
 public:
  String ClassName() const override { return u"TQBRefFormattingProcessor"; }
  void Assign(const TPersistent* Source) override;

  TColor HeadingColor() const { return FHeadingColor; }
  TColor LinkColor() const { return FLinkColor; }
  TColor CodeColor() const { return FCodeColor; }
  void SetHeadingColor(TColor Value);
  void SetLinkColor(TColor Value);
  void SetCodeColor(TColor Value);

  void GetCharFormat(int32_t ALineIndex, int32_t ACol, char16_t AChar, TFontRecord& AFontRecord) override;
  TCSSRules GetCSSRules() override;
  // 0 text, 1 link, 2 code, 3 input, 4 output, 5 failure, 6 main heading, 7 subheading, 8 markup.
  int32_t GetCharCSSClass(int32_t ALineIndex, int32_t ACol, char16_t AChar) override;
  void ApplyColorScheme(const TColorScheme& AColorScheme) override;

 private:
  TColor FHeadingColor = 0x008000;
  TColor FLinkColor = 0xFF0000;
  TColor FCodeColor = 0x999999;
};
