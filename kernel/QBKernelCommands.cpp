// The kernel's own handlers of dialog, process and MIDI commands.
#include "QBKernelCommands.h"

#include <unistd.h>

#include <climits>

#include "QBClipboard.h"
#include "QBClipboardBitmap.h"
#include "QBClipboardText.h"
#include "QBShellOpen.h"
#include "qbmidi.h"

namespace {

// Carries out dialog, shell, clipboard, self-test and MIDI commands. RunKernelCommand casts the
// pointer-sized parameters to the text, number or record that the command expects, and answers are
// written back into the caller's memory. Dialogs go through the object given to SetKernelDialogs
// and the test commands start the program given to SetTestProgram, so both must be set before such
// commands can succeed. MIDI commands pass to RunMidi, which opens the player when needed.
IKernelDialogs* GDialogs = nullptr;
std::string GTestProgram;

// The first MIDI command of the process opens the device (instrument 0, full volume).
void EnsureMidiOpen() {
  if (!TNotePlayer::IsOpen()) TNotePlayer::Init();
}

bool RunMidi(uint32_t ACommand, intptr_t AParam1, intptr_t AParam2) {
  EnsureMidiOpen();
  // Keeps the low eight bits, so 300 (0x12C) arrives as 44 (0x2C).
  const auto byte = [](intptr_t A) { return static_cast<TMIDIInt>(A & 0xFF); };
  switch (ACommand) {
    case pcMidiSetInstrument: TNotePlayer::SetInstrument(byte(AParam1)); break;
    // For the two Get commands AParam1 is the address of the caller's 32-bit variable, which
    // receives the answer.
    case pcMidiGetInstrument: *reinterpret_cast<uint32_t*>(AParam1) = TNotePlayer::CurrentInstrument(); break;
    case pcMidiSetVolume: TNotePlayer::SetVolume(static_cast<uint16_t>(AParam1 & 0xFFFF)); break;
    case pcMidiGetVolume: *reinterpret_cast<uint32_t*>(AParam1) = TNotePlayer::CurrentVolume(); break;
    case pcMidiNoteOn: TNotePlayer::NoteOn(byte(AParam1), byte(AParam2)); break;
    case pcMidiNoteOff: TNotePlayer::NoteOff(byte(AParam1), byte(AParam2)); break;
    case pcMidiPercussionNoteOn: TNotePlayer::PercussionNoteOn(byte(AParam1), byte(AParam2)); break;
    case pcMidiPercussionNoteOff: TNotePlayer::PercussionNoteOff(byte(AParam1), byte(AParam2)); break;
    case pcMidiSilence: TNotePlayer::Silence(); break;
    case pcMidiForcedSilence: TNotePlayer::ForcedSilence(); break;
    case pcMidiReset: TNotePlayer::Reset(); break;
    case pcMidiMessage: TNotePlayer::SendMessage(static_cast<uint32_t>(AParam1)); break;
    default: break;
  }
  // True says that the command was passed on, not that the player succeeded.
  return true;
}

}  // namespace

std::vector<IKernelDialogs::TFileType> FileDialogTypes(const std::vector<String>& AFilters) {
  std::vector<IKernelDialogs::TFileType> types;
  for (const String& f : AFilters) {
    const size_t bar = f.find(u'|');
    // Only entries with exactly one bar are used: "Text|*.txt" gives the name "Text" and the
    // pattern "*.txt", while "Text" and "a|b|c" are skipped.
    if (bar == String::npos || f.find(u'|', bar + 1) != String::npos) continue;
    types.push_back({f.substr(0, bar), f.substr(bar + 1)});
  }
  return types;
}

void SetTestProgram(const std::string& AProgram) { GTestProgram = AProgram; }

// Only the pointer is kept, so the object must outlive its use here. With nullptr the dialog
// commands return false.
void SetKernelDialogs(IKernelDialogs* ADialogs) { GDialogs = ADialogs; }
IKernelDialogs* KernelDialogs() { return GDialogs; }

bool StartProgram(const std::string& AProgram, const std::vector<std::string>& AArgs) {
  // The file itself (no PATH search, no shell); the child is left to run on its own.
  return SpawnDetached(AProgram, AArgs);
}

