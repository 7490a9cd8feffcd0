// The concrete property stores: "global" with "os" and its substores, "kernel" and "session".
#include "QBPropStores.h"
#include "QBMessages.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "QBBinaryDataValues.h"
#include "QBClipboardText.h"
#include "QBColorValues.h"
#include "QBFailures.h"
#include "QBFontFamilies.h"
#include "QBFormat.h"
#include "QBKernelDefs.h"
#include "QBNumberValues.h"
#include "QBRegistry.h"
#include "QBStructValues.h"
#include "QBStructs.h"
#include "QBSysColors.h"
#include "QBSystemInfo.h"
#include "QBSystemMetrics.h"
#include "QBValueFactories.h"

namespace {

TQBObjectPtr NewInt(int64_t AValue) { return std::make_unique<TQuorbexInteger>(AValue); }
// What a failing system call answers: a failure without a reason.
TQBObjectPtr SystemFailure() { return std::make_unique<TQuorbexFailure>(); }

// Names and values pair up by position, so a caller must push the values in the order of the names
// and give as many of one as of the other. The values are moved in, since each is an owned
// pointer.
TQBObjectPtr NewStruct(std::vector<String> ANames, std::vector<TQBObjectPtr> AValues) {
  return TQuorbexStructure::CreateWithValue(ANames, std::move(AValues));
}

// Decimal digits with an optional sign, within 32 bits.
bool NameToInt(const String& AName, int32_t& AValue) {
  // Steps past one leading sign and keeps only whether it was a minus: "-5" gives neg true with i
  // at 1, "+5" gives neg false.
  size_t i = 0;
  bool neg = false;
  if (i < AName.size() && (AName[i] == u'+' || AName[i] == u'-')) neg = AName[i++] == u'-';
  // An empty name and a bare sign are refused here, so they do not pass as the number 0.
  if (i == AName.size()) return false;
  int64_t v = 0;
  for (; i < AName.size(); ++i) {
    if (AName[i] < u'0' || AName[i] > u'9') return false;
    v = v * 10 + (AName[i] - u'0');
    // The limit is tested after each digit, so v is at most 2147483648 when the next one comes and
    // the 64-bit product cannot overflow, however long the name is. The value 2147483648 itself
    // must pass, because with a minus it is the smallest 32-bit integer.
    if (v > 2147483648LL) return false;
  }
  if (neg) v = -v;
  // Refuses the one value the loop let through for the sake of the minus: "2147483648" fails here,
  // while "-2147483648" has already been negated and fits.
  if (v > 2147483647LL) return false;
  // AValue is written only on success, so after a false the caller may hand the same variable to
  // LookUp.
  AValue = static_cast<int32_t>(v);
  return true;
}

// A linear search in table order. ACode stays as it was when the name is not found, so it may be
// read only after a true.
template <size_t N>
bool LookUp(const std::pair<const char16_t*, int32_t> (&ATable)[N], const String& AName, int32_t& ACode) {
  for (const auto& [name, code] : ATable)
    if (AName == name) {
      ACode = code;
      return true;
    }
  return false;
}

// The Windows COLOR_ constants without their prefix. Several names share a code, such as 3DFACE
// and BTNFACE with 15 or BACKGROUND and DESKTOP with 1, so a code cannot be turned back into one
// name.
const std::pair<const char16_t*, int32_t> kColorNames[] = {
    {u"3DDKSHADOW", 21}, {u"3DFACE", 15}, {u"3DHIGHLIGHT", 20}, {u"3DHILIGHT", 20}, {u"3DLIGHT", 22},
    {u"3DSHADOW", 16}, {u"ACTIVEBORDER", 10}, {u"ACTIVECAPTION", 2}, {u"APPWORKSPACE", 12},
    {u"BACKGROUND", 1}, {u"BTNFACE", 15}, {u"BTNHIGHLIGHT", 20}, {u"BTNHILIGHT", 20}, {u"BTNSHADOW", 16},
    {u"BTNTEXT", 18}, {u"CAPTIONTEXT", 9}, {u"DESKTOP", 1}, {u"GRADIENTACTIVECAPTION", 27},
    {u"GRADIENTINACTIVECAPTION", 28}, {u"GRAYTEXT", 17}, {u"HIGHLIGHT", 13}, {u"HIGHLIGHTTEXT", 14},
    {u"HOTLIGHT", 26}, {u"INACTIVEBORDER", 11}, {u"INACTIVECAPTION", 3}, {u"INACTIVECAPTIONTEXT", 19},
    {u"INFOBK", 24}, {u"INFOTEXT", 23}, {u"MENU", 4}, {u"MENUHILIGHT", 29}, {u"MENUBAR", 30},
    {u"MENUTEXT", 7}, {u"SCROLLBAR", 0}, {u"WINDOW", 5}, {u"WINDOWFRAME", 6}, {u"WINDOWTEXT", 8},
};

// Unlike the colours, these names keep their Windows prefix. The codes have wide gaps (95 is
// followed by 0x1000 and 0x2000), so the table is searched by name and cannot be indexed by code.
// SM_CXFRAME and SM_CXSIZEFRAME are two names for 32.
const std::pair<const char16_t*, int32_t> kMetricNames[] = {
    {u"SM_ARRANGE", 56}, {u"SM_CLEANBOOT", 67}, {u"SM_CMONITORS", 80}, {u"SM_CMOUSEBUTTONS", 43},
    {u"SM_CONVERTIBLESLATEMODE", 0x2003}, {u"SM_CXBORDER", 5}, {u"SM_CXCURSOR", 13}, {u"SM_CXDLGFRAME", 7},
    {u"SM_CXDOUBLECLK", 36}, {u"SM_CXDRAG", 68}, {u"SM_CXEDGE", 45}, {u"SM_CXFIXEDFRAME", 7},
    {u"SM_CXFOCUSBORDER", 83}, {u"SM_CXFRAME", 32}, {u"SM_CXFULLSCREEN", 16}, {u"SM_CXHSCROLL", 21},
    {u"SM_CXHTHUMB", 10}, {u"SM_CXICON", 11}, {u"SM_CXICONSPACING", 38}, {u"SM_CXMAXIMIZED", 61},
    {u"SM_CXMAXTRACK", 59}, {u"SM_CXMENUCHECK", 71}, {u"SM_CXMENUSIZE", 54}, {u"SM_CXMIN", 28},
    {u"SM_CXMINIMIZED", 57}, {u"SM_CXMINSPACING", 47}, {u"SM_CXMINTRACK", 34}, {u"SM_CXPADDEDBORDER", 92},
    {u"SM_CXSCREEN", 0}, {u"SM_CXSIZE", 30}, {u"SM_CXSIZEFRAME", 32}, {u"SM_CXSMICON", 49},
    {u"SM_CXSMSIZE", 52}, {u"SM_CXVIRTUALSCREEN", 78}, {u"SM_CXVSCROLL", 2}, {u"SM_CYBORDER", 6},
    {u"SM_CYCAPTION", 4}, {u"SM_CYCURSOR", 14}, {u"SM_CYDLGFRAME", 8}, {u"SM_CYDOUBLECLK", 37},
    {u"SM_CYDRAG", 69}, {u"SM_CYEDGE", 46}, {u"SM_CYFIXEDFRAME", 8}, {u"SM_CYFOCUSBORDER", 84},
    {u"SM_CYFRAME", 33}, {u"SM_CYFULLSCREEN", 17}, {u"SM_CYHSCROLL", 3}, {u"SM_CYICON", 12},
    {u"SM_CYICONSPACING", 39}, {u"SM_CYKANJIWINDOW", 18}, {u"SM_CYMAXIMIZED", 62}, {u"SM_CYMAXTRACK", 60},
    {u"SM_CYMENU", 15}, {u"SM_CYMENUCHECK", 72}, {u"SM_CYMENUSIZE", 55}, {u"SM_CYMIN", 29},
    {u"SM_CYMINIMIZED", 58}, {u"SM_CYMINSPACING", 48}, {u"SM_CYMINTRACK", 35}, {u"SM_CYSCREEN", 1},
    {u"SM_CYSIZE", 31}, {u"SM_CYSIZEFRAME", 33}, {u"SM_CYSMCAPTION", 51}, {u"SM_CYSMICON", 50},
    {u"SM_CYSMSIZE", 53}, {u"SM_CYVIRTUALSCREEN", 79}, {u"SM_CYVSCROLL", 20}, {u"SM_CYVTHUMB", 9},
    {u"SM_DBCSENABLED", 42}, {u"SM_DEBUG", 22}, {u"SM_DIGITIZER", 94}, {u"SM_IMMENABLED", 82},
    {u"SM_MAXIMUMTOUCHES", 95}, {u"SM_MEDIACENTER", 87}, {u"SM_MENUDROPALIGNMENT", 40},
    {u"SM_MIDEASTENABLED", 74}, {u"SM_MOUSEPRESENT", 19}, {u"SM_MOUSEHORIZONTALWHEELPRESENT", 91},
    {u"SM_MOUSEWHEELPRESENT", 75}, {u"SM_NETWORK", 63}, {u"SM_PENWINDOWS", 41}, {u"SM_REMOTECONTROL", 0x2001},
    {u"SM_REMOTESESSION", 0x1000}, {u"SM_SAMEDISPLAYFORMAT", 81}, {u"SM_SECURE", 44}, {u"SM_SERVERR2", 89},
    {u"SM_SHOWSOUNDS", 70}, {u"SM_SHUTTINGDOWN", 0x2000}, {u"SM_SLOWMACHINE", 73}, {u"SM_STARTER", 88},
    {u"SM_SWAPBUTTON", 23}, {u"SM_SYSTEMDOCKED", 0x2004}, {u"SM_TABLETPC", 86}, {u"SM_XVIRTUALSCREEN", 76},
    {u"SM_YVIRTUALSCREEN", 77},
};

// Letters and digits have no entry: their Windows key codes are their character codes, so they are
// read by number, as in os.keys.65 for the A key. VK_KANA, VK_HANGUEL and VK_HANGUL share 0x15.
const std::pair<const char16_t*, int32_t> kKeyNames[] = {
    {u"VK_LBUTTON", 0x01}, {u"VK_RBUTTON", 0x02}, {u"VK_CANCEL", 0x03}, {u"VK_MBUTTON", 0x04},
    {u"VK_XBUTTON1", 0x05}, {u"VK_XBUTTON2", 0x06}, {u"VK_BACK", 0x08}, {u"VK_TAB", 0x09},
    {u"VK_CLEAR", 0x0C}, {u"VK_RETURN", 0x0D}, {u"VK_SHIFT", 0x10}, {u"VK_CONTROL", 0x11},
    {u"VK_MENU", 0x12}, {u"VK_PAUSE", 0x13}, {u"VK_CAPITAL", 0x14}, {u"VK_KANA", 0x15},
    {u"VK_HANGUEL", 0x15}, {u"VK_HANGUL", 0x15}, {u"VK_JUNJA", 0x17}, {u"VK_FINAL", 0x18},
    {u"VK_HANJA", 0x19}, {u"VK_KANJI", 0x19}, {u"VK_ESCAPE", 0x1B}, {u"VK_CONVERT", 0x1C},
    {u"VK_NONCONVERT", 0x1D}, {u"VK_ACCEPT", 0x1E}, {u"VK_MODECHANGE", 0x1F}, {u"VK_SPACE", 0x20},
    {u"VK_PRIOR", 0x21}, {u"VK_NEXT", 0x22}, {u"VK_END", 0x23}, {u"VK_HOME", 0x24}, {u"VK_LEFT", 0x25},
    {u"VK_UP", 0x26}, {u"VK_RIGHT", 0x27}, {u"VK_DOWN", 0x28}, {u"VK_SELECT", 0x29}, {u"VK_PRINT", 0x2A},
    {u"VK_EXECUTE", 0x2B}, {u"VK_SNAPSHOT", 0x2C}, {u"VK_INSERT", 0x2D}, {u"VK_DELETE", 0x2E},
    {u"VK_HELP", 0x2F}, {u"VK_LWIN", 0x5B}, {u"VK_RWIN", 0x5C}, {u"VK_APPS", 0x5D}, {u"VK_SLEEP", 0x5F},
    {u"VK_NUMPAD0", 0x60}, {u"VK_NUMPAD1", 0x61}, {u"VK_NUMPAD2", 0x62}, {u"VK_NUMPAD3", 0x63},
    {u"VK_NUMPAD4", 0x64}, {u"VK_NUMPAD5", 0x65}, {u"VK_NUMPAD6", 0x66}, {u"VK_NUMPAD7", 0x67},
    {u"VK_NUMPAD8", 0x68}, {u"VK_NUMPAD9", 0x69}, {u"VK_MULTIPLY", 0x6A}, {u"VK_ADD", 0x6B},
    {u"VK_SEPARATOR", 0x6C}, {u"VK_SUBTRACT", 0x6D}, {u"VK_DECIMAL", 0x6E}, {u"VK_DIVIDE", 0x6F},
    {u"VK_F1", 0x70}, {u"VK_F2", 0x71}, {u"VK_F3", 0x72}, {u"VK_F4", 0x73}, {u"VK_F5", 0x74},
    {u"VK_F6", 0x75}, {u"VK_F7", 0x76}, {u"VK_F8", 0x77}, {u"VK_F9", 0x78}, {u"VK_F10", 0x79},
    {u"VK_F11", 0x7A}, {u"VK_F12", 0x7B}, {u"VK_F13", 0x7C}, {u"VK_F14", 0x7D}, {u"VK_F15", 0x7E},
    {u"VK_F16", 0x7F}, {u"VK_F17", 0x80}, {u"VK_F18", 0x81}, {u"VK_F19", 0x82}, {u"VK_F20", 0x83},
    {u"VK_F21", 0x84}, {u"VK_F22", 0x85}, {u"VK_F23", 0x86}, {u"VK_F24", 0x87}, {u"VK_NUMLOCK", 0x90},
    {u"VK_SCROLL", 0x91}, {u"VK_LSHIFT", 0xA0}, {u"VK_RSHIFT", 0xA1}, {u"VK_LCONTROL", 0xA2},
    {u"VK_RCONTROL", 0xA3}, {u"VK_LMENU", 0xA4}, {u"VK_RMENU", 0xA5}, {u"VK_BROWSER_BACK", 0xA6},
    {u"VK_BROWSER_FORWARD", 0xA7}, {u"VK_BROWSER_REFRESH", 0xA8}, {u"VK_BROWSER_STOP", 0xA9},
    {u"VK_BROWSER_SEARCH", 0xAA}, {u"VK_BROWSER_FAVORITES", 0xAB}, {u"VK_BROWSER_HOME", 0xAC},
    {u"VK_VOLUME_MUTE", 0xAD}, {u"VK_VOLUME_DOWN", 0xAE}, {u"VK_VOLUME_UP", 0xAF},
    {u"VK_MEDIA_NEXT_TRACK", 0xB0}, {u"VK_MEDIA_PREV_TRACK", 0xB1}, {u"VK_MEDIA_STOP", 0xB2},
    {u"VK_MEDIA_PLAY_PAUSE", 0xB3}, {u"VK_LAUNCH_MAIL", 0xB4}, {u"VK_LAUNCH_MEDIA_SELECT", 0xB5},
    {u"VK_LAUNCH_APP1", 0xB6}, {u"VK_LAUNCH_APP2", 0xB7}, {u"VK_OEM_1", 0xBA}, {u"VK_OEM_PLUS", 0xBB},
    {u"VK_OEM_COMMA", 0xBC}, {u"VK_OEM_MINUS", 0xBD}, {u"VK_OEM_PERIOD", 0xBE}, {u"VK_OEM_2", 0xBF},
    {u"VK_OEM_3", 0xC0}, {u"VK_OEM_4", 0xDB}, {u"VK_OEM_5", 0xDC}, {u"VK_OEM_6", 0xDD},
    {u"VK_OEM_7", 0xDE}, {u"VK_OEM_8", 0xDF}, {u"VK_OEM_102", 0xE2}, {u"VK_PROCESSKEY", 0xE5},
    {u"VK_PACKET", 0xE7}, {u"VK_ATTN", 0xF6}, {u"VK_CRSEL", 0xF7}, {u"VK_EXSEL", 0xF8},
    {u"VK_EREOF", 0xF9}, {u"VK_PLAY", 0xFA}, {u"VK_ZOOM", 0xFB}, {u"VK_NONAME", 0xFC}, {u"VK_PA1", 0xFD},
    {u"VK_OEM_CLEAR", 0xFE},
};

// The system's version record: the kernel release's numbers; Linux has no platform code, service packs, suite
// or product type, so those members are 0.
TQBObjectPtr WindowsVersion() {
  // A missing version becomes a failure value that the language can inspect; nothing is raised.
  const std::optional<TSystemVersion> ver = SystemVersion();
  if (!ver) return SystemFailure();
  std::vector<TQBObjectPtr> v;
  // The three casts give the braced list a single element type, without which the loop could not
  // deduce it.
  for (const int64_t n : {int64_t{ver->Major}, int64_t{ver->Minor}, int64_t{ver->Build}}) v.push_back(NewInt(n));
  // These five zeros stand for the names from PlatformID to ProductType. With the three numbers
  // above they make eight values for eight names; a member added to the list below needs its value
  // here too.
  for (int32_t k = 0; k < 5; ++k) v.push_back(NewInt(0));
  return NewStruct({u"major", u"minor", u"BuildNumber", u"PlatformID", u"ServicePackMajor", u"ServicePackMinor",
                    u"SuiteMask", u"ProductType"},
                   std::move(v));
}

// All the numbers come from one reading, so load, total and available memory belong to the same
// moment.
TQBObjectPtr MemoryStatus() {
  const std::optional<TSystemMemoryStatus> m = SystemMemoryStatus();
  if (!m) return SystemFailure();
  // Linux does not publish the installed amount, so that member is the null value.
  return NewStruct({u"installed", u"load", u"TotalPhys", u"AvailPhys"},
                   [&] {
                     // The list is filled by push_back because a braced initializer would have to
                     // copy the owned pointers, which cannot be copied. The order must follow the
                     // names above: installed, load, TotalPhys, AvailPhys.
                     std::vector<TQBObjectPtr> v;
                     v.push_back(std::make_unique<TQuorbexNullObject>());
                     v.push_back(NewInt(m->Load));
                     v.push_back(NewInt(static_cast<int64_t>(m->TotalPhys)));
                     v.push_back(NewInt(static_cast<int64_t>(m->AvailPhys)));
                     return v;
                   }());
}

TQBObjectPtr FontNames() {
  // A family is reported once per face; the list keeps each name once, in the order first reported.
  std::vector<String> names;
  // A repeated name and a new one both answer 1. In the Windows convention for font callbacks 0
  // would end the enumeration, so keep the early return nonzero as well. The plain scan is
  // quadratic in the number of families, but it preserves the reporting order.
  EnumInstalledFontFamilies([&names](const TFontFace& AFace) {
    for (const String& n : names)
      if (n == AFace.FaceName) return 1;
    names.push_back(AFace.FaceName);
    return 1;
  });
  std::vector<TQBObjectPtr> values;
  values.reserve(names.size());
  for (const String& n : names) values.push_back(NewString(n));
  return NewArray(std::move(values));
}

// Unlike the user name or the memory status, a clipboard that cannot be read answers an empty
// string, not a failure value. The clear drops whatever a failed call may have left in the text.
TQBObjectPtr ClipboardText() {
  String text;
  if (!GetClipboardText(text)) text.clear();
  return NewString(text);
}

}  // namespace

