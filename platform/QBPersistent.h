// The assignable-object base of the run-time library: Assign copies from a compatible source or refuses.
#pragma once

#include "QBString.h"

class TPersistent {
 public:
  virtual ~TPersistent() = default;
  // The class name used in messages and registries.
  virtual String ClassName() const = 0;
  // Copies from Source; a class that does not know Source's class refuses with EConvertError
  // "Cannot assign a <source class> to a <this class>" ("nil" for no source).
  virtual void Assign(const TPersistent* Source);

 protected:
  // Lets the source copy itself into Dest; the default refuses.
  virtual void AssignTo(TPersistent* Dest) const;
  [[noreturn]] void AssignError(const TPersistent* Source) const;
};
