// A topic's rendered view painted offscreen into a PNG file, for the documentation driver.
#pragma once

#include "QBString.h"

// Makes its own application on Qt's offscreen platform (unless one is chosen), an editor of AWidth × AHeight with
// the topic line classes on white, loads the topic rendered and saves the editor's picture.
void RenderTopicPng(int argc, char** argv, const String& ATopic, const String& AFileName, int AWidth, int AHeight);
