// Block table records: what may be added, names and anonymity, extents relative to the base
// point, drawing in list and draw order with the recursion guard, references, and the record's
// DWG and DXF fields.
#include <algorithm>
#include <string>
#include <vector>
#include "TablesTestSupport.h"
#include "db/core/database/OdDbPictureMemo.h"
#include "db/core/object/OdDbStubSet.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "platform/dwg/OdDwgFileStream.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "tests/dbcore/DwgRecordReading.h"
#include "tests/support/RecordingGeometry.h"

namespace {
class BlockRecordTest : public TablesDbTest {
 protected:
  static OdDbBlockTableRecordPtr openBlock(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForWrite) {
    return OdDbBlockTableRecord::cast(id.openObject(mode).get());
  }
  static OdDbObjectPtr make(const OdChar* cls) { return OdDbObject::cast(odrxCreateObject(OdString(cls)).get()); }
  // Appends a tagged box entity to a block.
  OdDbObjectId addBox(const OdDbObjectId& block, int tag, const OdGeExtents3d& box = OdGeExtents3d()) {
    OdSmartPtr<TestBoxEntity> entity = TestBoxEntity::create(box);
    entity->tag = tag;
    entity->drawn = &m_drawn;
    return openBlock(block)->appendOdDbEntity(entity.get());
  }
  OdDbObjectId addInsert(const OdDbObjectId& block, const OdDbObjectId& inserted, int tag) {
    OdSmartPtr<TestBoxEntity> entity = TestBoxEntity::insertOf(inserted);
    entity->tag = tag;
    entity->drawn = &m_drawn;
    const OdDbObjectId id = openBlock(block)->appendOdDbEntity(entity.get());
    OdDbBlockTableRecord::addReferenceId(openBlock(inserted).get(), id);
    return id;
  }
  std::vector<int> draw(const OdDbObjectId& block, OdGiRegenType kind = kOdGiStandardDisplay) {
    m_drawn.clear();
    KxDrawLog log;
    KxRecordingWorldDraw worldDraw(log);
    worldDraw.setRegenType(kind);
    openBlock(block, OdDb::kForRead)->drawInWorld(&worldDraw);
    return m_drawn;
  }
  OdDbObjectId nestedChain(OdDbDatabase* db, int levels, int copies);
  int m_chains = 0;
  std::vector<int> m_drawn;
};
}  // namespace

TEST_F(BlockRecordTest, AddEntityRefusesMarkersVerticesAndAttributes) {
  OdDbDatabasePtr db = newDatabase();
  OdDbBlockTableRecordPtr block = openBlock(addBlock(db.get(), u"Door"));
  for (const OdChar* cls : {u"AcDbAttribute", u"AcDb2dVertex", u"AcDbBlockBegin", u"AcDbBlockEnd", u"AcDbSequenceEnd"}) {
    OdDbObjectPtr entity = make(cls);
    ASSERT_FALSE(entity.isNull()) << OdString(cls).toUtf8();
    EXPECT_EQ(codeOf([&] { block->appendOdDbEntity(entity.get()); }), eIllegalEntityType) << OdString(cls).toUtf8();
  }
  EXPECT_EQ(codeOf([&] { block->appendOdDbEntity(nullptr); }), eNullObjectPointer);
  EXPECT_EQ(codeOf([&] { block->appendOdDbEntity(make(u"AcDbDictionary").get()); }), eIllegalEntityType);
  EXPECT_TRUE(block->newIterator()->done());

  // An attribute definition marks the block; erasing it later leaves the mark.
  const OdDbObjectId definition = block->appendOdDbEntity(make(u"AcDbAttributeDefinition").get());
  EXPECT_TRUE(block->hasAttributeDefinitions());
  definition.openObject(OdDb::kForWrite)->setErasedState(true);
  EXPECT_TRUE(block->hasAttributeDefinitions());
  // An entity owned elsewhere is refused.
  OdDbObjectPtr owned = openBlock(db->idOfModelSpaceBlock())->appendOdDbEntity(make(u"AcDbLine").get()).openObject();
  EXPECT_EQ(codeOf([&] { block->appendOdDbEntity(owned.get()); }), eAlreadyInDb);
}

TEST_F(BlockRecordTest, ExtentsAreRelativeToTheBasePoint) {
  OdDbDatabasePtr db = newDatabase();
  const OdDbObjectId id = addBlock(db.get(), u"Boxes");
  OdGeExtents3d extents;
  EXPECT_EQ(openBlock(id, OdDb::kForRead)->geometricExtents(extents), eInvalidExtents);
  EXPECT_FALSE(extents.isValidExtents());
  addBox(id, 1, OdGeExtents3d(OdGePoint3d(1, 1, 0), OdGePoint3d(2, 2, 0)));
  addBox(id, 2, OdGeExtents3d(OdGePoint3d(3, 0, 0), OdGePoint3d(4, 5, 0)));
  openBlock(id)->setOrigin(OdGePoint3d(1, 0, 0));
  ASSERT_EQ(openBlock(id, OdDb::kForRead)->geometricExtents(extents), eOk);
  EXPECT_EQ(extents.minPoint(), OdGePoint3d(0, 0, 0));
  EXPECT_EQ(extents.maxPoint(), OdGePoint3d(3, 5, 0));
}

