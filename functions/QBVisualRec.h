// The record a description of one visual object travels in (kernel command 309): the sender fills the GUID, the
// front end the rest.
#pragma once

#include "QBGuid.h"
#include "QBString.h"

struct TVisualRec {
  TGUID ID{};
  String Name;
  // The object's class name ("TXYPlot"), empty until the front end fills it, and its realm ("ℝ²" or "ℝ³").
  String ClassName;
  String Realm;
  String Title;
  String Description;
};