// The root has no properties of its own, so a key without a full stop raises NoPropertyInStore.
// "os.CPUCount" is split at the full stop: "os" picks the substore, which then answers "CPUCount".
// ARegistry is only handed on to the registry store.
TGlobalPropStore::TGlobalPropStore(TRegistryStore* ARegistry) : TPropertyStore(u"global") {
  AddSubstore(std::make_unique<TWindowsPropStore>(ARegistry));
}

// Plain names are answered by the getters added here, dotted ones by the substores:
// "os.colors.WINDOW" reaches the colour store with "WINDOW". Registering only stores the getters;
// no system call is made until a name is read.
TWindowsPropStore::TWindowsPropStore(TRegistryStore* ARegistry) : TMultiProcPropertyStore(u"os") {
  // Wrapping the string in TQBObjectPtr gives both arms of the conditional the same type.
  Add(u"UserName", [] {
    const std::optional<String> n = SystemUserName();
    return n ? TQBObjectPtr(NewString(*n)) : SystemFailure();
  });
  Add(u"ComputerName", [] {
    const std::optional<String> n = SystemComputerName();
    return n ? TQBObjectPtr(NewString(*n)) : SystemFailure();
  });
  Add(u"MemoryStatus", MemoryStatus);
  Add(u"CPUCount", [] { return NewInt(SystemProcessorCount()); });
  Add(u"WindowsVersion", WindowsVersion);
  // No such facts on this platform: window handles and the GUI thread's last error code answer as a failing
  // call does.
  for (const char16_t* name : {u"DesktopWindow", u"LastError", u"focus", u"ForegroundWindow", u"ActiveWindow"})
    Add(name, SystemFailure);
  // Both coordinates come from one call, so x and y belong to the same cursor position.
  Add(u"CursorPos", [] {
    const TPoint p = GetCursorScreenPos();
    std::vector<TQBObjectPtr> v;
    v.push_back(NewInt(p.X));
    v.push_back(NewInt(p.Y));
    return NewStruct({u"x", u"y"}, std::move(v));
  });
  // The monitor store counts from 0, so with a count of 2 the valid paths are os.monitor.0 and
  // os.monitor.1.
  Add(u"MonitorCount", [] { return NewInt(static_cast<int64_t>(GetMonitors().size())); });
  Add(u"fonts", FontNames);
  Add(u"clipboard", ClipboardText);
  // Each substore is filed under the name its own constructor set, since no second argument is
  // given here.
  AddSubstore(std::make_unique<TWindowsSysColorsPropStore>());
  AddSubstore(std::make_unique<TWindowsSysMetricsPropStore>());
  AddSubstore(std::make_unique<TWindowsKeyboardPropStore>());
  AddSubstore(std::make_unique<TMonitorPropStore>());
  AddSubstore(std::make_unique<TRegistryPropStore>(ARegistry));
  AddSubstore(std::make_unique<TEnvironmentVariablePropStore>());
}

