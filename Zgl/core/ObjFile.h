// The OBJ reader: the text of a Wavefront model (positions, normals, polygonal faces and the "def" substitution
// lines of our own) as the flat triangle list a solid model uploads, three GLfloat6 (position, normal) a triangle.
#pragma once

#include <vector>

#include "QBException.h"
#include "QBString.h"
#include "ZglVectors.h"

QB_DECLARE_EXCEPTION(EZglObjFileError, Exception)

// The lines of a text split at CR LF, LF and a lone CR; views into the text.
std::vector<StringView> SplitObjLines(StringView AText);

// Splits one line at white space (ASCII, U+0085, U+00A0, the Unicode space, line and paragraph separators); runs
// of white space separate, and every token is taken.
void TokenizeObjLine(StringView ALine, std::vector<StringView>& ATokens);

// One face vertex: "p", "p/t", "p/t/n" or "p//n"; an absent normal index is 0. Raises EConvertError for a part
// that is read and is no integer.
struct TObjFaceVertex {
  int32_t Position = 0;
  int32_t Texture = 0;
  int32_t Normal = 0;
};
TObjFaceVertex ParseObjFaceVertex(StringView AToken);

// Parses the lines into the triangle list (empty when there are no faces). Any error raises EZglObjFileError
// "Couldn't parse OBJ file at line N. " followed by the underlying message, and leaves AVertices as it was.
void LoadObjFile(const std::vector<StringView>& ALines, std::vector<GLfloat6>& AVertices);
void LoadObjFile(const std::vector<String>& ALines, std::vector<GLfloat6>& AVertices);
