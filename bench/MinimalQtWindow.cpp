// The start-up benchmark's reference: the least a Qt Widgets program shows at start, one QPlainTextEdit with the
// console's banner line (the first argument) in a window of the main window's size.
#include <QApplication>
#include <QPlainTextEdit>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QPlainTextEdit edit;
  edit.setWindowTitle(QStringLiteral("MinimalQtWindow"));
  edit.setPlainText(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("Quorbex kernel"));
  edit.resize(980, 725);
  edit.show();
  return app.exec();
}
