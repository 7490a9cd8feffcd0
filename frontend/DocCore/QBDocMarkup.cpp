// The QBML parse: line kinds, blocks, the inline syntax of links and backticks, and evaluated examples.
#include "QBDocMarkup.h"

#include "QBFailures.h"
#include "QBNumFormat.h"
#include "QBPixmapValues.h"
#include "QBSoundValues.h"

namespace QBDocMarkup {

namespace {

// Turns QBML lines into a text file whose lines carry classes such as Input, Output or Heading
// with a level. Line handles one source line at a time, and the open block in FBlock decides
// whether that line is shown, gathered as code or read as markup. When a block closes, its code
// becomes a run line or goes to a kernel, whose result is added as text or as a numbered object
// marker. InlineToText strips the markup and records links against the next line index, so its
// text must be added straight afterwards.
bool IsLow(char16_t c) { return c <= u' '; }

StringView Trimmed(StringView s) {
  size_t b = 0, e = s.size();
  while (b < e && IsLow(s[b])) ++b;
  while (e > b && IsLow(s[e - 1])) --e;
  return s.substr(b, e - b);
}

StringView RightTrimmed(StringView s) {
  size_t e = s.size();
  while (e > 0 && IsLow(s[e - 1])) --e;
  return s.substr(0, e);
}

// Matches only at the very start of the raw line and in this letter case; an indented directive is
// ordinary text.
bool IsDirective(StringView ALine) {
  return ALine.starts_with(u"~html") || ALine.starts_with(u"~set") || ALine.starts_with(u"~clear") ||
         ALine.starts_with(u"~img");
}

// Plain is only shown, Evaluated is shown and evaluated, Hidden is evaluated without its code
// being shown, and Run is shown and then repeated as one run line. Output holds literal output up
// to "<<".
enum class TBlock { None, Plain, Evaluated, Hidden, Run, Output };

class TQbmlParse {
 public:
  // The kernel factory is held by reference and must live until Run returns.
  TQbmlParse(TDocLinkList* ALinks, TDocObjectMap* AObjects, const TDocKernelFactory& AKernels)
      : FLinks(ALinks), FObjects(AObjects), FKernels(AKernels), FDoc(std::make_unique<TTextFile>()) {
    FDoc->UseLineClasses = true;
    FDoc->ControlAware = true;
  }

  std::unique_ptr<TTextFile> Run(const std::vector<String>& ALines) {
    FDoc->BeginAddLine();
    try {
      for (const String& line : ALines) Line(line);
      // An empty line ends the document, even when there are no source lines.
      FDoc->AddLine(String());
    } catch (...) {
      // BeginAddLine must be paired on both ways out, so the exception path ends it too.
      FDoc->EndAddLine();
      throw;
    }
    FDoc->EndAddLine();
    // Gives the document away, so an instance can run only once.
    return std::move(FDoc);
  }

 private:
  // Either pointer may be null. Without a link list, links leave only their text; without an
  // object map, pictures and sounds are added as explained text.
  TDocLinkList* FLinks;
  TDocObjectMap* FObjects;
  const TDocKernelFactory& FKernels;
  std::unique_ptr<TTextFile> FDoc;
  std::unique_ptr<IDocExampleKernel> FKernel;
  TBlock FBlock = TBlock::None;
  String FCode;
  // The next key in the object map, also written into the marker line; it advances only when an
  // object is stored.
  int32_t FObjectCounter = 0;

  void Line(const String& ARaw) {
    // Tested before the block state, so directives vanish inside examples and output blocks too.
    if (IsDirective(ARaw)) return;
    const StringView trimmed = Trimmed(ARaw);
    if (FBlock == TBlock::Output) {
      if (trimmed == u"<<")
        FBlock = TBlock::None;
      else
        FDoc->AddLine(ARaw, u"Output");
      return;
    }
    if (FBlock != TBlock::None) {
      // Closing is looser than opening: a line that merely begins with ">>", such as ">>>", ends
      // whichever code block is open.
      if (trimmed.starts_with(u">>")) {
        const TBlock closed = FBlock;
        FBlock = TBlock::None;
        if (closed == TBlock::Run) AddRunLine(FCode);
        if (closed == TBlock::Evaluated) EvaluateBlock(FCode, false);
        if (closed == TBlock::Hidden) EvaluateBlock(FCode, true);
        return;
      }
      // Two separate choices: a Hidden block gathers code without showing it, and a Plain block
      // shows it without gathering.
      if (FBlock != TBlock::Hidden) FDoc->AddLine(ARaw, u"Input");
      if (FBlock != TBlock::Plain) FCode += ARaw + u"\r\n";
      return;
    }
    if (trimmed.empty()) {
      FDoc->AddLine(String());
      return;
    }
    // The empty case has returned, so a first character exists. It comes from the raw line, so an
    // indented "!" or ">" is ordinary text.
    const char16_t first = ARaw[0];
    if (first == u'!') {
      FDoc->AddLine(String(Trimmed(StringView(ARaw).substr(1))), u"Error output");
    } else if (first == u'<') {
      if (trimmed == u"<<")
        FBlock = TBlock::Output;
      else
        FDoc->AddLine(String(Trimmed(StringView(ARaw).substr(1))), u"Output");
    } else if (first == u'>') {
      // Openers must fill the whole trimmed line. With more text, as in ">>> x", only the first
      // sign is removed and ">> x" becomes a single input line.
      if (trimmed == u">>") {
        FBlock = TBlock::Plain;
      } else if (trimmed == u">>>" || trimmed == u">>@" || trimmed == u">>!") {
        FBlock = trimmed == u">>>" ? TBlock::Evaluated : trimmed == u">>@" ? TBlock::Hidden : TBlock::Run;
        FCode.clear();
      } else {
        FDoc->AddLine(String(Trimmed(StringView(ARaw).substr(1))), u"Input");
      }
    } else if (first == u'\u00A7') {
      // The number of section signs is the level: "§§ Title" gives "Title" with the class "Heading
      // 2".
      size_t level = 0;
      while (level < ARaw.size() && ARaw[level] == u'\u00A7') ++level;
      const String text = InlineToText(Trimmed(StringView(ARaw).substr(level)));
      FDoc->AddLine(text, u"Heading " + Utf8ToUtf16(std::to_string(level)));
    } else {
      // Only the right side is trimmed, so indentation stays and link columns count it.
      FDoc->AddLine(InlineToText(RightTrimmed(ARaw)));
    }
  }