TEST_F(BlockRecordTest, ABlockThatContainsItselfKeepsItsOtherExtents) {
  OdDbDatabasePtr db = newDatabase();
  const OdDbObjectId id = addBlock(db.get(), u"Loop");
  addBox(id, 1, OdGeExtents3d(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 1)));
  addInsert(id, id, 2);
  for (int pass = 0; pass < 2; ++pass) {
    OdGeExtents3d extents;
    ASSERT_EQ(openBlock(id, OdDb::kForRead)->geometricExtents(extents), eOk) << pass;
    EXPECT_EQ(extents.maxPoint(), OdGePoint3d(1, 1, 1));
  }
  EXPECT_EQ(openBlock(id, OdDb::kForRead)->secondFlags() & OdDbBlockTableRecordImpl::kComputingExtents, 0);
}

// Blocks L0..Ln-1 (named apart for each chain), each inserting the next (`copies` times) and
// holding a box of its own at its level; answers L0.
OdDbObjectId BlockRecordTest::nestedChain(OdDbDatabase* db, int levels, int copies) {
  std::vector<OdDbObjectId> blocks;
  const std::string prefix = "C" + std::to_string(++m_chains) + "L";
  for (int i = 0; i < levels; ++i)
    blocks.push_back(addBlock(db, OdString((prefix + std::to_string(i)).c_str())));
  for (int i = 0; i < levels; ++i) {
    addBox(blocks[std::size_t(i)], i,
           OdGeExtents3d(OdGePoint3d(i, i, 0), OdGePoint3d(i + 1, i + 1, 1)));
    for (int n = 0; i + 1 < levels && n < copies; ++n)
      addInsert(blocks[std::size_t(i)], blocks[std::size_t(i) + 1], -1);
  }
  return blocks.front();
}

// Each block is measured once per walk however many paths lead to it (30 levels of doubling are
// 2^30 paths), and nesting is followed 256 levels deep at most, with one warning.
TEST_F(BlockRecordTest, ExtentsOfNestedBlocksAreBoundedInDepthAndWork) {
  OdDbDatabasePtr db = newDatabase();
  OdGeExtents3d extents;
  ASSERT_EQ(openBlock(nestedChain(db.get(), 30, 2), OdDb::kForRead)->geometricExtents(extents),
            eOk);
  EXPECT_EQ(extents.maxPoint(), OdGePoint3d(30, 30, 1));
  EXPECT_TRUE(m_host.warnings.empty());

  ASSERT_EQ(openBlock(nestedChain(db.get(), 256, 1), OdDb::kForRead)->geometricExtents(extents),
            eOk);
  EXPECT_EQ(extents.maxPoint(), OdGePoint3d(256, 256, 1));
  EXPECT_TRUE(m_host.warnings.empty());

  ASSERT_EQ(openBlock(nestedChain(db.get(), 300, 1), OdDb::kForRead)->geometricExtents(extents),
            eOk);
  EXPECT_EQ(extents.maxPoint(), OdGePoint3d(256, 256, 1));
  EXPECT_EQ(m_host.warnings.size(), 1u);
}

// While a picture's memo lives, a block is measured once for all walks, nested or asked for
// itself, and answers as it does without the memo.
TEST_F(BlockRecordTest, WhileAMemoLivesEachBlockIsMeasuredOnce) {
  OdDbDatabasePtr db = newDatabase();
  const OdDbObjectId inner = addBlock(db.get(), u"Inner");
  const OdDbObjectId outer = addBlock(db.get(), u"Outer");
  const OdDbObjectId innerBox = addBox(inner, 1, OdGeExtents3d(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0)));
  addBox(outer, 2, OdGeExtents3d(OdGePoint3d(5, 5, 0), OdGePoint3d(6, 6, 0)));
  addInsert(outer, inner, 3);
  openBlock(inner)->setOrigin(OdGePoint3d(1, 0, 0));
  auto measuresOfInner = [&] {
    return static_cast<const TestBoxEntity*>(innerBox.openObject().get())->measures;
  };
  auto extentsOf = [&](const OdDbObjectId& id) {
    OdGeExtents3d extents;
    EXPECT_EQ(openBlock(id, OdDb::kForRead)->geometricExtents(extents), eOk);
    return extents;
  };
  const OdGeExtents3d outerBefore = extentsOf(outer), innerBefore = extentsOf(inner);
  EXPECT_EQ(measuresOfInner(), 2);  // once per walk without a memo
  {
    OdDbPictureMemo memo(db.get());
    for (int pass = 0; pass < 2; ++pass) {
      EXPECT_EQ(extentsOf(outer).maxPoint(), outerBefore.maxPoint()) << pass;
      EXPECT_EQ(extentsOf(inner).minPoint(), innerBefore.minPoint()) << pass;
      EXPECT_EQ(extentsOf(inner).maxPoint(), innerBefore.maxPoint()) << pass;
    }
    EXPECT_EQ(measuresOfInner(), 3);
    EXPECT_EQ(memo.blockCount(), 2u);
  }
  extentsOf(inner);
  EXPECT_EQ(measuresOfInner(), 4);  // the memo is gone with its picture
}

