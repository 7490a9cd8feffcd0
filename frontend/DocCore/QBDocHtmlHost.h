// What the hypertext compile asks of the program around it: the kernels of the pages' examples and the report of
// a recording that the "prerendered" folder lacks. The front end installs its own; drivers and tests keep the
// default, which makes restricted example kernels and reports on standard error.
#pragma once

#include <memory>

#include "QBDocExamples.h"
#include "QBString.h"

class IHypertextHost {
 public:
  virtual ~IHypertextHost() = default;
  // A new kernel for the examples of one page.
  virtual std::unique_ptr<IDocExampleKernel> NewPageKernel() = 0;
  // The text (the example's code, an empty line, the file name of the recording) on the clipboard and in a box
  // captioned "Missing Prerendered File"; returns when the box is closed, and the compile goes on.
  virtual void ReportMissingRecording(const String& AText) = 0;
};

// The installed host, else the default one.
IHypertextHost& HypertextHost();
// Installs AHost (null: the default); the caller keeps it alive while installed.
void SetHypertextHost(IHypertextHost* AHost);
