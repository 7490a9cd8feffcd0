// The sound player without its window: time texts, grouped numbers, the control's layout, the metadata rows, and
// the playback state over the sound engine with the registry of live players that the engine's notices reach.
#pragma once

#include <cstdint>
#include <vector>

#include "QBGeometry.h"
#include "QBNumFormat.h"
#include "QBString.h"
#include "qbsounds.h"

// "1:02:05", "1:05", "7.4"; verbose "1 h 02 min 05 sec", "1 min 05 sec", "7.4 sec". Tenths are cut, not rounded.
String FormatTime(bool AVerbose, double ATime);

// Whole numbers in groups of three digits, a space between them: 1 411 200, -1 234.
extern TFormatSettings GroupedFormatSettings;
String IntToGroupedStr(int64_t AValue);

// n pixels at 96 pixels per inch scaled to APixelsPerInch, halves away from zero.
int32_t ScaleToScreen(int32_t AValue, int32_t APixelsPerInch = 96);

// The parts of the control in client pixels (right and bottom exclusive).
struct TSoundPlayerLayout {
  int32_t Width = 0, Height = 0;
  int32_t PixelsPerInch = 96;
  int32_t ButtonWidth = 32, Padding = 3;

  TSoundPlayerLayout(int32_t AWidth, int32_t AHeight, int32_t APixelsPerInch = 96);
  static int32_t PreferredHeight(int32_t APixelsPerInch = 96) { return ScaleToScreen(32, APixelsPerInch); }
  static int32_t MinWidth(int32_t APixelsPerInch = 96) {
    return ScaleToScreen(8, APixelsPerInch) + 5 * ScaleToScreen(32, APixelsPerInch);
  }

  // AButton 0 is Play/Pause, 1 Stop.
  TRect ButtonRect(int32_t AButton) const;
  TRect FocusRect(int32_t AButton) const;
  TRect TrackRect() const;
  // Presses in it seek.
  TRect TrackHitRect() const;
  TRect ThumbRect(double APosition, double ADuration) const;
  TRect TextRect() const;
  // -1 for none.
  int32_t ButtonAt(int32_t AX, int32_t AY) const;
  int32_t PositionToX(double APosition, double ADuration) const;
  double XToPosition(int32_t AX, double ADuration) const;
};

// Seconds of sound: sample frames over the rate; 0 for no data or rate 0.
double SoundDuration(const TQBSound& ASound);

struct TMetadataRow {
  String Name;
  String Value;
  friend bool operator==(const TMetadataRow&, const TMetadataRow&) = default;
};
// The rows of the "Audio Metadata" box; APeak is the highest sample's share of full scale (-1: not known).
std::vector<TMetadataRow> SoundMetadataRows(const TQBSound& ASound, double APeak);

// What the player asks of the sound engine.
class ISoundEngine {
 public:
  virtual ~ISoundEngine() = default;
  virtual void Play(TQBSound& ASound, double AStartTime) = 0;
  virtual void Pause(const TQBSound& ASound) = 0;
  virtual void Restart(const TQBSound& ASound) = 0;
  virtual void Stop(const TQBSound& ASound) = 0;
  virtual bool WaitFor(const TQBSound& ASound, uint32_t ATimeout) = 0;
  // Any stream open, this player's or not.
  virtual bool StreamOpen() const = 0;
  virtual double PlaybackPosition(const TQBSound& ASound) const = 0;
};
// The process's engine (numeric/qbplayback).
ISoundEngine& DefaultSoundEngine();

enum TSoundState : uint8_t { sndStopped, sndPlaying, sndPaused };

// What the player's window does for its state.
class ISoundPlayerHost {
 public:
  virtual ~ISoundPlayerHost() = default;
  // Runs DoPlay with AHundredths after the events already queued.
  virtual void PostPlayRequest(uint32_t AHundredths) = 0;
  // The state changed: the buttons follow at once.
  virtual void StateChanged() = 0;
  // The position or the time text changed.
  virtual void PositionChanged() = 0;
  // The 100 ms position timer.
  virtual void SetUpdaterEnabled(bool AEnabled) = 0;
  // The left mouse button is held on the control.
  virtual bool LeftButtonHeld() const = 0;
  virtual void ReleaseConfinement() = 0;
};

// One player's sound and playback state. Its address is the identity its sound carries, so only notices about its
// own stream move its state; the operations only ask the engine.
class TSoundPlayerModel {
 public:
  explicit TSoundPlayerModel(ISoundPlayerHost& AHost, ISoundEngine& AEngine = DefaultSoundEngine());
  ~TSoundPlayerModel();
  TSoundPlayerModel(const TSoundPlayerModel&) = delete;
  TSoundPlayerModel& operator=(const TSoundPlayerModel&) = delete;

  intptr_t Identity() const { return reinterpret_cast<intptr_t>(this); }
  const TQBSound& Sound() const { return FSound; }
  // A copy with this player's identity; raises while playing or paused, changing nothing.
  void SetSound(const TQBSound& AValue);
  bool HasSound() const { return FSound.DataSize() > 0; }
  TSoundState State() const { return FState; }
  double Position() const { return FPosition; }
  double TargetPosition() const { return FTargetPosition; }
  double Duration() const { return SoundDuration(FSound); }
  bool AutoRestart() const { return FAutoRestart; }
  // A seek: the target clamped to the sound; a playing stream stops and plays again from there once it has stopped,
  // a paused one ends stopped there.
  void SetPosition(double AValue);

  void Play();
  void Pause();
  void PlayPause();
  void PlayFrom(double APosition);
  void Stop();
  // The play request's handler.
  void DoPlay(uint32_t AHundredths);
  // The end of a mouse press: a restart a drag kept back happens now when the stream has stopped meanwhile.
  void MouseReleased();
  void Notify(intptr_t APlayerID, uint8_t ACode);
  // The timer's tick: the engine's position while a stream plays, else the target.
  void UpdatePosition();

 private:
  ISoundPlayerHost& FHost;
  ISoundEngine& FEngine;
  TQBSound FSound;
  TSoundState FState = sndStopped;
  double FPosition = 0;
  double FTargetPosition = 0;
  bool FAutoRestart = false;
};

// The live players in order of creation; null outside the unit's start-up and shut-down.
extern std::vector<TSoundPlayerModel*>* SoundPlayers;
// The engine's hook: every notice to every listed player, in list order.
void SoundPlayersNotify(intptr_t APlayerID, uint8_t ACode);
// Creates the list, installs the hook, prepares the grouped format; shut-down drops the list (the hook stays).
void InitializeSndPlayerUnit();
void FinalizeSndPlayerUnit();
