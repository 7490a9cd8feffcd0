// The 3D frame tests' helpers: typing into fields, errors as text, answering the dialogs an action opens, and a
// fixture of frames on a shown 3D view.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DrawableOptionsFrm3D.h"
#include "FrameFields.h"
#include "GeometricObject3D.h"
#include "QBException.h"
#include "ZglTestSupport.h"

inline void Type(TFrameEdit* AField, const char* AText) { SetFieldText(AField, Utf8ToUtf16(AText)); }
inline std::string Text(const TFrameEdit* AField) { return Utf16ToUtf8(AField->Text()); }

template <class F>
std::string ErrorOf(F AAction) {
  try {
    AAction();
  } catch (const Exception& E) {
    return Utf16ToUtf8(E.Message());
  }
  return "no error";
}

// Answers the modal dialogs AAction opens: a text input gets the next of AInputs, a message box OK; returns the
// messages' titles.
inline std::vector<std::string> Answering(const std::function<void()>& AAction, std::vector<std::string> AInputs = {}) {
  std::vector<std::string> titles;
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [&] {
    auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!modal) return;
    if (auto* edit = modal->findChild<QLineEdit*>(QStringLiteral("edit"))) {
      edit->setText(QString::fromStdString(AInputs.empty() ? "" : AInputs.front()));
      if (!AInputs.empty()) AInputs.erase(AInputs.begin());
      modal->findChild<QPushButton*>(QStringLiteral("ok"))->click();
      return;
    }
    if (auto* title = modal->findChild<QLabel*>(QStringLiteral("Title"))) titles.push_back(title->text().toStdString());
    modal->accept();
  });
  timer.start(10);
  AAction();
  return titles;
}

class ZglFrameContainers : public ZglSceneObjects {
 protected:
  template <class F>
  std::unique_ptr<F> Frame(TDrawable3D* ADrawable) {
    return std::unique_ptr<F>(TDrawableOptionsFrm3D::Create<F>(nullptr, ADrawable));
  }
  TGeometricObject3D* Named(const char16_t* AName) {
    auto* o = Add<TGeometricObject3D>();
    o->SetName(AName);
    return o;
  }
};
