// The documentation port and its default.
#include "DocumentationPort.h"

#include "QBException.h"

namespace {
// Holds the program's current documentation port and the compiler function. DocumentationPort()
// falls back to a default object whose topics open nowhere, so callers need no null check.
// Compiling through that default goes to RunHypertextCompiler, which raises until a function is
// set.
class TNoDocumentation : public IDocumentationPort {
 public:
  void OpenTopic(const String&) override {}
  void CompileHypertext() override { RunHypertextCompiler(); }
};

TNoDocumentation GNoDocumentation;
IDocumentationPort* GPort = nullptr;
std::function<void()> GCompiler;
}  // namespace

IDocumentationPort& DocumentationPort() { return GPort ? *GPort : GNoDocumentation; }
void SetDocumentationPort(IDocumentationPort* APort) { GPort = APort; }

void SetHypertextCompiler(std::function<void()> ACompiler) { GCompiler = std::move(ACompiler); }
void RunHypertextCompiler() {
  if (!GCompiler) throw Exception(u"The documentation compiler is not part of this program.");
  GCompiler();
}
