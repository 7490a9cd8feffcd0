// The sound player's texts, layout, metadata and playback state, and the registry its notices travel through.
#include "SndPlayerCore.h"

#include <algorithm>
#include <cmath>

#include "QBException.h"
#include "QBFormat.h"
#include "qbplayback.h"

// Holds the player's state machine and its formatting and geometry helpers. A play goes from
// PlayFrom to the host as a posted request and comes back through DoPlay to the engine. The
// engine's notices arrive by SoundNotify and SoundPlayersNotify at each registered model, and
// Notify accepts only those with its own id. FState changes in Notify alone, so after an engine
// call the state is still the old one until the notice is delivered. InitializeSndPlayerUnit must
// run before the first model is built, or that model is never registered and gets no notices.
TFormatSettings GroupedFormatSettings{u'.', u' '};
std::vector<TSoundPlayerModel*>* SoundPlayers = nullptr;

namespace {

// For values from 0 to 99: 7 gives "07".
String TwoDigits(int64_t AValue) { return Format(u"%d%d", AValue / 10, AValue % 10); }

// The centre line of a rectangle.
int32_t MidY(const TRect& R) { return R.Top + (R.Bottom - R.Top) / 2; }

// The process's sound engine.
class TPlaybackEngine final : public ISoundEngine {
 public:
  void Play(TQBSound& ASound, double AStartTime) override { ASound.Play(AStartTime); }
  void Pause(const TQBSound& ASound) override { ASound.Pause(); }
  void Restart(const TQBSound& ASound) override { ASound.Restart(); }
  void Stop(const TQBSound& ASound) override { ASound.Stop(); }
  bool WaitFor(const TQBSound& ASound, uint32_t ATimeout) override { return ASound.WaitFor(ATimeout); }
  bool StreamOpen() const override { return IsSoundPlaying(); }
  double PlaybackPosition(const TQBSound& ASound) const override { return GetPlaybackPosition(ASound); }
};

}  // namespace

// Cuts fractions off and does not round: 12.39 gives "12.3". Tenths appear only below one minute,
// so 65.9 gives "1:05". For 3725 the hours are 1, the minutes 62 - 60 = 2 and the seconds 3725 -
// 3720 = 5, which gives "1:02:05".
String FormatTime(bool AVerbose, double ATime) {
  const int64_t tenths = static_cast<int64_t>(10 * (ATime - std::trunc(ATime)));
  const int64_t n = static_cast<int64_t>(ATime);
  const int64_t hours = n / 3600;
  const int64_t minutes = n / 60 - 60 * hours;
  const int64_t seconds = n - 60 * (n / 60);
  if (hours != 0)
    return Format(AVerbose ? u"%d h %s min %s sec" : u"%d:%s:%s", hours, TwoDigits(minutes), TwoDigits(seconds));
  if (minutes != 0) return Format(AVerbose ? u"%d min %s sec" : u"%d:%s", minutes, TwoDigits(seconds));
  return Format(AVerbose ? u"%d.%d sec" : u"%d.%d", seconds, tenths);
}

String IntToGroupedStr(int64_t AValue) {
  // The magnitude as unsigned, so that the most negative value has one.
  const uint64_t magnitude = AValue < 0 ? 0 - static_cast<uint64_t>(AValue) : static_cast<uint64_t>(AValue);
  const String digits = Format(u"%u", magnitude);
  String s;
  if (AValue < 0) s += u'-';
  for (size_t i = 0; i < digits.size(); ++i) {
    // A separator goes in wherever the digits left are a multiple of three: in 1234567 before the
    // 2 and the 5, giving "1 234 567".
    if (i > 0 && (digits.size() - i) % 3 == 0) s += GroupedFormatSettings.ThousandSeparator;
    s += digits[i];
  }
  return s;
}

// Sizes are given for 96 pixels per inch: 32 becomes 48 at 144.
int32_t ScaleToScreen(int32_t AValue, int32_t APixelsPerInch) {
  return static_cast<int32_t>(std::lround(double(AValue) * APixelsPerInch / 96.0));
}

