// The application's hint (the status tip of the control under the mouse or of the highlighted menu item, empty
// over neither) and the components told when it changes.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class TApplicationEvents : public QObject {
 public:
  // The first component starts watching the application's status tips.
  explicit TApplicationEvents(QObject* AOwner = nullptr);
  ~TApplicationEvents() override;

  // Fired on every live component when the application's hint changes.
  std::function<void(TApplicationEvents& ASender)> OnHint;

  static QString Hint();
  // Sets the hint; the components hear of it only when it differs from the last one.
  static void SetHint(const QString& AHint);
};
