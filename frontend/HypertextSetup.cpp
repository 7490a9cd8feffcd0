// The hypertext compile's host in the program and its place behind the documentation port.
#include "HypertextSetup.h"

#include "DocumentationPort.h"
#include "FrontEndProps.h"
#include "QBClipboardText.h"
#include "QBDoc.h"
#include "QBDocHtmlHost.h"
#include "QBKernel.h"
#include "TDMessageBox.h"

namespace {

class TProgramHypertextHost : public IHypertextHost {
 public:
  // Examples read the front end's properties as they can in the console; no handler of the front end is attached.
  std::unique_ptr<IDocExampleKernel> NewPageKernel() override {
    auto kernel = std::make_unique<TDocExampleKernel>();
    // On the main window when there is one, as the console's store is.
    kernel->Kernel().PropStore()->AddSubstore(QuorbexMainForm ? std::make_unique<TFrontEndProperties>(QuorbexMainForm)
                                                              : std::make_unique<TFrontEndProperties>());
    return kernel;
  }
  // The author learns which code to record and under which name; the compile waits for the box and goes on.
  void ReportMissingRecording(const String& AText) override {
    SetClipboardText(AText);
    TaskMessageBox(u"Missing Prerendered File", String(), AText, tdiInformation, 0);
  }
};

TProgramHypertextHost GHost;

}  // namespace

void InstallHypertextCompiler() {
  SetHypertextHost(&GHost);
  SetHypertextCompiler([] { TQBDoc::CompileHypertext(); });
}
