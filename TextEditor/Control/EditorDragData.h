// The editor's drag data object as Qt's drag machinery takes it: its text as QMimeData.
#pragma once

#include <QMimeData>

#include "TextEditorDataObject.h"

class TTextEditor;

// The data object of a drag out of the editor: its selection at this moment.
TTextEditorDataObject CreateEditorDataObject(const TTextEditor& AEditor);
// New mime data (the caller owns it) with the object's Unicode text; no text when the object serves none.
QMimeData* EditorDataMimeData(const TTextEditorDataObject& AData);
