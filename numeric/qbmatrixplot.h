// Real matrices painted as pixmaps of colour-mapped cells.
#pragma once

#include <functional>

#include "QBRealMatrix.h"
#include "qbpixmap.h"

using TMatrixPlotColorFcn = std::function<TQBPixel(TQBR)>;

// AScaling: 0 raw values, 1 the range mapped onto [0, 1], 2 symmetric about 0 onto [0, 1]; other values paint
// nothing. The pixmap is at least AMinWidth × AMinHeight and at least one pixel per element.
TQBPixmap MatrixPlot(const TRealMatrix& AMatrix, const TMatrixPlotColorFcn& AColorFcn, int32_t AMinWidth,
                     int32_t AMinHeight, uint8_t AScaling);
// From black at 0 to AColor at 1.
TQBPixmap MatrixPlot(const TRealMatrix& AMatrix, TQBPixel AColor, int32_t AMinWidth, int32_t AMinHeight,
                     uint8_t AScaling);
// From AColor1 at 0 to AColor2 at 1.
TQBPixmap MatrixPlot(const TRealMatrix& AMatrix, TQBPixel AColor1, TQBPixel AColor2, int32_t AMinWidth,
                     int32_t AMinHeight, uint8_t AScaling);
// From AColor1 at 0 through AColor2 at 0.5 to AColor3 at 1.
TQBPixmap MatrixPlot(const TRealMatrix& AMatrix, TQBPixel AColor1, TQBPixel AColor2, TQBPixel AColor3,
                     int32_t AMinWidth, int32_t AMinHeight, uint8_t AScaling);
