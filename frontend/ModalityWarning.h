// The decision behind the modality warning: whether to ask while a job runs, what Yes does and which job the
// "Don't ask again" choice mutes.
#pragma once

#include <functional>
#include <vector>

#include "QBGuid.h"

struct TModalityWarningPorts {
  // A job is being evaluated on the worker (a paused job counts as not running).
  std::function<bool()> JobRunning;
  // A snapshot of the work queue's UIDs, the running job first.
  std::function<std::vector<TGUID>()> QueueUIDs;
  // The question: true for Yes; AMute receives the check box.
  std::function<bool(bool& AMute)> Ask;
  std::function<void()> AbortAll;
};

// Asks unless no job runs or the running job was muted in ANoModalWarnings; Yes aborts every job, No with the box
// ticked mutes the job then running.
void ShowModalityWarning(const TModalityWarningPorts& APorts, TGUID& ANoModalWarnings);