// For a picture, what lies on a frozen layer is left out of a block's extents, as its display
// leaves it out; an entity on layer "0" of a block that is no layout's draws on its reference's
// layer and counts. Geometric extents asked outside a picture take everything in.
TEST_F(BlockRecordTest, APictureLeavesFrozenLayersOutOfExtents) {
  OdDbDatabasePtr db = newDatabase();
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(OdString(u"FROZEN"));
  layer->setIsFrozen(true);
  const OdDbObjectId frozen =
      OdDbSymbolTable::cast(db->idOfLayerTable().openObject(OdDb::kForWrite))->add(layer.get());
  OdDbLayerTableRecordPtr(db->idOfLayerZero().openObject(OdDb::kForWrite))->setIsFrozen(true);
  const OdDbObjectId space = db->idOfModelSpaceBlock();
  const OdDbObjectId block = addBlock(db.get(), u"Part");
  auto onLayer = [](const OdDbObjectId& entity, const OdDbObjectId& layerId) {
    OdDbEntityPtr(entity.openObject(OdDb::kForWrite))->setLayer(layerId);
  };
  // The space: a thawed box, a box on the frozen layer, a box on the frozen layer "0".
  const OdDbObjectId thawed = [&] {
    OdDbLayerTableRecordPtr open = OdDbLayerTableRecord::createObject();
    open->setName(OdString(u"OPEN"));
    return OdDbSymbolTable::cast(db->idOfLayerTable().openObject(OdDb::kForWrite))->add(open.get());
  }();
  onLayer(addBox(space, 1, OdGeExtents3d(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0))), thawed);
  onLayer(addBox(space, 2, OdGeExtents3d(OdGePoint3d(50, 50, 0), OdGePoint3d(51, 51, 0))), frozen);
  onLayer(addBox(space, 3, OdGeExtents3d(OdGePoint3d(-40, 0, 0), OdGePoint3d(-39, 1, 0))),
          db->idOfLayerZero());
  // The block: a box on layer "0" (its reference's layer), one on the frozen layer.
  onLayer(addBox(block, 4, OdGeExtents3d(OdGePoint3d(0, 0, 0), OdGePoint3d(3, 2, 0))),
          db->idOfLayerZero());
  onLayer(addBox(block, 5, OdGeExtents3d(OdGePoint3d(0, 0, 0), OdGePoint3d(90, 90, 0))), frozen);
  auto extentsOf = [&](const OdDbObjectId& id) {
    OdGeExtents3d extents;
    EXPECT_EQ(openBlock(id, OdDb::kForRead)->geometricExtents(extents), eOk);
    return extents;
  };
  EXPECT_EQ(extentsOf(space).maxPoint(), OdGePoint3d(51, 51, 0));
  EXPECT_EQ(extentsOf(block).maxPoint(), OdGePoint3d(90, 90, 0));
  OdDbPictureMemo memo(db.get());
  EXPECT_EQ(extentsOf(space).minPoint(), OdGePoint3d(0, 0, 0));
  EXPECT_EQ(extentsOf(space).maxPoint(), OdGePoint3d(1, 1, 0));
  EXPECT_EQ(extentsOf(block).maxPoint(), OdGePoint3d(3, 2, 0));
}

