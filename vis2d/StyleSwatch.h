// A style as a small picture: its colour blended over white by its opacity, framed in its border colour.
#pragma once

#include <QImage>

class TElementStyle;

// AWidth × AHeight pixels (32 for a side given as 0); the pen is at most 6 wide and absent at width 0.
QImage StyleSwatch(const TElementStyle& AStyle, int AWidth = 32, int AHeight = 32);
