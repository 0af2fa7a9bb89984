// The protocol extensions through which the graphics system reads a database: found by class,
// the layout extents of a new drawing, the zoom margin, the exact-class tests of block
// references, layer switches and the id queries.
#include "DbGraphicsTestSupport.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdApLongTransactionManager.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseModule.h"
#include "db/core/database/OdDbDatabaseUndo.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/blockrefs/OdDbMInsertBlock.h"
#include "db/graphics/OdDbGraphicsPE.h"
#include "db/objects/OdDbObjectsModule.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "gi/OdGiTextServices.h"
#include "gi/traits/OdGiTextStyle.h"
#include "gs/OdGsView.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxModule.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/support/QuietFontServices.h"

namespace {

// Each test reaches the database through a protocol extension: extensionOf gets it from the class
// of an object, and the calls then pass that object, or an id of its database, back in as an
// argument.
class GraphicsPETest : public DbGraphicsDatabaseTest {
 protected:
  template <class PE>
  OdSmartPtr<PE> extensionOf(const OdRxObject* object) {
    // The lookup starts from the object's runtime class, not from the pointer's static type, so
    // the object must not be null. A class without the extension shows up as a null result, which
    // several tests assert against before they call through it.
    return OdSmartPtr<PE>(object->isA()->getX(PE::desc()));
  }
};

TEST_F(GraphicsPETest, NewDatabaseLayoutsAndTheirExtents) {
  auto databasePE = extensionOf<OdDbBaseDatabasePE>(db.get());
  ASSERT_FALSE(databasePE.isNull());
  OdDbStub* model = databasePE->modelLayoutId(db.get());
  ASSERT_NE(model, nullptr);
  // The name is given in capitals on purpose: layout names match without regard to case. An
  // unknown name gives null and does not throw.
  EXPECT_EQ(databasePE->layoutIdByName(db.get(), u"MODEL"), model);
  EXPECT_EQ(databasePE->layoutIdByName(db.get(), u"No such layout"), nullptr);

  OdRxObjectPtr layout = databasePE->openObjectById(model);
  auto layoutPE = extensionOf<OdDbBaseLayoutPE>(layout.get());
  ASSERT_FALSE(layoutPE.isNull());
  EXPECT_TRUE(layoutPE->isModelLayout(layout.get()));
  EXPECT_EQ(layoutPE->blockRecordId(layout.get()), db->idOfModelSpaceBlock().stub());
  OdGeExtents3d extents;
  // The minimum lies above the maximum until something is drawn, so the answer is false; a caller
  // must not use the box without testing the result.
  EXPECT_FALSE(layoutPE->drawingExtents(layout.get(), extents));  // +1e20 .. -1e20

  // The wrong class is refused.
  EXPECT_THROW(layoutPE->layoutName(db.get()), OdError);
}

// Id and handle convert both ways, and a null id gets a quiet answer (0, null or an empty
// pointer), so callers need no check of their own before these queries.
TEST_F(GraphicsPETest, IdQueries) {
  auto pe = extensionOf<OdDbBaseDatabasePE>(db.get());
  const OdDbObjectId layer0 = db->idOfLayerZero();
  EXPECT_EQ(pe->handleOfId(layer0.stub()), layer0.handle());
  EXPECT_EQ(pe->handleOfId(nullptr), 0u);
  EXPECT_EQ(pe->idForHandle(db.get(), layer0.handle()), layer0.stub());
  EXPECT_EQ(pe->databaseOfId(layer0.stub()), db.get());
  EXPECT_EQ(pe->databaseOfId(nullptr), nullptr);
  EXPECT_EQ(pe->modelSpaceId(db.get()), db->idOfModelSpaceBlock().stub());
  EXPECT_EQ(pe->entityIdOf(layer0.openObject().get()), nullptr);  // not an entity
  EXPECT_TRUE(pe->openObjectById(nullptr).isNull());
  EXPECT_EQ(pe->currentLongTransaction(nullptr), nullptr);
  EXPECT_EQ(pe->measurementSystem(db.get()), 0);
  OdSmartPtr<OdGiContext> context = pe->makeGiContext(db.get());
  EXPECT_EQ(context->database(), db.get());
}

// Text services that note what they were asked for a walk and hand back an empty one.
class WalkNotingTextServices : public KxQuietFontServices {
 public:
  // The walk ends at its first step, since nextChar gives 0 at once. That is enough here, because
  // the tests look at how the iterator was asked for and not at what it reads.
  class NoWalk : public OdDbTextIterator {
   public:
    OdUInt16 nextChar() override { return 0; }
    const OdTextCharProps& currentCharProps() const override { return m_props; }
    const OdChar* currentPosition() const override { return nullptr; }