TSoundPlayerLayout::TSoundPlayerLayout(int32_t AWidth, int32_t AHeight, int32_t APixelsPerInch)
    : Width(AWidth), Height(AHeight), PixelsPerInch(APixelsPerInch) {
  ButtonWidth = ScaleToScreen(32, APixelsPerInch);
  // A tenth of the button, 3 for a width of 32, but at least 2.
  Padding = std::max(ButtonWidth / 10, 2);
}

TRect TSoundPlayerLayout::ButtonRect(int32_t AButton) const {
  return {AButton * ButtonWidth, 0, AButton * ButtonWidth + ButtonWidth, ButtonWidth};
}

TRect TSoundPlayerLayout::FocusRect(int32_t AButton) const {
  const TRect r = ButtonRect(AButton);
  return {r.Left + Padding, r.Top + Padding, r.Right - Padding, r.Bottom - Padding};
}

// Leaves half a button free on either side, between the two buttons and the text. With 32-pixel
// buttons in a control of 400 by 32 the track runs from 80 to 288 and from 14 to 17, and the text
// starts at 304.
TRect TSoundPlayerLayout::TrackRect() const {
  const int32_t bw = ButtonWidth, h = ScaleToScreen(3, PixelsPerInch);
  const int32_t top = (Height - h) / 2;
  return {2 * bw + bw / 2, top, Width - 3 * bw - bw / 2, top + h};
}

TRect TSoundPlayerLayout::TrackHitRect() const {
  const int32_t h = ScaleToScreen(3, PixelsPerInch);
  const TRect t = TrackRect();
  // Widens the 3-pixel track into an easier target: 80 to 288 becomes 74 to 294, and 14 to 17
  // becomes 2 to 29.
  return {t.Left - 2 * h, t.Top - 4 * h, t.Right + 2 * h, t.Bottom + 4 * h};
}

TRect TSoundPlayerLayout::ThumbRect(double APosition, double ADuration) const {
  const int32_t w = ScaleToScreen(6, PixelsPerInch), h = ScaleToScreen(10, PixelsPerInch);
  const int32_t top = MidY(TrackRect()) - h / 2;
  const int32_t left = PositionToX(APosition, ADuration) - w / 2;
  return {left, top, left + w, top + h};
}

TRect TSoundPlayerLayout::TextRect() const { return {Width - 3 * ButtonWidth, 0, Width, Height}; }

int32_t TSoundPlayerLayout::ButtonAt(int32_t AX, int32_t AY) const {
  for (int32_t b = 0; b < 2; ++b) {
    const TRect r = ButtonRect(b);
    // Right and bottom are exclusive, so the shared edge at 32 belongs to the second button alone.
    if (AX >= r.Left && AX < r.Right && AY >= r.Top && AY < r.Bottom) return b;
  }
  return -1;
}

// On a track from 80 to 288, second 5 of 20 is 208 * 5 / 20 = 52 pixels in, at 132. With no
// duration x stays 0 and is clamped to the left end.
int32_t TSoundPlayerLayout::PositionToX(double APosition, double ADuration) const {
  const TRect t = TrackRect();
  int32_t x = 0;
  if (std::abs(ADuration) > 1e-12) x = static_cast<int32_t>(std::nearbyint((t.Right - t.Left) * APosition / ADuration)) + t.Left;
  // In a narrow control Right can fall below Left; std::clamp requires ordered bounds, hence the
  // max.
  return std::clamp(x, t.Left, std::max(t.Left, t.Right));
}

// The inverse of PositionToX: 132 on that track gives 52 / 208 * 20 = 5 seconds. Points beside the
// track give 0 or the full duration.
double TSoundPlayerLayout::XToPosition(int32_t AX, double ADuration) const {
  const TRect t = TrackRect();
  const int32_t width = t.Right - t.Left;
  if (width == 0 || ADuration <= 0) return 0;
  return std::clamp(double(AX - t.Left) / width * ADuration, 0.0, ADuration);
}

double SoundDuration(const TQBSound& ASound) {
  // An empty sound or a zero rate has no length; the check also prevents a division by zero.
  if (ASound.DataSize() == 0 || ASound.FSampleFrequency == 0) return 0;
  return double(ASound.SampleCount()) / ASound.FSampleFrequency;
}

