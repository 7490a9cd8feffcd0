// Driver of the 3D engine's Qt-free core.
//   qbzgl obj FILE        the OBJ reader on a file ("-": standard input): "N vertices", then per vertex
//                         "x y z nx ny nz" with six decimals
//   qbzgl matrix KIND …   the matrix constructors: lookat EX EY EZ TX TY TZ UX UY UZ | perspective FOV ASPECT NEAR
//                         FAR | ortho L R B T N F | rotation DEG X Y Z | translation X Y Z | scale X Y Z; prints the
//                         four rows in the format of the 3×3 matrix's text
// A failure prints "failure: " and the message; exit 1.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "ObjFile.h"
#include "QBException.h"
#include "QBFormat.h"
#include "ZglMatrices.h"
#include "ZglNumText.h"

namespace {

std::string ReadAll(const std::string& APath) {
  if (APath == "-") return std::string(std::istreambuf_iterator<char>(std::cin), {});
  std::ifstream in(APath, std::ios::binary);
  if (!in) throw EFileNotFoundException(Format(u"Cannot open file \"%s\".", Utf8ToUtf16(APath)));
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Six decimals; a value that rounds to zero has no sign.
std::string Decimal6(float AValue) {
  std::string s = CFormatReal("%.6Lf", AValue);
  if (s == "-0.000000") s.erase(0, 1);
  return s;
}

int Obj(const std::vector<std::string>& AArgs) {
  if (AArgs.size() != 1) throw Exception(u"usage: qbzgl obj FILE|-");
  std::string bytes = ReadAll(AArgs[0]);
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
  const String text = Utf8ToUtf16(bytes);
  std::vector<GLfloat6> vertices;
  LoadObjFile(SplitObjLines(text), vertices);
  std::string out = std::to_string(vertices.size()) + " vertices\n";
  for (const GLfloat6& v : vertices) {
    for (std::size_t i = 0; i < 6; ++i) {
      if (i > 0) out += ' ';
      out += Decimal6(v[i]);
    }
    out += '\n';
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

std::vector<double> Numbers(const std::vector<std::string>& AArgs, std::size_t ACount, const char16_t* AUsage) {
  if (AArgs.size() != ACount + 1) throw Exception(String(u"usage: qbzgl matrix ") + AUsage);
  std::vector<double> r;
  for (std::size_t i = 1; i < AArgs.size(); ++i) r.push_back(ZglTextToFloat(Utf8ToUtf16(AArgs[i])));
  return r;
}

int Matrix(const std::vector<std::string>& AArgs) {
  const std::string kind = AArgs.empty() ? std::string() : AArgs[0];
  zglm4 m;
  if (kind == "lookat") {
    const auto n = Numbers(AArgs, 9, u"lookat EX EY EZ TX TY TZ UX UY UZ");
    m = LookAtMatrix(n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7], n[8]);
  } else if (kind == "perspective") {
    const auto n = Numbers(AArgs, 4, u"perspective FOV ASPECT NEAR FAR");
    m = PerspectiveMatrix(n[0], n[1], n[2], n[3]);
  } else if (kind == "ortho") {
    const auto n = Numbers(AArgs, 6, u"ortho L R B T N F");
    m = OrthographicMatrix(n[0], n[1], n[2], n[3], n[4], n[5]);
  } else if (kind == "rotation") {
    const auto n = Numbers(AArgs, 4, u"rotation DEG X Y Z");
    m = RotationMatrix(zglv(n[1], n[2], n[3]), n[0]);
  } else if (kind == "translation") {
    const auto n = Numbers(AArgs, 3, u"translation X Y Z");
    m = TranslationMatrix(n[0], n[1], n[2]);
  } else if (kind == "scale") {
    const auto n = Numbers(AArgs, 3, u"scale X Y Z");
    m = ScaleMatrix(n[0], n[1], n[2]);
  } else {
    throw Exception(u"usage: qbzgl matrix lookat|perspective|ortho|rotation|translation|scale NUMBERS…");
  }
  String text;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      if (j > 0) text += u' ';
      text += ZglFixed4(m.m(i, j));
    }
    text += u'\n';
  }
  std::fputs(Utf16ToUtf8(text).c_str(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    const std::string command = args.empty() ? std::string() : args[0];
    const std::vector<std::string> rest(args.begin() + (args.empty() ? 0 : 1), args.end());
    if (command == "obj") return Obj(rest);
    if (command == "matrix") return Matrix(rest);
    throw Exception(u"usage: qbzgl obj FILE|- | qbzgl matrix KIND NUMBERS…");
  } catch (const Exception& e) {
    std::fprintf(stdout, "failure: %s\n", Utf16ToUtf8(e.Message()).c_str());
    return 1;
  }
}
