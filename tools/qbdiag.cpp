// The diagram control's driver: makes one control of a client size, adds demo drawables, configures diagram parts
// as the kernel does, runs commands, then prints the view, writes a PNG of the control or prints its SVG.
//
//   qbdiag [--size WxH] [--demo NAME]... [--set PATH.KEY=VALUE]... [--command N]... [--view] [--png FILE]
//          [--options N=FILE]... [--svg [FILE]] [--width TEXT] [--height TEXT] [--stretch] [--title T] [--desc D]
//          [--lang L]
//
// --options shows the diagram's options window with its N-th button (from 1) clicked and writes a PNG of it.
// The SVG export options (size texts as the save dialog reads them, stretching, title, description, language)
// hold for every --svg wherever they stand.
// The demos are "bars" (a bar chart of 3, −2.5 and 0), "pie" (a pie chart of 1, 2 and 3), "histogram" (1, 2, 2, 3
// in bins 1 wide), "xyplot" ((−5, −5), (0, 5), (5, 0) with lines and dots), "region" (slices (0, 1, 2), (1, 3, 2),
// (2, 1, 2) along x), "heatmap" (a 4 × 2 image, red over blue, over x 0…4, y 0…2), "vectorfield" ((1, 0) at
// (0, 0), (0, 2) at (2, 2)), "rectangle" (left −8, top 3, right −4, bottom 7: the corner (−8, 7), 4 wide and high,
// turning about (−8, 3)), "circle" (radius 1 about the origin), "polygon" ((−2, −2), (2, −2), (0, 2)), "line"
// ((−5, −5) to (5, 5), a filled triangle at the end) and "text" ("Text" at the origin). The actions run in the order
// given (the size first). PATH is "diagram", a chain of the diagram reference's sub-reference names joined by dots
// ("view"), or "#N" (the N-th object of the list, from 1) followed by sub-reference names. VALUE is true/false, an
// integer, a real, "(a,b,…)" a real vector, "#RRGGBB" a colour, else text. Without a display the control is rendered
// offscreen. A failure prints its message and exits 1.
#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BarChart.h"
#include "Drawable.h"
#include "Geometry.h"
#include "Histogram.h"
#include "Line.h"
#include "PieChart.h"
#include "Pixmap.h"
#include "QBBooleanValues.h"
#include "QBColorValues.h"
#include "QBException.h"
#include "QBKernelDefs.h"
#include "QBFormat.h"
#include "QBNumberValues.h"
#include "QBStringValues.h"
#include "QBVectorValues.h"
#include "SVGBuilder.h"
#include "SVGTypes.h"
#include "Text.h"
#include "View2D.h"
#include "qbdiagoptions.h"
#include "VectorField.h"
#include "VisCtl2D.h"
#include "XYPlot.h"

