// Resources of the bundle as values: texts and models as strings, bitmaps as pixmaps, sounds as sound values.
#include "QBPixmapValues.h"
#include "QBMessages.h"
#include "QBResources.h"
#include "QBSoundValues.h"
#include "QBValueFactories.h"

TQBObjectPtr LoadResourceObject(const String& AName) {
  TResInfo info;
  FindResInfo(AName, info);
  switch (info.ResKind) {
    case TResKind::rkText:
      return NewString(LoadResText(info.ResName));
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
      return NewString(LoadResZippedText(info.ResName));
  }
  Raise(TMsg::UnsupportedResourceType);
}
