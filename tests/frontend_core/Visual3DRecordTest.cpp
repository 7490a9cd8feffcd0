// The 3D object functions and surface as the recording front end prints their payloads (it builds no scenes, so a
// 3D payload ends in the hand-over's failure).
#include <gtest/gtest.h>

#include <sstream>

#include "functions/KernelSession.h"
#include "qbeval_record.h"

namespace {

TEST(Visual3DRecord, PayloadsOfThe3DFunctions) {
  std::ostringstream out;
  TRecordingFrontEnd frontEnd{out};
  TKernelSession s;
  s.Kernel.SetOnCommand([&](uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t, intptr_t) {
    return frontEnd.Command(ACommand, AParam1, AParam2);
  });
  const std::string failed = "failure: The front-end couldn't handle the visualization request.";
  const struct {
    const char* Program;
    std::string Expected;
  } cases[] = {
      {"surface(z = x⋅y, ❨0, 1, 0.25❩, ❨0, 2❩)", "fe|visual 3D vkSurface Nx=5 Ny=257\n" + failed},
      {"surface([0, 1] × [0, 1, 2] @ ((u, v) ↦ ❨u, v, u⋅v❩))", "fe|visual 3D vkSurface Nx=257 Ny=2\n" + failed},
      {"surface(z = x^2 − y^2)", "fe|visual 3D vkSurface Nx=257 Ny=257\n" + failed},
      {"sphere()", "fe|visual 3D vkObject3D class=TSphere\n" + failed},
      {"solid(\"icosahedron\")", "fe|visual 3D vkObject3D class=TSolidIcosahedron\n" + failed},
      {"curve(❨❨0, 0, 0❩, ❨1, 1, 1❩❩)", "fe|visual 3D vkSpaceCurve n=2\n" + failed},
      {"arrow(❨0, 0, 0❩, \"TO\", ❨1, 1, 1❩)", "fe|visual 3D vkArrow a=(0,0,0) v=(1,1,1)\n" + failed},
      {"ellipsoid(❨0, 0❩)", "failure: Vector must be three-dimensional."},
      {"model(\"v 1\")", "failure: Couldn't parse OBJ file at line 1. Vector is of too small dimension."},
  };
  for (const auto& c : cases) {
    out.str("");
    const std::string result = s.Eval(c.Program);
    EXPECT_EQ(out.str() + result, c.Expected) << c.Program;
  }
  // A 2D arrow and a 2D curve go to a diagram: a line, and a polyline fitted with a tenth of each span.
  out.str("");
  s.Eval("arrow(❨1, 2❩)");
  EXPECT_EQ(out.str().substr(0, 39), "fe|visual 2D vkArrow a=(0,0) v=(1,2)\nfe");
  out.str("");
  s.Eval("curve(❨❨0, 0❩, ❨1, 2❩❩)");
  EXPECT_EQ(out.str(), "fe|visual 2D vkXYPlot n=2\nfe|drawable TXYPlot\nfe|view -0.1 1.1 -0.2 2.2\n");
}

}  // namespace
