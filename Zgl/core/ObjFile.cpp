// The OBJ reader. One pass over the lines; positions, normals and the output grow as lists.
#include "ObjFile.h"

#include <map>

#include "QBFormat.h"
#include "ZglNumText.h"

namespace {

// Converts Wavefront OBJ text to a flat triangle list in one pass. LoadObjFile feeds every line to
// one TObjReader, which trims and tokenizes it, applies the substitutions defined so far and acts
// on the first word. Position and normal lines extend lists; face lines look their corners up
// there and emit triangles, so a face can use only what stands above it. Lines with other keywords
// are ignored. Tokens are views, so the text and the substitution table must stay alive while a
// line is processed.
bool IsObjSpace(char16_t c) {
  if (c <= 0x20) return c == 0x20 || (c >= 0x09 && c <= 0x0D);
  if (c < 0x85) return false;
  return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 ||
         c == 0x202F || c == 0x205F || c == 0x3000;
}

// Trims more than IsObjSpace splits at: a U+0001 at the end of a line goes, one inside a word
// stays part of its token.
StringView TrimControls(StringView s) {
  std::size_t b = 0, e = s.size();
  while (b < e && s[b] <= 0x20) ++b;
  while (e > b && s[e - 1] <= 0x20) --e;
  return s.substr(b, e - b);
}

// A face's vertex with its index resolved; the normal only when the token named one.
struct TFaceCorner {
  zglv Position;
  zglv Normal;
  bool HasNormal = false;
};

const zglv& Select(const std::vector<zglv>& AList, int32_t AIndex) {
  // 1-based from the start, or from the end for a negative index (−1 is the last one read so far).
  const int64_t i = AIndex > 0 ? int64_t(AIndex) - 1 : int64_t(AList.size()) + AIndex;
  // With 3 entries, −3 gives 0 and is accepted, while −4 gives −1 and 4 gives 3, which both raise.
  if (i < 0 || i >= int64_t(AList.size())) throw EArgumentOutOfRangeException();
  return AList[static_cast<std::size_t>(i)];
}

// A vector of length 1e-4 or less comes back unchanged, as a zero vector has no direction to
// normalise. Triangles with collinear corners lead here.
zglv NormalizedUnlessTiny(const zglv& A) {
  return A.Norm() <= 1e-4f ? A : A.Normalized();
}

class TObjReader {
 public:
  explicit TObjReader(std::vector<GLfloat6>& AOut) : FOut(AOut) {}

  void Line(StringView ALine) {
    const StringView line = TrimControls(ALine);
    if (line.empty() || line[0] == u'#') return;
    TokenizeObjLine(line, FTokens);
    // A line of white space beyond ASCII (U+00A0 …) survives the trim and has no token.
    if (FTokens.empty()) return;
    // The keyword is replaced as well. A replacement is neither looked up again nor split, so a
    // text "1 2" stays one token. Definition lines pass through here too: after "def a 5", the
    // line "def b a" stores "5" for b.
    if (!FDefinitions.empty())
      for (StringView& token : FTokens)
        if (const auto it = FDefinitions.find(token); it != FDefinitions.end()) token = it->second;
    const StringView keyword = FTokens[0];
    if (keyword == u"v") {
      FPositions.push_back(Vector());
    } else if (keyword == u"vn") {
      FNormals.push_back(NormalizedUnlessTiny(Vector()));
    } else if (keyword == u"f") {
      Face();
    } else if (keyword == u"def" && FTokens.size() >= 2) {
      Definition();
    }
  }

 private:
  std::vector<GLfloat6>& FOut;
  std::vector<zglv> FPositions;
  std::vector<zglv> FNormals;
  // Map nodes do not move when entries are added, so tokens that view a stored text stay valid.
  // The transparent comparison lets a StringView be looked up without building a String.
  std::map<String, String, std::less<>> FDefinitions;
  std::vector<StringView> FTokens;
  std::vector<TFaceCorner> FCorners;

  // The keyword plus three values: the least for a vector and for a face of three corners. Vector
  // ignores further tokens, such as a fourth coordinate.
  void NeedFourTokens() const {
    if (FTokens.size() < 4) throw Exception(u"Vector is of too small dimension.");
  }

  zglv Vector() const {
    NeedFourTokens();
    return {ZglTextToFloat(FTokens[1]), ZglTextToFloat(FTokens[2]), ZglTextToFloat(FTokens[3])};
  }