std::vector<TMetadataRow> SoundMetadataRows(const TQBSound& ASound, double APeak) {
  const int64_t bytes = ASound.DataSize();
  // One frame is a sample of every channel: 16-bit stereo takes 4 bytes.
  const int64_t frameBytes = int64_t(ASound.FChannelCount) * (ASound.FBitsPerSample / 8);
  const int64_t frames = ASound.FChannelCount == 0 || ASound.FBitsPerSample < 8 || frameBytes == 0 ? 0 : bytes / frameBytes;
  // In 64 bits: high rates with many channels pass the 32-bit range.
  const int64_t bitrate = int64_t(ASound.FBitsPerSample) * ASound.FSampleFrequency * ASound.FChannelCount;
  return {
      {u"Duration", FormatTime(true, SoundDuration(ASound))},
      {u"Samples per channel", IntToGroupedStr(frames)},
      {u"Total data size", IntToGroupedStr(bytes) + u" B"},
      {u"Channels", Format(u"%d", ASound.FChannelCount)},
      {u"Bits per sample", Format(u"%d", ASound.FBitsPerSample)},
      {u"Sample rate", IntToGroupedStr(ASound.FSampleFrequency) + u" Hz"},
      {u"Bitrate", IntToGroupedStr(bitrate) + u" bits/sec"},
      {u"Highest sample", Format(u"%.4f", APeak)},
  };
}

ISoundEngine& DefaultSoundEngine() {
  static TPlaybackEngine engine;
  return engine;
}

TSoundPlayerModel::TSoundPlayerModel(ISoundPlayerHost& AHost, ISoundEngine& AEngine) : FHost(AHost), FEngine(AEngine) {
  if (SoundPlayers) SoundPlayers->push_back(this);
}

TSoundPlayerModel::~TSoundPlayerModel() {
  // Playback goes on: a stream of a player that is gone plays to its end, and its notices reach no one.
  if (!SoundPlayers) return;
  // A model built while there was no registry is not in the list, so a miss is normal.
  const auto it = std::find(SoundPlayers->begin(), SoundPlayers->end(), this);
  if (it != SoundPlayers->end()) SoundPlayers->erase(it);
}

void TSoundPlayerModel::SetSound(const TQBSound& AValue) {
  // The running stream belongs to the old sound, so a change is allowed only when stopped.
  if (FState != sndStopped) throw Exception(u"Cannot change audio source while the audio is still playing.");
  if (FHost.LeftButtonHeld()) FHost.ReleaseConfinement();
  FSound = AValue.Clone();
  // The engine's notices carry this id; without it Notify would drop those of the new sound.
  FSound.FPlayerID = Identity();
  FSound.FStartTime = 0;
  FPosition = FTargetPosition = 0;
  FAutoRestart = false;
  FHost.PositionChanged();
}

// A seek in a running sound stops it and remembers in FAutoRestart that it was playing. Notify
// starts it again at the target when the stop arrives, or MouseReleased does so after a drag. A
// paused sound is stopped too but not restarted.
void TSoundPlayerModel::SetPosition(double AValue) {
  FTargetPosition = std::clamp(AValue, 0.0, std::max(0.0, Duration()));
  // std::clamp passes a NaN through, so it is replaced here.
  if (std::isnan(FTargetPosition)) FTargetPosition = 0;
  if (FState != sndStopped) {
    FAutoRestart = FState == sndPlaying;
    FEngine.Stop(FSound);
    FEngine.WaitFor(FSound, 5000);
  }
  UpdatePosition();
}

void TSoundPlayerModel::Play() {
  if (!HasSound()) return;
  if (FState == sndStopped) PlayFrom(FPosition);
  else if (FState == sndPaused) FEngine.Restart(FSound);
}

void TSoundPlayerModel::Pause() {
  if (HasSound() && FState == sndPlaying) FEngine.Pause(FSound);
}

void TSoundPlayerModel::PlayPause() {
  if (!HasSound()) return;
  switch (FState) {
    case sndStopped: PlayFrom(FTargetPosition); break;
    case sndPlaying: FEngine.Pause(FSound); break;
    case sndPaused: FEngine.Restart(FSound); break;
  }
}

