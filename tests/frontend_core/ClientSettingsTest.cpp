// The kept settings against a target in memory: which stored values apply, what one save writes and the batching of
// delayed saves by the restartable timer.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "ClientSettings.h"
#include "QBRegistryKey.h"
#include "QBTimer.h"

namespace {

// Each setter writes the field its getter reads, so a test can preset the program's state, load,
// and look at what was applied. The initial values are the baseline the tests compare with: a
// field that still holds its own after a load was left alone.
struct TFakeTarget : IClientSettingsTarget {
  bool Ready = true;
  int32_t Zoom = 100;
  bool Overwrite = false, MathIM = true, Hidden = false, Highlight = false, BeyondEOL = false;
  TFormState State = TFormState::Normal;
  int32_t Width = 980, Height = 725;
  bool StatusBar = true, History = true;
  TColor Color = 0x646492;
  // Counts calls, which tells a setting that was skipped from one that was applied with the value
  // it already had.
  int32_t MathIMSets = 0;

  bool CanSave() const override { return Ready; }
  int32_t ConsoleZoom() const override { return Zoom; }
  void SetConsoleZoom(int32_t AValue) override { Zoom = AValue; }
  bool ConsoleOverwrite() const override { return Overwrite; }
  void SetConsoleOverwrite(bool AValue) override { Overwrite = AValue; }
  bool MathInputMode() const override { return MathIM; }
  void SetMathInputMode(bool AValue) override {
    MathIM = AValue;
    ++MathIMSets;
  }
  bool ConsoleHiddenChars() const override { return Hidden; }
  void SetConsoleHiddenChars(bool AValue) override { Hidden = AValue; }
  bool ConsoleLineHighlight() const override { return Highlight; }
  void SetConsoleLineHighlight(bool AValue) override { Highlight = AValue; }
  bool ConsoleCaretBeyondEOL() const override { return BeyondEOL; }
  void SetConsoleCaretBeyondEOL(bool AValue) override { BeyondEOL = AValue; }
  TFormState FormState() const override { return State; }
  // False gives Normal even from Minimized, so a call on a minimized window would lose that state;
  // the last row of the form size cases depends on the call being left out.
  void SetFormMaximized(bool AValue) override { State = AValue ? TFormState::Maximized : TFormState::Normal; }
  int32_t FormWidth() const override { return Width; }
  int32_t FormHeight() const override { return Height; }
  void SetFormWidth(int32_t AValue) override { Width = AValue; }
  void SetFormHeight(int32_t AValue) override { Height = AValue; }
  bool StatusBarVisible() const override { return StatusBar; }
  void SetStatusBarVisible(bool AValue) override { StatusBar = AValue; }
  bool SaveHistory() const override { return History; }
  void SetSaveHistory(bool AValue) override { History = AValue; }
  TColor UxColor() const override { return Color; }
  void SetUxColor(TColor AValue) override { Color = AValue; }
};

// A timer that only records; the test fires it.
struct TFakeTimer : TTimer {
  bool On = false;
  int32_t Starts = 0;
  bool Enabled() const override { return On; }
  void SetEnabled(bool AValue) override {
    // Only a change from off to on counts. Enabling a running timer adds nothing, so Starts grows
    // with each request only if the keeper switches the timer off first.
    if (AValue && !On) ++Starts;
    On = AValue;
  }
  // Runs the handler whether or not the timer is on, and relies on SetTimer having installed one.
  void Fire() { OnTimer(this); }
};

// The keeper is not given this path, so the constant has to match the one it uses itself;
// otherwise the tests would write where it does not look.
const String Key = u"Software\\Kestrane\\Quorbex";
const TRegRoot HKCU = TRegRoot::CurrentUser;

class FrontEndSettingsTest : public ::testing::Test {
 protected:
  std::string Dir;
  std::unique_ptr<TRegistryStore> Store;
  TFakeTarget Target;
  TFakeTimer Timer;
  // Declared last and therefore destroyed first, while the target, store and timer it works with
  // still exist.
  std::unique_ptr<TClientSettingsKeeper> Keeper;

