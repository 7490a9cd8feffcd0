// The editor's drag data object as Qt's drag machinery takes it: its text as QMimeData.
#pragma once

#include <QMimeData>

#include <functional>

#include "TextEditorDataObject.h"

class TTextEditor;

// The data object of a drag out of the editor: its selection at this moment.
TTextEditorDataObject CreateEditorDataObject(const TTextEditor& AEditor);
// New mime data (the caller owns it) with the object's Unicode text; no text when the object serves none.
QMimeData* EditorDataMimeData(const TTextEditorDataObject& AData);

class QDrag;

// Runs a drag out of the editor and gives the action the target took. The default is QDrag::exec; tests install a
// runner that plays the target's part (null restores the default).
using TEditorDragRunner = std::function<Qt::DropAction(QDrag& ADrag, Qt::DropActions AAllowed)>;
void SetEditorDragRunner(TEditorDragRunner ARunner);
Qt::DropAction RunEditorDrag(QDrag& ADrag, Qt::DropActions AAllowed);
