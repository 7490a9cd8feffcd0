// Where visuals go and how a payload becomes a drawable there: the diagram and scene target selectors over the
// target state, the numbering of unnamed windows and the hand-over to the builders.
#pragma once

#include <cstdint>

#include "KernelCommands.h"
#include "VisualRegistries.h"

class TDiagramHost;
class TSceneHost;
class TVisual;

// The controls the selectors create: the main window makes windows and imaging-panel controls of them, the tests
// fakes.
class IVisualControlFactory {
 public:
  virtual ~IVisualControlFactory() = default;
  // A new, shown window with that caption, holding a new diagram control that fills it.
  virtual TDiagramHost& NewPopupDiagram(const String& ACaption) = 0;
  // A new named control registered under the name, docked in the imaging panel as its only visible control.
  virtual TDiagramHost& NewNamedDiagram(const String& AName) = 0;
  // A new temporary control, the imaging panel's only visible control.
  virtual TDiagramHost& NewTemporaryDiagram() = 0;
  // Whether scene controls can exist: they need OpenGL widgets, which some platforms lack.
  virtual bool ScenesAvailable() const { return true; }
  // The same three for scenes.
  virtual TSceneHost& NewPopupScene(const String& ACaption) = 0;
  virtual TSceneHost& NewNamedScene(const String& AName) = 0;
  virtual TSceneHost& NewTemporaryScene() = 0;
  // Frees the imaging panel's temporary controls of both kinds.
  virtual void RemoveTemporaryControls() = 0;
};

class TClientVisuals {
 public:
  explicit TClientVisuals(IVisualControlFactory& AFactory) : FFactory(AFactory) {}

  TVisualTargetState& State() { return FState; }

  // The control the next 2D visual goes to; ANewControl tells whether this call made it: the named control of the
  // current name (created, replacing the temporary controls, when there is none); without a name in pop-up mode a
  // new window "Unnamed diagram N"; in panel mode a new temporary control replacing the old ones. Replacing the
  // temporary controls, and clearing, raise "Cannot remove a drawable object when a settings dialog is open." while
  // a settings window of a diagram or a scene drawable is open.
  TDiagramHost& ClientTargetDiagram(bool& ANewControl);
  // The same for 3D visuals: the current scene name, "Unnamed scene N" with its own count. Raises "No visualization
  // control." where scene controls cannot exist, before anything changes.
  TSceneHost& ClientTargetScene(bool& ANewControl);
  // Builds the payload's drawable in its target and, when ARef is given, stores the drawable's reference there.
  // A kind the target does not accept adds nothing and stores nothing (the chosen control stays). A setup
  // procedure that raises takes its drawable with it.
  void ClientAddVisual(const TVisual& AVisual, TQBObjectPtr* ARef);

  // The command handler's side: a reference to the target's diagram or scene (cleared first when asked), and the
  // other visual commands.
  TQBObjectPtr TargetDiagramReference(bool AClear);
  TQBObjectPtr TargetSceneReference(bool AClear);
  bool VisualCommand(uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3);

 private:
  IVisualControlFactory& FFactory;
  TVisualTargetState FState;
};
