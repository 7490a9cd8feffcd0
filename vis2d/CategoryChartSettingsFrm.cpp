// The general page writes the legend and label settings; the categories page edits one category at a time.
#include "CategoryChartSettingsFrm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QVBoxLayout>

#include "CategoryChart.h"
#include "ElementSettingsFrm.h"
#include "FrameFields.h"
#include "FrameFonts.h"
#include "QtText.h"
#include "StyleSwatch.h"

namespace {

// Edits a category chart on a general page, a categories page and, if the chart names a frame
// class for it, a details page. The general page follows the usual fill and write pair of
// Initialize and UpdateDrawable. On the categories page, choosing a row leads to ShowCategory,
// which points a single shared category frame at the chosen element, and changes in that frame
// come back through CategoryChanged to refresh the row. List items hold plain pointers to the
// chart's elements, so Initialize must rebuild the list whenever the frame gets another chart.
QIcon SwatchIcon(const TCategoryElement& AElement) { return QIcon(QPixmap::fromImage(StyleSwatch(AElement.Style()))); }

}  // namespace

TVis2D_CategoryChartSettingsFrm::TVis2D_CategoryChartSettingsFrm(QWidget* AOwner, TDrawable* ADrawable)
    : TDrawableOptionsFrm(AOwner, ADrawable) {
  TCategoryChart& chart = Edited<TCategoryChart>();
  const String& type = chart.ChartTypeName();
  // A chart with a name shows its type, a colon and the name; without one, the type stands alone.
  setWindowTitle(QStr(chart.Name().empty() ? type : type + u": " + chart.Name()));
  QWidget* general = AddPage(u"&General");
  QWidget* categories = AddPage(u"&Categories");
  // Stays null when the chart names no details class, and then neither the page nor its frame is
  // made.
  QWidget* details = chart.DetailsOptionsFormClass().empty() ? nullptr : AddPage(u"&Details");

  QGridLayout* g = BuildFieldFrame(false, true, general);
  QWidget* p = g->parentWidget();
  AddCaption(g, u"Legend");
  cbLegend = NewCheck(p, u"Visibl&e");
  AddWide(g, cbLegend);
  pnLegendFont = new TFontField(p);
  AddRow(g, u"&Font:", pnLegendFont);
  auto* legendStyle = new QWidget(p);
  auto* row = new QHBoxLayout(legendStyle);
  row->setContentsMargins(0, 0, 0, 0);
  imgLegendStyle = new QLabel(legendStyle);
  btnLegendStyle = new TFrameButton(legendStyle, u"…");
  btnLegendStyle->setFixedWidth(28);
  row->addWidget(imgLegendStyle);
  row->addWidget(btnLegendStyle);
  row->addStretch(1);
  // The row's widget is only a container for swatch and button, so the label's shortcut is
  // directed to the button itself.
  AddRow(g, u"Bo&x style:", legendStyle)->setBuddy(btnLegendStyle);
  AddCaption(g, u"Category labels");
  cbLabelsVisible = NewCheck(p, u"Visi&ble");
  AddWide(g, cbLabelsVisible);
  pnLabelFont = new TFontField(p);
  AddRow(g, u"F&ont:", pnLabelFont);
  eLabelPosition = NewEditField(p);
  AddRow(g, u"&Position:", eLabelPosition);
  AddCaption(g, u"Value labels");
  cbValueLabels = NewCheck(p, u"V&isible");
  AddWide(g, cbValueLabels);
  pnValueLabelFont = new TFontField(p);
  AddRow(g, u"Fon&t:", pnValueLabelFont);
  eValueLabelPosition = NewEditField(p);
  AddRow(g, u"Po&sition:", eValueLabelPosition);
  eValueLabelFormat = NewEditField(p);
  AddRow(g, u"Fo&rmat:", eValueLabelFormat);

  auto* split = new QHBoxLayout;
  lvCategories = new QListWidget(categories);
  lvCategories->setIconSize(QSize(32, 32));
  lvCategories->setMaximumWidth(180);
  FCategoryPanel = new QWidget(categories);
  auto* panelLayout = new QVBoxLayout(FCategoryPanel);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  split->addWidget(lvCategories);
  split->addWidget(FCategoryPanel, 1);
  // The cast relies on AddPage giving its page a QVBoxLayout; with another layout class it would
  // be undefined behaviour.
  static_cast<QVBoxLayout*>(categories->layout())->addLayout(split);

  if (details) {
    FDetailsFrm = CreateByClassName(chart.DetailsOptionsFormClass(), this, &chart);
    // An unregistered class name yields nullptr, which leaves the page empty and FDetailsFrm null
    // for the later checks.
    if (FDetailsFrm) Embed(FDetailsFrm, details);
  }

  auto apply = [this] { UpdateDrawable(); };
  // The position and format fields are not wired here; their text is stored with the next
  // UpdateDrawable.
  for (QCheckBox* c : {cbLegend, cbLabelsVisible, cbValueLabels}) connect(c, &QCheckBox::toggled, this, apply);
  for (TFontField* f : {pnLegendFont, pnLabelFont, pnValueLabelFont}) f->OnChange = apply;
  btnLegendStyle->OnClick = [this] { EditLegendStyle(); };
  connect(lvCategories, &QListWidget::currentRowChanged, this, [this](int ARow) { ShowCategory(ARow); });
  SetPage(FPageButtons.front());
}