std::string OwnExecutablePath() {
  char buf[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the returned length. An error
  // gives -1 and hence an empty string.
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
  return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// A plain bool converts to a handled TCmdRes, so return false means taken but failed. Only an
// unknown command comes back as Unhandled.
TCmdRes RunKernelCommand(uint32_t ACommand, intptr_t AParam1, intptr_t AParam2) {
  const auto text = [](intptr_t AParam) {
    return AParam ? String(reinterpret_cast<const char16_t*>(AParam)) : String();
  };
  switch (ACommand) {
    case pcShellExecute: return ShellOpen(text(AParam1), text(AParam2));
    case pcMessageBox: {
      auto* info = reinterpret_cast<TMsgBoxInfo*>(AParam1);
      if (!info || !GDialogs) return false;
      GDialogs->MessageBox(*info);
      return true;
    }
    case pcInputBox: {
      auto* info = reinterpret_cast<TInputBoxInfo*>(AParam1);
      if (!info || !GDialogs) return false;
      // The dialog edits a copy that starts as the default text, so OutText stays as it was when
      // the user cancels.
      String text = info->DefVal;
      if (GDialogs->InputBox(info->Caption, info->DefVal, text)) {
        info->OutText = text;
        info->Canceled = false;
      } else {
        info->Canceled = true;
      }
      return true;
    }
    case pcColorDialog: {
      auto* color = reinterpret_cast<uint32_t*>(AParam1);
      auto* confirmed = reinterpret_cast<bool*>(AParam2);
      if (!color || !confirmed || !GDialogs) return false;
      // The dialog works on a copy, so cancelling leaves the caller's colour unchanged. The
      // command still returns true, and the user's choice is told by confirmed alone.
      uint32_t chosen = *color;
      *confirmed = GDialogs->ColorDialog(chosen);
      if (*confirmed) *color = chosen;
      return true;
    }
    case pcFontDialog: {
      auto* font = reinterpret_cast<TFontRequest*>(AParam1);
      auto* confirmed = reinterpret_cast<bool*>(AParam2);
      if (!font || !confirmed || !GDialogs) return false;
      TFontRequest chosen = *font;
      *confirmed = GDialogs->FontDialog(chosen);
      if (*confirmed) *font = chosen;
      return true;
    }
    case pcFileDialog: {
      auto* info = reinterpret_cast<TFileDialogInfo*>(AParam1);
      if (!info || !GDialogs) return false;
      // For other kinds no dialog appears and the record, Canceled included, stays as the caller
      // filled it.
      if (info->DialogKind != fdkOpen && info->DialogKind != fdkSave) return true;
      String ext = info->DefaultExt;
      // Saving drops the leading dots, so ".txt" becomes "txt". A text of dots alone becomes
      // empty, as does the extension when opening.
      if (info->DialogKind == fdkSave) ext.erase(0, ext.find_first_not_of(u'.') == String::npos ? ext.size()
                                                                                               : ext.find_first_not_of(u'.'));
      else ext.clear();
      std::vector<String> chosen;
      info->Canceled = !GDialogs->FileDialog(*info, FileDialogTypes(info->Filters), ext, chosen);
      // An accepted dialog without a file leaves Canceled false and the names untouched; front()
      // below needs at least one entry.
      if (info->Canceled || chosen.empty()) return true;
      // Several names go to Files only when opening with MultiSel. Otherwise the first name goes
      // to FileName, and Files is not changed.
      if (info->DialogKind == fdkOpen && info->MultiSel) info->Files = chosen;
      else info->FileName = chosen.front();
      return true;
    }
    case pcReadClipboard: {
      auto* content = reinterpret_cast<TClipboardContent*>(AParam1);
      if (!content) return false;
      // The first format found wins: with both a bitmap and text on the clipboard, Kind becomes
      // ckBitmap and the text is not fetched.
      if (GetClipboardBitmap(content->Bitmap)) content->Kind = TClipboardContent::ckBitmap;
      else if (GetClipboardText(content->Text)) content->Kind = TClipboardContent::ckText;
      else if (Clipboard().GetData(CF_WAVE, content->Wave)) content->Kind = TClipboardContent::ckWave;
      else content->Kind = TClipboardContent::ckNone;
      return true;
    }
    case pcRunSelfTest:
    case pcRunGraphicsTest: {
      const std::string& self = GTestProgram;
      // The argument list begins with the program's own path, followed by the switch. The result
      // does not tell how the tests ended, as the child runs on its own.
      return !self.empty() && StartProgram(self, {self, ACommand == pcRunSelfTest ? "/SelfTest" : "/GrphTest"});
    }
    default:
      if (ACommand >= pcMidiSetInstrument && ACommand <= pcMidiMessage) return RunMidi(ACommand, AParam1, AParam2);
      return TCmdRes::Unhandled();
  }
}
