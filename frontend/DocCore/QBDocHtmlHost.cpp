// The hypertext compile's host and its default: restricted example kernels, reports on standard error.
#include "QBDocHtmlHost.h"

#include <cstdio>

namespace {

class TDefaultHypertextHost : public IHypertextHost {
 public:
  std::unique_ptr<IDocExampleKernel> NewPageKernel() override { return std::make_unique<TDocExampleKernel>(); }
  void ReportMissingRecording(const String& AText) override {
    std::fprintf(stderr, "Missing Prerendered File\n%s\n", Utf16ToUtf8(AText).c_str());
  }
};

TDefaultHypertextHost GDefaultHost;
IHypertextHost* GHost = nullptr;

}  // namespace

IHypertextHost& HypertextHost() { return GHost ? *GHost : GDefaultHost; }
void SetHypertextHost(IHypertextHost* AHost) { GHost = AHost; }
