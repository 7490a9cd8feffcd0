// Readers of the resource library "qbres.dll": the index "residx" and its texts, bitmaps, sounds and models.
#pragma once

#include <memory>

#include "QBBitmap.h"
#include "QBKernelDefs.h"
#include "QBObjectBase.h"
#include "qbsounds.h"

// "qbres.dll" in the folder of the running executable, as an absolute path. The library is never searched
// for elsewhere, so a file of that name planted in another folder is not read.
String ResourceLibraryFileName();
// Points the readers at another bundle (tests); the path must be absolute (else EArgumentException),
// an empty path restores the default.
void SetResourceLibraryFileName(const String& AAbsolutePath);

// Every reader opens the library for its own read and closes it before returning; a missing or
// unreadable library raises EOSError.
// The first index line whose first field equals AName, ignoring the case of ASCII letters.
void FindResInfo(const String& AName, TResInfo& AInfo);
String GetResMeta(const String& AName);
String LoadResText(const String& AResName);
// Entry 0 of the ZIP archive that the resource holds, as UTF-8 text.
String LoadResZippedText(const String& AResName);
std::unique_ptr<TBitmap> LoadResBitmap(const String& AResName);
void LoadResSound(const String& AResName, TQBSound& ASound);
// A new value of the named resource by its kind: a pixmap of a bitmap, a sound value of a sound, a string value
// of a text or of a model's text (QBResourceObjects.cpp).
TQBObjectPtr LoadResourceObject(const String& AName);
