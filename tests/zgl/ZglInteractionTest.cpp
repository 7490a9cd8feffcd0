// The 3D view's interaction with QTest events on the display: arrow keys and zoom keep the camera in range, the
// keyboard menu names no object, object items of freed drawables do nothing, custom items follow the built-in ones
// at every opening, Save writes the file the dialog chose, and the "OpenGL Info" table has its eleven rows.
#include <gtest/gtest.h>

#include <QActionGroup>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>

#include "GeometricObject3D.h"
#include "ImageSizeForm.h"
#include "QBSaveDialog.h"
#include "TableDialog.h"
#include "VisCtl3D.h"
#include "ZglTestSupport.h"

namespace {

// Covers the whole clip square, so a hit test finds it at every pixel.
class TClipSquare : public TGeometricObject3D {
 public:
  explicit TClipSquare(TSceneHost* ACtl) : TGeometricObject3D(ACtl) { FDefaultProgram = u"ucdef"; }
  ~TClipSquare() override { FreeGLResources(); }
  void Setup() override {
    auto& gl = View().Context()->GL();
    const float corners[] = {-1, -1, 0, 1, -1, 0, -1, 1, 0, 1, 1, 0};
    gl.glGenVertexArrays(1, &FVAO);
    gl.glBindVertexArray(FVAO);
    gl.glGenBuffers(1, &FBuffer);
    gl.glBindBuffer(GL_ARRAY_BUFFER, FBuffer);
    gl.glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    gl.glEnableVertexAttribArray(0);
    gl.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl.glBindVertexArray(0);
  }
  void Draw(double AGlobalTime) override {
    TGeometricObject3D::Draw(AGlobalTime);
    SetValue(View().ProgramMgr()->CurrentProgram()->UMVP(), zglm4::Identity());
    auto& gl = View().Context()->GL();
    gl.glBindVertexArray(FVAO);
    gl.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    gl.glBindVertexArray(0);
  }
  void FreeGLResources() override {
    if (FVAO && TryContextCurrent()) {
      View().Context()->GL().glDeleteBuffers(1, &FBuffer);
      View().Context()->GL().glDeleteVertexArrays(1, &FVAO);
    }
    FVAO = FBuffer = 0;
  }

 private:
  GLuint FVAO = 0, FBuffer = 0;
  TVisCtl3D& View() const { return *dynamic_cast<TVisCtl3D*>(FCtl); }
};

class ZglInteraction : public ::testing::Test {
 protected:
  std::unique_ptr<TVisCtl3D> View;

