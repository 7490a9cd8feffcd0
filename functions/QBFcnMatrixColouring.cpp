// The colouring of MatrixPlot and heatmap, read from the argument's class and applied through MatrixPlot.
#include "QBFcnMatrixColouring.h"

#include "QBFcnPixmapArgs.h"
#include "QBFunctionValues.h"
#include "QBValueFactories.h"
#include "qbmatrixplot.h"

// Turns one plot argument into a colouring and paints a matrix with it. Read leaves either
// Function set and Colours empty, or Function null and one to three colours, and returns the
// cursor after the argument. Paint chooses the MatrixPlot overload from that state alone, so a
// successful Read must come first.
TArgCursor TMatrixColouring::Read(const TArgCursor& ACursor) {
  const TQuorbexObject* arg = ACursor.ArgValue(ACursor.Index);
  // Cleared first, so that a second Read keeps nothing of the previous colouring.
  Function = nullptr;
  Colours.clear();
  if (arg && arg->Is<TQuorbexFunctionObject>()) return ACursor.GetFunction(Function);
  if (arg && arg->Is<TQuorbexArray>()) {
    TQuorbexArray* list = nullptr;
    TArgCursor next = ACursor.GetArray(list);
    // List indices start at 1; a list of five gives its first three colours.
    const int32_t n = list->GetElementCount();
    // Fewer than two colours: the second one's index is out of bounds, as the list's reader says.
    for (int32_t i = 1; i <= (n >= 3 ? 3 : 2); ++i) Colours.emplace_back(list->GetElement(i)->ToColor());
    return next;
  }
  TQBPixel colour;
  TArgCursor next = GetPixelColorOpt(ACursor, colour, TQBPixel::FromWord(0xFFFF0000));
  Colours.push_back(colour);
  return next;
}

TQBPixmap TMatrixColouring::Paint(const TRealMatrix& A, int32_t AWidth, int32_t AHeight, uint8_t AScaling,
                                  TExecutionContextRef& AContext) const {
  if (Function)
    return MatrixPlot(A,
                      [&](TQBR t) {
                        // A fresh vector for each call, because Execute is handed it by move.
                        std::vector<TQBObjectPtr> args;
                        args.push_back(NewRealNumber(t));
                        const TQBObjectPtr c = Function->Execute(&AContext, std::move(args));
                        return TQBPixel(c->ToColor());
                      },
                      AWidth, AHeight, AScaling);
  if (Colours.size() == 1) return MatrixPlot(A, Colours[0], AWidth, AHeight, AScaling);
  if (Colours.size() == 2) return MatrixPlot(A, Colours[0], Colours[1], AWidth, AHeight, AScaling);
  return MatrixPlot(A, Colours[0], Colours[1], Colours[2], AWidth, AHeight, AScaling);
}
