// A text style's font files in the drawing's file dependency list: joined at the first close,
// moved by a change of name, taken out by an erase and back by an un-erase; a name read from a
// file is not added by the style. A TrueType style lists the file the host services find for
// its typeface, or its font file name as it stands.
#include "AnnotationTestSupport.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/core/database/OdFileDependencyManager.h"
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

// Host services that find one TrueType file, for the typeface "Arial".
class ArialHost : public OdDbHostAppServices {
 public:
  bool trueTypeFileFor(const OdDbObject* textStyle, OdString& fileName) override {
    OdString typeface;
    bool bold = false, italic = false;
    int charset = 0, pitch = 0;
    OdDbTextStyleTableRecord::cast(textStyle)->fetchTypeface(typeface, bold, italic, charset,
                                                             pitch);
    if (typeface != OdString(u"Arial")) return false;
    fileName = u"/fonts/arial.ttf";
    return true;
  }
};

TEST_F(TextStyleFileDependency, TrueTypeStylesListTheFileTheHostFinds) {
  OdStaticRxObject<ArialHost> host;
  OdDbDatabasePtr db = host.newDatabase();
  const struct {
    const char16_t* fileName;
    const char16_t* typeface;  // none when null
    const char16_t* listed;
  } cases[] = {
      {u"txt", nullptr, u"txt.shx"},
      {u"txt.shx", nullptr, u"txt.shx"},
      {u"arial.ttf", nullptr, u"arial.ttf"},
      {u"font.ab", nullptr, u"font.ab.shx"},
      {u"arial", u"Arial", u"/fonts/arial.ttf"},
      // A typeface the host cannot find: the name as it stands, without ".shx".
      {u"frutiger", u"Frutiger", u"frutiger"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(OdString(c.fileName).toUtf8());
    auto listed = [&] {
      return db->fileDependencyManager().referenceCount(u"Acad:Text", c.listed);
    };
    const int before = listed();
    {
      OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::createObject();
      style->setName(OdString().format(u"S%d", ++n));
      style->setFileName(c.fileName);
      if (c.typeface) style->setFont(c.typeface, false, false, 0, 0);
      OdDbSymbolTable::cast(db->idOfTextStyleTable().openObject(OdDb::kForWrite).get())
          ->add(style.get());
    }
    EXPECT_EQ(listed(), before + 1);
  }
  db.release();
}

}  // namespace
