// The fields the settings frames share: numbers shown and read in the user's regional format, opacity in
// percent, edit fields on the editor control, themed buttons and the font field. This unit keeps the editor and
// themed-control headers away from the frames, whose engine headers name some of the same things.
#pragma once

#include <QFont>
#include <QWidget>

#include <functional>
#include <vector>

#include "QBString.h"

class QCheckBox;
class QGridLayout;
class QLabel;
class TColorContainer;
class TTextEditor;
class TUxButton;

// A labelled field in the next row of a frame's grid; the label's mnemonic focuses the field.
QLabel* AddRow(QGridLayout* AGrid, StringView ALabel, QWidget* AField);
// A widget spanning the next row.
void AddWide(QGridLayout* AGrid, QWidget* AWidget);
// A group caption spanning the next row (bold, with space above all but the first), naming what the rows below set.
QLabel* AddCaption(QGridLayout* AGrid, StringView ACaption);
// A check box; an interactive colour swatch; the themed tool-bar area that holds page buttons.
QCheckBox* NewCheck(QWidget* AParent, StringView ACaption);
TColorContainer* NewColorField(QWidget* AParent);
QWidget* NewPageBar(QWidget* AParent);

// Doubles in the general form with 15 significant digits, integers in plain decimal, both in the user's format
// (QLocale::system(), without digit grouping).
String LocalFloatText(double AValue);
String LocalIntText(int32_t AValue);
// A single in the general form with the fewest digits that read back as the same single.
String LocalSingleText(float AValue);
// A double by a fixed picture "0.00###": the zeros after the point are always shown, each # only when not zero;
// rounded halves away from zero, without a sign when nothing but zeros is left.
String LocalPictureText(double AValue, StringView APicture);
// EConvertError "'%s' is not a valid floating point value" / "'%s' is not a valid integer value".
double ReadFloat(const String& AText);
int32_t ReadInt(const String& AText);
// Opacity byte in percent, rounded halves to even; a percent back to a byte, clamped to [0, 255].
int32_t OpacityPercent(uint8_t AOpacity);
uint8_t OpacityFromPercent(double APercent);

// An edit field: a single-line editor control, or a multi-line one for the data pages.
class TFrameEdit : public QWidget {
  Q_OBJECT

 public:
  TFrameEdit(QWidget* AParent, bool AMultiLine = false);
  String Text() const;
  // Replaces the whole text (fires OnChange like typing does).
  void SetText(const String& AText);
  // The lines that are not empty; the lines replaced as one batch.
  std::vector<String> Lines() const;
  void Fill(const std::vector<String>& ALines);
  TTextEditor* Editor() const { return FEditor; }
  std::function<void()> OnChange;

 private:
  TTextEditor* FEditor;
};

inline TFrameEdit* NewEditField(QWidget* AParent) { return new TFrameEdit(AParent); }
inline String FieldText(const TFrameEdit* AField) { return AField->Text(); }
inline void SetFieldText(TFrameEdit* AField, const String& AText) { AField->SetText(AText); }
inline double ReadFloat(const TFrameEdit* AField) { return ReadFloat(AField->Text()); }
inline int32_t ReadInt(const TFrameEdit* AField) { return ReadInt(AField->Text()); }

// A themed push or toggle button.
class TFrameButton : public QWidget {
  Q_OBJECT

 public:
  TFrameButton(QWidget* AParent, StringView ACaption);
  String Caption() const;
  bool Down() const;
  void SetDown(bool AValue);
  // The button Enter presses.
  bool Default() const;
  void SetDefault(bool AValue);
  void Click();
  std::function<void()> OnClick;

 private:
  TUxButton* FButton;
};

// A panel that shows a font in itself with the caption "name, size pt", and a "…" button that opens the font
// dialog; confirming copies the font in and fires OnChange.
class TFontField : public QWidget {
  Q_OBJECT

 public:
  explicit TFontField(QWidget* AParent);
  const QFont& Font() const { return FFont; }
  void SetFont(const QFont& AFont);
  String Caption() const;
  std::function<void()> OnChange;
  // Shows the font dialog on the field's font.
  void ChooseFont();

 private:
  QFont FFont;
  QLabel* FPanel;
  void Show();
};