// For a picture, an invisible entity is left out of a block's extents as its display leaves it
// out: one measured where it lies closed (a line), one opened for it, one inside an inserted
// block. Geometric extents asked outside a picture take everything in.
TEST_F(BlockRecordTest, APictureLeavesInvisibleEntitiesOutOfExtents) {
  OdDbDatabasePtr db = newDatabase();
  const OdDbObjectId space = db->idOfModelSpaceBlock();
  const OdDbObjectId block = addBlock(db.get(), u"Part");
  auto hide = [](const OdDbObjectId& entity) {
    OdDbEntityPtr(entity.openObject(OdDb::kForWrite))->setVisibility(1);
  };
  addBox(space, 1, OdGeExtents3d(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0)));
  hide(addBox(space, 2, OdGeExtents3d(OdGePoint3d(50, 50, 0), OdGePoint3d(51, 51, 0))));
  const OdDbObjectId hiddenLine = [&] {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPointValue(OdGePoint3d(-40, -40, 0));
    line->setEndPointValue(OdGePoint3d(0, 0, 0));
    return openBlock(space)->appendOdDbEntity(line.get());
  }();
  hide(hiddenLine);
  addInsert(space, block, 3);
  addBox(block, 4, OdGeExtents3d(OdGePoint3d(0, 0, 0), OdGePoint3d(3, 2, 0)));
  hide(addBox(block, 5, OdGeExtents3d(OdGePoint3d(0, 0, 0), OdGePoint3d(90, 90, 0))));
  auto extentsOf = [&](const OdDbObjectId& id) {
    OdGeExtents3d extents;
    EXPECT_EQ(openBlock(id, OdDb::kForRead)->geometricExtents(extents), eOk);
    return extents;
  };
  EXPECT_EQ(extentsOf(space).minPoint(), OdGePoint3d(-40, -40, 0));
  EXPECT_EQ(extentsOf(space).maxPoint(), OdGePoint3d(90, 90, 0));
  OdDbPictureMemo memo(db.get());
  EXPECT_EQ(extentsOf(space).minPoint(), OdGePoint3d(0, 0, 0));
  EXPECT_EQ(extentsOf(space).maxPoint(), OdGePoint3d(3, 2, 0));
  EXPECT_EQ(extentsOf(block).maxPoint(), OdGePoint3d(3, 2, 0));
}

// A walk that met a block already being measured, or went deeper than the bound, answers for
// where it began: what it measured is not kept for other walks.
TEST_F(BlockRecordTest, AMemoKeepsNoAnswerAWalkCutShort) {
  OdDbDatabasePtr db = newDatabase();
  // A and B insert each other: each answers both boxes when asked first.
  const OdDbObjectId a = addBlock(db.get(), u"A");
  const OdDbObjectId b = addBlock(db.get(), u"B");
  addBox(a, 1, OdGeExtents3d(OdGePoint3d(0, 0, 0), OdGePoint3d(1, 1, 0)));
  addBox(b, 2, OdGeExtents3d(OdGePoint3d(4, 4, 0), OdGePoint3d(5, 5, 0)));
  addInsert(a, b, 3);
  addInsert(b, a, 4);
  // A chain 300 deep: its head reaches level 256 only, level 100 reaches the end.
  const OdDbObjectId head = nestedChain(db.get(), 300, 1);
  OdDbObjectId level100 = head;
  for (int i = 0; i < 100; ++i) {
    OdDbBlockEntityIteratorPtr it = openBlock(level100, OdDb::kForRead)->newIterator();
    it->step();  // past the level's own box to its insert
    level100 = static_cast<const TestBoxEntity*>(it->entity().get())->insertedBlock;
  }

  OdDbPictureMemo memo(db.get());
  struct Case {
    OdDbObjectId block;
    OdGePoint3d min, max;
  };
  const Case cases[] = {{a, {0, 0, 0}, {5, 5, 0}},
                        {b, {0, 0, 0}, {5, 5, 0}},
                        {head, {0, 0, 0}, {256, 256, 1}},
                        {level100, {100, 100, 0}, {300, 300, 1}}};
  for (const Case& c : cases) {
    OdGeExtents3d extents;
    ASSERT_EQ(openBlock(c.block, OdDb::kForRead)->geometricExtents(extents), eOk);
    EXPECT_EQ(extents.minPoint(), c.min);
    EXPECT_EQ(extents.maxPoint(), c.max);
  }
}

