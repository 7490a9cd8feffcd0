// RIFF WAVE files of uncompressed integer PCM: the one reader and writer of the system.
#pragma once

#include <cstdint>
#include <iosfwd>

#include "qbsounds.h"

// The mask a sound read from a plain file gets for its channel count (0 for unusual counts).
uint32_t DefaultChannelMask(int32_t AChannelCount);
// Whether the writer chooses the extensible format for this sound under AType.
bool WritesExtensible(const TQBSound& ASound, TWaveFormatType AType);

void SaveWaveToStream(const TQBSound& ASound, std::ostream& AStream, TWaveFormatType AType);
// Replaces the file through a temporary file in the same folder, so a failed write keeps the old one.
void SaveWaveFile(const TQBSound& ASound, const String& AFileName, TWaveFormatType AType);
// AName only goes into messages. The record is changed only when the whole file has been read.
void LoadWaveFromStream(std::istream& AStream, const String& AName, TQBSound& ASound);
void LoadWaveFile(const String& AFileName, TQBSound& ASound);