// The two spellings answer different types: "5" gives the colour as a plain integer, "WINDOW"
// gives the same system colour as a colour value. "3DFACE" starts with a digit but fails as a
// number at the D and so reaches the table. Null makes GetValue raise NoPropertyInStore.
TQBObjectPtr TWindowsSysColorsPropStore::GetProperty(const String& AName) const {
  int32_t index;
  if (NameToInt(AName, index)) return NewInt(static_cast<int64_t>(GetSysColor(index)));
  if (LookUp(kColorNames, AName, index)) return NewColorFromTColor(GetSysColor(index));
  return nullptr;
}

// Number and name give the same answer here: "0" and "SM_CXSCREEN" both read metric 0. A number is
// passed on without a look at the table, so metrics that have no name in it can be read too.
TQBObjectPtr TWindowsSysMetricsPropStore::GetProperty(const String& AName) const {
  int32_t index;
  if (NameToInt(AName, index) || LookUp(kMetricNames, AName, index)) return NewInt(GetSystemMetric(index));
  return nullptr;
}

// The state is handed out as the integer GetVirtualKeyState returns, not reduced to a boolean.
TQBObjectPtr TWindowsKeyboardPropStore::GetProperty(const String& AName) const {
  int32_t key;
  if (NameToInt(AName, key) || LookUp(kKeyNames, AName, key)) return NewInt(GetVirtualKeyState(key));
  return nullptr;
}

