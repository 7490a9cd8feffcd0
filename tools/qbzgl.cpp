// Driver of the 3D engine's Qt-free core.
//   qbzgl obj FILE        the OBJ reader on a file ("-": standard input): "N vertices", then per vertex
//                         "x y z nx ny nz" with six decimals
//   qbzgl matrix KIND …   the matrix constructors: lookat EX EY EZ TX TY TZ UX UY UZ | perspective FOV ASPECT NEAR
//                         FAR | ortho L R B T N F | rotation DEG X Y Z | translation X Y Z | scale X Y Z; prints the
//                         four rows in the format of the 3×3 matrix's text
//   qbzgl camera ACTION…  a headless view's camera (r 25, θ = φ = π/4, perspective): set KEY=VALUE (the camera's
//                         Configure with one member), tick MS (the manual clock advanced, 30 ms timer ticks fired on
//                         the way), print ("camera R THETA PHI", radians, 15 digits)
//   qbzgl mesh SHAPE NU NV NCU NCV [curvesonly]   a stock surface (ellipsoid, cylinder, cone, plane, disk):
//                         "vertices N", "triangles N", "ucurves i …", "vcurves j …"
//   qbzgl object [set KEY=VALUE]… print   a geometric object's object matrix rows, then its normal matrix rows
// VALUE is true/false, an integer, a real, (a,b,…) a real vector, [a,b,…] a list of texts, #RRGGBB a colour, else text.
// A failure prints "failure: " and the message; exit 1.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "GeometricObject3D.h"
#include "ObjFile.h"
#include "QBBooleanValues.h"
#include "QBColorValues.h"
#include "QBNumberValues.h"
#include "QBStringValues.h"
#include "QBStructValues.h"
#include "QBVectorValues.h"
#include "SurfaceMesh.h"
#include "View3D.h"
#include "ZglDriverValues.h"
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

bool TryInteger(const std::string& S, int64_t& AValue) { return TryDriverInteger(S, AValue); }
std::unique_ptr<TQuorbexStructure> Setting(const std::string& AAssignment) { return DriverSetting(AAssignment); }

int Camera(const std::vector<std::string>& AArgs) {
  THeadlessSceneHost host;
  for (std::size_t i = 0; i < AArgs.size(); ++i) {
    const std::string& a = AArgs[i];
    if (a == "set" && i + 1 < AArgs.size()) {
      host.Camera().Configure(*Setting(AArgs[++i]));
    } else if (a == "tick" && i + 1 < AArgs.size()) {
      int64_t ms = 0;
      if (!TryInteger(AArgs[++i], ms) || ms < 0) throw Exception(u"tick needs a number of milliseconds");
      host.Advance(static_cast<uint64_t>(ms));
    } else if (a == "print") {
      std::printf("camera %s %s %s\n", Utf16ToUtf8(FloatGeneral15(host.r)).c_str(),
                  Utf16ToUtf8(FloatGeneral15(host.Theta)).c_str(), Utf16ToUtf8(FloatGeneral15(host.Phi)).c_str());
    } else {
      throw Exception(u"usage: qbzgl camera [set KEY=VALUE | tick MS | print]…");
    }
  }
  return 0;
}

int Mesh(const std::vector<std::string>& AArgs) {
  using TProc = TParamSurfProc<GLfloat6>;
  const std::pair<const char*, TProc> shapes[] = {{"ellipsoid", &EllipsoidSurfProc}, {"cylinder", &CylinderSurfProc},
                                                  {"cone", &ConeSurfProc},           {"plane", &PlaneSurfProc},
                                                  {"disk", &DiskSurfProc}};
  const bool curvesOnly = AArgs.size() == 6 && AArgs[5] == "curvesonly";
  TProc proc = nullptr;
  if (AArgs.size() == 5 || curvesOnly)
    for (const auto& [name, p] : shapes)
      if (AArgs[0] == name) proc = p;
  int64_t n[4] = {0, 0, 0, 0};
  for (int k = 0; proc && k < 4; ++k)
    if (!TryInteger(AArgs[std::size_t(k) + 1], n[k]) || n[k] < INT32_MIN || n[k] > INT32_MAX) proc = nullptr;
  if (!proc) throw Exception(u"usage: qbzgl mesh ellipsoid|cylinder|cone|plane|disk NU NV NCU NCV [curvesonly]");
  std::vector<GLfloat6> vertices;
  std::vector<uint32_t> indices, curves;
  int32_t nu = int32_t(n[0]), nv = int32_t(n[1]), ncu = int32_t(n[2]), ncv = int32_t(n[3]);
  proc(vertices, indices, curves, nu, nv, ncu, ncv, curvesOnly, nullptr);
  // The grid's width as the procedure used it, to tell the two kinds of curve apart.
  zdef({&nu, &nv}, {129, 129});
  std::string u = "ucurves", v = "vcurves";
  for (std::size_t k = 0; k + 1 < curves.size(); k += 2) {
    const uint32_t a = curves[k], b = curves[k + 1];
    if (b == a + uint32_t(nu) && a < uint32_t(nu)) u += " " + std::to_string(a);
    if (b == a + 1 && a % uint32_t(nu) == 0) v += " " + std::to_string(a / uint32_t(nu));
  }
  std::printf("vertices %zu\ntriangles %zu\n%s\n%s\n", vertices.size(), indices.size() / 3, u.c_str(), v.c_str());
  return 0;
}

int Object(const std::vector<std::string>& AArgs) {
  THeadlessSceneHost host;
  TGeometricObject3D object(&host);
  const auto rows = [](const float* AElems, int AN) {
    for (int i = 0; i < AN; ++i) {
      String line;
      for (int j = 0; j < AN; ++j) line += (j ? u" " : u"") + ZglFixed4(AElems[AN * i + j]);
      std::printf("%s\n", Utf16ToUtf8(line).c_str());
    }
  };
  for (std::size_t i = 0; i < AArgs.size(); ++i) {
    if (AArgs[i] == "set" && i + 1 < AArgs.size()) {
      object.Configure(*Setting(AArgs[++i]));
    } else if (AArgs[i] == "print") {
      rows(object.ObjectMatrix().ptr(), 4);
      rows(object.NormalMatrix().ptr(), 3);
    } else {
      throw Exception(u"usage: qbzgl object [set KEY=VALUE]… print");
    }
  }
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
    if (command == "camera") return Camera(rest);
    if (command == "mesh") return Mesh(rest);
    if (command == "object") return Object(rest);
    throw Exception(u"usage: qbzgl obj FILE|- | qbzgl matrix KIND NUMBERS…");
  } catch (const Exception& e) {
    std::fprintf(stdout, "failure: %s\n", Utf16ToUtf8(e.Message()).c_str());
    return 1;
  }
}
