// The language's property store of the front end, "FrontEnd", with the sub-store of its console: added under the
// console's kernel and under the kernels of the hypertext compile's pages.
#pragma once

#include <memory>

#include "QBPropMan.h"

class TFrontEndProperties : public TPropertyStore {
 public:
  TFrontEndProperties() : TPropertyStore(u"FrontEnd") { AddSubstore(std::make_unique<TPropertyStore>(u"console")); }
};