  void SetUp() override {
    // mkdtemp replaces the X's in place, so this must be a writable array. The new directory gives
    // each test an empty store.
    char tmpl[] = "/tmp/qbsettingsXXXXXX";
    Dir = mkdtemp(tmpl);
    Store = std::make_unique<TRegistryStore>(Utf8ToUtf16(Dir + "/registry"));
    Keeper = std::make_unique<TClientSettingsKeeper>(Target, *Store);
    Keeper->SetTimer(&Timer);
  }
  void TearDown() override { std::filesystem::remove_all(Dir); }
  // Writing a value also brings the key into being, so tests that use this need no CreateKey.
  void Dword(const char16_t* AName, uint32_t AValue) { Store->WriteValue(HKCU, Key, AName, TRegValue::FromDword(AValue)); }
  std::optional<TRegValue> Stored(const char16_t* AName) { return Store->ReadValue(HKCU, Key, AName); }
};

TEST_F(FrontEndSettingsTest, NoKeyLoadsNothingAndIsNoFirstRun) {
  Keeper->LoadSettings(AllClientSettings);
  EXPECT_FALSE(Keeper->FirstRun());
  EXPECT_EQ(Target.Zoom, 100);
  EXPECT_EQ(Target.MathIMSets, 0);
  // Loading only reads: it must not create the key, or the next load would see a first run.
  EXPECT_FALSE(Store->KeyExists(HKCU, Key));
  // The key without "NotFirstRun" is a first run; its type does not matter.
  Store->CreateKey(HKCU, Key);
  Keeper->LoadSettings(AllClientSettings);
  EXPECT_TRUE(Keeper->FirstRun());
  // Only the presence of the value counts. A number serves here, while a save writes an empty
  // string.
  Store->WriteValue(HKCU, Key, u"NotFirstRun", TRegValue::FromDword(7));
  Keeper->LoadSettings(AllClientSettings);
  EXPECT_FALSE(Keeper->FirstRun());
}

TEST_F(FrontEndSettingsTest, StoredValuesApplyOnlyWhenRequested) {
  Dword(u"ConsoleZoom", 150);
  Dword(u"ConsoleOverwrite", 1);
  Dword(u"MathInputMode", 0);
  Dword(u"ConsoleHiddenChars", 2);  // any non-zero number is true
  Dword(u"ConsoleLineHighlight", 1);
  Dword(u"ConsoleCaretBeyondEOL", 1);
  Dword(u"StatusBarVisible", 0);
  Dword(u"SaveHistory", 0);
  Dword(u"UxColor", 0x00112233);
  // The request is a set of flags. Every value stored above differs from the target's initial one,
  // so a setting applied without being requested would show.
  Keeper->LoadSettings(csConsoleZoom | csUxColor);
  EXPECT_EQ(Target.Zoom, 150);
  EXPECT_EQ(Target.Color, 0x00112233u);
  EXPECT_FALSE(Target.Overwrite);
  EXPECT_TRUE(Target.MathIM);
  Keeper->LoadSettings(AllClientSettings);
  EXPECT_TRUE(Target.Overwrite);
  EXPECT_FALSE(Target.MathIM);
  // One call from two loads: the first, which did not request this setting, never reached the
  // setter.
  EXPECT_EQ(Target.MathIMSets, 1);
  EXPECT_TRUE(Target.Hidden);
  EXPECT_TRUE(Target.Highlight);
  EXPECT_TRUE(Target.BeyondEOL);
  EXPECT_FALSE(Target.StatusBar);
  EXPECT_FALSE(Target.History);
}

TEST_F(FrontEndSettingsTest, FormSizeRestoredOnlyThroughTheGateAndAsAPair) {
  const struct {
    int32_t Gate;  // -1: no "SaveFormSize"
    bool WithHeight;
    TFormState Before;
    TFormState After;
    int32_t Width, Height;
  } cases[] = {
      {-1, true, TFormState::Normal, TFormState::Normal, 980, 725},
      {0, true, TFormState::Normal, TFormState::Normal, 980, 725},
      {1, true, TFormState::Normal, TFormState::Maximized, 800, 600},
      {1, false, TFormState::Normal, TFormState::Maximized, 980, 725},   // "FormWidth" alone applies neither
      {1, true, TFormState::Minimized, TFormState::Minimized, 800, 600},  // a minimized window keeps its state
  };
  for (const auto& c : cases) {
    // The store carries over from case to case. Without these deletions the fourth case would find
    // the third's height of 600 and apply the pair. Deleting a value that does not exist, as in
    // the first case, is harmless.
    Store->DeleteValue(HKCU, Key, u"SaveFormSize");
    Store->DeleteValue(HKCU, Key, u"FormHeight");
    if (c.Gate >= 0) Dword(u"SaveFormSize", static_cast<uint32_t>(c.Gate));
    Dword(u"FormMaximized", 1);
    Dword(u"FormWidth", 800);
    if (c.WithHeight) Dword(u"FormHeight", 600);
    // The target is reset as well, since an earlier case may have left it maximized at 800 by 600.
    Target.State = c.Before;
    Target.Width = 980;
    Target.Height = 725;
    Keeper->LoadSettings(AllClientSettings);
    // State and size are applied independently: in the fourth case the window is maximized
    // although the missing height keeps it at 980 by 725.
    EXPECT_EQ(Target.State, c.After) << c.Gate << c.WithHeight;
    EXPECT_EQ(Target.Width, c.Width) << c.Gate << c.WithHeight;
    EXPECT_EQ(Target.Height, c.Height) << c.Gate << c.WithHeight;
  }
}

TEST_F(FrontEndSettingsTest, WrongTypeStopsLoadingWhereItStands) {
  Dword(u"ConsoleZoom", 120);
  Dword(u"SaveHistory", 0);
  Store->WriteValue(HKCU, Key, u"UxColor", TRegValue::FromString(u"red"));
  Store->CreateKey(HKCU, Key);  // no "NotFirstRun": would be a first run
  try {
    Keeper->LoadSettings(AllClientSettings);
    FAIL() << "loaded";
  } catch (const ERegistryException& e) {
    EXPECT_EQ(e.Message(), u"Invalid data type for 'UxColor'");
  }
  // A failed load is not rolled back. Zoom and history are read before the colour and stay
  // applied, so a caller that catches the exception is left with a partly loaded target.
  EXPECT_EQ(Target.Zoom, 120);
  EXPECT_FALSE(Target.History);
  EXPECT_EQ(Target.Color, 0x646492u);
  EXPECT_FALSE(Keeper->FirstRun());  // not examined
}

TEST_F(FrontEndSettingsTest, OneSaveOfAllElevenIsOneRewrite) {
  // Creating the key costs a rewrite of its own, so it is done before the counter is read.
  Store->CreateKey(HKCU, Key);
  Target.Zoom = 130;
  Target.Color = 0x123456;
  const uint64_t before = Store->Rewrites();
  Keeper->SaveSettings(AllClientSettings);
  EXPECT_EQ(Store->Rewrites(), before + 1);
  EXPECT_EQ(Stored(u"ConsoleZoom"), TRegValue::FromDword(130));
  EXPECT_EQ(Stored(u"MathInputMode"), TRegValue::FromDword(1));
  EXPECT_EQ(Stored(u"FormMaximized"), TRegValue::FromDword(0));
  EXPECT_EQ(Stored(u"FormWidth"), TRegValue::FromDword(980));
  EXPECT_EQ(Stored(u"StatusBarVisible"), TRegValue::FromDword(1));
  EXPECT_EQ(Stored(u"UxColor"), TRegValue::FromDword(0x123456));
  EXPECT_EQ(Stored(u"NotFirstRun"), TRegValue::FromString(u""));
  // Loading needs this value to be non-zero before it restores the form, so a saved size has no
  // effect until something other than the save sets it.
  EXPECT_FALSE(Stored(u"SaveFormSize"));  // never written
  // Nine settings take one value each, the form size takes three and "NotFirstRun" is one more: 9
  // + 3 + 1 = 13.
  EXPECT_EQ(Store->ReadValues(HKCU, Key).size(), 13u);
}

TEST_F(FrontEndSettingsTest, MaximizedOrMinimizedSaveKeepsTheNormalSize) {
  // This save in the normal state stores 980 by 725, which gives the later saves a size to
  // preserve.
  Keeper->SaveSettings(csFormSize);
  Target.State = TFormState::Maximized;
  Target.Width = 1280;
  Target.Height = 1024;
  // Only the state is written now. Storing 1280 by 1024 would make the maximized extent the size
  // the window returns to.
  Keeper->SaveSettings(csFormSize);
  EXPECT_EQ(Stored(u"FormMaximized"), TRegValue::FromDword(1));
  EXPECT_EQ(Stored(u"FormWidth"), TRegValue::FromDword(980));
  EXPECT_EQ(Stored(u"FormHeight"), TRegValue::FromDword(725));
  Target.State = TFormState::Minimized;
  Keeper->SaveSettings(csFormSize);
  // Minimized is stored as not maximized, so the stored values do not tell it from normal.
  EXPECT_EQ(Stored(u"FormMaximized"), TRegValue::FromDword(0));
  EXPECT_EQ(Stored(u"FormWidth"), TRegValue::FromDword(980));
  Target.State = TFormState::Normal;
  Target.Width = 700;
  Keeper->SaveSettings(csFormSize);
  EXPECT_EQ(Stored(u"FormWidth"), TRegValue::FromDword(700));
}

TEST_F(FrontEndSettingsTest, DelayedSavesGoOutTogetherAtTheTick) {
  for (int i = 0; i < 10; ++i) {
    // The zoom ends at 100 + 10 * 9 = 190, the value stored later: a save reads the target at the
    // tick, not at the request.
    Target.Zoom = 100 + 10 * i;
    Keeper->DelaySaveSettings(csConsoleZoom);
  }
  Keeper->DelaySaveSettings(csConsoleOverwrite);
  EXPECT_EQ(Timer.Starts, 11);  // each request restarts the full interval
  EXPECT_EQ(Store->Rewrites(), 0u);
  Timer.Fire();
  EXPECT_FALSE(Timer.On);
  EXPECT_EQ(Keeper->Pending(), 0u);
  // The key does not exist yet in this test, hence one rewrite more than for a save into an
  // existing key.
  EXPECT_EQ(Store->Rewrites(), 2u);  // the key, then the values
  EXPECT_EQ(Stored(u"ConsoleZoom"), TRegValue::FromDword(190));
  EXPECT_TRUE(Stored(u"ConsoleOverwrite"));
  // The flush writes the settings that were requested, not the whole set.
  EXPECT_FALSE(Stored(u"MathInputMode"));
}

TEST_F(FrontEndSettingsTest, NothingIsWrittenWithoutConsoleOrKernel) {
  Target.Ready = false;
  Keeper->DelaySaveSettings(csConsoleZoom);
  Timer.Fire();
  EXPECT_EQ(Keeper->Pending(), 0u);  // the flush still clears the pending set
  EXPECT_FALSE(Store->KeyExists(HKCU, Key));
  // Marked before the timer exists: pending until the first flush.
  TClientSettingsKeeper early(Target, *Store);
  // Without a timer the request is only remembered; it is not saved on the spot.
  early.DelaySaveSettings(csMathIM);
  EXPECT_EQ(early.Pending(), csMathIM);
}

TEST_F(FrontEndSettingsTest, KeyThatCannotBeCreatedWritesNothingSilently) {
  // The store's file lies under a plain file, so no write can succeed.
  const std::string blocker = Dir + "/blocker";
  // A path below a plain file fails for every user, whereas directory permissions would not stop a
  // test run as root.
  FILE* f = std::fopen(blocker.c_str(), "w");
  ASSERT_TRUE(f);
  std::fclose(f);
  TRegistryStore broken(Utf8ToUtf16(blocker + "/registry"));
  TClientSettingsKeeper keeper(Target, broken);
  // The fixture's timer now drives this keeper. It is a local that dies before the timer, so the
  // timer must not fire after this test's body.
  keeper.SetTimer(&Timer);
  keeper.DelaySaveSettings(csConsoleZoom);
  // The key cannot be created: nothing written, nothing reported.
  EXPECT_NO_THROW(Timer.Fire());
  // The request is dropped although nothing was stored, so a later tick does not try it again.
  EXPECT_EQ(keeper.Pending(), 0u);
}

}  // namespace
