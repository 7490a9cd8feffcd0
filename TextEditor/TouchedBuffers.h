// Memory for the undo history's versions of long documents, made ready off the GUI thread. The first write to a
// fresh page costs a page fault, and a version of a document of megabytes is thousands of fresh pages, since the
// history keeps every version: written on the GUI thread, that stalls the window at every typing pause.
#pragma once

#include <cstddef>

#include "QBString.h"

// An empty string whose capacity holds at least AChars characters. From AChars = 1,048,576 on, it is a buffer a
// helper thread has allocated and written once (when one of that size is ready), and the helper makes the next
// one; smaller ones are plain empty strings.
String TakeTouchedBuffer(size_t AChars);
// The ready buffer is dropped and none is made until the next large request (a long document has gone).
void ReleaseTouchedBuffers();
