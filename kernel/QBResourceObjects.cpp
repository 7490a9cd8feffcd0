// Resources of the bundle as values: texts and models as strings, bitmaps as pixmaps, sounds as sound values.
#include "QBPixmapValues.h"
#include "QBResources.h"
#include "QBSoundValues.h"

namespace {

// The string class is reached through the registry by its type name and filled through its binary form, two
// bytes per character, as the base class's file loader does.
TQBObjectPtr NewStringValue(const String& AText) {
  for (TQuorbexObjectClass c : QBORegisteredClasses()) {
    if (QBOClassData(c).ClassTypeName != u"string" || !c->PlainCreate) continue;
    TQBObjectPtr value(c->PlainCreate());
    value->SetBinaryData(reinterpret_cast<const uint8_t*>(AText.data()), AText.size() * sizeof(char16_t));
    return value;
  }
  throw EKernelException(u"Class \"string\" is not registered.");
}

}  // namespace

TQBObjectPtr LoadResourceObject(const String& AName) {
  TResInfo info;
  FindResInfo(AName, info);
  switch (info.ResKind) {
    case TResKind::rkText:
      return NewStringValue(LoadResText(info.ResName));
    case TResKind::rkBitmap: {
      const std::unique_ptr<TBitmap> bitmap = LoadResBitmap(info.ResName);
      bitmap->SetPixelFormat(TPixelFormat::pf32bit);
      return std::make_unique<TQuorbexPixmap>(TQBPixmap(bitmap.get()));
    }
    case TResKind::rkSound: {
      TQBSound sound;
      LoadResSound(info.ResName, sound);
      return std::make_unique<TQuorbexSound>(sound);
    }
    case TResKind::rkModel:
      return NewStringValue(LoadResZippedText(info.ResName));
  }
  throw Exception(u"Unsupported resource type.");
}