// A walk asks what each entity may be without opening it: runs of one class and questions about
// different classes at the same entity get their own answers; erased entities are stepped over.
TEST_F(BlockRecordTest, AWalkTellsTheKindOfEachEntityItMeets) {
  OdDbDatabasePtr db = newDatabase();
  const OdDbObjectId block = addBlock(db.get(), u"KINDS");
  const OdChar* const classes[] = {u"AcDbLine", u"AcDbLine", u"AcDbCircle", u"AcDbLine",
                                   u"AcDbArc",  u"AcDbLine"};
  std::vector<OdDbObjectId> ids;
  for (const OdChar* cls : classes) ids.push_back(openBlock(block)->appendOdDbEntity(make(cls).get()));
  ASSERT_EQ(ids[3].openObject(OdDb::kForWrite)->setErasedState(true), eOk);
  const OdRxClass* asked[] = {odrxFindClass(u"AcDbCircle").get(), odrxFindClass(u"AcDbCurve").get(),
                              odrxFindClass(u"AcDbLine").get(), odrxFindClass(u"AcDbCircle").get()};
  std::vector<OdDbObjectId> met;
  for (OdDbBlockEntityIteratorPtr it = openBlock(block, OdDb::kForRead)->newIterator(); !it->done();
       it->step()) {
    met.push_back(it->objectId());
    const OdDbObjectPtr entity = it->entity();
    for (const OdRxClass* cls : asked) {
      ASSERT_NE(cls, nullptr);
      EXPECT_EQ(it->mayBeKindOf(cls), entity->isKindOf(cls))
          << entity->isA()->name().toUtf8() << " as " << cls->name().toUtf8();
    }
  }
  EXPECT_EQ(met, (std::vector<OdDbObjectId>{ids[0], ids[1], ids[2], ids[4], ids[5]}));
  // A walk for one kind stops only at entities that may be of it.
  const auto seek = [&](const OdChar* cls) {
    std::vector<OdDbObjectId> found;
    for (OdDbBlockEntityIteratorPtr it = openBlock(block, OdDb::kForRead)->newIterator();
         it->seekKindOf(odrxFindClass(cls).get()); it->step())
      found.push_back(it->objectId());
    return found;
  };
  EXPECT_EQ(seek(u"AcDbCircle"), std::vector<OdDbObjectId>{ids[2]});
  EXPECT_EQ(seek(u"AcDbLine"), (std::vector<OdDbObjectId>{ids[0], ids[1], ids[5]}));
  EXPECT_EQ(seek(u"AcDbCurve"), met);
  EXPECT_TRUE(seek(u"AcDbMText").empty());
  // Told the stubs of the lines, a walk stops at the same ones without a look at the others,
  // and passes over the erased line among them as step() does.
  OdDbStubSet lines;
  for (const std::size_t i : {0, 1, 3, 5}) lines.insert(ids[i].stub());
  lines.seal();
  std::vector<OdDbObjectId> among;
  for (OdDbBlockEntityIteratorPtr it = openBlock(block, OdDb::kForRead)->newIterator();
       it->seekAmong(lines, odrxFindClass(u"AcDbLine").get()); it->step())
    among.push_back(it->objectId());
  EXPECT_EQ(among, seek(u"AcDbLine"));
  EXPECT_FALSE(lines.contains(ids[2].stub()));
  EXPECT_FALSE(lines.contains(nullptr));
}

// A walk shares the block's list: entities added or moved away while it goes on leave the ids it
// began with, forward and back; the next walk sees the change.
TEST_F(BlockRecordTest, AWalkKeepsTheIdsItBeganWith) {
  OdDbDatabasePtr db = newDatabase();
  const OdDbObjectId block = addBlock(db.get(), u"HELD");
  const OdDbObjectId other = addBlock(db.get(), u"OTHER");
  std::vector<OdDbObjectId> ids;
  for (int i = 0; i < 5; ++i) ids.push_back(addBox(block, i));
  const auto walk = [&](OdDbBlockEntityIteratorPtr it, bool forward) {
    std::vector<OdDbObjectId> met;
    for (; !it->done(); it->step(forward)) met.push_back(it->objectId());
    return met;
  };
  for (const bool forward : {true, false}) {
    OdDbBlockEntityIteratorPtr it = openBlock(block, OdDb::kForRead)->newIterator(forward);
    const OdDbObjectId added = addBox(block, 9);
    ASSERT_EQ(openBlock(other)->assumeOwnershipOf(OdDbObjectIdArray{added, ids[1]}), eOk);
    std::vector<OdDbObjectId> expected = ids;
    if (!forward) std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(walk(it, forward), expected);
    ids.erase(ids.begin() + 1);
    EXPECT_EQ(walk(openBlock(block, OdDb::kForRead)->newIterator(), true), ids);
  }
}

// Drawing follows the same bound: the levels beyond it are left out, nothing overflows.
TEST_F(BlockRecordTest, DrawingDeepNestingStopsAtTheBound) {
  OdDbDatabasePtr db = newDatabase();
  const std::vector<int> drawn = draw(nestedChain(db.get(), 1000, 1));
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), 255), 1);
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), 256), 0);
}

TEST_F(BlockRecordTest, NamesSetAnonymityAndFileNamesKeepTheirNumber) {
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(u"*U");
  EXPECT_TRUE(block->isAnonymous());
  EXPECT_EQ(codeOf([&] { block->setName(u"*ABC"); }), eInvalidBlockName);
  block->setName(u"*MODEL_SPACE");
  EXPECT_FALSE(block->isAnonymous());

  OdDbBlockTableRecordImpl* impl = OdDbBlockTableRecordImpl::getImpl(block.get());
  impl->setNameFromFile(u"*U12", OdDb::vAC32, false);
  EXPECT_EQ(u8(block->getName()), "*U12");
  EXPECT_EQ(u8(impl->m_name), "*U");
  EXPECT_EQ(impl->m_secondFlags & OdDbBlockTableRecordImpl::kNameNotGenerated, 0);
  impl->setNameFromFile(u"*ABC", OdDb::vAC32, false);
  EXPECT_NE(impl->m_secondFlags & OdDbBlockTableRecordImpl::kNameNotGenerated, 0);
  EXPECT_EQ(codeOf([&] { impl->setNameFromFile(OdString(), OdDb::vAC32, false); }), eEmptyRecordName);
  impl->setNameFromFile(OdString(), OdDb::vAC32, true);
  EXPECT_EQ(u8(block->getName()), ",");
}

