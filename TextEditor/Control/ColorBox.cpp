// TColorBox: the colour list of the ruler dialog, with swatches, names and the custom entry.
#include "ColorBox.h"
#include "ModalDialog.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace {
struct TNamedEntry {
  const char* Name;
  TColor Color;
};

constexpr TColor Sys(int32_t AIndex) { return kSysColorFlag | static_cast<TColor>(AIndex); }

// Packed colours: red in the low byte.
const TNamedEntry Entries[] = {
    // Standard colours.
    {"Black", 0x000000}, {"Maroon", 0x000080}, {"Green", 0x008000}, {"Olive", 0x008080}, {"Navy", 0x800000},
    {"Purple", 0x800080}, {"Teal", 0x808000}, {"Gray", 0x808080}, {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},
    {"Lime", 0x00FF00}, {"Yellow", 0x00FFFF}, {"Blue", 0xFF0000}, {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00},
    {"White", 0xFFFFFF},
    // Extended colours.
    {"Money Green", 0xC0DCC0}, {"Sky Blue", 0xF0CAA6}, {"Cream", 0xF0FBFF}, {"Medium Gray", 0xA4A0A0},
    // System colours.
    {"Scroll Bar", Sys(COLOR_SCROLLBAR)}, {"Background", Sys(COLOR_BACKGROUND)},
    {"Active Caption", Sys(COLOR_ACTIVECAPTION)}, {"Inactive Caption", Sys(COLOR_INACTIVECAPTION)},
    {"Menu Background", Sys(COLOR_MENU)}, {"Window Background", Sys(COLOR_WINDOW)},
    {"Window Frame", Sys(COLOR_WINDOWFRAME)}, {"Menu Text", Sys(COLOR_MENUTEXT)},
    {"Window Text", Sys(COLOR_WINDOWTEXT)}, {"Active Caption Text", Sys(COLOR_CAPTIONTEXT)},
    {"Active Border", Sys(COLOR_ACTIVEBORDER)}, {"Inactive Border", Sys(COLOR_INACTIVEBORDER)},
    {"Application Workspace", Sys(COLOR_APPWORKSPACE)}, {"Highlight Background", Sys(COLOR_HIGHLIGHT)},
    {"Highlight Text", Sys(COLOR_HIGHLIGHTTEXT)}, {"Button Face", Sys(COLOR_BTNFACE)},
    {"Button Shadow", Sys(COLOR_BTNSHADOW)}, {"Gray Text", Sys(COLOR_GRAYTEXT)}, {"Button Text", Sys(COLOR_BTNTEXT)},
    {"Inactive Caption Text", Sys(COLOR_INACTIVECAPTIONTEXT)}, {"Button Highlight", Sys(COLOR_BTNHIGHLIGHT)},
    {"3D Dark Shadow", Sys(COLOR_3DDKSHADOW)}, {"3D Light", Sys(COLOR_3DLIGHT)},
    {"Info Text", Sys(COLOR_INFOTEXT)}, {"Info Background", Sys(COLOR_INFOBK)}, {"Hot Light", Sys(COLOR_HOTLIGHT)},
    {"Gradient Active Caption", Sys(COLOR_GRADIENTACTIVECAPTION)},
    {"Gradient Inactive Caption", Sys(COLOR_GRADIENTINACTIVECAPTION)}, {"Menu Highlight", Sys(COLOR_MENUHILIGHT)},
    {"Menu Bar", Sys(COLOR_MENUBAR)},
};

QColor ToColor(TColor C) {
  const TColor c = ColorToRGB(C);
  return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QIcon Swatch(TColor C) {
  QPixmap p(16, 12);
  p.fill(ToColor(C));
  QPainter painter(&p);
  painter.setPen(Qt::black);
  painter.drawRect(0, 0, 15, 11);
  return QIcon(p);
}

TColor FromColor(const QColor& C) {
  return static_cast<TColor>(C.red()) | static_cast<TColor>(C.green()) << 8 | static_cast<TColor>(C.blue()) << 16;
}
}  // namespace

TColorBox::TColorBox(QWidget* AParent) : QComboBox(AParent) {
  addItem(Swatch(0), QStringLiteral("Custom..."), QVariant::fromValue<uint>(0));
  for (const TNamedEntry& e : Entries) addItem(Swatch(e.Color), QString::fromLatin1(e.Name), QVariant::fromValue<uint>(e.Color));
  setMaxVisibleItems(16);
  OnCustomColor = [this](TColor& AColor) {
    QColorDialog dialog(ToColor(AColor), this);
    if (ShowModal(dialog) != QDialog::Accepted) return false;
    const QColor c = dialog.selectedColor();
    if (!c.isValid()) return false;
    AColor = FromColor(c);
    return true;
  };
  connect(this, &QComboBox::activated, this, [this](int AIndex) { Activated(AIndex); });
}

TColor TColorBox::Selected() const {
  const int i = currentIndex();
  return i <= 0 ? FCustomColor : static_cast<TColor>(itemData(i).toUInt());
}

void TColorBox::SetCustomColor(TColor AColor) {
  FCustomColor = AColor;
  setItemIcon(0, Swatch(AColor));
  setItemData(0, QVariant::fromValue<uint>(AColor));
}

void TColorBox::SetSelected(TColor AColor) {
  int found = -1;
  for (int i = 1; i < count() && found < 0; ++i)
    if (static_cast<TColor>(itemData(i).toUInt()) == AColor) found = i;
  if (found < 0) {
    SetCustomColor(AColor);
    found = 0;
  }
  setCurrentIndex(found);
  FPreviousIndex = found;
  if (OnChange) OnChange();
}

void TColorBox::Activated(int AIndex) {
  if (AIndex == 0) {
    TColor c = FCustomColor;
    if (!OnCustomColor || !OnCustomColor(c)) {
      setCurrentIndex(FPreviousIndex < 0 ? 0 : FPreviousIndex);
      return;
    }
    SetCustomColor(c);
  }
  FPreviousIndex = AIndex;
  if (OnChange) OnChange();
}
