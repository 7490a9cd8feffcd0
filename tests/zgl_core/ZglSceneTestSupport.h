// Helpers of the scene tests: settings structures built member by member, and a drawable class that records.
#pragma once

#include <memory>

#include "Drawable3D.h"
#include "GeometricObject3D.h"
#include "QBBooleanValues.h"
#include "QBColorValues.h"
#include "QBNumberValues.h"
#include "QBStringValues.h"
#include "QBStructValues.h"
#include "QBVectorValues.h"

class Settings {
 public:
  Settings() : FValue(std::make_unique<TQuorbexStructure>()) {}
  Settings& Add(const String& AName, TQBObjectPtr AValue) {
    FValue->Add(AName, std::move(AValue), true);
    return *this;
  }
  Settings& Real(const String& AName, long double AValue) {
    return Add(AName, std::make_unique<TQuorbexRealNumber>(AValue));
  }
  Settings& Vector(const String& AName, TRealVector AValue) {
    return Add(AName, std::make_unique<TQuorbexRealVector>(std::move(AValue)));
  }
  operator const TQuorbexStructure&() const { return *FValue; }

 private:
  std::unique_ptr<TQuorbexStructure> FValue;
};

// A geometric object with a program of choice that notes its draws in the host's call list.
class TProbe : public TGeometricObject3D {
 public:
  TProbe(TSceneHost* ACtl, const String& AProgram, const zglv& APosition = {}) : TGeometricObject3D(ACtl) {
    FDefaultProgram = AProgram;
    FPosition = APosition;
    UpdateObjectMatrix();
  }
  void Draw(double AGlobalTime) override {
    ++Draws;
    static_cast<THeadlessSceneHost*>(FCtl)->Calls.push_back("Draw " + Utf16ToUtf8(Name()));
  }
  void FreeGLResources() override { ++*Freed; }
  int Draws = 0;
  std::shared_ptr<int> Freed = std::make_shared<int>(0);
};

inline TProbe* AddProbe(THeadlessSceneHost& AHost, const String& AName, const String& AProgram,
                        const zglv& APosition = {}) {
  auto p = std::make_unique<TProbe>(&AHost, AProgram, APosition);
  p->SetName(AName);
  return static_cast<TProbe*>(AHost.AddObject(std::move(p)));
}
