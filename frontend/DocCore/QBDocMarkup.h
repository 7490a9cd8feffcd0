// QBML, the topic markup: its lines parsed into an editor document with line classes, hyperlinks and the marker
// lines where pictures, sound players and Run buttons go, the examples evaluated by a private kernel.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "FormattingProcessor.h"
#include "QBDocExamples.h"
#include "QBObjects.h"
#include "TextFile.h"

using TDocLinkList = std::vector<std::unique_ptr<THyperlink>>;
// Pixmap and sound results by the number of their object marker line.
using TDocObjectMap = std::map<int32_t, TQBObjectPtr>;

// The marker lines the parser writes for the loader: "<~<" and an object's number, "<!<" and a Run button's code.
inline constexpr char16_t ObjectMarker[] = u"<~<";
inline constexpr char16_t RunMarker[] = u"<!<";

namespace QBDocMarkup {

// A new document (one empty line, the parsed lines, one empty line) that the caller owns. Null links record no
// hyperlinks; null objects show pixmap and sound results as text. The factory makes the topic's one example
// kernel when the first example is evaluated.
std::unique_ptr<TTextFile> ParseQbml(const std::vector<String>& ALines, TDocLinkList* ALinks, TDocObjectMap* AObjects,
                                     const TDocKernelFactory& AKernels);

// The markup text split at every CR LF (a final CR LF gives an empty last piece, an empty text none).
std::vector<String> SplitMarkup(StringView AText);

}  // namespace QBDocMarkup