TEST_F(BlockRecordTest, ModelSpaceDrawsItsEntitiesInListOrDrawOrder) {
  OdDbDatabasePtr db = newDatabase();
  const OdDbObjectId space = db->idOfModelSpaceBlock();
  const OdDbObjectId a = addBox(space, 1);
  const OdDbObjectId b = addBox(space, 2);
  const OdDbObjectId c = addBox(space, 3);
  EXPECT_EQ(draw(space), (std::vector<int>{1, 2, 3}));
  // Erased entities are passed over.
  b.openObject(OdDb::kForWrite)->setErasedState(true);
  EXPECT_EQ(draw(space), (std::vector<int>{1, 3}));

  // With a draw-order table the entities come in its order; a new entity follows.
  OdSmartPtr<TestDrawOrder> order = TestDrawOrder::create();
  order->order.append(c);
  order->order.append(a);
  {
    OdDbBlockTableRecordPtr block = openBlock(space);
    block->createExtensionDictionary();
    OdDbDictionaryPtr xdict = OdDbDictionary::cast(block->xdictionaryId().openObject(OdDb::kForWrite).get());
    xdict->setAt(u"ACAD_SORTENTS", order.get());
  }
  EXPECT_EQ(draw(space), (std::vector<int>{3, 1}));
  const int invalidations = order->invalidations;
  addBox(space, 4);
  EXPECT_EQ(draw(space), (std::vector<int>{3, 1, 4}));
  EXPECT_GT(order->invalidations, invalidations);
  EXPECT_EQ(order->blockId, space);
  // A drawing for explode keeps the list order.
  EXPECT_EQ(draw(space, kOdGiForExplode), (std::vector<int>{1, 3, 4}));
}

TEST_F(BlockRecordTest, ABlockInsideItselfIsDrawnOncePerOuterVisit) {
  OdDbDatabasePtr db = newDatabase();
  const OdDbObjectId loop = addBlock(db.get(), u"Loop");
  addBox(loop, 1);
  addInsert(loop, loop, 2);
  EXPECT_EQ(draw(loop), (std::vector<int>{1, 2}));
  EXPECT_EQ(draw(loop), (std::vector<int>{1, 2}));
}

TEST_F(BlockRecordTest, AnEntityThatThrowsDoesNotLeaveTheBlockUndrawable) {
  OdDbDatabasePtr db = newDatabase();
  const OdDbObjectId block = addBlock(db.get(), u"Fragile");
  const OdDbObjectId bad = addBox(block, 1);
  addBox(block, 2);
  static_cast<TestBoxEntity*>(bad.openObject().get())->throwsLeft = 1;
  EXPECT_EQ(codeOf([&] { draw(block); }), eInvalidInput);
  EXPECT_EQ(openBlock(block, OdDb::kForRead)->secondFlags() & OdDbBlockTableRecordImpl::kBeingDrawn, 0);
  EXPECT_EQ(draw(block), (std::vector<int>{1, 2}));
}

TEST_F(BlockRecordTest, ReferencesAreCollectedDirectlyOrThroughNesting) {
  OdDbDatabasePtr db = newDatabase();
  const OdDbObjectId space = db->idOfModelSpaceBlock();
  const OdDbObjectId inner = addBlock(db.get(), u"Inner");
  const OdDbObjectId outer = addBlock(db.get(), u"Outer");
  addInsert(space, inner, 1);
  addInsert(space, inner, 2);
  addInsert(outer, inner, 3);
  addInsert(space, outer, 4);
  const OdDbObjectId last = addInsert(space, outer, 5);
  OdDbObjectIdArray ids;
  openBlock(inner, OdDb::kForRead)->getBlockReferenceIds(ids, true);
  EXPECT_EQ(ids.length(), 3u);
  openBlock(inner, OdDb::kForRead)->getBlockReferenceIds(ids, false);
  EXPECT_EQ(ids.length(), 5u);
  // Erased references are left out of both answers.
  last.openObject(OdDb::kForWrite)->setErasedState(true);
  openBlock(inner, OdDb::kForRead)->getBlockReferenceIds(ids, false);
  EXPECT_EQ(ids.length(), 4u);
  EXPECT_TRUE(OdDbBlockTableRecord::removeReferenceId(openBlock(outer).get(), last));
  EXPECT_FALSE(OdDbBlockTableRecord::removeReferenceId(openBlock(outer).get(), last));
}

