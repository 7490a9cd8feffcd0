// The modal identifier search of Tab completion: the kernel's identifiers that match a filter the user extends by
// typing; the chosen one comes back.
#pragma once

#include "QBKernel.h"

class QWidget;

// A tool window captioned "Identifiers" (": " and the filter while one is set).
// Typing extends the filter, Backspace shortens it, Esc cancels, Enter or a double click accepts. The chosen
// line's identifier, or empty when cancelled. Variables are left out while a job holds the object store.
String SearchIdentifier(QWidget* AOwner, TQBKernel& AKernel, TQBKernel::TIdentTypes ATypes, const String& AFilter);