TQBObjectPtr TMonitorPropStore::GetProperty(const String& AName) const {
  int32_t index;
  if (!NameToInt(AName, index)) return nullptr;
  // The list is fetched once and serves both the range check and the read, so a monitor that is
  // unplugged in between cannot make the index stale.
  const std::vector<TMonitorInfo> monitors = GetMonitors();
  if (index < 0 || static_cast<size_t>(index) >= monitors.size()) return nullptr;
  const TMonitorInfo& m = monitors[index];
  std::vector<TQBObjectPtr> work;
  // The work area is given by its edges but the monitor by position and size, so they do not
  // compare member by member. For a monitor with left 1920 and width 1280, a work area of full
  // width has right 3200.
  for (int32_t n : {m.WorkLeft, m.WorkTop, m.WorkRight, m.WorkBottom}) work.push_back(NewInt(n));
  std::vector<TQBObjectPtr> v;
  for (int32_t n : {m.Left, m.Top, m.Width, m.Height}) v.push_back(NewInt(n));
  v.push_back(NewBoolean(m.Primary));
  v.push_back(NewStruct({u"left", u"top", u"right", u"bottom"}, std::move(work)));
  return NewStruct({u"left", u"top", u"width", u"height", u"primary", u"workspace"}, std::move(v));
}

