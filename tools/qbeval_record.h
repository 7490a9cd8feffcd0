// qbeval's recording front end (--fe=record): the visual commands answered on headless diagrams and printed.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <vector>

#include "QBKernelChannel.h"
#include "QBString.h"

class THeadlessDiagramHost;

class TRecordingFrontEnd {
 public:
  explicit TRecordingFrontEnd(std::ostream& AOut);
  ~TRecordingFrontEnd();
  // 301, 302 and 306 answered; every other command printed as fe|N and left unhandled.
  TCmdRes Command(uint32_t ACommand, intptr_t AParam1, intptr_t AParam2);

 private:
  std::ostream& FOut;
  String FDiagramName, FSceneName;
  std::map<String, std::unique_ptr<THeadlessDiagramHost>> FDiagrams;
  std::vector<std::unique_ptr<THeadlessDiagramHost>> FUnnamed;

  // The diagram of that name (a new one for the empty name); ACreated tells whether it was made now.
  THeadlessDiagramHost& Diagram(const String& AName, bool& ACreated);
  TCmdRes Select(bool AScene, const String& AName, intptr_t ASlot);
  TCmdRes AddVisual(intptr_t AVisual, intptr_t ASlot);
};
