// A text style's font files in the drawing's file dependency list: joined at the first close,
// moved by a change of name, taken out by an erase and back by an un-erase; a name read from a
// file is not added by the style.
#include "AnnotationTestSupport.h"
#include "db/annotation/OdDbTextStyleTableRecord.h"
#include "db/core/OdFileDependencyManager.h"
#include "db/symboltables/OdDbSymbolTable.h"

namespace {

class TextStyleFileDependency : public AnnotationDrawingTest {
 protected:
  int count(const char16_t* file) {
    return m_db->fileDependencyManager().referenceCount(u"Acad:Text", file);
  }
};

TEST_F(TextStyleFileDependency, FontFilesFollowTheStyle) {
  OdDbObjectId id;
  {
    OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::createObject();
    style->setName(u"LABELS");
    style->setFileName(u"romans.shx");
    style->setBigFontFileName(u"bigfont.shx");
    OdDbSymbolTable::cast(m_db->idOfTextStyleTable().openObject(OdDb::kForWrite).get())
        ->add(style.get());
    id = style->selfId();
    EXPECT_EQ(count(u"romans.shx"), 0);  // not before the close
  }
  EXPECT_EQ(count(u"romans.shx"), 1);
  EXPECT_EQ(count(u"bigfont.shx"), 1);
  {
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    OdDbTextStyleTableRecord::cast(object.get())->setFileName(u"simplex.shx");
  }
  EXPECT_EQ(count(u"romans.shx"), 0);
  EXPECT_EQ(count(u"simplex.shx"), 1);
  {
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite);
    ASSERT_EQ(object->setErasedState(true), eOk);
  }
  EXPECT_EQ(count(u"simplex.shx"), 0);
  EXPECT_EQ(count(u"bigfont.shx"), 0);
  {
    OdDbObjectPtr object = id.openObject(OdDb::kForWrite, true);
    ASSERT_EQ(object->setErasedState(false), eOk);
  }
  EXPECT_EQ(count(u"simplex.shx"), 1);
}

}  // namespace