// The pointer is kept but not owned, so a registry passed in must outlive this store. Null is kept
// as null and resolved at each read.
TRegistryPropStore::TRegistryPropStore(TRegistryStore* ARegistry)
    : TSingleProcPropertyStore(u"registry"), FRegistry(ARegistry) {}

// Splits a name of the form root\path\value at its first and last backslash. For "ROOT\a\b\v"
// these are at 4 and 8, so the path is the three characters "a\b" and the value name is "v". A
// name without a backslash, an unknown root and a missing value all answer null, which GetValue
// turns into NoPropertyInStore.
TQBObjectPtr TRegistryPropStore::GetProperty(const String& AName) const {
  const size_t first = AName.find(u'\\');
  if (first == String::npos) return nullptr;
  const std::optional<TRegRoot> root = ParseRegRoot(StringView(AName).substr(0, first));
  if (!root) return nullptr;
  const size_t last = AName.rfind(u'\\');
  // With a single backslash, as in "ROOT\v", both positions are equal and the path is empty.
  // Without the test the length would wrap round to the largest size_t, and "v" would be taken as
  // the path as well as the name.
  const String path = last > first ? AName.substr(first + 1, last - first - 1) : String();
  // A name that ends in a backslash gives an empty value name, which in the Windows registry means
  // the default value of the key.
  const String name = AName.substr(last + 1);
  TRegistryStore& reg = FRegistry ? *FRegistry : TRegistryStore::Default();
  // A read never asks for write access, so keys the user may only read still answer.
  const std::optional<TRegValue> value = reg.ReadValue(*root, path, name);
  if (!value) return nullptr;
  const std::vector<uint8_t>& data = value->Data;
  switch (value->Type) {
    // Both string types are read alike; no environment variables are expanded here.
    case TRegValueType::Sz:
    case TRegValueType::ExpandSz:
      return NewString(value->AsString());
    case TRegValueType::Dword: {
      uint32_t v = 0;
      // Copies at most four bytes: longer data is cut, and shorter data leaves the remaining bytes
      // at 0. On a little-endian machine the two bytes 01 02 give 513.
      std::memcpy(&v, data.data(), std::min<size_t>(data.size(), sizeof v));
      // The cast makes the number signed, so the stored bytes FF FF FF FF are read as -1.
      return NewInt(static_cast<int32_t>(v));
    }
    case TRegValueType::Qword: {
      // Unlike the 32-bit case, data of another length is not padded or cut but raises an error.
      if (data.size() != sizeof(uint64_t)) Raise(TMsg::RegistryQWordUnreadable);
      int64_t v;
      std::memcpy(&v, data.data(), sizeof v);
      return NewInt(v);
    }
    case TRegValueType::Binary:
    case TRegValueType::None:
      return std::make_unique<TQuorbexBinaryData>(data);
    case TRegValueType::MultiSz: {
      std::vector<TQBObjectPtr> items;
      for (const String& s : value->AsMultiString()) items.push_back(NewString(s));
      return NewArray(std::move(items));
    }
  }
  // A value of a type without a case above counts as absent.
  return nullptr;
}

