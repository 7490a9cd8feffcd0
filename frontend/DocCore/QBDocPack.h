// Turning a folder of QBML sources into a documentation folder: archives, topic index, style sheet, full-text index.
#pragma once

#include <optional>
#include <vector>

#include "QBDateTime.h"
#include "QBString.h"

// A QBML source file's text as an archive holds it: lines joined by CR LF, a final line break dropped.
String QbmlSourceText(std::string_view ABytes);
// The picture lines (U+FFFC U+FFFF and a number) numbered 1, 2, 3 … in line order; their count.
int32_t RenumberPictureLines(String& AText);

// Writes "stem TAB display name CR LF" for every archive of the documentation folder, after a byte-order mark.
void WriteTopicIndex();

// Packs ASource ("topics.tsv": file TAB topic name per line; the .qbml files; the PNG "name-n.png" of picture line
// n of "name.qbml"; "qbdoc.css") into ADest: one archive per topic written by AAuthor at AWhen, "index.zdx",
// "qbdoc.css" and "fulltext.ftx". Archives of ADest that are not in the list are removed. Uses ADest as the
// documentation folder.
void PackDocumentation(const String& ASource, const String& ADest, const String& AAuthor, TTimeStamp AWhen);
