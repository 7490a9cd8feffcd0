// The metadata dialog writes the texts straight into the object, so the diagram does not repaint for a title.
#include "ObjectMetadataFrm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "FrameFields.h"
#include "QBException.h"
#include "QtText.h"
#include "VisCtl.h"
#include "ModalDialog.h"

// The buttons only end the dialog with accept or reject. It never touches the object itself:
// EditObjectMetadata fills the fields before the dialog is shown and reads them after it closes.
TObjectMetadataFrm::TObjectMetadataFrm(QWidget* AOwner) : QDialog(AOwner) {
  setWindowTitle(QStr(u"Object Metadata"));
  auto* layout = new QVBoxLayout(this);
  auto* header = new QLabel(QStr(u"Please enter the object’s metadata"), this);
  QFont bold = header->font();
  bold.setBold(true);
  header->setFont(bold);
  layout->addWidget(header);
  auto* grid = new QGridLayout;
  teTitle = new TFrameEdit(this);
  teDescr = new TFrameEdit(this, true);
  teDescr->setMinimumHeight(100);
  AddRow(grid, u"&Title:", teTitle);
  AddRow(grid, u"&Description:", teDescr);
  // The stretch gives added height to the grid rather than to the header or the buttons.
  layout->addLayout(grid, 1);
  btnOk = new TFrameButton(this, u"OK");
  btnCancel = new TFrameButton(this, u"Cancel");
  btnOk->SetDefault(true);
  btnOk->OnClick = [this] { accept(); };
  btnCancel->OnClick = [this] { reject(); };
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  for (TFrameButton* b : {btnOk, btnCancel}) {
    b->setMinimumWidth(90);
    row->addWidget(b);
  }
  layout->addLayout(row);
  resize(420, 260);
}

bool EditObjectMetadata(QWidget* AOwner, TPersistent* AObject) {
  // A null object fails this cast as well and raises the same exception, before a dialog is built.
  auto* object = dynamic_cast<TVisObj*>(AObject);
  if (!object) throw EInvalidOperation(u"Invalid class typecast");
  TObjectMetadataFrm dialog(AOwner);
  dialog.teTitle->SetText(object->Title());
  dialog.teDescr->SetText(object->Description());
  // Any result but Accepted leaves here before the first write.
  if (ShowModal(dialog) != QDialog::Accepted) return false;
  object->SetTitle(dialog.teTitle->Text());
  object->SetDescription(dialog.teDescr->Text());
  // The notice comes after both setters, so a listener that reads the object finds both new texts.
  NotifyVisObjectsChanged(&dialog);
  return true;
}