void TVis2D_CategoryChartSettingsFrm::Initialize() {
  TDrawableOptionsFrm::Initialize();
  TCategoryChart& c = Edited<TCategoryChart>();
  cbLegend->setChecked(c.ShowLegend());
  pnLegendFont->SetFont(ToQFont(c.LegendFont()));
  imgLegendStyle->setPixmap(QPixmap::fromImage(StyleSwatch(c.LegendStyle(), 24, 16)));
  cbLabelsVisible->setChecked(c.LabelVisible());
  pnLabelFont->SetFont(ToQFont(c.LabelFont()));
  SetFieldText(eLabelPosition, LocalFloatText(c.LabelPosition()));
  cbValueLabels->setChecked(c.ValueLabelVisible());
  pnValueLabelFont->SetFont(ToQFont(c.ValueFont()));
  SetFieldText(eValueLabelPosition, LocalFloatText(c.ValueLabelPosition()));
  SetFieldText(eValueLabelFormat, c.ValueFormat());
  // Clearing and refilling can move the current row, and each move would call ShowCategory on a
  // half-built list. The blocker holds until the end of the method, so setCurrentRow below is
  // silent too.
  const QSignalBlocker quiet(lvCategories);
  lvCategories->clear();
  for (int32_t i = 0; i < c.Categories().Count(); ++i) {
    const TCategoryElement& e = c.Categories().Item(i);
    auto* item = new QListWidgetItem(SwatchIcon(e), QStr(e.Label()));
    // The pointer must be read back as TCategoryElement*, the type it was stored from; casting the
    // void* straight to a base class could give a wrong address. The const_cast is needed because
    // the category frame edits the element.
    item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(const_cast<TCategoryElement*>(&e))));
    lvCategories->addItem(item);
  }
  if (FDetailsFrm && FDetailsFrm->Drawable() != &c) FDetailsFrm->Reassign(&c);
  // On the first fill there is no category frame yet; ShowCategory makes it when a row is chosen.
  if (FCatFrm) {
    // The category shown before may belong to another chart now: show the first one, or drop the frame.
    if (lvCategories->count() > 0) {
      lvCategories->setCurrentRow(0);
      // Called by hand, since the blocked list does not report the new row.
      ShowCategory(0);
    } else {
      delete FCatFrm;
      // The null pointer makes ShowCategory create a new frame once a chart with categories is
      // shown.
      FCatFrm = nullptr;
    }
  }
}

// Writes the general page only. The categories and the details are written by their own frames,
// and the legend style by its own window.
void TVis2D_CategoryChartSettingsFrm::UpdateDrawable() {
  if (!FInitialized) return;
  TCategoryChart& c = Edited<TCategoryChart>();
  c.SetShowLegend(cbLegend->isChecked());
  c.SetLegendFont(WithQFont(c.LegendFont(), pnLegendFont->Font()));
  c.SetLabelVisible(cbLabelsVisible->isChecked());
  c.SetLabelFont(WithQFont(c.LabelFont(), pnLabelFont->Font()));
  c.SetLabelPosition(ReadFloat(eLabelPosition));
  c.SetValueLabelVisible(cbValueLabels->isChecked());
  c.SetValueFont(WithQFont(c.ValueFont(), pnValueLabelFont->Font()));
  c.SetValueLabelPosition(ReadFloat(eValueLabelPosition));
  c.SetValueFormat(FieldText(eValueLabelFormat));
  TDrawableOptionsFrm::UpdateDrawable();
}

void TVis2D_CategoryChartSettingsFrm::ShowCategory(int AIndex) {
  QListWidgetItem* item = lvCategories->item(AIndex);
  // The list reports row -1 when no row is current; item() then returns nullptr and the frame
  // stays on its last category.
  if (!item) return;
  auto* element = static_cast<TCategoryElement*>(item->data(Qt::UserRole).value<void*>());
  if (!FCatFrm) {
    // Created on first use and then reused: a later row only reassigns the frame, which first
    // hands its pending edits to the previous category.
    FCatFrm = Create<TVis2D_CategorySettingsFrm>(this, element);
    FCatFrm->OnChange = [this] { CategoryChanged(); };
    Embed(FCatFrm, FCategoryPanel);
  } else if (FCatFrm->Drawable() != element) {
    FCatFrm->Reassign(element);
  }
  // A child widget created after its parent is on screen stays hidden until it is shown.
  FCatFrm->show();
}

void TVis2D_CategoryChartSettingsFrm::CategoryChanged() {
  // The cast holds because ShowCategory gives this frame nothing but category elements.
  auto* element = static_cast<TCategoryElement*>(FCatFrm->Drawable());
  for (int i = 0; i < lvCategories->count(); ++i) {
    QListWidgetItem* item = lvCategories->item(i);
    // Rows are matched by element, not by the current row, which may already be the next category
    // while Reassign still writes edits to the previous one.
    if (item->data(Qt::UserRole).value<void*>() != element) continue;
    item->setText(QStr(element->Label()));
    item->setIcon(SwatchIcon(*element));
  }
}

void TVis2D_CategoryChartSettingsFrm::EditLegendStyle() {
  TCategoryChart& c = Edited<TCategoryChart>();
  // The window is modal, so the call returns after editing is over and the swatch below shows the
  // final style. It is drawn at 24 by 16, as in Initialize.
  c.LegendStyle().ShowOptionsForm(this);
  imgLegendStyle->setPixmap(QPixmap::fromImage(StyleSwatch(c.LegendStyle(), 24, 16)));
}
