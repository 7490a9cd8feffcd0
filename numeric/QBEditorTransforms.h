// The editor's own character and text transforms, behind its case and cipher commands.
#pragma once

#include "QBStrTransforms.h"

// The editor's rules differ from the string functions' in two places: a letter is whatever the
// alphabetic test accepts (letter numbers and vowel signs included), and "‽" ends no sentence.
namespace EditorTransforms {

using ::ChrCaesar;
using ::ChrInvertCase;
using ::ChrLowerCase;
using ::ChrROT13;
using ::ChrUpperCase;
using ::TxtVigenère;

String TxtTitleCase(StringView S);
// Only ".", "!" and "?" end a sentence.
String TxtSentenceCase(StringView S);
// The characters in reverse order; a CR LF pair and a surrogate pair each stay in their order.
String TxtReverse(StringView S);

}  // namespace EditorTransforms
