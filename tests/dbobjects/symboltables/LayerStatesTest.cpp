// Layer states: saved as xrecords under "ACAD_LAYERSTATES" in the layer table's extension
// dictionary, restored by layer name through the mask saved with them (a missing layer or
// linetype named back), listed, renamed and deleted by the rules of their names, refused when
// their record is no layer state, and undone with the layers they change.
#include <vector>
#include "StylesTestSupport.h"
#include "db/core/database/OdDbDatabaseUndo.h"
#include "db/core/database/OdDbLayerStateManager.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/styles/OdDbLinetypeTableRecord.h"

namespace {

using M = OdDbLayerStateManager;

class LayerStates : public StylesDbTest {
 protected:
  void SetUp() override {
    StylesDbTest::SetUp();
    db = newDatabase();
    states = db->layerStateManager();
    walls = addRecord(db->idOfLayerTable(), OdDbLayerTableRecord::createObject(), u"Walls");
    doors = addRecord(db->idOfLayerTable(), OdDbLayerTableRecord::createObject(), u"Doors");
    dashed = addRecord(db->idOfLinetypeTable(), OdDbLinetypeTableRecord::createObject(), u"DASHED");
  }
  void TearDown() override {
    db.release();
    StylesDbTest::TearDown();
  }
  template <class Record>
  OdDbObjectId addRecord(const OdDbObjectId& tableId, Record record, const char16_t* name) {
    record->setName(OdString(name));
    OdDbSymbolTablePtr table(tableId.openObject(OdDb::kForWrite));
    return table->add(record.get());
  }
  OdDbLayerTableRecordPtr layer(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead) {
    return OdDbLayerTableRecordPtr(id.openObject(mode));
  }
  // Walls: off, frozen, locked, not plotted, a true colour, DASHED, 0.50 mm, half transparent.
  void changeWalls() {
    OdDbLayerTableRecordPtr w = layer(walls, OdDb::kForWrite);
    w->setIsOff(true);
    w->setIsFrozen(true);
    w->setIsLocked(true);
    w->setIsPlottable(false);
    OdCmColor rgb;
    rgb.assignRgb(10, 20, 30);
    w->setColor(rgb);
    w->setLinetypeObjectId(dashed);
    w->setLineweight(50);
    w->setTransparency(0x0200007F);
  }

