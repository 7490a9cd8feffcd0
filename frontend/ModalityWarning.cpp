// The modality warning's decisions.
#include "ModalityWarning.h"

void ShowModalityWarning(const TModalityWarningPorts& APorts, TGUID& ANoModalWarnings) {
  if (!APorts.JobRunning || !APorts.JobRunning()) return;
  const TGUID none{};
  // The job may end between the check and a snapshot: each snapshot is tested for emptiness.
  const std::vector<TGUID> queue = APorts.QueueUIDs();
  if (!queue.empty() && ANoModalWarnings != none && queue.front() == ANoModalWarnings) return;
  bool mute = false;
  if (APorts.Ask(mute)) {
    APorts.AbortAll();
    return;
  }
  if (!mute) return;
  const std::vector<TGUID> now = APorts.QueueUIDs();
  if (!now.empty() && now.front() != none) ANoModalWarnings = now.front();
}