TEST_F(BlockRecordTest, DwgFieldsByVersion) {
  OdDbDatabasePtr db = newDatabase();
  const OdDbObjectId id = addBlock(db.get(), u"Door");
  const OdDbObjectId reference = addInsert(db->idOfModelSpaceBlock(), id, 1);
  {
    OdDbBlockTableRecordPtr block = openBlock(id);
    block->setComments(u"a door");
    block->setBlockInsertUnits(4);
    block->setExplodable(false);
    block->setBlockScaling(1);
    OdDbBlockTableRecordImpl::getImpl(block.get())->editRare().preview = {1, 2, 3};
  }
  struct Case {
    int version;
    bool keepsUnits;
  };
  for (const Case& c : {Case{OdDb::vAC15, false}, Case{OdDb::vAC21, true}}) {
    auto filer = OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, c.version, db.get());
    openBlock(id, OdDb::kForRead)->writeDwgFields(filer.get());
    filer->rewind();
    OdDbBlockTableRecordPtr copy = OdDbBlockTableRecord::createObject();
    ASSERT_EQ(copy->readDwgFields(filer.get()), eOk) << c.version;
    EXPECT_EQ(u8(copy->comments()), "a door");
    EXPECT_EQ(OdDbBlockTableRecordImpl::getImpl(copy.get())->preview().size(), 3u);
    EXPECT_TRUE(OdDbBlockTableRecordImpl::getImpl(copy.get())->m_referenceIds.contains(reference));
    EXPECT_EQ(copy->blockInsertUnits(), c.keepsUnits ? 4 : 0) << c.version;
    EXPECT_EQ(copy->isExplodable(), !c.keepsUnits) << c.version;
    EXPECT_EQ(u8(copy->getName()), "Door");
  }
}

TEST_F(BlockRecordTest, AnAttachedXrefDatabaseSurvivesCopiesWithBalancedReferences) {
  OdDbDatabasePtr db = newDatabase();
  OdDbDatabasePtr external = newDatabase();
  const long before = external->numRefs();
  OdDbBlockTableRecordPtr xref = OdDbBlockTableRecord::createObject();
  OdDbBlockTableRecordImpl::getImpl(xref.get())->setFlags(OdDbBlockTableRecordImpl::kExternalReference);
  xref->attachXrefDatabase(external.get());
  EXPECT_EQ(xref->xrefStatus(), 1);
  EXPECT_EQ(external->numRefs(), before + 1);
  {
    auto filer = OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, OdDb::vAC32, db.get());
    xref->writeDwgFields(filer.get());
    filer->rewind();
    OdDbBlockTableRecordPtr copy = OdDbBlockTableRecord::createObject();
    ASSERT_EQ(copy->readDwgFields(filer.get()), eOk);
    EXPECT_EQ(copy->xrefDatabase(), external.get());
    EXPECT_EQ(external->numRefs(), before + 2);
  }
  EXPECT_EQ(external->numRefs(), before + 1);
  xref->attachXrefDatabase(nullptr);
  EXPECT_EQ(external->numRefs(), before);
  EXPECT_EQ(xref->xrefStatus(), 3);
}

TEST_F(BlockRecordTest, DxfFieldsByVersionAndNestedGroups) {
  OdDbDatabasePtr db = newDatabase();
  const OdDbObjectId id = addBlock(db.get(), u"Door");
  auto old = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC14, db.get());
  openBlock(id, OdDb::kForRead)->writeDxfFields(old.get());
  EXPECT_EQ(old->groups().back().code, 2);

  auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, db.get());
  filer->add(100, OdString(u"AcDbSymbolTableRecord"));
  filer->add(100, OdString(u"AcDbBlockTableRecord"));
  filer->add(2, OdString(u"Window"));
  filer->add(102, OdString(u"{BLKREFS"));
  filer->add(102, OdString(u"{INNER"));
  filer->add(332, db->idOfModelSpaceBlock());
  filer->add(102, OdString(u"}"));
  filer->add(331, db->idOfPaperSpaceBlock());
  filer->add(332, id);
  filer->add(102, OdString(u"}"));
  filer->add(70, OdInt64(6));
  filer->add(280, OdInt64(0));
  filer->rewind();
  OdDbBlockTableRecordPtr copy = OdDbBlockTableRecord::createObject();
  ASSERT_EQ(copy->readDxfFields(filer.get()), eOk);
  EXPECT_EQ(u8(copy->getName()), "Window");
  EXPECT_EQ(copy->nestedXrefIds().length(), 1u);
  EXPECT_EQ(copy->blockInsertUnits(), 6);
  EXPECT_FALSE(copy->isExplodable());
}

TEST_F(BlockRecordTest, AuditRestoresMarkersAndTheAnonymousFlag) {
  OdDbDatabasePtr db = newDatabase();
  const OdDbObjectId id = addBlock(db.get(), u"Door");
  OdDbBlockTableRecordPtr block = openBlock(id);
  // The begin marker is lost.
  OdDbBlockTableRecordImpl::getImpl(block.get())->m_beginId = OdDbObjectId();
  OdDbBlockTableRecordImpl::getImpl(block.get())->setFlag(OdDbBlockTableRecordImpl::kAnonymous, true);
  TablesAudit audit(true);
  block->auditObject(&audit);
  std::vector<std::string> found;
  for (const std::string& line : audit.lines) found.push_back(line.substr(line.find(" | ") + 3));
  EXPECT_NE(std::find(found.begin(), found.end(), "BlockBegin Id | Invalid | Created"), found.end());
  EXPECT_NE(std::find(found.begin(), found.end(), "\"<Invalid Anonymous Flag>\" record name \"Door\" | Invalid | Set to False"),
            found.end());
  EXPECT_FALSE(block->blockBeginId().isErased());
  EXPECT_FALSE(block->isAnonymous());
}

