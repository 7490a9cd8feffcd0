// Topic archives in a text-editor control: loading as editable source text, saving the editor's text and pictures.
#pragma once

#include <cstdint>

#include "QBDoc.h"

class TTextEditor;

namespace QBDoc {

// Loads an archive into the editor: mode 0 the markup as editable source, its picture lines as pictures. A
// failure leaves the editor a new, empty, editable document (or what was loaded when a picture fails) and passes
// the error on. Info is emptied first and filled from the archive.
void LoadTopic(TTextEditor* AEditor, const String& AArchivePath, TTopicInfo& AInfo, uint8_t AMode);
// Writes the editor's text as the archive of the topic AName, its picture lines numbered afresh in line order
// with one PNG each. A null editor does nothing.
void SaveTopic(const String& AName, TTextEditor* AEditor, const String& AArchivePath);

}  // namespace QBDoc
