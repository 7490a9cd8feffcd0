// Where diagram visuals go and how a payload becomes a drawable there: the target selector over the target state,
// the numbering of unnamed windows and the hand-over to the builders.
#pragma once

#include <cstdint>

#include "KernelCommands.h"

class TDiagramHost;
class TVisual;

// The controls the selector creates: the main window makes windows of them, the tests fakes.
class IVisualControlFactory {
 public:
  virtual ~IVisualControlFactory() = default;
  // A new, shown window with that caption, holding a new diagram control that fills it.
  virtual TDiagramHost& NewPopupDiagram(const String& ACaption) = 0;
};

class TClientVisuals {
 public:
  explicit TClientVisuals(IVisualControlFactory& AFactory) : FFactory(AFactory) {}

  TVisualTargetState& State() { return FState; }

  // The control the next 2D visual goes to; ANewControl tells whether this call made it. Without a current name
  // in pop-up mode each call opens a new window "Unnamed diagram N". Named diagrams and the imaging panel's
  // temporary control are not served yet: they raise "No diagram control.".
  TDiagramHost& ClientTargetDiagram(bool& ANewControl);
  // Builds the payload's drawable in its target and, when ARef is given, stores the drawable's reference there.
  // A kind the target does not accept adds nothing and stores nothing (the chosen control stays). A setup
  // procedure that raises takes its drawable with it. Scene payloads raise "No visualization control.".
  void ClientAddVisual(const TVisual& AVisual, TQBObjectPtr* ARef);

  // The command handler's side: a reference to the target's diagram (cleared first when asked), and the other
  // visual commands.
  TQBObjectPtr TargetDiagramReference(bool AClear);
  bool VisualCommand(uint32_t ACommand, intptr_t AParam1, intptr_t AParam2, intptr_t AParam3);

 private:
  IVisualControlFactory& FFactory;
  TVisualTargetState FState;
};