   private:
    OdTextCharProps m_props;
  };
  OdDbTextIteratorPtr makeTextIterator(const OdChar* text, int length, bool raw, int codePage,
                                       const OdGiTextStyle* style) override {
    // Only the pointers are kept, so a test can check that the very same text and style arrived.
    // They are valid only while the caller's objects live, and each call overwrites the one
    // before.
    asked = {text, length, raw, codePage, style};
    return OdRxObjectImpl<NoWalk, OdDbTextIterator>::createObject();
  }
  // The code page starts at -1 so that a request that never arrived cannot pass for one with a
  // real code page.
  struct Asked {
    const OdChar* text = nullptr;
    int length = 0;
    bool raw = false;
    int codePage = -1;
    const OdGiTextStyle* style = nullptr;
  } asked;
};

// The walk is the text services': the database hands it the text as given, in the style's code
// page, else the drawing's.
TEST_F(GraphicsPETest, TextIteratorsComeFromTheTextServicesInTheStylesOrTheDrawingsCodePage) {
  auto pe = extensionOf<OdDbBaseDatabasePE>(db.get());
  const char16_t* text = u"%%d";
  // This has to run before the service is registered below; with none to ask, the result is null
  // and not an error.
  EXPECT_TRUE(pe->makeTextIterator(db.get(), text, -1, false, nullptr).isNull());  // no fonts

  OdStaticRxObject<WalkNotingTextServices> services;
  // The registered object lives on this test's stack, so it must be removed again before the test
  // ends. An early return in between, as a failing ASSERT makes, would leave the registry pointing
  // at a destroyed object.
  odrxPutService(OdString(u"OdDbFontServices"), &services);
  OdGiTextStyle cyrillic;
  cyrillic.setCodePage(CP_ANSI_1251);
  OdGiTextStyle plain;  // names no code page
  // The drawing's code page differs from the style's, so each answer shows its source: the
  // Cyrillic style gives 1251 although the drawing says 932, while the plain style and the null
  // style both fall back to 932.
  db->setDWGCODEPAGE(CP_ANSI_932);
  const struct {
    const OdGiTextStyle* style;
    bool raw;
    int codePage;
  } cases[] = {
      {&cyrillic, false, CP_ANSI_1251}, {&plain, true, CP_ANSI_932}, {nullptr, false, CP_ANSI_932}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.codePage);
    // The length passed is 2 although the text has three characters, so a length measured again
    // from the string would be noticed.
    EXPECT_FALSE(pe->makeTextIterator(db.get(), text, 2, c.raw, c.style).isNull());
    EXPECT_EQ(services.asked.text, text);
    EXPECT_EQ(services.asked.length, 2);
    EXPECT_EQ(services.asked.raw, c.raw);
    EXPECT_EQ(services.asked.codePage, c.codePage);
    EXPECT_EQ(services.asked.style, c.style);
  }
  // Only a drawing is asked.
  OdDbObjectPtr layer = db->idOfLayerZero().openObject();
  // A layer is a database object but not a database, so the call throws before any text service
  // could matter.
  EXPECT_THROW(pe->makeTextIterator(layer.get(), text, -1, false, nullptr), OdError);
  odrxRemoveService(OdString(u"OdDbFontServices"));
}

// The long-transaction manager the core publishes answers the drawing's current long
// transaction for any id of that drawing, and follows it through undo.
TEST_F(GraphicsPETest, TheCurrentLongTransactionIsTheDrawingsAsTheManagerAnswers) {
  auto pe = extensionOf<OdDbBaseDatabasePE>(db.get());
  ASSERT_FALSE(odApLongTransactionManager().isNull());
  const OdDbObjectId layer0 = db->idOfLayerZero();
  EXPECT_EQ(pe->currentLongTransaction(layer0.stub()), nullptr);  // none current
  const OdDbObjectId transaction = db->idOfModelSpaceBlock();     // stands for one
  // The undo step must be open before the id is set, or the undo below would have no change to
  // take back.
  odDbBeginUndoStep(db.get());
  db->setCurrentLongTransactionId(transaction);
  EXPECT_EQ(pe->currentLongTransaction(layer0.stub()), transaction.stub());
  OdDbDatabasePtr other = newDatabase();
  // The second drawing is created while the first has a current transaction, which shows that the
  // state belongs to each drawing and not to the session.
  EXPECT_EQ(pe->currentLongTransaction(other->idOfLayerZero().stub()), nullptr);
  odDbUndoLastStep(db.get());
  EXPECT_EQ(pe->currentLongTransaction(layer0.stub()), nullptr);
}