// An unset variable answers an empty string, not null, so reading an unknown name here does not
// raise, and unset and empty variables look the same.
TQBObjectPtr TEnvironmentVariablePropStore::GetProperty(const String& AName) const {
  return NewString(EnvironmentVariable(AName).value_or(String()));
}

// The getters capture this, so the store must stay at its address while they exist. That holds in
// the tree, since AddSubstore moves the owning pointer and not the store. The kernel is not owned
// and must outlive the store.
TKernelProperties::TKernelProperties(const IPropStoreKernel* AKernel)
    : TMultiProcPropertyStore(u"kernel"), FKernel(AKernel) {
  // The version is a constant written here; nothing reads it from the binary.
  Add(u"version", [] { return TQBObjectPtr(NewVersionDataStruct(3, 1, 0, 0)); });
  Add(u"BuildTime", [] { return TQBObjectPtr(NewDateTimeStruct(GetLinkTimestamp())); });
  // The kernel is checked and asked at each read, so a store without one can be built and a
  // changed setting shows at once.
  Add(u"SaveHistory", [this] {
    if (!FKernel) Raise(TMsg::PropertiesWithoutKernel);
    return NewBoolean(FKernel->SaveHistResults());
  });
}

TSessionProperties::TSessionProperties(const IPropStoreKernel* AKernel)
    : TMultiProcPropertyStore(u"session"), FKernel(AKernel) {
  // The return type is spelled out because the two returns yield different pointer types, which a
  // lambda cannot deduce by itself. The same goes for StartTime.
  Add(u"ID", [this]() -> TQBObjectPtr {
    if (!FKernel) return std::make_unique<TQuorbexNullObject>();
    return NewString(GUIDToString(FKernel->SessionID()));
  });
  Add(u"StartTime", [this]() -> TQBObjectPtr {
    if (!FKernel) return std::make_unique<TQuorbexNullObject>();
    return NewDateTimeStruct(FKernel->StartTime());
  });
}
