// qbeval's recording front end (--fe=record): the visual commands answered on headless diagrams and printed.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <vector>

#include "ClientVisualObjects.h"
#include "QBKernelChannel.h"
#include "QBString.h"

class THeadlessDiagramHost;

class TRecordingFrontEnd : private IVisualHolders {
 public:
  explicit TRecordingFrontEnd(std::ostream& AOut);
  ~TRecordingFrontEnd() override;
  // 301, 302, 306 and 307 answered, 303 to 305 and 308 to 310 served on the headless diagrams (a scene is only a
  // reference here); an error of a served command answers it as failed, as the kernel's channel does. Every other
  // command is printed as fe|N and left unhandled. A failed export writes its reason into AParam4's text.
  TCmdRes Command(uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3 = 0, intptr_t AParam4 = 0);

 private:
  std::ostream& FOut;
  String FDiagramName, FSceneName;
  std::map<String, std::unique_ptr<THeadlessDiagramHost>> FDiagrams;
  std::vector<std::unique_ptr<THeadlessDiagramHost>> FUnnamed;

  // The diagram of that name (a new one for the empty name); ACreated tells whether it was made now.
  THeadlessDiagramHost& Diagram(const String& AName, bool& ACreated);
  TClientVisualObjects FObjects{*this};

  TCmdRes Select(bool AScene, const String& AName, intptr_t ASlot);
  TCmdRes Clear(bool AScene, const String& AName, intptr_t ASlot);
  TCmdRes AddVisual(intptr_t AVisual, intptr_t ASlot);
  TCmdRes Serve(uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3);

  // The holders of headless diagrams: a removed root frees its diagram; showing and exports are printed.
  void RemoveHolder(TVisCtl& AControl) override;
  void ShowHolder(TVisCtl& AControl) override;
  void* SettingsParent() override { return nullptr; }
  void SceneClientSize(TSceneHost& AControl, int32_t& AWidth, int32_t& AHeight) override;
  void SaveSceneImage(TSceneHost& AControl, const String& AFileName, int32_t AWidth, int32_t AHeight) override;
};
