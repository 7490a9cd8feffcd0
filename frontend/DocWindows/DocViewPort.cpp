// The documentation browser behind the documentation port and the identifier search.
#include "DocViewPort.h"

#include "DocEd.h"
#include "DocSrc.h"
#include "DocView.h"
#include "DocumentationPort.h"
#include "FormFader.h"
#include "FrontEndProps.h"
#include "IdentSearch.h"

namespace {

// Carries the program's documentation requests to the browser windows and hands compiling on to
// the port it replaced. InitializeDocView creates the one instance and installs it; from then on
// calls through DocumentationPort() land here, while the identifier search opens topics through
// its own callback. GPort doubles as the installed flag: a second initialization does nothing, and
// FinalizeDocView restores the earlier port only when this one was put in.
class TDocViewPort : public IDocumentationPort {
 public:
  explicit TDocViewPort(IDocumentationPort* APrevious) : FPrevious(APrevious) {}
  void OpenTopic(const String& ATopic) override { ::OpenTopic(ATopic, false); }
  void ShowHelp(const String& AWord) override {
    if (IsBlankTopic(AWord)) OpenTopicWindow(TDocFrm::HomeTopic, sbIndex);
    else ShowHelpTopic(AWord, false);
  }
  // Without the leading :: the call would find this method itself and recurse without end.
  void ShowHelpTopic(const String& ATopic, bool ANewWindow) override { ::ShowHelpTopic(ATopic, ANewWindow); }
  void OpenHomeTopic() override { OpenTopicWindow(TDocFrm::HomeTopic, sbIndex); }
  void OpenDocEditor() override { ::OpenDocEditor(nullptr); }
  void CompileHypertext() override { FPrevious->CompileHypertext(); }
  IDocumentationPort* Previous() const { return FPrevious; }

 private:
  IDocumentationPort* FPrevious;
};

TDocViewPort* GPort = nullptr;

}  // namespace

void InitializeDocView() {
  if (GPort) return;
  RegisterWindowType([](const QWidget* AForm) { return dynamic_cast<const TDocFrm*>(AForm) != nullptr; }, u"help browser");
  RegisterWindowType([](const QWidget* AForm) { return dynamic_cast<const TDocEdFrm*>(AForm) != nullptr; }, u"help editor");
  RegisterWindowType([](const QWidget* AForm) { return dynamic_cast<const TDocSrcFrm*>(AForm) != nullptr; },
                     u"help file source viewer");
  // The old port is read before the new one is installed, so FPrevious cannot point back to this
  // object.
  GPort = new TDocViewPort(&DocumentationPort());
  SetDocumentationPort(GPort);
  // A window dimmed behind the pop-up cannot come to the front: the topic opens in a window of its own then.
  IdentSearchOpenTopic = [](const String& ATopic) {
    const bool newWindow = !CurrentDocWindow || !CurrentDocWindow->FormFader() || CurrentDocWindow->FormFader()->Faded();
    OpenTopic(ATopic, newWindow);
  };
}

void FinalizeDocView() {
  // Stands before the check, so the windows go even when the port was never installed.
  DestroyDocWindows();
  if (!GPort) return;
  IdentSearchOpenTopic = nullptr;
  SetDocumentationPort(GPort->Previous());
  delete GPort;
  GPort = nullptr;
}
