// Keeps a visualisation control's background-paint bracket open for a scope, closed on every way out.
#pragma once

template <class THost>
class TBackgroundPaint {
 public:
  explicit TBackgroundPaint(THost& AHost) : FHost(AHost) { FHost.BeginBackgroundPaint(); }
  ~TBackgroundPaint() { FHost.EndBackgroundPaint(); }
  TBackgroundPaint(const TBackgroundPaint&) = delete;
  TBackgroundPaint& operator=(const TBackgroundPaint&) = delete;

 private:
  THost& FHost;
};
