// The save-as-SVG dialog.
#include "SaveAsSVGDialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "QBException.h"
#include "QBFormat.h"
#include "SVGExportOptions.h"
#include "TDMessageBox.h"

namespace {

// Extends Qt's file dialog with SVG export fields and keeps their confirmed texts for the caller.
// The constructor configures the dialog and appends the fields to its grid. On confirmation
// accept() checks the folder and the size texts, stores the fields in FData and only then lets
// QFileDialog finish. A failed check shows an error box and returns early, so the user's input
// stays on screen.
QString Q(const String& S) { return QString::fromUtf16(S.data(), static_cast<qsizetype>(S.size())); }
String S(const QString& Q) { return Q.toStdU16String(); }

constexpr const char16_t* DialogTitle = u"Save as SVG";

}  // namespace

TSaveAsSVGFileDialog::TSaveAsSVGFileDialog(QWidget* AParent, int32_t AClientWidth, int32_t AClientHeight)
    : QFileDialog(AParent, Q(DialogTitle)) {
  // Our own dialog, so the extra fields can be added on every platform.
  setOption(QFileDialog::DontUseNativeDialog);
  setAcceptMode(QFileDialog::AcceptSave);
  setFileMode(QFileDialog::AnyFile);
  setNameFilter("SVG images (*.svg)");
  setDefaultSuffix("svg");
  // Has to follow DontUseNativeDialog: a native dialog has no widget grid to extend.
  AddExtraControls(AClientWidth, AClientHeight);
}

TSaveAsSVGFileDialog::~TSaveAsSVGFileDialog() = default;

void TSaveAsSVGFileDialog::AddExtraControls(int32_t AClientWidth, int32_t AClientHeight) {
  // Without a grid no field is created, the pointers stay null, and accept() confirms with no
  // data.
  auto* grid = qobject_cast<QGridLayout*>(layout());
  if (!grid) return;
  const auto field = [&](const char* ALabel, const char* AName, const QString& AText) {
    auto* edit = new QLineEdit(AText, this);
    edit->setObjectName(AName);
    auto* label = new QLabel(tr(ALabel), this);
    label->setBuddy(edit);
    // Read once before adding: the label opens a new row, so a second rowCount() would put the
    // edit one row lower.
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1, 1, grid->columnCount() - 1);
    return edit;
  };
  FTitle = field("Title:", "svgTitle", QString());
  FDescription = field("Description:", "svgDescription", QString());
  auto* separator = new QFrame(this);
  separator->setFrameShape(QFrame::HLine);
  grid->addWidget(separator, grid->rowCount(), 0, 1, grid->columnCount());
  FWidth = field("Width:", "svgWidth", QString::number(AClientWidth));
  FHeight = field("Height:", "svgHeight", QString::number(AClientHeight));
  FStretch = new QCheckBox(tr("Allow stretching"), this);
  FStretch->setObjectName("svgStretch");
  grid->addWidget(FStretch, grid->rowCount(), 1, 1, grid->columnCount() - 1);
}

void TSaveAsSVGFileDialog::ShowError(const String& AMessage) {
  TaskMessageBox(DialogTitle, u"", AMessage, tdiError, ButtonSet({tcbOk}));
}

void TSaveAsSVGFileDialog::accept() {
  // Drops the fields of an earlier confirmation, so a check that fails below cannot leave old data
  // for TakeData().
  FData.reset();
  // The file must go into a folder that exists: Qt's own dialog would confirm a name in a missing one.
  const QStringList files = selectedFiles();
  if (!files.isEmpty()) {
    const QFileInfo file(files.first());
    if (!file.isDir() && !file.dir().exists()) {
      ShowError(Format(u"The folder \"%s\" does not exist.", S(QDir::toNativeSeparators(file.path()))));
      return;
    }
  }
  // Testing two pointers covers all five fields: AddExtraControls returns before creating the
  // first or goes on to create every one.
  if (FWidth && FHeight) {
    try {
      // The probe serves only as a parser: its result is discarded, and an exception from it means
      // the texts are not valid sizes. FData receives the texts as typed.
      TSVGExportOptions probe;
      probe.SetDimensionsFromText(S(FWidth->text()), S(FHeight->text()));
    } catch (const Exception& e) {
      ShowError(e.Message());
      return;
    }
    auto data = std::make_unique<TSaveDialogSVGData>();
    data->Title = S(FTitle->text());
    data->Description = S(FDescription->text());
    data->Width = S(FWidth->text());
    data->Height = S(FHeight->text());
    data->DoStretch = FStretch->isChecked();
    FData = std::move(data);
  }
  QFileDialog::accept();
}