namespace {

QB_DECLARE_EXCEPTION(EDriverError, Exception)

[[noreturn]] void Fail(const std::string& AMessage) { throw EDriverError(Utf8ToUtf16(AMessage)); }

// The demo drawables by name; the drawable families add theirs.
const std::map<std::string, std::function<void(TVisCtl2D&)>>& Demos() {
  static const std::map<std::string, std::function<void(TVisCtl2D&)>> demos = {
      {"bars",
       [](TVisCtl2D& ACtl) {
         auto chart = std::make_unique<TBarChart>(&ACtl, &ACtl.View());
         chart->AddBar(u"A", 3);
         chart->AddBar(u"B", -2.5);
         chart->AddBar(u"C", 0);
         ACtl.AddObject(std::move(chart));
       }},
      {"histogram",
       [](TVisCtl2D& ACtl) {
         auto h = std::make_unique<THistogram>(&ACtl, &ACtl.View());
         h->SetData({1, 2, 2, 3});
         ACtl.AddObject(std::move(h));
       }},
      {"xyplot",
       [](TVisCtl2D& ACtl) {
         auto plot = std::make_unique<TXYPlot>(&ACtl, &ACtl.View());
         plot->SetData({{-5, -5}, {0, 5}, {5, 0}});
         plot->SetLines(true);
         ACtl.AddObject(std::move(plot));
       }},
      {"region",
       [](TVisCtl2D& ACtl) {
         auto region = std::make_unique<TRegion>(&ACtl, &ACtl.View());
         region->SetSliceData({TSlice::Create(0, 1, 2), TSlice::Create(1, 3, 2), TSlice::Create(2, 1, 2)});
         ACtl.AddObject(std::move(region));
       }},
      {"heatmap",
       [](TVisCtl2D& ACtl) {
         TBitmap image(4, 2);
         for (int32_t y = 0; y < 2; ++y)
           for (int32_t x = 0; x < 4; ++x) {
             uint8_t* p = image.ScanLine(y) + 4 * x;
             p[y == 0 ? 2 : 0] = p[3] = 255;
           }
         auto map = std::make_unique<THeatmap>(&ACtl, &ACtl.View());
         map->SetRect(TRectD(0, 2, 4, 0));
         map->SetBitmap(image);
         ACtl.AddObject(std::move(map));
       }},
      {"vectorfield",
       [](TVisCtl2D& ACtl) {
         auto field = std::make_unique<TVectorField>(&ACtl, &ACtl.View());
         field->BeginAddVector();
         field->AddVector({0, 0}, {1, 0});
         field->AddVector({2, 2}, {0, 2});
         field->EndAddVector();
         ACtl.AddObject(std::move(field));
       }},
      {"rectangle",
       [](TVisCtl2D& ACtl) {
         auto rect = std::make_unique<TRectangle>(&ACtl, &ACtl.View());
         rect->SetRect(TRectD(-8, 3, -4, 7));
         ACtl.AddObject(std::move(rect));
       }},
      {"circle", [](TVisCtl2D& ACtl) { ACtl.AddObject(std::make_unique<TCircle>(&ACtl, &ACtl.View())); }},
      {"polygon",
       [](TVisCtl2D& ACtl) {
         auto polygon = std::make_unique<TPolygon>(&ACtl, &ACtl.View());
         polygon->SetPoints({{-2, -2}, {2, -2}, {0, 2}});
         ACtl.AddObject(std::move(polygon));
       }},
      {"line",
       [](TVisCtl2D& ACtl) {
         auto line = std::make_unique<TLine>(&ACtl, &ACtl.View());
         line->SetStart({-5, -5});
         line->SetEnd({5, 5});
         line->EndMarker().SetKind(TLineEndMarker::lemSolidArrow);
         ACtl.AddObject(std::move(line));
       }},
      {"text", [](TVisCtl2D& ACtl) { ACtl.AddObject(std::make_unique<TText>(&ACtl, &ACtl.View())); }},
      {"pie",
       [](TVisCtl2D& ACtl) {
         auto chart = std::make_unique<TPieChart>(&ACtl, &ACtl.View());
         chart->AddSlice(u"A", 1);
         chart->AddSlice(u"B", 2);
         chart->AddSlice(u"C", 3);
         ACtl.AddObject(std::move(chart));
       }},
  };
  return demos;
}

bool TryInteger(const std::string& S, int64_t& AValue) {
  if (S.empty()) return false;
  size_t used = 0;
  try {
    AValue = std::stoll(S, &used, 10);
  } catch (const std::exception&) {
    return false;
  }
  return used == S.size();
}

TQBObjectPtr ParseValue(const std::string& V) {
  if (V == "true" || V == "false") return std::make_unique<TQuorbexBoolean>(V == "true");
  int64_t i = 0;
  if (TryInteger(V, i)) return std::make_unique<TQuorbexInteger>(i);
  long double r = 0;
  if (TryCStrToReal(V, r)) return std::make_unique<TQuorbexRealNumber>(r);
  if (V.size() >= 2 && V.front() == '(' && V.back() == ')') {
    std::vector<TQBR> components;
    size_t from = 1;
    while (from < V.size()) {
      size_t to = V.find(',', from);
      if (to == std::string::npos) to = V.size() - 1;
      long double c = 0;
      if (!TryCStrToReal(V.substr(from, to - from), c)) Fail("not a real vector: " + V);
      components.push_back(c);
      from = to + 1;
    }
    return std::make_unique<TQuorbexRealVector>(TRealVector(std::move(components)));
  }
  if (V.size() == 7 && V[0] == '#' && V.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
    const unsigned long rgb = std::stoul(V.substr(1), nullptr, 16);
    const TColor c = static_cast<TColor>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
    return std::make_unique<TQuorbexColor>(c, 1.0);
  }
  return std::make_unique<TQuorbexString>(Utf8ToUtf16(V));
}

std::vector<std::string> Split(const std::string& S, char ASeparator) {
  std::vector<std::string> parts;
  size_t from = 0;
  for (;;) {
    const size_t to = S.find(ASeparator, from);
    parts.push_back(S.substr(from, to == std::string::npos ? std::string::npos : to - from));
    if (to == std::string::npos) return parts;
    from = to + 1;
  }
}

// The drawable a path names, through the references the kernel holds.
TDrawable& Resolve(TVisCtl2D& ACtl, const std::string& APath) {
  std::vector<std::string> names = Split(APath, '.');
  std::unique_ptr<TQuorbexReference> ref;
  if (names[0] == "diagram") {
    ref = ACtl.Diagram().CreateReference();
    names.erase(names.begin());
  } else if (!names[0].empty() && names[0][0] == '#') {
    int64_t n = 0;
    if (!TryInteger(names[0].substr(1), n) || n < 1 || n > ACtl.ObjectCount()) Fail("no object " + names[0]);
    ref = ACtl.GetObject(static_cast<int32_t>(n - 1))->CreateReference();
    names.erase(names.begin());
  } else {
    ref = ACtl.Diagram().CreateReference();
  }
  const TQuorbexReference* at = ref.get();
  for (const std::string& name : names) {
    const auto it = at->Subrefs().find(Utf8ToUtf16(name));
    if (it == at->Subrefs().end()) throw EQuorbexObjectException(u"Unknown reference.");
    at = it->second.get();
  }
  TDrawable* drawable = nullptr;
  if (!TDrawable::TryGetDrawableByGUID(at->GUID(), drawable)) Fail("the object of " + APath + " no longer exists");
  return *drawable;
}

void Set(TVisCtl2D& ACtl, const std::string& AAssignment) {
  const size_t eq = AAssignment.find('=');
  const size_t dot = AAssignment.rfind('.', eq);
  if (eq == std::string::npos || dot == std::string::npos) Fail("--set needs PATH.KEY=VALUE: " + AAssignment);
  TDrawable& target = Resolve(ACtl, AAssignment.substr(0, dot));
  TQuorbexStructure settings;
  settings.Add(Utf8ToUtf16(AAssignment.substr(dot + 1, eq - dot - 1)), ParseValue(AAssignment.substr(eq + 1)));
  target.Configure(settings);
}

void Write(const String& AText) {
  const std::string s = Utf16ToUtf8(AText);
  std::fwrite(s.data(), 1, s.size(), stdout);
}

int Run(int argc, char** argv) {
  int w = 400, h = 300;
  std::vector<std::pair<std::string, std::string>> actions;
  TSVGExportOptions options;
  String widthText, heightText;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasNext = i + 1 < argc;
    if (a == "--size" && hasNext) {
      if (std::sscanf(argv[++i], "%dx%d", &w, &h) != 2 || w < 1 || h < 1) Fail(std::string("bad size: ") + argv[i]);
    } else if ((a == "--demo" || a == "--set" || a == "--command" || a == "--png" || a == "--options") && hasNext) {
      actions.emplace_back(a, argv[++i]);
    } else if (a == "--svg") {
      actions.emplace_back(a, hasNext && argv[i + 1][0] != '-' ? argv[++i] : "");
    } else if (a == "--width" && hasNext) {
      widthText = Utf8ToUtf16(argv[++i]);
    } else if (a == "--height" && hasNext) {
      heightText = Utf8ToUtf16(argv[++i]);
    } else if (a == "--stretch") {
      options.Stretch = true;
    } else if (a == "--title" && hasNext) {
      options.Title = Utf8ToUtf16(argv[++i]);
    } else if (a == "--desc" && hasNext) {
      options.Description = Utf8ToUtf16(argv[++i]);
    } else if (a == "--lang" && hasNext) {
      options.Language = Utf8ToUtf16(argv[++i]);
    } else if (a == "--view") {
      actions.emplace_back(a, "");
    } else {
      Fail("usage: qbdiag [--size WxH] [--demo NAME]... [--set PATH.KEY=VALUE]... [--command N]... [--view] "
           "[--png FILE] [--options N=FILE] [--svg [FILE]] [--width TEXT] [--height TEXT] [--stretch] [--title T] [--desc D] [--lang L]");
    }
  }
  options.SetDimensionsFromText(widthText, heightText);
  TVisCtl2D ctl;
  ctl.resize(w, h);
  ctl.show();
  QApplication::processEvents();
  for (const auto& [action, arg] : actions) {
    if (action == "--demo") {
      const auto it = Demos().find(arg);
      if (it == Demos().end()) Fail("unknown demo: " + arg);
      it->second(ctl);
    } else if (action == "--set") {
      Set(ctl, arg);
    } else if (action == "--command") {
      int64_t n = 0;
      if (!TryInteger(arg, n)) Fail("not a command number: " + arg);
      ctl.ExecCommand(static_cast<int32_t>(n));
    } else if (action == "--view") {
      const TView2D& v = ctl.View();
      Write(u"view " + SvgNumber(v.XMin()) + u' ' + SvgNumber(v.XMax()) + u' ' + SvgNumber(v.YMin()) + u' ' +
            SvgNumber(v.YMax()) + u'\n');
    } else if (action == "--png") {
      if (!ctl.grab().toImage().save(QString::fromStdString(arg), "PNG")) Fail("cannot write " + arg);
    } else if (action == "--options") {
      const size_t eq = arg.find('=');
      int64_t n = 0;
      if (eq == std::string::npos || !TryInteger(arg.substr(0, eq), n)) Fail("--options needs N=FILE: " + arg);
      if (!ShootOptionsWindow(&ctl, &ctl.Diagram(), static_cast<int>(n), QString::fromStdString(arg.substr(eq + 1))))
        Fail("no button " + arg.substr(0, eq) + " or cannot write " + arg.substr(eq + 1));
    } else if (action == "--svg") {
      if (arg.empty())
        Write(ctl.AsSVG(options));
      else
        ctl.SaveAsSVG(Utf8ToUtf16(arg), options);
    }
    QApplication::processEvents();
  }
  return 0;
}

}  // namespace

// An exception out of an event handler (a settings frame's field that holds no number) is reported and the driver
// goes on, as the program's own application object shows it in a box.
class TDriverApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* AReceiver, QEvent* AEvent) override {
    try {
      return QApplication::notify(AReceiver, AEvent);
    } catch (const Exception& e) {
      std::fprintf(stderr, "qbdiag: %s\n", e.what());
      return false;
    }
  }
};

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  TDriverApplication app(argc, argv);
  try {
    return Run(argc, argv);
  } catch (const Exception& e) {
    std::fprintf(stderr, "qbdiag: %s\n", e.what());
    return 1;
  }
}
