// The edit-control message protocol that TTextEditor::Perform answers: message numbers and the records they carry.
#pragma once

#include <cstdint>

enum : uint32_t {
  EM_GETSEL = 176, EM_SETSEL = 177, EM_SCROLL = 181, EM_LINESCROLL = 182, EM_GETMODIFY = 184, EM_SETMODIFY = 185,
  EM_GETLINECOUNT = 186, EM_LINEINDEX = 187, EM_GETHANDLE = 189, EM_GETTHUMB = 190, EM_LINELENGTH = 193,
  EM_REPLACESEL = 194, EM_GETLINE = 196, EM_CANUNDO = 198, EM_UNDO = 199, EM_LINEFROMCHAR = 201,
  EM_SETTABSTOPS = 203, EM_SETPASSWORDCHAR = 204, EM_EMPTYUNDOBUFFER = 205, EM_GETFIRSTVISIBLELINE = 206,
  EM_SETREADONLY = 207, EM_GETWORDBREAKPROC = 209, EM_GETPASSWORDCHAR = 210, EM_GETMARGINS = 212,
  EM_POSFROMCHAR = 214, EM_CHARFROMPOS = 215,
  WM_CUT = 768, WM_COPY = 769, WM_PASTE = 770, WM_CLEAR = 771, WM_UNDO = 772, WM_USER = 1024,
  EM_SCROLLCARET = 1073, EM_CANPASTE = 1074, EM_EXGETSEL = 1076, EM_EXLINEFROMCHAR = 1078, EM_GETSELTEXT = 1086,
  EM_SELECTIONTYPE = 1090, EM_SETBKGNDCOLOR = 1091, EM_GETTEXTRANGE = 1099, EM_REDO = 1108, EM_CANREDO = 1109,
  EM_GETUNDONAME = 1110, EM_GETREDONAME = 1111, EM_STOPGROUPTYPING = 1112, EM_GETTEXTMODE = 1114,
  EM_GETTEXTLENGTHEX = 1119, EM_GETSCROLLPOS = 1245, EM_SETSCROLLPOS = 1246, EM_SETFONTSIZE = 1247,
  EM_GETZOOM = 1248, EM_SETZOOM = 1249, EM_SETCUEBANNER = 5377, EM_GETCUEBANNER = 5378, EM_SHOWBALLOONTIP = 5379,
  EM_HIDEBALLOONTIP = 5380
};

// Clipboard formats that EM_CANPASTE names.
constexpr intptr_t CF_TEXT = 1, CF_BITMAP = 2, CF_UNICODETEXT = 13;
// EM_SELECTIONTYPE bits, EM_GETTEXTLENGTHEX flags, EM_GETTEXTMODE bits.
constexpr intptr_t SEL_EMPTY = 0, SEL_TEXT = 1, SEL_MULTICHAR = 4;
constexpr uint32_t GTL_USECRLF = 1;
constexpr intptr_t TM_PLAINTEXT = 1, TM_MULTILEVELUNDO = 8, TM_MULTICODEPAGE = 32;
// The structure size an EM_SHOWBALLOONTIP record must announce.
constexpr uint32_t EDITBALLOONTIP_SIZE = 16;

struct CHARRANGE {
  int32_t cpMin = 0;
  int32_t cpMax = 0;
};
// cchText is the buffer's capacity in characters, the terminating zero included: nothing is written past it.
struct TEXTRANGEW {
  CHARRANGE chrg;
  char16_t* lpstrText = nullptr;
  int32_t cchText = 0;
};
struct GETTEXTLENGTHEX {
  uint32_t flags = 0;
  uint32_t codepage = 1200;
};
struct EDITBALLOONTIP {
  uint32_t cbStruct = EDITBALLOONTIP_SIZE;
  const char16_t* pszTitle = nullptr;
  const char16_t* pszText = nullptr;
  int32_t ttiIcon = 0;
};

// The font size EM_SETFONTSIZE gives a font of ASize points for the change AChange (-1637..1638).
int32_t SteppedFontSize(int32_t ASize, int32_t AChange);
