// qbfe-probe's commands for the documentation browser.
#pragma once

#include <QString>

#include <functional>

class QWidget;

struct TDocProbeInput {
  std::function<void(QWidget*, const QString&)> Type;
  std::function<bool(QWidget*, const QString&)> Key;
};

// The browser behind the documentation port, links to addresses recorded as opened|URL.
void StartDocProbe();
void EndDocProbe();
bool IsDocCommand(const QString& ACommand);
// One documentation command; ACode becomes nonzero on a failure. Errors of the browser pass on to the caller.
void DocCommand(const QString& ACommand, const QString& AArgs, const TDocProbeInput& AInput, int& ACode);
