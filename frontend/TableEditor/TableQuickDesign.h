// The quick design dialog's model: the four scheme colours of a base colour, and the table's nine style lists
// rebuilt from the colour and the dialog's options.
#pragma once

#include "QBSysColors.h"
#include "QBTable.h"
#include "qbcolors.h"

struct TSchemeColors {
  TColor Header = 0;  // first row and column, and every gridline
  TColor Footer = 0;  // last row and column
  TColor RowStripe = 0;
  TColor ColStripe = 0;
};
TSchemeColors GetSchemeColors(const THSV& ABase, bool ADark);

// The dialog's check boxes, in their form's initial state.
struct TQuickDesignOptions {
  bool FirstRow = true;
  bool FirstCol = true;
  bool EvenRows = true;
  bool EvenCols = false;
  bool LastRow = false;
  bool LastCol = false;
  bool GridlinesX = true;
  bool GridlinesY = true;
  bool DarkBackground = false;
};

// Clears the nine lists and writes the scheme; whether a gridline state changed, so that the metrics must be
// read again.
bool ApplyQuickDesign(TQBTable& ATable, const THSV& ABase, const TQuickDesignOptions& AOptions,
                      TSchemeColors* AScheme = nullptr);