TEST_F(GraphicsPETest, ZoomMarginFactor) {
  // The margin depends on the view's field size alone, so just width and height can be set; the
  // other overrides exist because the base class needs them to be instantiable.
  class FieldView : public OdStaticRxObject<OdGsView> {
   public:
    double width = 0, height = 0;
    OdGsDevice* device() const override { return nullptr; }
    void setViewport(const OdGePoint2d&, const OdGePoint2d&) override {}
    void viewport(OdGePoint2d&, OdGePoint2d&) const override {}
    void setView(const OdGePoint3d&, const OdGePoint3d&, const OdGeVector3d&, double, double, Projection) override {}
    OdGePoint3d position() const override { return OdGePoint3d(); }
    OdGePoint3d target() const override { return OdGePoint3d(); }
    OdGeVector3d upVector() const override { return OdGeVector3d(0, 1, 0); }
    double fieldWidth() const override { return width; }
    double fieldHeight() const override { return height; }
    bool isPerspective() const override { return false; }
    OdGeMatrix3d viewingMatrix() const override { return OdGeMatrix3d(); }
    void zoom(double) override {}
    void setMode(RenderMode) override {}
    RenderMode mode() const override { return k2DOptimized; }
    bool add(OdGiDrawable*, OdGsModel*) override { return true; }
    bool erase(OdGiDrawable*) override { return true; }
    void eraseAll() override {}
    void invalidate() override {}
  } view;
  // The field is still 0 by 0 here, so 1.02 does not depend on the view's size. The next line
  // shows that a missing view gets 1.001.
  EXPECT_EQ(odDbZoomExtentsFactor(&view, 0), 1.02);
  EXPECT_EQ(odDbZoomExtentsFactor(nullptr, 1), 1.001);
  struct Case {
    // The larger side counts, and half a unit is added to it: 1000 gives 1000.5 / 1000 = 1.0005.
    // The factor is capped at 1.001, which 500 reaches exactly; 100 would give 1.005 and is held
    // to 1.001.
    double width, height, factor;
  } cases[] = {{1000, 10, 1000.5 / 1000}, {10, 600, 600.5 / 600}, {500, 500, 1.001}, {100, 20, 1.001}};
  for (const Case& c : cases) {
    view.width = c.width;
    view.height = c.height;
    EXPECT_DOUBLE_EQ(odDbZoomExtentsFactor(&view, 1), c.factor) << c.width << " x " << c.height;
  }
}

// An MInsert block derives from the block reference, so a kind-of test would take it for a plain
// one. Asking the same extension about both objects shows that the exact class decides.
TEST_F(GraphicsPETest, BlockReferenceClassTestsAreExact) {
  OdDbBlockReferencePtr insert = OdDbBlockReference::createObject();
  OdSmartPtr<OdDbMInsertBlock> minsert = OdDbMInsertBlock::createObject();
  auto pe = extensionOf<OdDbBaseBlockRefPE>(insert.get());
  ASSERT_FALSE(pe.isNull());
  EXPECT_TRUE(pe->isPlainBlockReference(insert.get()));
  EXPECT_FALSE(pe->isMInsert(insert.get()));
  EXPECT_TRUE(pe->isMInsert(minsert.get()));
  EXPECT_FALSE(pe->isPlainBlockReference(minsert.get()));
  EXPECT_FALSE(pe->isAttribute(insert.get()));
}

TEST_F(GraphicsPETest, LayerSwitchesAndNullLayers) {
  OdDbObjectPtr layer = db->idOfLayerZero().openObject(OdDb::kForRead);
  auto pe = extensionOf<OdDbBaseLayerPE>(layer.get());
  ASSERT_FALSE(pe.isNull());
  EXPECT_EQ(pe->layerName(layer.get()), OdString(u"0"));
  EXPECT_FALSE(pe->isOff(layer.get()));
  // The layer is open for read only; setOff raises it to write for the change and lowers it again,
  // so the caller's read access carries on as before.
  pe->setOff(layer.get(), true);
  EXPECT_TRUE(pe->isOff(layer.get()));
  EXPECT_FALSE(layer->isOpenForWriteFlag());  // back to read

  // Layer "0" has "Continuous": no dashes, length 0, true.
  OdGiLinetype description;
  // True means that a linetype was found, not that it has dashes: a continuous line succeeds with
  // an empty dash list.
  EXPECT_TRUE(pe->fillLayerLinetype(layer.get(), description));
  EXPECT_TRUE(description.dashes().empty());
  EXPECT_EQ(description.storedPatternLength(), 0.0);

  // A null layer counts as on, has an empty name and ignores changes, whereas its linetype query
  // reports failure.
  EXPECT_FALSE(pe->isOff(nullptr));
  EXPECT_TRUE(pe->layerName(nullptr).isEmpty());
  pe->setFrozen(nullptr, true);  // nothing happens
  EXPECT_FALSE(pe->fillLayerLinetype(nullptr, description));
}

TEST_F(GraphicsPETest, ByLayerLinetypeDescription) {
  auto pe = extensionOf<OdDbBaseDatabasePE>(db.get());
  OdGiLinetype description;
  // ByLayer succeeds with a flag in place of a pattern, so a caller has to test the flag before it
  // takes an empty dash list for a continuous line.
  EXPECT_TRUE(pe->fillLinetype(db.get(), db->idOfByLayerLinetype().stub(), description));
  EXPECT_EQ(description.flags() & OdGiLinetype::kByLayer, OdGiLinetype::kByLayer);
  EXPECT_TRUE(description.dashes().empty());
  // An id of the wrong kind, here a layer's, gives false, unlike the layout extension, which
  // throws for an object of the wrong class.
  EXPECT_FALSE(pe->fillLinetype(db.get(), db->idOfLayerZero().stub(), description));
}

}  // namespace
