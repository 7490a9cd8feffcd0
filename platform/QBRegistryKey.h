// TRegistry: one open key of the settings registry with typed reads and writes, the way settings code uses it.
#pragma once

#include <utility>
#include <vector>

#include "QBException.h"
#include "QBRegistry.h"

QB_DECLARE_EXCEPTION(ERegistryException, Exception)

class TRegistry {
 public:
  explicit TRegistry(TRegistryStore& AStore = TRegistryStore::Default(), TRegRoot ARoot = TRegRoot::CurrentUser);

  // False when the key does not exist and may not be created. A key that exists may hold no value yet.
  bool OpenKey(const String& APath, bool ACanCreate);
  bool ValueExists(const String& AName);
  // A DWORD value; a missing one or one of another type raises "Invalid data type for '<name>'".
  int32_t ReadInteger(const String& AName);
  bool ReadBool(const String& AName) { return ReadInteger(AName) != 0; }
  // A string value; zero-length data of any type reads as "".
  String ReadString(const String& AName);
  void WriteInteger(const String& AName, int32_t AValue);
  void WriteBool(const String& AName, bool AValue) { WriteInteger(AName, AValue ? 1 : 0); }
  void WriteString(const String& AName, const String& AValue);

  // Between the two, writes are collected and go to the store in one rewrite of its file; EndUpdate passes the
  // store's error on. Without them every write goes out at once.
  void BeginUpdate() { FUpdating = true; }
  void EndUpdate();

 private:
  TRegistryStore& FStore;
  TRegRoot FRoot;
  String FPath;
  bool FOpen = false;
  bool FUpdating = false;
  std::vector<std::pair<String, TRegValue>> FPending;
  void RequireOpen() const;
  void Write(const String& AName, TRegValue AValue);
};
