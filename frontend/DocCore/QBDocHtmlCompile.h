// The hypertext compile: topic pages, the index and go-to pages, and the output folder's removal.
#pragma once

#include "QBDocHtml.h"

// The value of a metadata key: the first line that begins with the key and ":" (letter case aside), after them,
// trimmed; empty without one.
String MetadataValue(const TTopicPageContext& AContext, StringView AKey);

// Text for the inside of a quoted script string: backslash, NUL, quotes, line breaks, TAB and < > & escaped.
String JsEscape(StringView AText);

// Removes the folder with everything in it, links not followed, and reports nothing: the compile looks afterwards
// whether it is gone. Tests replace the routine (null: the default).
void DeleteFolder(const String& APath);
using TDeleteFolderRoutine = void (*)(const String& APath);
void SetDeleteFolderRoutine(TDeleteFolderRoutine ARoutine);

// The "%MODIFIED%" of the index pages: "<time datetime="…Z">dd Month yyyy</time>" of the moment, in UTC to the
// millisecond.
String CompileTimeElement(TTimeStamp ANow);