  // Every corner is resolved before the first triangle goes out, so a bad index adds nothing of
  // its face. A face of n corners gives n − 2 triangles.
  void Face() {
    NeedFourTokens();
    FCorners.clear();
    for (std::size_t i = 1; i < FTokens.size(); ++i) {
      const TObjFaceVertex v = ParseObjFaceVertex(FTokens[i]);
      // Position is mandatory, so 0 is an error here, whereas a normal index of 0 counts as
      // absent.
      if (v.Position == 0) throw Exception(u"Invalid vertex index.");
      TFaceCorner c;
      c.Position = Select(FPositions, v.Position);
      if (v.Normal != 0) {
        c.Normal = Select(FNormals, v.Normal);
        c.HasNormal = true;
      }
      FCorners.push_back(c);
    }
    // The fan (1, 2, 3), (1, 3, 4), …, (1, n − 1, n).
    for (std::size_t k = 1; k + 1 < FCorners.size(); ++k) Triangle(FCorners[0], FCorners[k], FCorners[k + 1]);
  }

  // Corners without a normal of their own share the flat face normal; the others keep theirs. For
  // A (0, 0, 0), B (1, 0, 0), C (1, 1, 0) it is (1, 0, 0) × (0, 1, 0) = (0, 0, 1), so
  // counter-clockwise corners face the viewer.
  void Triangle(const TFaceCorner& A, const TFaceCorner& B, const TFaceCorner& C) {
    zglv face;
    if (!A.HasNormal || !B.HasNormal || !C.HasNormal)
      face = NormalizedUnlessTiny((B.Position - A.Position) ^ (C.Position - B.Position));
    for (const TFaceCorner* corner : {&A, &B, &C}) {
      const zglv& p = corner->Position;
      const zglv& n = corner->HasNormal ? corner->Normal : face;
      FOut.push_back({p.x, p.y, p.z, n.x, n.y, n.z});
    }
  }

  void Definition() {
    String text;
    // Words are joined by single spaces whatever separated them; a name with nothing after it gets
    // an empty text.
    for (std::size_t i = 2; i < FTokens.size(); ++i) {
      if (i > 2) text += u' ';
      text += FTokens[i];
    }
    // The name is read before the table changes: it may be a view into one of its texts.
    String name(FTokens[1]);
    if (!FDefinitions.emplace(std::move(name), std::move(text)).second) throw EListError(u"Duplicates not allowed");
  }
};

}  // namespace

std::vector<StringView> SplitObjLines(StringView AText) {
  std::vector<StringView> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < AText.size(); ++i) {
    const char16_t c = AText[i];
    if (c != u'\r' && c != u'\n') continue;
    lines.push_back(AText.substr(start, i - start));
    // Without this skip a CR LF would add an empty line and shift the line numbers reported in
    // errors.
    if (c == u'\r' && i + 1 < AText.size() && AText[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  // A closing line break adds no empty last line: "a\nb\n" gives two lines.
  if (start < AText.size()) lines.push_back(AText.substr(start));
  return lines;
}

void TokenizeObjLine(StringView ALine, std::vector<StringView>& ATokens) {
  ATokens.clear();
  std::size_t i = 0;
  const std::size_t n = ALine.size();
  while (i < n) {
    while (i < n && IsObjSpace(ALine[i])) ++i;
    if (i == n) break;
    const std::size_t start = i;
    while (i < n && !IsObjSpace(ALine[i])) ++i;
    ATokens.push_back(ALine.substr(start, i - start));
  }
}

TObjFaceVertex ParseObjFaceVertex(StringView AToken) {
  TObjFaceVertex v;
  const std::size_t slash1 = AToken.find(u'/');
  // Without a slash the position is npos, and substr takes the whole token.
  v.Position = ZglTextToInt(AToken.substr(0, slash1));
  if (slash1 == StringView::npos) return v;
  const StringView rest = AToken.substr(slash1 + 1);
  const std::size_t slash2 = rest.find(u'/');
  const StringView texture = rest.substr(0, slash2);
  // The texture index is read when it is the last part or not empty ("1/" fails, "1//2" does not).
  if (slash2 == StringView::npos || !texture.empty()) v.Texture = ZglTextToInt(texture);
  if (slash2 == StringView::npos) return v;
  const StringView normal = rest.substr(slash2 + 1);
  // Stops at a third slash, so "1/2/3/4" reads normal 3 and ignores the rest.
  v.Normal = ZglTextToInt(normal.substr(0, normal.find(u'/')));
  return v;
}

void LoadObjFile(const std::vector<StringView>& ALines, std::vector<GLfloat6>& AVertices) {
  // Triangles collect here and move to the caller only after the last line, so a throw halfway
  // leaves no partial model.
  std::vector<GLfloat6> out;
  TObjReader reader(out);
  for (std::size_t i = 0; i < ALines.size(); ++i) {
    try {
      reader.Line(ALines[i]);
    } catch (const Exception& e) {
      throw EZglObjFileError(Format(u"Couldn't parse OBJ file at line %d. ", i + 1) + e.Message());
    }
  }
  AVertices = std::move(out);
}

void LoadObjFile(const std::vector<String>& ALines, std::vector<GLfloat6>& AVertices) {
  LoadObjFile(std::vector<StringView>(ALines.begin(), ALines.end()), AVertices);
}
