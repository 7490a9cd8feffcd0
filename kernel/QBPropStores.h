// The concrete property stores: "global" with "os" and its substores, "kernel" and "session".
#pragma once

#include "QBDateTime.h"
#include "QBGuid.h"
#include "QBPropMan.h"

class TRegistryStore;

// What the "kernel" and "session" stores read of their kernel.
class IPropStoreKernel {
 public:
  virtual ~IPropStoreKernel() = default;
  virtual bool SaveHistResults() const = 0;
  virtual TGUID SessionID() const = 0;
  virtual TDateTime StartTime() const = 0;
};

// The root; holds "os" from the start. ARegistry null means the user's registry.
class TGlobalPropStore : public TPropertyStore {
 public:
  explicit TGlobalPropStore(TRegistryStore* ARegistry = nullptr);
};

class TWindowsPropStore : public TMultiProcPropertyStore {
 public:
  explicit TWindowsPropStore(TRegistryStore* ARegistry = nullptr);
};

class TWindowsSysColorsPropStore : public TSingleProcPropertyStore {
 public:
  TWindowsSysColorsPropStore() : TSingleProcPropertyStore(u"colors") {}
  TQBObjectPtr GetProperty(const String& AName) const override;
};

class TWindowsSysMetricsPropStore : public TSingleProcPropertyStore {
 public:
  TWindowsSysMetricsPropStore() : TSingleProcPropertyStore(u"metrics") {}
  TQBObjectPtr GetProperty(const String& AName) const override;
};

class TWindowsKeyboardPropStore : public TSingleProcPropertyStore {
 public:
  TWindowsKeyboardPropStore() : TSingleProcPropertyStore(u"keys") {}
  TQBObjectPtr GetProperty(const String& AName) const override;
};

class TMonitorPropStore : public TSingleProcPropertyStore {
 public:
  TMonitorPropStore() : TSingleProcPropertyStore(u"monitor") {}
  TQBObjectPtr GetProperty(const String& AName) const override;
};

// Reads only: a key the user may read but not write still answers.
class TRegistryPropStore : public TSingleProcPropertyStore {
 public:
  explicit TRegistryPropStore(TRegistryStore* ARegistry = nullptr);
  TQBObjectPtr GetProperty(const String& AName) const override;

 private:
  TRegistryStore* FRegistry;
};

class TEnvironmentVariablePropStore : public TSingleProcPropertyStore {
 public:
  TEnvironmentVariablePropStore() : TSingleProcPropertyStore(u"environment") {}
  TQBObjectPtr GetProperty(const String& AName) const override;
};

// Without a kernel the names are there; SaveHistory then raises.
class TKernelProperties : public TMultiProcPropertyStore {
 public:
  explicit TKernelProperties(const IPropStoreKernel* AKernel = nullptr);

 private:
  const IPropStoreKernel* FKernel;
};

// Without a kernel both names answer the null value.
class TSessionProperties : public TMultiProcPropertyStore {
 public:
  explicit TSessionProperties(const IPropStoreKernel* AKernel = nullptr);

 private:
  const IPropStoreKernel* FKernel;
};
