// The application's hint (the status tip of the control under the mouse or of the highlighted menu item, empty
// over neither) and the begin and end of the outermost modal run, and the components told of them.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class TApplicationEvents : public QObject {
 public:
  // The first component starts watching the application's status tips (once an application object exists) and
  // receives the modal notices.
  explicit TApplicationEvents(QObject* AOwner = nullptr);
  ~TApplicationEvents() override;

  // Fired on every live component when the application's hint changes.
  std::function<void(TApplicationEvents& ASender)> OnHint;
  // Fired when the modal level goes from 0 to 1 and back to 0, on the live components newest first, so that one
  // created before every window is told last.
  std::function<void(TApplicationEvents& ASender)> OnModalBegin;
  std::function<void(TApplicationEvents& ASender)> OnModalEnd;

  static QString Hint();
  // Sets the hint; the components hear of it only when it differs from the last one.
  static void SetHint(const QString& AHint);
};