  // The display text of inline markup; links are recorded on the line about to be added.
  String InlineToText(StringView AText) {
    String out, caption, target;
    bool inLink = false, inTarget = false;
    int32_t start = 0;
    const int32_t lineIndex = FDoc->LineCount();
    for (size_t i = 0; i < AText.size(); ++i) {
      const char16_t c = AText[i];
      if (inLink) {
        if (c == u'\u203A') {
          // The end column is inclusive. For "a ‹bc›" the link starts at 2 and the output then
          // holds four characters, so it ends at 3. A link still open at the end of the text is
          // not recorded, though its caption stays.
          FinishLink(start, lineIndex, int32_t(out.size()) - 1, caption, inTarget ? target : String());
          inLink = inTarget = false;
          caption.clear();
          target.clear();
        } else if (inTarget) {
          target += c;
        } else if (c == u'|' && !caption.empty()) {
          inTarget = true;
        } else {
          caption += c;
          out += c;
        }
      } else if (c == u'\u2039') {
        inLink = true;
        start = int32_t(out.size());
      } else if (c == u'`') {
        // A doubled backtick gives one; a single one is dropped, since code spans have no look of
        // their own here.
        if (i + 1 < AText.size() && AText[i + 1] == u'`') {
          out += u'`';
          ++i;
        }
      } else {
        out += c;
      }
    }
    return out;
  }

  void FinishLink(int32_t AStart, int32_t ALine, int32_t AEnd, const String& ACaption, const String& ATarget) {
    if (FLinks) FLinks->push_back(std::make_unique<THyperlink>(TPoint{AStart, ALine}, AEnd, ACaption, ATarget));
  }

  // Each CR LF becomes one space so that the code fits on one line. The gathered code ends in a
  // break, so lines "a" and "b" give "a b " with a space at the end.
  void AddRunLine(const String& ACode) {
    String code;
    for (size_t i = 0; i < ACode.size(); ++i) {
      if (ACode[i] == u'\r' && i + 1 < ACode.size() && ACode[i + 1] == u'\n') {
        code += u' ';
        ++i;
      } else {
        code += ACode[i];
      }
    }
    FDoc->AddLine(RunMarker + code);
  }

  // An Exception, whether from making the kernel, evaluating or explaining the result, becomes one
  // error line and the parse goes on with the next source line.
  void EvaluateBlock(const String& ACode, bool AHidden) {
    try {
      // Made at the first evaluated block and kept for the later ones; a document without such
      // blocks needs no kernel.
      if (!FKernel) FKernel = FKernels();
      TQBObjectPtr result = FKernel->Evaluate(ACode);
      if (!result) throw Exception(u"no result");
      if (FObjects && (result->Is<TQuorbexPixmap>() || result->Is<TQuorbexSound>())) {
        const int32_t n = FObjectCounter++;
        (*FObjects)[n] = std::move(result);
        FDoc->AddLine(ObjectMarker + Utf8ToUtf16(std::to_string(n)));
        return;
      }
      String text = result->ExplainedOutput(DefaultFormatOptions);
      // A failure says why under its output, as the console shows it.
      if (const auto* failure = QBOCast<TQuorbexFailure>(result.get()); failure && !failure->FailureReason().empty())
        text += u"\r\n" + failure->FailureReason();
      // An empty result adds no line at all.
      if (text.empty()) return;
      // Each hidden line goes through the inline syntax just before it is added, so its links get its index.
      for (const String& piece : SplitMarkup(text)) {
        if (AHidden)
          FDoc->AddLine(InlineToText(piece));
        else
          FDoc->AddLine(piece, u"Output");
      }
    } catch (const Exception&) {
      FDoc->AddLine(u"Couldn't evaluate expression.", u"Error output");
    }
  }
};

}  // namespace

std::vector<String> SplitMarkup(StringView AText) {
  std::vector<String> pieces;
  // An empty text gives no pieces, while a text that ends in a break gives a last empty one: "a"
  // and a break give "a" and "".
  if (AText.empty()) return pieces;
  size_t start = 0;
  for (;;) {
    const size_t end = AText.find(u"\r\n", start);
    if (end == StringView::npos) {
      pieces.emplace_back(AText.substr(start));
      return pieces;
    }
    pieces.emplace_back(AText.substr(start, end - start));
    start = end + 2;
  }
}

// The caller owns the returned document. Links are appended to what the list already holds, while
// object numbers start at 0 in each call, so a reused map would have its entries replaced.
std::unique_ptr<TTextFile> ParseQbml(const std::vector<String>& ALines, TDocLinkList* ALinks, TDocObjectMap* AObjects,
                                     const TDocKernelFactory& AKernels) {
  return TQbmlParse(ALinks, AObjects, AKernels).Run(ALines);
}

}  // namespace QBDocMarkup
