// The documentation port and its default.
#include "DocumentationPort.h"

#include "QBException.h"

namespace {
class TNoDocumentation : public IDocumentationPort {
 public:
  void OpenTopic(const String&) override {}
  void CompileHypertext() override {
    throw Exception(u"The documentation compiler is not part of this program.");
  }
};

TNoDocumentation GNoDocumentation;
IDocumentationPort* GPort = nullptr;
}  // namespace

IDocumentationPort& DocumentationPort() { return GPort ? *GPort : GNoDocumentation; }
void SetDocumentationPort(IDocumentationPort* APort) { GPort = APort; }
