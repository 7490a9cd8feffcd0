// Histogram and XY plot frames; the data pages are read line by line in the user's number format.
#include "PlotSettingsFrm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ElementSettingsFrm.h"
#include "FrameFields.h"
#include "Histogram.h"
#include "QBException.h"
#include "QBFormat.h"
#include "QtText.h"
#include "XYPlot.h"

namespace {

// Strips the white space at both ends, such as the blank that follows the semicolon in "1; 2".
String Trim(const String& S) { return FromQStr(QStr(S).trimmed()); }

}  // namespace

// The panel must already have a QVBoxLayout: the layout is used without a null test and cast
// without a type test. AApply is what a click on the button runs.
TDataPage::TDataPage(QWidget* APanel, const std::function<void()>& AApply) {
  Editor = new TFrameEdit(APanel, true);
  APanel->layout()->addWidget(Editor);
  Apply = new TFrameButton(APanel, u"&Apply");
  Apply->setMinimumWidth(90);
  Apply->OnClick = AApply;
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(Apply);
  static_cast<QVBoxLayout*>(APanel->layout())->addLayout(row);
}

void TDataPage::Fill(const std::vector<String>& ALines) { Editor->Fill(ALines); }

std::vector<String> TDataPage::Lines() const { return Editor->Lines(); }

// --- Histogram ---

TVis2D_HistogramSettingsFrm::TVis2D_HistogramSettingsFrm(QWidget* AOwner, TDrawable* ADrawable)
    : TDrawableOptionsFrm(AOwner, ADrawable) {
  setWindowTitle(QStr(u"Histogram Settings"));
  THistogram& h = Edited<THistogram>();
  QWidget* style = AddPage(u"&Style");
  QWidget* data = AddPage(u"&Data");
  QWidget* bins = AddPage(u"&Bin settings");
  FStyle = Create<TVis2D_ElementSettingsFrm>(this, &h.Style());
  Embed(FStyle, style);
  // Data must exist before SetPage is called at the end of the constructor, because SetPage fills
  // it.
  Data = std::make_unique<TDataPage>(data, [this] { ApplyData(); });
  QGridLayout* g = BuildFieldFrame(false, true, bins);
  eBinWidth = NewEditField(g->parentWidget());
  AddRow(g, u"Bin &width:", eBinWidth);
  eStartValue = NewEditField(g->parentWidget());
  AddRow(g, u"&Start value:", eStartValue);
  // Inside the constructor this call reaches this class's own SetPage, so the data page is filled
  // from the start.
  SetPage(FPageButtons.front());
}

// The editor is refilled whichever page was chosen, so its text matches the drawable after each
// page change.
void TVis2D_HistogramSettingsFrm::SetPage(TFrameButton* AButton) {
  TDrawableOptionsFrm::SetPage(AButton);
  std::vector<String> lines;
  for (double v : Edited<THistogram>().Data()) lines.push_back(LocalFloatText(v));
  Data->Fill(lines);
  // From here on the editor's lines stand for the drawable's data. Before that, ApplyData would
  // take an empty editor for an empty data set.
  FDataLoaded = true;
}

void TVis2D_HistogramSettingsFrm::ApplyData() {
  if (!FInitialized || !FDataLoaded) return;
  // The lines are collected first and stored in one step, so a line that ReadFloat rejects with an
  // exception leaves the drawable's old data in place.
  std::vector<double> values;
  for (const String& line : Data->Lines()) values.push_back(ReadFloat(line));
  Edited<THistogram>().SetData(values);
  // This also writes the bin width and start value from their fields, so Apply on the data page
  // covers the settings page too.
  UpdateDrawable();
}

void TVis2D_HistogramSettingsFrm::Initialize() {
  TDrawableOptionsFrm::Initialize();
  THistogram& h = Edited<THistogram>();
  SetFieldText(eBinWidth, LocalFloatText(h.BinWidth()));
  SetFieldText(eStartValue, LocalFloatText(h.StartAt()));
  // The style frame edits an object that belongs to the histogram. When this frame now edits
  // another histogram, the style frame has to follow; otherwise it would go on changing the
  // previous one's style.
  if (FStyle->Drawable() != &h.Style()) FStyle->Reassign(&h.Style());
}

void TVis2D_HistogramSettingsFrm::UpdateDrawable() {
  // Until the fields have been loaded they hold no values of the drawable, and writing them back
  // would overwrite its settings.
  if (!FInitialized) return;
  THistogram& h = Edited<THistogram>();
  h.SetBinWidth(ReadFloat(eBinWidth));
  h.SetStartAt(ReadFloat(eStartValue));
  TDrawableOptionsFrm::UpdateDrawable();
}

