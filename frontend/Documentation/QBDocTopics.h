// Topic archives in a text-editor control: loading as editable source text, saving the editor's text and pictures.
#pragma once

#include <cstdint>

#include "QBDoc.h"

class TTextEditor;

namespace QBDoc {

// Loads an archive into the editor: mode 0 the markup as editable source, mode 1 the rendered view (examples
// evaluated, strictly read-only, links active); picture lines become pictures, and in mode 1 the object and Run
// markers pictures, sound players and Run buttons. A failure leaves the editor a new, empty, editable document (or
// what was loaded when a picture fails) and passes the error on. Info is emptied first and filled from the archive.
void LoadTopic(TTextEditor* AEditor, const String& AArchivePath, TTopicInfo& AInfo, uint8_t AMode);
// Writes the editor's text as the archive of the topic AName, its picture lines numbered afresh in line order
// with one PNG each. A null editor does nothing.
void SaveTopic(const String& AName, TTextEditor* AEditor, const String& AArchivePath);
// The rendered view's line classes: the default headings, "Input" (bold), "Output", "Error output" (red), in the
// editor's font size and colour at the time of the call. A null editor does nothing.
void AddTopicLineClasses(TTextEditor* AEditor);

}  // namespace QBDoc
