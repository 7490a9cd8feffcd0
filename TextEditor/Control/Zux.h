// The theme notifier: the program's caption-colour theme and the parties told when it changes.
#pragma once

#include <QObject>

#include <functional>
#include <map>
#include <vector>

#include "QBSysColors.h"

struct TUxTheme {
  TColor ActiveCaptionColor = 0;
  TColor InactiveCaptionColor = 0;

  TUxTheme(TColor AActiveCaptionColor, TColor AInactiveCaptionColor)
      : ActiveCaptionColor(AActiveCaptionColor), InactiveCaptionColor(AInactiveCaptionColor) {}
  // The inactive colour is the base colour with half its saturation and its value moved half-way to 1.
  explicit TUxTheme(TColor ABaseColor);

  static bool ColorIsDark(TColor AColor);
  // Black for a dark colour, white otherwise; OtherWB the opposite.
  static TColor SameWB(TColor AColor);
  static TColor OtherWB(TColor AColor);
  // The HSL lightnesses differ by more than 0.5 (Contrast) or 0.1 (Readable).
  static bool Contrast(TColor AColor1, TColor AColor2);
  static bool Readable(TColor AColor1, TColor AColor2);

  TColor ActiveCaptionTextColor() const { return OtherWB(ActiveCaptionColor); }
  TColor DownCaptionColor() const { return SameWB(ActiveCaptionColor); }
  TColor DownCaptionTextColor() const { return OtherWB(ActiveCaptionColor); }
  TColor InactiveCaptionTextColor() const { return OtherWB(InactiveCaptionColor); }
  // The inactive caption colour blended a quarter of the way towards its text colour.
  TColor InactiveTextColor() const;
};

using TUxCallback = std::function<void()>;

// One instance exists between InitializeUx and FinalizeUx; the class operations act on it and do nothing
// outside that span.
class TUx : public QObject {
 public:
  static void RegisterCallback(TUxCallback ACallback);
  // The entry goes away when the component is destroyed; a second callback for one component raises.
  static void RegisterCallback(QObject* AComponent, TUxCallback ACallback);
  static void ThemeUpdate(const TUxTheme& AUxThemeData);
  // The current theme (the default one outside the instance's lifetime).
  static TUxTheme CurrentTheme();
  static bool Exists();

  static void InitializeUx();
  static void FinalizeUx();

 private:
  TUx();
  TUxTheme FCurrentTheme;
  std::map<QObject*, TUxCallback> FComponentCallbacks;
  std::vector<TUxCallback> FCallbacks;
};