  void SetUp() override {
    if (!OnX11()) GTEST_SKIP() << "needs the X display (QT_QPA_PLATFORM=xcb)";
    View = std::make_unique<TVisCtl3D>();
    View->AutoFit = false;
    View->resize(64, 48);
    bool swapped = false;
    QObject::connect(View.get(), &QOpenGLWidget::frameSwapped, [&] { swapped = true; });
    View->show();
    ASSERT_TRUE(WaitFor([&] { return swapped; }));
    QObject::disconnect(View.get(), &QOpenGLWidget::frameSwapped, nullptr, nullptr);
  }
  static std::vector<QString> Captions(const QMenu* AMenu) {
    std::vector<QString> c;
    for (const QAction* a : AMenu->actions())
      if (a->isVisible() && !a->isSeparator()) c.push_back(a->text());
    return c;
  }
};

TEST_F(ZglInteraction, KeysAndZoomKeepTheCameraInRange) {
  for (int i = 0; i < 300; ++i) {
    QTest::keyClick(View.get(), Qt::Key_Right);
    ASSERT_GE(View->Phi, 0);
    ASSERT_LT(View->Phi, 2 * std::numbers::pi);
  }
  for (int i = 0; i < 100; ++i) QTest::keyClick(View.get(), Qt::Key_Up);
  EXPECT_EQ(View->Theta, 0);
  for (int i = 0; i < 40; ++i) QTest::keyClick(View.get(), Qt::Key_Plus, Qt::ControlModifier);
  EXPECT_EQ(View->r, 0.01);
  for (int i = 0; i < 40; ++i) QTest::keyClick(View.get(), Qt::Key_Minus, Qt::KeypadModifier | Qt::ControlModifier);
  EXPECT_EQ(View->r, 900);
}

// On a US layout "+" comes with the Shift that types it: it zooms in as fast as "−" zooms out, and so does "="; the
// keypad's plus keeps Shift as the slow modifier.
TEST_F(ZglInteraction, PlusAndEqualsZoomInAsFastAsMinusZoomsOut) {
  const struct {
    Qt::Key Key;
    Qt::KeyboardModifiers Mods;
    const char* Text;
    double Factor;
  } keys[] = {{Qt::Key_Plus, Qt::ShiftModifier, "+", 1 / 1.1},
              {Qt::Key_Equal, Qt::NoModifier, "=", 1 / 1.1},
              {Qt::Key_Minus, Qt::NoModifier, "-", 1.1},
              {Qt::Key_Plus, Qt::KeypadModifier | Qt::ShiftModifier, "+", std::pow(1.1, -0.1)}};
  for (const auto& k : keys) {
    View->r = 25;
    QKeyEvent press(QEvent::KeyPress, k.Key, k.Mods, QString::fromLatin1(k.Text));
    QApplication::sendEvent(View.get(), &press);
    EXPECT_NEAR(View->r, 25 * k.Factor, 1e-9) << k.Text << " " << int(k.Mods);
  }
}

// Projection and anti-aliasing are each one exclusive group with radio marks: choosing one item unmarks the rest.
TEST_F(ZglInteraction, ProjectionAndAntiAliasingItemsAreExclusiveGroups) {
  QMenu* menu = View->PrepareContextMenu({1, 1}, false, false);
  for (const QString& caption : {QStringLiteral("Projection"), QStringLiteral("Anti-aliasing")}) {
    QMenu* sub = nullptr;
    for (QAction* a : menu->actions())
      if (a->menu() && a->text() == caption) sub = a->menu();
    ASSERT_NE(sub, nullptr) << caption.toStdString();
    QActionGroup* group = sub->actions().front()->actionGroup();
    ASSERT_NE(group, nullptr) << caption.toStdString();
    EXPECT_TRUE(group->isExclusive());
    for (QAction* a : sub->actions()) EXPECT_EQ(a->actionGroup(), group);
    sub->actions()[1]->trigger();
    int checked = 0;
    for (QAction* a : sub->actions()) checked += a->isChecked();
    EXPECT_EQ(checked, 1) << caption.toStdString();
  }
  EXPECT_EQ(View->Projection(), TProjection::Perspective);
  EXPECT_EQ(View->SampleCount(), 2);
}

TEST_F(ZglInteraction, ObjectItemsNameWhatIsUnderThePointAndOnlyWhileItExists) {
  auto square = std::make_unique<TClipSquare>(View.get());
  square->SetName(u"Thing");
  TDrawable3D* o = View->AddObject(std::move(square));
  const int32_t count = View->ObjectCount();
  // From the keyboard: the centre, no object, nothing to remove.
  const QMenu* keyboard = View->PrepareContextMenu(View->rect().center(), true, false);
  EXPECT_EQ(Captions(keyboard).front(), QStringLiteral("Scene settings"));
  EXPECT_FALSE(keyboard->actions()[2]->isEnabled());
  // At a point of the object: its settings item first, removal enabled.
  QMenu* menu = View->PrepareContextMenu({10, 10}, false, false);
  ASSERT_EQ(Captions(menu).front(), QStringLiteral("Thing settings"));
  EXPECT_TRUE(menu->actions()[3]->isEnabled());
  // Once the drawable is freed, its items do nothing.
  View->RemoveObject(o);
  HeadlessDrawable3DMessages().clear();
  menu->actions()[0]->trigger();
  for (QAction* a : menu->actions())
    if (a->text().startsWith(QStringLiteral("Remove"))) a->trigger();
  EXPECT_TRUE(HeadlessDrawable3DMessages().empty());
  EXPECT_EQ(View->ObjectCount(), count - 1);
}

TEST_F(ZglInteraction, CustomItemsFollowTheBuiltInOnesAtEveryOpening) {
  QAction mine(QStringLiteral("Mine"));
  QMenu elsewhere;
  elsewhere.addAction(&mine);
  View->AddMenuItem(&mine);
  for (int i = 0; i < 2; ++i) {
    const QMenu* menu = View->PrepareContextMenu({1, 1}, false, false);
    EXPECT_EQ(menu->actions().back(), &mine);
    EXPECT_TRUE(elsewhere.actions().isEmpty());
    elsewhere.addAction(&mine);
  }
  View->RemoveMenuItem(&mine);
  EXPECT_NE(View->PrepareContextMenu({1, 1}, false, false)->actions().back(), &mine);
}

TEST_F(ZglInteraction, SaveWritesTheFileTheDialogChoseAndTheInfoTableHasElevenRows) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / ("zglsave" + std::to_string(getpid()) + ".png");
  HeadlessSaveDialog().SetReply(true, Utf8ToUtf16(file.string()), 2);
  int rows = -1;
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* size = qobject_cast<TImageSizeFrm*>(modal)) size->btnOk->click();
    if (auto* table = qobject_cast<TTableDialogForm*>(modal)) {
      rows = table->Data().ListView->topLevelItemCount();
      table->accept();
    }
  });
  answer.start(20);
  View->SaveCommand();
  View->update();
  EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(file); }));
  QMenu* menu = View->PrepareContextMenu({1, 1}, false, true);
  for (QAction* a : menu->actions())
    if (a->text() == QStringLiteral("OpenGL info")) a->trigger();
  answer.stop();
  EXPECT_EQ(rows, 11);
  std::filesystem::remove(file);
}

}  // namespace
