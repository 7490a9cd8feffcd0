// The theme notifier: the current theme, its derived colours, and the registered theme procedures.
#include "Zux.h"

#include <cmath>
#include <memory>

#include "QBException.h"
#include "qbcolors.h"

namespace {
constexpr TColor DefaultBaseColor = 94 | (132 << 8) | (180 << 16);
std::unique_ptr<TUx> GUx;

TColor ByteColor(double R, double G, double B) {
  // Nothing is clamped here: the components must lie within 0..1, or a value would spill into the
  // neighbouring byte.
  auto b = [](double c) { return static_cast<TColor>(std::lround(c * 255)); };
  return b(R) | (b(G) << 8) | (b(B) << 16);
}
}  // namespace

TUxTheme::TUxTheme(TColor ABaseColor) : ActiveCaptionColor(ABaseColor) {
  THSV hsv{TRGB(ABaseColor)};
  hsv.Saturation /= 2;
  // A value of 0.6 becomes 0.8; a value of 1 stays.
  hsv.Value += (1 - hsv.Value) / 2;
  TRGB rgb(hsv);
  InactiveCaptionColor = ByteColor(rgb.Red, rgb.Green, rgb.Blue);
}

bool TUxTheme::ColorIsDark(TColor AColor) { return IsDarkColor(AColor); }
TColor TUxTheme::SameWB(TColor AColor) { return ColorIsDark(AColor) ? 0x000000 : 0xFFFFFF; }
TColor TUxTheme::OtherWB(TColor AColor) { return ColorIsDark(AColor) ? 0xFFFFFF : 0x000000; }

bool TUxTheme::Contrast(TColor AColor1, TColor AColor2) {
  return std::fabs(THSL(AColor1).Lightness - THSL(AColor2).Lightness) > 0.5;
}

bool TUxTheme::Readable(TColor AColor1, TColor AColor2) {
  return std::fabs(THSL(AColor1).Lightness - THSL(AColor2).Lightness) > 0.1;
}

TColor TUxTheme::InactiveTextColor() const {
  TRGB c(InactiveCaptionColor), t(InactiveCaptionTextColor());
  return ByteColor(0.75 * c.Red + 0.25 * t.Red, 0.75 * c.Green + 0.25 * t.Green, 0.75 * c.Blue + 0.25 * t.Blue);
}

TUx::TUx() : FCurrentTheme(DefaultBaseColor) {}

void TUx::InitializeUx() {
  if (!GUx) GUx.reset(new TUx());
}

void TUx::FinalizeUx() { GUx.reset(); }

bool TUx::Exists() { return GUx != nullptr; }

TUxTheme TUx::CurrentTheme() { return GUx ? GUx->FCurrentTheme : TUxTheme(DefaultBaseColor); }

void TUx::RegisterCallback(TUxCallback ACallback) {
  if (!GUx || !ACallback) return;
  GUx->FCallbacks.push_back(ACallback);
  // The new party is called at once to pick up the current theme. The call goes to the parameter,
  // not to the stored copy, which may move if the callback registers another.
  ACallback();
}

void TUx::RegisterCallback(QObject* AComponent, TUxCallback ACallback) {
  if (!GUx || !AComponent || !ACallback) return;
  if (GUx->FComponentCallbacks.count(AComponent)) throw Exception(u"Duplicates not allowed");
  GUx->FComponentCallbacks.emplace(AComponent, ACallback);
  // The pointer serves only as a map key here, as the component is already being destroyed.
  // Without the erase, ThemeUpdate would run the callback of a dead component. The notifier is the
  // context object, so the connection ends with it.
  QObject::connect(AComponent, &QObject::destroyed, GUx.get(),
                   [AComponent] { if (GUx) GUx->FComponentCallbacks.erase(AComponent); });
  ACallback();
}

void TUx::ThemeUpdate(const TUxTheme& AUxThemeData) {
  if (!GUx) return;
  // Stored before the calls, so that a callback asking CurrentTheme gets the new theme.
  GUx->FCurrentTheme = AUxThemeData;
  // Copies: a callback may register or free components while it runs.
  auto bound = GUx->FComponentCallbacks;
  for (auto& [component, callback] : bound)
    if (GUx && GUx->FComponentCallbacks.count(component)) callback();
  // Copied only after the component callbacks have run, so a plain callback that one of them
  // registers is called here too. The list is empty if one of them ended the instance.
  auto plain = GUx ? GUx->FCallbacks : std::vector<TUxCallback>();
  for (auto& callback : plain) callback();
}