// --- XY plot ---

TVis2D_XYPlotSettingsFrm::TVis2D_XYPlotSettingsFrm(QWidget* AOwner, TDrawable* ADrawable)
    : TDrawableOptionsFrm(AOwner, ADrawable) {
  setWindowTitle(QStr(u"XY Plot Settings"));
  TXYPlot& plot = Edited<TXYPlot>();
  QWidget* style = AddPage(u"&Style");
  QWidget* data = AddPage(u"&Data");
  QWidget* kind = AddPage(u"Di&agram type");
  FStyle = Create<TVis2D_ElementSettingsFrm>(this, &plot.Style());
  Embed(FStyle, style);
  Data = std::make_unique<TDataPage>(data, [this] { ApplyData(); });
  QGridLayout* g = BuildFieldFrame(false, true, kind);
  QWidget* p = g->parentWidget();
  cbPoints = NewCheck(p, u"&Point markers");
  AddWide(g, cbPoints);
  cbLines = NewCheck(p, u"&Lines");
  AddWide(g, cbLines);
  cbArea = NewCheck(p, u"A&rea");
  AddWide(g, cbArea);
  ePointSize = NewEditField(p);
  lbPointSize = AddRow(g, u"S&ize:", ePointSize);
  // The size field matters only with point markers, so it and its label follow the check box
  // before the change is applied.
  connect(cbPoints, &QCheckBox::toggled, this, [this] {
    ePointSize->setEnabled(cbPoints->isChecked());
    lbPointSize->setEnabled(cbPoints->isChecked());
    UpdateDrawable();
  });
  connect(cbLines, &QCheckBox::toggled, this, [this] { UpdateDrawable(); });
  connect(cbArea, &QCheckBox::toggled, this, [this] { UpdateDrawable(); });
  SetPage(FPageButtons.front());
}

void TVis2D_XYPlotSettingsFrm::SetPage(TFrameButton* AButton) {
  TDrawableOptionsFrm::SetPage(AButton);
  std::vector<String> lines;
  // A semicolon separates the coordinates because a comma may be the decimal sign in the user's
  // format, as in "1,5; 2,5".
  for (const TPointD& q : Edited<TXYPlot>().Data()) lines.push_back(LocalFloatText(q.X) + u"; " + LocalFloatText(q.Y));
  Data->Fill(lines);
  FDataLoaded = true;
}

void TVis2D_XYPlotSettingsFrm::ApplyData() {
  if (!FInitialized || !FDataLoaded) return;
  std::vector<TPointD> points;
  for (const String& line : Data->Lines()) {
    // The first semicolon splits the line: "3; 4" gives "3" and " 4", and Trim removes the blank.
    // A second semicolon would stay in the part read as y.
    const size_t semicolon = line.find(u';');
    if (semicolon == String::npos) throw Exception(Format(u"Invalid point: \"%s\"", line));
    // Reading x in its own statement fixes the order, so with two bad numbers the error concerns
    // x. As with the histogram, nothing is stored until all lines are read.
    const double x = ReadFloat(Trim(line.substr(0, semicolon)));
    points.emplace_back(x, ReadFloat(Trim(line.substr(semicolon + 1))));
  }
  Edited<TXYPlot>().SetData(points);
  UpdateDrawable();
}

void TVis2D_XYPlotSettingsFrm::Initialize() {
  TDrawableOptionsFrm::Initialize();
  TXYPlot& plot = Edited<TXYPlot>();
  // setChecked emits toggled when the state changes, and the handlers connected in the constructor
  // then call UpdateDrawable.
  cbPoints->setChecked(plot.Points());
  cbLines->setChecked(plot.Lines());
  cbArea->setChecked(plot.Area());
  SetFieldText(ePointSize, LocalIntText(plot.PointSize()));
  // The enabled states are set here as well, because toggled does not fire when the box already
  // has the wanted state.
  ePointSize->setEnabled(plot.Points());
  lbPointSize->setEnabled(plot.Points());
  if (FStyle->Drawable() != &plot.Style()) FStyle->Reassign(&plot.Style());
}

void TVis2D_XYPlotSettingsFrm::UpdateDrawable() {
  // Check boxes can call this while the frame is still being loaded; until FInitialized is set,
  // such calls change nothing.
  if (!FInitialized) return;
  TXYPlot& plot = Edited<TXYPlot>();
  plot.SetPoints(cbPoints->isChecked());
  plot.SetLines(cbLines->isChecked());
  plot.SetArea(cbArea->isChecked());
  plot.SetPointSize(ReadInt(ePointSize));
  TDrawableOptionsFrm::UpdateDrawable();
}