  OdDbDatabasePtr db;
  OdDbLayerStateManager* states = nullptr;
  OdDbObjectId walls, doors, dashed;
};

TEST_F(LayerStates, SavedUnderTheLayerTablesExtensionDictionary) {
  EXPECT_TRUE(states->layerStatesDictionaryId(false).isNull());
  EXPECT_TRUE(states->layerStateNames().empty());
  EXPECT_EQ(db->layerStateManager(), states);  // one manager for the database's life

  ASSERT_EQ(states->saveLayerState(u"Plan", M::kAll, u"Ground floor"), eOk);
  ASSERT_EQ(states->saveLayerState(u"Elevation", M::kOn | M::kColor), eOk);
  OdDbObjectPtr table = db->idOfLayerTable().openObject();
  OdDbDictionaryPtr extension(table->xdictionaryId().openObject());
  EXPECT_EQ(extension->getAt(u"ACAD_LAYERSTATES"), states->layerStatesDictionaryId(false));
  EXPECT_EQ(states->layerStateNames(), (std::vector<OdString>{u"Elevation", u"Plan"}));

  OdUInt32 mask = 0;
  OdString description;
  EXPECT_EQ(states->layerStateMask(u"Elevation", mask), eOk);
  EXPECT_EQ(mask, OdUInt32(M::kOn | M::kColor));
  EXPECT_EQ(states->layerStateDescription(u"Plan", description), eOk);
  EXPECT_EQ(description, u"Ground floor");
  EXPECT_EQ(states->layerStateMask(u"Section", mask), eKeyNotFound);

  // Each layer is named and pointed at, so that a mapping of the drawing can follow it.
  OdDbDictionaryPtr dictionary(states->layerStatesDictionaryId().openObject());
  OdDbXrecordPtr record(dictionary->getAt(u"Plan").openObject());
  int layerItems = 0;
  bool pointsAtWalls = false;
  for (OdResBufPtr item = record->rbChain(); !item.isNull(); item = item->next()) {
    if (item->restype() == 8) ++layerItems;
    if (item->restype() == 330 && item->getObjectId() == walls) pointsAtWalls = true;
  }
  EXPECT_EQ(layerItems, 3);  // "0", Walls, Doors
  EXPECT_TRUE(pointsAtWalls);

  // Saving over a state keeps its record.
  const OdDbObjectId planId = dictionary->getAt(u"Plan");
  dictionary.release();
  ASSERT_EQ(states->saveLayerState(u"Plan", M::kLocked), eOk);
  EXPECT_EQ(OdDbDictionaryPtr(states->layerStatesDictionaryId().openObject())->getAt(u"Plan"),
            planId);
  EXPECT_EQ(states->layerStateMask(u"Plan", mask), eOk);
  EXPECT_EQ(mask, OdUInt32(M::kLocked));
}

TEST_F(LayerStates, RestoreGivesBackWhatTheMaskNames) {
  ASSERT_EQ(states->saveLayerState(u"All", M::kAll), eOk);
  ASSERT_EQ(states->saveLayerState(u"ColourOnly", M::kColor), eOk);
  changeWalls();

  ASSERT_EQ(states->restoreLayerState(u"ColourOnly"), eOk);
  EXPECT_EQ(layer(walls)->color().colorIndex(), 7);
  EXPECT_TRUE(layer(walls)->color().isByACI());
  EXPECT_TRUE(layer(walls)->isOff());  // not in the mask
  EXPECT_EQ(layer(walls)->linetypeObjectId(), dashed);

  std::vector<OdString> missing{u"stale"};
  ASSERT_EQ(states->restoreLayerState(u"All", &missing), eOk);
  EXPECT_TRUE(missing.empty());
  OdDbLayerTableRecordPtr w = layer(walls);
  EXPECT_FALSE(w->isOff());
  EXPECT_FALSE(w->isFrozen());
  EXPECT_FALSE(w->isLocked());
  EXPECT_TRUE(w->isPlottable());
  EXPECT_EQ(w->linetypeObjectId(), db->idOfContinuousLinetype());
  EXPECT_EQ(w->lineweight(), -3);
  EXPECT_EQ(w->transparency(), layer(doors)->transparency());
  w.release();

  // A saved true colour comes back as it was.
  changeWalls();
  ASSERT_EQ(states->saveLayerState(u"Changed", M::kAll), eOk);
  ASSERT_EQ(states->restoreLayerState(u"All"), eOk);
  ASSERT_EQ(states->restoreLayerState(u"Changed"), eOk);
  w = layer(walls);
  EXPECT_TRUE(w->isOff() && w->isFrozen() && w->isLocked() && !w->isPlottable());
  EXPECT_EQ(w->color().red(), 10);
  EXPECT_EQ(w->color().blue(), 30);
  EXPECT_EQ(w->linetypeObjectId(), dashed);
  EXPECT_EQ(w->lineweight(), 50);
  EXPECT_EQ(w->transparency(), 0x0200007Fu);
}

// The saved current layer comes back; a layer that the state freezes is never left current, and
// what the drawing lost since is named.
TEST_F(LayerStates, CurrentLayerAndWhatIsGone) {
  db->setCLAYER(doors);
  ASSERT_EQ(states->saveLayerState(u"DoorsCurrent", M::kAll), eOk);
  {
    OdDbLayerTableRecordPtr d = layer(doors, OdDb::kForWrite);
    d->setLinetypeObjectId(dashed);
  }
  ASSERT_EQ(states->saveLayerState(u"Dashed", M::kLineType), eOk);
  db->setCLAYER(db->idOfLayerZero());
  ASSERT_EQ(states->restoreLayerState(u"DoorsCurrent"), eOk);
  EXPECT_EQ(db->getCLAYER(), doors);

  // Walls current and frozen in the state: it stays thawed and current.
  db->setCLAYER(walls);
  layer(walls, OdDb::kForWrite)->setIsFrozen(true);
  ASSERT_EQ(states->saveLayerState(u"WallsFrozen", M::kFrozen), eOk);
  layer(walls, OdDb::kForWrite)->setIsFrozen(false);
  ASSERT_EQ(states->restoreLayerState(u"WallsFrozen"), eOk);
  EXPECT_FALSE(layer(walls)->isFrozen());
  EXPECT_EQ(db->getCLAYER(), walls);
  // Another layer current: the state's current layer comes back, and Walls is frozen.
  db->setCLAYER(doors);
  ASSERT_EQ(states->restoreLayerState(u"WallsFrozen"), eOk);
  EXPECT_TRUE(layer(walls)->isFrozen());
  EXPECT_EQ(db->getCLAYER(), doors);

  db->setCLAYER(db->idOfLayerZero());
  layer(doors, OdDb::kForWrite)->setLinetypeObjectId(db->idOfContinuousLinetype());
  ASSERT_EQ(layer(walls, OdDb::kForWrite)->setErasedState(true), eOk);
  ASSERT_EQ(dashed.openObject(OdDb::kForWrite)->setErasedState(true), eOk);
  std::vector<OdString> missing;
  ASSERT_EQ(states->restoreLayerState(u"Dashed", &missing), eOk);
  EXPECT_EQ(missing, (std::vector<OdString>{u"Walls", u"DASHED"}));
}

TEST_F(LayerStates, NamesFollowTheRulesOfSymbols) {
  struct Case {
    const char16_t* name;
    OdUInt32 mask;
    OdResult saved;
  } cases[] = {
      {u"", M::kAll, eInvalidInput},         {u"Bad*Name", M::kAll, eInvalidInput},
      {u" Leading", M::kAll, eInvalidInput}, {u"Level 2", M::kAll, eOk},
      {u"Masked", 0x800, eInvalidInput},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(OdString(c.name).toUtf8());
    EXPECT_EQ(states->saveLayerState(c.name, c.mask), c.saved);
  }
  EXPECT_EQ(states->layerStateNames(), (std::vector<OdString>{u"Level 2"}));

  ASSERT_EQ(states->saveLayerState(u"Roof", M::kAll), eOk);
  EXPECT_EQ(states->renameLayerState(u"Attic", u"Loft"), eKeyNotFound);
  EXPECT_EQ(states->renameLayerState(u"Roof", u"Level 2"), eDuplicateKey);
  EXPECT_EQ(states->renameLayerState(u"Roof", u"Lo*ft"), eInvalidInput);
  EXPECT_EQ(states->renameLayerState(u"Roof", u"Loft"), eOk);
  EXPECT_FALSE(states->hasLayerState(u"Roof"));
  EXPECT_EQ(states->restoreLayerState(u"Roof"), eKeyNotFound);
  EXPECT_EQ(states->restoreLayerState(u"Loft"), eOk);

  EXPECT_EQ(states->deleteLayerState(u"Attic"), eKeyNotFound);
  const OdDbObjectId loft =
      OdDbDictionaryPtr(states->layerStatesDictionaryId().openObject())->getAt(u"Loft");
  EXPECT_EQ(states->deleteLayerState(u"Loft"), eOk);
  EXPECT_TRUE(loft.isErased());
  EXPECT_EQ(states->layerStateNames(), (std::vector<OdString>{u"Level 2"}));
}

// A file's entry that is no layer state is refused, never read as one.
TEST_F(LayerStates, ForeignRecordsAreRefused) {
  ASSERT_EQ(states->saveLayerState(u"Good", M::kAll), eOk);
  OdDbDictionaryPtr dictionary(states->layerStatesDictionaryId().openObject(OdDb::kForWrite));
  OdDbXrecordPtr noMask = OdDbXrecord::createObject();
  OdResBufPtr chain = OdResBuf::newRb(8, OdString(u"Walls"));
  chain->setNext(OdResBuf::newRb(90, OdInt64(1)).get());
  noMask->setFromRbChain(chain.get());
  dictionary->setAt(u"NoMask", noMask.get());
  dictionary->setAt(u"Dictionary", OdDbDictionary::createObject().get());
  // Items before the first layer, and unknown ones, are passed over.
  OdDbXrecordPtr odd = OdDbXrecord::createObject();
  chain = OdResBuf::newRb(91, OdInt64(-1));
  chain->setNext(OdResBuf::newRb(90, OdInt64(1)).get())
      ->setNext(OdResBuf::newRb(8, OdString(u"Walls")).get());
  chain->last()->setNext(OdResBuf::newRb(1071, OdInt64(5)).get());
  chain->last()->setNext(OdResBuf::newRb(90, OdInt64(1)).get());
  odd->setFromRbChain(chain.get());
  dictionary->setAt(u"Odd", odd.get());
  dictionary.release();

  EXPECT_EQ(states->restoreLayerState(u"NoMask"), eInvalidResBuf);
  EXPECT_EQ(states->restoreLayerState(u"Dictionary"), eInvalidResBuf);
  EXPECT_EQ(states->saveLayerState(u"Dictionary", M::kAll), eInvalidResBuf);
  EXPECT_FALSE(layer(walls)->isOff());
  EXPECT_EQ(states->restoreLayerState(u"Odd"), eOk);
  EXPECT_TRUE(layer(walls)->isOff());
  OdUInt32 mask = 0;
  EXPECT_EQ(states->layerStateMask(u"Odd", mask), eOk);
  EXPECT_EQ(mask, OdUInt32(M::kAll));  // held to the known bits
}

TEST_F(LayerStates, RestoreAndSaveAreUndone) {
  ASSERT_EQ(states->saveLayerState(u"Before", M::kAll), eOk);
  changeWalls();
  odDbBeginUndoStep(db.get());
  ASSERT_EQ(states->restoreLayerState(u"Before"), eOk);
  ASSERT_EQ(states->saveLayerState(u"After", M::kAll), eOk);
  EXPECT_FALSE(layer(walls)->isOff());
  odDbBeginUndoStep(db.get());
  odDbUndoLastStep(db.get());
  EXPECT_TRUE(layer(walls)->isOff());
  EXPECT_EQ(layer(walls)->linetypeObjectId(), dashed);
  EXPECT_FALSE(states->hasLayerState(u"After"));
  odDbRedoLastStep(db.get());
  EXPECT_FALSE(layer(walls)->isOff());
  EXPECT_TRUE(states->hasLayerState(u"After"));
}

// The imported states a reference's load registers: each id once, in order; deleting a state
// or removing an id takes it out, removing one not held changes nothing.
TEST_F(LayerStates, ImportedStatesAreKeptByIdOnce) {
  ASSERT_EQ(states->saveLayerState(u"REF__A", M::kAll), eOk);
  ASSERT_EQ(states->saveLayerState(u"REF__B", M::kAll), eOk);
  OdDbDictionaryPtr dictionary(states->layerStatesDictionaryId(false).openObject());
  const OdDbObjectId a = dictionary->getAt(u"REF__A"), b = dictionary->getAt(u"REF__B");
  dictionary.release();
  for (const OdDbObjectId& id : {b, a, b, OdDbObjectId()}) states->addImportedLayerStateId(id);
  EXPECT_EQ(states->importedLayerStateIds(), (std::vector<OdDbObjectId>{b, a}));
  states->removeImportedLayerStateId(walls);
  EXPECT_EQ(states->importedLayerStateIds(), (std::vector<OdDbObjectId>{b, a}));
  ASSERT_EQ(states->deleteLayerState(u"REF__B"), eOk);
  EXPECT_EQ(states->importedLayerStateIds(), std::vector<OdDbObjectId>{a});
  states->removeImportedLayerStateId(a);
  EXPECT_TRUE(states->importedLayerStateIds().empty());
}

}  // namespace
