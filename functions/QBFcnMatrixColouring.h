// The colouring argument that MatrixPlot and heatmap share: a function of t in [0, 1], a list of two or three
// colours, or one colour (black at 0; red when the argument is absent), and the matrix painted with it.
#pragma once

#include <cstdint>
#include <vector>

#include "QBArgCursor.h"
#include "qbpixmap.h"

class TExecutionContextRef;
class TQuorbexFunctionObject;
class TRealMatrix;

struct TMatrixColouring {
  TQuorbexFunctionObject* Function = nullptr;  // borrowed from the argument
  std::vector<TQBPixel> Colours;

  // The colouring at ACursor (absent: red); the cursor after it.
  TArgCursor Read(const TArgCursor& ACursor);
  // MatrixPlot of A at AWidth × AHeight pixels at least; AScaling 1 maps min … max to [0, 1], 2 maps −M … M.
  TQBPixmap Paint(const TRealMatrix& A, int32_t AWidth, int32_t AHeight, uint8_t AScaling,
                  TExecutionContextRef& AContext) const;
};