void TSoundPlayerModel::PlayFrom(double APosition) {
  if (!HasSound() || FState != sndStopped) return;
  // Another player's or the kernel's stream: its end is queued before the request, so the request finds it closed.
  if (FEngine.StreamOpen()) FEngine.Stop(FSound);
  // Rounds to hundredths: 1.234 becomes 123. The max also turns a NaN into 0.
  const double hundredths = std::nearbyint(std::max(0.0, APosition) * 100);
  // Converting a double too large for 32 bits is undefined, so such values are capped first.
  FHost.PostPlayRequest(hundredths >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(hundredths));
}

// The first stop returns to the last seek target, the second to the start: after a seek to 10 and
// play up to 14, it goes to 10 and then to 0.
void TSoundPlayerModel::Stop() {
  if (!HasSound()) return;
  if (FState == sndStopped) SetPosition(0);
  else FEngine.Stop(FSound);
}

void TSoundPlayerModel::DoPlay(uint32_t AHundredths) { FEngine.Play(FSound, AHundredths / 100.0); }

// The flag is cleared first, so one drag causes at most one restart.
void TSoundPlayerModel::MouseReleased() {
  if (!FAutoRestart) return;
  FAutoRestart = false;
  if (FState == sndStopped) PlayFrom(FTargetPosition);
}

void TSoundPlayerModel::Notify(intptr_t APlayerID, uint8_t ACode) {
  // Notices reach all registered models; those for another player's sound end here.
  if (APlayerID != Identity()) return;
  switch (ACode) {
    case 0:
    case 2:
      FState = sndPlaying;
      FHost.SetUpdaterEnabled(true);
      UpdatePosition();
      break;
    case 1:
      FState = sndPaused;
      FHost.SetUpdaterEnabled(false);
      UpdatePosition();
      break;
    case 3:
      FState = sndStopped;
      FHost.SetUpdaterEnabled(false);
      UpdatePosition();
      // While the user still drags the thumb, the restart is left to MouseReleased, or each move
      // would start the sound again.
      if (FAutoRestart && !FHost.LeftButtonHeld()) {
        FAutoRestart = false;
        PlayFrom(FTargetPosition);
      }
      break;
    // An unknown code changes nothing and skips the repaint below.
    default: return;
  }
  FHost.StateChanged();
}

void TSoundPlayerModel::UpdatePosition() {
  // The engine's position counts only while a stream is playing or paused; when stopped the thumb
  // rests on the target.
  FPosition = FState == sndStopped ? FTargetPosition : FEngine.PlaybackPosition(FSound);
  FHost.PositionChanged();
}

void SoundPlayersNotify(intptr_t APlayerID, uint8_t ACode) {
  if (!SoundPlayers) return;
  // A copy: a notice may start a play that changes nothing in the list, but a handler may free a player.
  const std::vector<TSoundPlayerModel*> players = *SoundPlayers;
  // The copy may hold a player freed by an earlier notice, so each pointer is looked up in the
  // live list before it is used.
  for (TSoundPlayerModel* p : players)
    if (std::find(SoundPlayers->begin(), SoundPlayers->end(), p) != SoundPlayers->end()) p->Notify(APlayerID, ACode);
}

void InitializeSndPlayerUnit() {
  // A repeated call keeps the list and the players already in it.
  if (!SoundPlayers) SoundPlayers = new std::vector<TSoundPlayerModel*>();
  SoundNotify = [](intptr_t APlayerID, uint8_t ACode) { SoundPlayersNotify(APlayerID, ACode); };
  // The copy overwrites all fields, so the separator must be set after it.
  GroupedFormatSettings = InvariantFormatSettings;
  GroupedFormatSettings.ThousandSeparator = u' ';
}

void FinalizeSndPlayerUnit() {
  std::vector<TSoundPlayerModel*>* list = SoundPlayers;
  // Cleared before the delete, so that a model destroyed later finds no registry and does not
  // touch freed memory.
  SoundPlayers = nullptr;
  delete list;
}
