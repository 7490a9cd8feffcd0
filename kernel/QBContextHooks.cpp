// The language's answers behind the execution-context interface's defaults, installed at start-up.
#include "QBFcnMgr.h"
#include "QBKernelServices.h"
#include "QBLanguageStructs.h"
#include "QBPropMan.h"

namespace {

std::vector<String> FunctionNames() { return SortedFunctionNames(); }

TQBObjectPtr PropertyValue(TPropertyStore& AStore, const String& AKey) { return AStore.GetValue(AKey); }

const bool Installed = [] {
  TExecutionContextHooks& hooks = ExecutionContextHooks();
  hooks.FunctionNames = FunctionNames;
  hooks.OperatorList = NewOperatorList;
  hooks.PropertyValue = PropertyValue;
  return true;
}();

}  // namespace