namespace {
// Writes a block record as a drawing would hold it, but with the preview's byte count replaced
// by the largest one and no bytes after it: what a damaged record says.
class HugePreviewWriter : public OdDwgFileStreamWriter {
 public:
  using OdDwgFileStreamWriter::OdDwgFileStreamWriter;
  void wrString(const OdString& value) override {
    OdDwgFileStreamWriter::wrString(value);
    m_previewNext = value == u"preview next";
  }
  void wrInt32(OdInt32 value) override {
    OdDwgFileStreamWriter::wrInt32(m_previewNext ? 0x7FFFFFFF : value);
    m_previewNext = false;
  }

 private:
  bool m_previewNext = false;
};

class AnyIds : public DwgIdResolver {
 public:
  OdDbObjectId resolve(OdUInt64, OdDb::ReferenceType) override { return OdDbObjectId(); }
};

}  // namespace

TEST_F(BlockRecordTest, APreviewCountBeyondTheRecordIsRefusedBeforeItIsAllocated) {
  OdDbDatabasePtr db = newDatabase();
  OdDbBlockTableRecordPtr block = openBlock(db->idOfModelSpaceBlock());
  OdDbBlockTableRecordImpl::getImpl(block.get())->setDescriptionField(u"preview next");
  OdStaticRxObject<HugePreviewWriter> w(OdDb::vAC18);
  w.setDatabase(db.get());
  block->writeDwgFields(&w);
  AnyIds ids;
  OdStaticRxObject<OdDwgFileStream> r;
  readWrittenRecord(r, w, db.get(), ids);
  OdDbObjectPtr copy = make(u"AcDbBlockTableRecord");
  EXPECT_EQ(codeOf([&] { copy->readDwgFields(&r); }), eDwgObjectImproperlyRead);
}

namespace {
// Writes a block record as a drawing would hold it, but with its entity count replaced: what
// a damaged or hostile record says. The count is the first long after the begin marker's id.
class EntityCountWriter : public OdDwgFileStreamWriter {
 public:
  EntityCountWriter(const OdDbObjectId& beginId, OdInt32 count)
      : OdDwgFileStreamWriter(OdDb::vAC18), m_beginId(beginId), m_count(count) {}
  void wrHardOwnershipId(const OdDbObjectId& id) override {
    OdDwgFileStreamWriter::wrHardOwnershipId(id);
    if (id == m_beginId) m_countNext = true;
  }
  void wrInt32(OdInt32 value) override {
    OdDwgFileStreamWriter::wrInt32(m_countNext ? m_count : value);
    m_countNext = false;
  }

 private:
  OdDbObjectId m_beginId;
  OdInt32 m_count;
  bool m_countNext = false;
};
}  // namespace

// The entity list read by a drawing's reader: the ids as written, and a count beyond the
// record's handles fails the record without making room for all it claims.
TEST_F(BlockRecordTest, EntityListReadsAsWrittenAndACountBeyondTheRecordFails) {
  OdDbDatabasePtr db = newDatabase();
  const OdDbObjectId blockId = addBlock(db.get(), u"Door");
  std::vector<OdDbObjectId> entities;
  for (int tag = 0; tag < 3; ++tag) entities.push_back(addBox(blockId, tag));
  OdDbBlockTableRecordPtr block = openBlock(blockId, OdDb::kForRead);
  struct Case {
    OdInt32 count;
    bool fails;
  };
  for (const Case c : {Case{3, false}, Case{0x7FFFFFFF, true}}) {
    SCOPED_TRACE(c.count);
    OdStaticRxObject<EntityCountWriter> w(block->blockBeginId(), c.count);
    w.setDatabase(db.get());
    block->writeDwgFields(&w);
    OdDbHandleIds ids(db.get());
    OdStaticRxObject<OdDwgFileStream> r;
    readWrittenRecord(r, w, db.get(), ids);
    OdDbObjectPtr copy = make(u"AcDbBlockTableRecord");
    const OdResult result = codeOf([&] { copy->readDwgFields(&r); });
    const OdDbCompactIdList& read = OdDbBlockTableRecordImpl::getImpl(copy.get())->m_entities;
    if (c.fails) {
      EXPECT_NE(result, eOk);
      EXPECT_LE(read.physicalLength(), 4096u);
    } else {
      EXPECT_EQ(result, eOk);
      EXPECT_EQ(std::vector<OdDbObjectId>(read.begin(), read.end()), entities);
    }
  }
}
