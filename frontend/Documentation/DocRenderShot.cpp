// Painting a rendered topic offscreen.
#include "DocRenderShot.h"

#include <QApplication>
#include <QImage>
#include <cstdlib>

#include "EditorControlUnit.h"
#include "QBDocTopics.h"
#include "TextEditor.h"

// Renders one documentation topic without a screen and saves the picture as a PNG file. The
// application object comes first, then the editor control unit, then the editor, which gets its
// colours and size before the topic is loaded in mode 1, the rendered view. The inner block
// destroys the editor before the control unit is finalized.
void RenderTopicPng(int argc, char** argv, const String& ATopic, const String& AFileName, int AWidth, int AHeight) {
  // Qt reads the variable when QApplication is constructed, so it must be set before; the 0 keeps
  // a value already in the environment.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  InitializeEditorControlUnit();
  {
    TTextEditor editor(nullptr);
    editor.SetBorderType(btNone);
    editor.SetUseSystemColors(false);
    editor.SetBackgroundColor(0xFFFFFF);
    editor.SetForegroundColor(0x000000);
    // The picture shows the page, not the scroll bars of a page wider than it.
    editor.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor.resize(AWidth, AHeight);
    QBDoc::AddTopicLineClasses(&editor);
    TTopicInfo info;
    QBDoc::LoadTopic(&editor, TQBDoc::TopicFileName(ATopic, true), info, 1);
    editor.show();
    QApplication::processEvents();
    const QImage shot = editor.grab().toImage();
    if (!shot.save(QString::fromStdString(Utf16ToUtf8(AFileName)), "PNG"))
      throw EInOutError(u"Cannot create file \"" + AFileName + u"\".");
  }
  FinalizeEditorControlUnit();
}
