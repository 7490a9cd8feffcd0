// The dialog that edits a visual object's title and description, 2D or 3D.
#pragma once

#include <QDialog>

class TFrameButton;
class TFrameEdit;
class TPersistent;

class TObjectMetadataFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TObjectMetadataFrm(QWidget* AOwner);
  TFrameEdit* teTitle;
  TFrameEdit* teDescr;
  TFrameButton* btnOk;
  TFrameButton* btnCancel;
};

// Shows the dialog modally on AObject (a TVisObj, else "Invalid class typecast"). OK stores both texts without
// firing the object's change notice, tells VisObjectsChanged and answers true; otherwise nothing changes.
bool EditObjectMetadata(QWidget* AOwner, TPersistent* AObject);
