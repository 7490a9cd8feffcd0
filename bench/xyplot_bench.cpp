// The XY plot's drawing cost against a plain QPainter loop: 10⁶ points of a sine wave, lines only, into a
// 1920 × 1080 image; then the SVG export of the same diagram. Best of five; prints ns per point and the ratio.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "DiagramHost.h"
#include "QPainterCanvas2D.h"
#include "XYPlot.h"

namespace {

// Times a million-point plot drawn through the host against one polyline whose points are mapped
// by that same host, so both runs place the curve alike. The host hands out an image canvas while
// a draw round has one set and its own canvas otherwise, which is what the SVG export after the
// draws runs with. The exit code is 1 when the export comes out empty.
constexpr int32_t W = 1920, H = 1080, N = 1000000;

// A headless host painting through a QPainter canvas on an image.
class TImageHost : public THeadlessDiagramHost {
 public:
  TImageHost() : THeadlessDiagramHost(W, H, 96) {}
  // Not owned. It points at a canvas local to one draw round, so it must be null again before that
  // round ends.
  TCanvas2D* PaintCanvas = nullptr;
  TCanvas2D* Canvas() override { return PaintCanvas ? PaintCanvas : THeadlessDiagramHost::Canvas(); }
};

double BestOfFiveNs(const std::function<void()>& ARun) {
  double best = 1e300;
  for (int i = 0; i < 5; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    ARun();
    const auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count());
  }
  return best;
}

}  // namespace

int main(int argc, char** argv) {
  // The 0 keeps a platform already set in the environment. This has to come before the application
  // object, which reads the variable when constructed.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  TImageHost host;
  std::vector<TPointD> data(N);
  for (int32_t i = 0; i < N; ++i) {
    // Dividing by N - 1 puts both ends on the range: i = 0 gives -10 and i = 999999 gives 10.
    const double x = -10 + 20.0 * i / (N - 1);
    data[static_cast<size_t>(i)] = {x, 8 * std::sin(x * 3)};
  }
  auto owned = std::make_unique<TXYPlot>(&host, &host.View());
  // Taken before the pointer is moved into the host; the move leaves the object at the same
  // address.
  TXYPlot& plot = *owned;
  plot.SetPoints(false);
  plot.SetLines(true);
  plot.SetData(data);
  host.AddObject(std::move(owned));
  QImage image(W, H, QImage::Format_ARGB32_Premultiplied);

  const double draw = BestOfFiveNs([&] {
    image.fill(Qt::white);
    QPainter painter(&image);
    TQPainterCanvas2D canvas(painter, 96);
    host.PaintCanvas = &canvas;
    plot.Draw();
    host.PaintCanvas = nullptr;
  });
  const double plain = BestOfFiveNs([&] {
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(QPen(QColor(0, 0, 0), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    std::vector<QPointF> points(data.size());
    for (size_t i = 0; i < data.size(); ++i) {
      // The mapping and the vector's allocation are inside the timed part, as the baseline's share
      // of the work.
      const TPointD c = host.SpaceToCanvas(data[i]);
      points[i] = QPointF(c.X, c.Y);
    }
    painter.drawPolyline(points.data(), static_cast<int>(points.size()));
  });
  std::printf("draw_ns_per_point %.1f\nqpainter_ns_per_point %.1f\ndraw_ratio %.3f\n", draw / N, plain / N,
              draw / plain);
  std::fflush(stdout);
  size_t length = 0;
  const double svg = BestOfFiveNs([&] { length = host.AsSVG().size(); });
  std::printf("svg_ns_per_point %.1f\n", svg / N);
  return length > 0 ? 0 : 1;
}
