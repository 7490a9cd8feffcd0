// The drag data object of an editor and its text as Qt's drag takes it.
#include "EditorDragData.h"
#include "EditorFixture.h"

class EditorDataObjectMime : public TEditorTest {};

TEST_F(EditorDataObjectMime, SelectionAtCreationBecomesThePlainText) {
  Load({"ab\xF0\x9D\x90\x80" "c", "de"});
  Editor->TextFile()->CaretPos().SetPoint(1, 0, false);
  Editor->TextFile()->CaretPos().SetPoint(1, 1, true);
  const TTextEditorDataObject data = CreateEditorDataObject(*Editor);
  Editor->TextFile()->CaretPos().SetPoint(0, 0, false);  // later changes do not reach the object
  std::unique_ptr<QMimeData> mime(EditorDataMimeData(data));
  ASSERT_TRUE(mime->hasText());
  EXPECT_EQ(mime->text(), QString::fromUtf8("b\xF0\x9D\x90\x80" "c\r\nd"));
  std::unique_ptr<QMimeData> empty(EditorDataMimeData(TTextEditorDataObject(u"")));
  EXPECT_TRUE(empty->hasText());
  EXPECT_EQ(empty->text(), QString());
}
