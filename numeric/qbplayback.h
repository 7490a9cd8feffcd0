// Playback of one sound at a time through the audio output, with notices on the GUI thread.
#pragma once

#include <cstdint>
#include <functional>

#include "qbsounds.h"

class TMessageWindow;

enum : uint8_t { SoundStarted = 0, SoundPaused = 1, SoundResumed = 2, SoundFinished = 3 };

// Process-wide notice of every change of playback state (player identity, state code); installed
// by the front end, not called while empty.
extern std::function<void(intptr_t APlayerID, uint8_t AState)> SoundNotify;

// Seconds into the sound being played; 0 when nothing plays.
double GetPlaybackPosition(const TQBSound& ASound);
// Releases the device after its buffer has ended (run by the sound window).
void FinishPlayback();
bool IsSoundPlaying();

// The window the device reports to; it belongs to the thread that first used playback (the GUI
// thread), which pumps it with ProcessMessages or through the front end's loop.
TMessageWindow* SoundWindow();
// Unit start-up and shut-down: shut-down stops playback and destroys the window (tests restart it).
void InitSoundPlayback();
void DoneSoundPlayback();
