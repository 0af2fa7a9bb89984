// A drawing's visual style reaches the graphics system through the visual style extension as a
// whole-style copy: type, values and operations.
#include "db/core/database/OdDbDatabase.h"
#include "db/io/OdDbIoModule.h"
#include "db/objects/styles/OdDbVisualStyle.h"
#include "db/symboltables/OdDbDictionary.h"
#include "gs/OdDbBaseDatabasePE.h"
#include "gs/OdGiVisualStyleDataContainer.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "tests/support/Corpus.h"
#include "tests/support/DbGraphicsTestSupport.h"

namespace {
using namespace OdGiVisualStyleProperties;

class VisualStyleReadTest : public DbGraphicsTestWith<&odDbCreateDatabaseModule> {};

TEST_F(VisualStyleReadTest, AStyleOfTheDrawingCopiesIntoAGraphicsStyle) {
  KX_SKIP_WITHOUT_CORPUS();
  // One drawing of each of two file versions, so the copy is checked on styles from both.
  for (const char* drawing : {"2007/Leader.dwg", "2013/Leader.dwg"}) {
    SCOPED_TRACE(drawing);
    OdDbDatabasePtr db = newDatabase(false);
    OdStreamBufPtr file = odrxSystemServices()->createFile(
        OdString::fromUtf8(kxtest::corpusDrawing(drawing).string().c_str()));
    db->readFromStream(file.get());
    OdDbDictionaryPtr styles = OdDbDictionaryPtr(db->idOfVisualStyleDictionary(false).openObject());
    ASSERT_FALSE(styles.isNull());
    OdDbObjectPtr conceptual = styles->getAt(OdString(u"Conceptual")).openObject();
    ASSERT_FALSE(conceptual.isNull());
    // The extension is looked up on the class of the opened object, so this also checks that one
    // is registered for visual styles.
    auto pe =
        OdSmartPtr<OdDbBaseVisualStylePE>(conceptual->isA()->getX(OdDbBaseVisualStylePE::desc()));
    ASSERT_FALSE(pe.isNull());

    OdStaticRxObject<OdGiVisualStyleDataContainer> target;
    ASSERT_TRUE(pe->copyVisualStyle(conceptual.get(), target));
    // A fresh container answers 10, as the last check of this test shows, so the 9 must have come
    // from the drawing's style.
    EXPECT_EQ(target.type(), 9);
    const OdDbVisualStyle* source = OdDbVisualStyle::cast(conceptual.get()).get();
    for (int p = 0; p < kPropertyCount; ++p) {
      Operation op = kInvalidOperation;
      // The style hands out the value and, through op, its operation; op is declared inside the
      // loop so that no property inherits the operation of the one before.
      const OdGiVariantPtr value = source->trait(Property(p), &op);
      EXPECT_EQ(target.traitOperation(Property(p)), op) << p;
      EXPECT_TRUE(target.trait(Property(p))->isEqualTo(*value)) << p;
    }
    // The loop only shows that copy and source agree; this fixed value shows that the source
    // itself holds what the file says.
    EXPECT_EQ(target.edgeStyle().edgeModel(), 2) << "the file's conceptual edges";

    OdStaticRxObject<OdGiVisualStyleDataContainer> untouched;
    // A null source is answered with false and an object of another class with an exception.
    // Neither may alter the target, which still has the type of a fresh container.
    EXPECT_FALSE(pe->copyVisualStyle(nullptr, untouched));
    EXPECT_THROW(pe->copyVisualStyle(styles.get(), untouched), OdError_NotThatKindOfClass);
    EXPECT_EQ(untouched.type(), 10);
  }
}

// Each style is written once to a DWG and once to a DXF memory filer, and each filer is read into
// a new style that must match the original in type, internal flag, values and operations.
TEST_F(VisualStyleReadTest, EveryStyleOfTheCorpusKeepsItsFieldsThroughBothFilers) {
  KX_SKIP_WITHOUT_CORPUS();
  for (const char* drawing : {"2004/Leader.dwg", "2007/Leader.dwg", "2010/Leader.dwg",
                              "2013/Leader.dwg", "2018/Leader.dwg", "2018/Leader.dxf"}) {
    SCOPED_TRACE(drawing);
    OdDbDatabasePtr db = newDatabase(false);
    OdStreamBufPtr file = odrxSystemServices()->createFile(
        OdString::fromUtf8(kxtest::corpusDrawing(drawing).string().c_str()));
    db->readFromStream(file.get());
    OdDbDictionaryPtr styles = OdDbDictionaryPtr(db->idOfVisualStyleDictionary(false).openObject());
    ASSERT_FALSE(styles.isNull());
    // The exact count matters because the loop below would also pass if the read had lost some of
    // the styles.
    ASSERT_EQ(styles->entries().size(), 24u);
    for (const auto& [key, id] : styles->entries()) {
      SCOPED_TRACE(key.toUtf8());
      OdDbObjectPtr object = id.openObject();
      const OdDbVisualStyle* style = OdDbVisualStyle::cast(object.get()).get();
      ASSERT_NE(style, nullptr) << "read as its class, not a proxy";
      EXPECT_EQ(style->description(), key);
      // Written and read back at the version that holds everything.
      auto dwg = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, db.get());
      style->writeDwgFields(dwg.get());
      // Writing leaves the filer at its end, so it goes back to the start before the read. One
      // rewind is enough, as each filer is read once.
      dwg->rewind();
      auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, db.get());
      style->writeDxfFields(dxf.get());
      dxf->rewind();
      for (bool fromDxf : {false, true}) {
        OdDbVisualStylePtr copy = OdDbVisualStyle::createObject();
        // The owner is the named objects dictionary and not the style dictionary, so the copies do
        // not change the entries this loop is walking over.
        db->addObjectWithOwner(copy.get(), db->idOfNamedObjectsDictionary());
        ASSERT_EQ(fromDxf ? copy->readDxfFields(dxf.get()) : copy->readDwgFields(dwg.get()), eOk);
        EXPECT_EQ(copy->styleType(), style->styleType());
        EXPECT_EQ(copy->isInternalUseOnly(), style->isInternalUseOnly());
        for (int p = 0; p < kPropertyCount; ++p) {
          Operation opA = kInvalidOperation;
          Operation opB = kInvalidOperation;
          // This call also fills opA and opB, so the comparison of the operations has to follow
          // it.
          EXPECT_TRUE(copy->trait(Property(p), &opA)->isEqualTo(*style->trait(Property(p), &opB)))
              << p << (fromDxf ? " dxf" : " dwg");
          EXPECT_EQ(opA, opB) << p;
        }
      }
    }
  }
}

}  // namespace
