// Dimension break data: its file fields, how it follows the objects its references name, and the
// fixed points that move with the dimension.
#include <algorithm>
#include "AnnotationTestSupport.h"
#include "db/annotation/dimensions/OdDbBreakData.h"
#include "db/annotation/dimensions/OdDbRotatedDimension.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"

namespace {

// Names no object: the reference path is never set, which is why the DXF test finds its ids empty
// and the reactor loop in addBrokenDimension passes such a reference over.
OdDbBreakPointRefPtr fixedBreak(const OdGePoint3d& a, const OdGePoint3d& b, int lineIndex) {
  OdDbBreakPointRefPtr ref = OdDbBreakPointRef::createObject();
  ref->setReferenceKind(OdDbBreakPointRef::kFixedPoints);
  ref->setPoint1(a);
  ref->setPoint2(b);
  ref->setLineIndex(lineIndex);
  return ref;
}

// The counterpart of fixedBreak: one object id and no points. The kind and both points stay as
// createObject leaves them, and TransformMovesOnlyTheFixedPoints counts on those points being at
// the origin. The subentity numbers 1 and 7 are arbitrary but distinct, so the DXF test would
// notice the two being swapped.
OdDbBreakPointRefPtr objectBreak(const OdDbObjectId& id, std::vector<OdUInt64> xrefHandles = {}) {
  OdDbBreakPointRefPtr ref = OdDbBreakPointRef::createObject();
  OdDbBreakReferencePath path;
  path.ids = {id};
  path.subentType = 1;
  path.subentIndex = 7;
  path.xrefHandles = std::move(xrefHandles);
  ref->setReferencePath(path);
  return ref;
}

// Fixture for drawings with real lines and dimensions in model space. The helpers hand back ids
// rather than open objects, so each test opens what it needs and closes it again before the next
// step notifies or reads it.
class BreakDataTest : public AnnotationDrawingTest {
 protected:
  // The returned pointer keeps the entity open. addLine drops it within its return statement,
  // while addBrokenDimension holds on to it to give the dimension its extension dictionary.
  template <class Entity>
  OdSmartPtr<Entity> addToModelSpace(OdSmartPtr<Entity> entity) {
    entity->applyDatabaseCurrentProperties(m_db.get());
    OdDbBlockTableRecordPtr space =
        OdDbBlockTableRecord::cast(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get());
    space->appendOdDbEntity(entity.get());
    return entity;
  }
  OdDbObjectId addLine(const OdGePoint3d& a, const OdGePoint3d& b) {
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPointValue(a);
    line->setEndPointValue(b);
    return addToModelSpace(line)->selfId();
  }
  // A dimension in model space whose break data holds `refs` and listens to the objects they
  // name, as the program that made the breaks leaves it.
  OdDbObjectId addBrokenDimension(const std::vector<OdDbBreakPointRefPtr>& refs) {
    // The dimension joins the database first, because the extension dictionary, the break data's
    // owner id and the ids handed to the listeners all need an object that already has an id.
    OdDbRotatedDimensionPtr dimension = addToModelSpace(OdDbRotatedDimension::createObject());
    dimension->createExtensionDictionary();
    OdDbDictionaryPtr xdict =
        OdDbDictionary::cast(dimension->xdictionaryId().openObject(OdDb::kForWrite).get());
    OdDbBreakDataPtr data = OdDbBreakData::createObject();
    data->setDimensionId(dimension->selfId());
    for (const OdDbBreakPointRefPtr& ref : refs) data->addPointRef(ref);
    // Filing the data in the dictionary is what gives it an id, so the listeners can be attached
    // only after this line. The references are already inside by then.
    const OdDbObjectId dataId = xdict->setAt(u"ACAD_BREAKDATA", data.get());
    for (const OdDbBreakPointRefPtr& ref : refs)
      if (const OdDbObjectId named = ref->referencedObject(); !named.isNull())
        named.openObject(OdDb::kForWrite)->attachPersistentReactorId(dataId);
    // The dimension, its dictionary and the break data close as the local pointers go, so callers
    // start with nothing held open.
    return dimension->selfId();
  }
  // -1 means that the dimension has no break data at all, which differs from 0, break data with an
  // empty list. The erase test needs that difference to see that the entry itself has gone.
  static int pointCount(const OdDbObjectId& dimension) {
    OdDbBreakDataPtr data = odDbBreakDataOf(dimension.openObject().get());
    return data.isNull() ? -1 : int(data->fetchPointArray().size());
  }
};

TEST_F(BreakDataTest, DxfHoldsTheCountAndEachReferencesPartAndComesBack) {
  const OdDbObjectId lineId = addLine({0, 0, 0}, {1, 1, 0});
  OdDbBreakDataPtr data = OdDbBreakData::createObject();
  // Any valid id will do here, since the test just compares the value that comes back. The layer
  // is no dimension, and neither the setter nor the reader is expected to mind.
  data->setDimensionId(m_db->idOfLayerZero());
  data->addPointRef(fixedBreak({1, 2, 3}, {4, 5, 6}, 3));
  data->addPointRef(objectBreak(lineId, {0x2A, 0xFFFF}));
  OdDbMemoryDxfFilerPtr filer =
      OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC21, m_db.get());
  data->writeDxfFields(filer.get());
  // The first row is the record's own part, ending with the count in 90. Each reference then opens
  // with its own 100 marker. The path groups from 331 on appear just for the second one, and its
  // two xref handles make two 301 groups.
  EXPECT_EQ(filer->codes(), (std::vector<int>{100, 70, 330, 90,          //
                                              100, 71, 72,  91, 10, 11,  // fixed: no path
                                              100, 71, 72,  91, 10, 11, 331, 73, 92, 301, 301}));
  filer->rewind();
  OdDbBreakDataPtr copy = OdDbBreakData::createObject();
  ASSERT_EQ(copy->readDxfFields(filer.get()), eOk);
  EXPECT_EQ(copy->fetchDimensionId(), m_db->idOfLayerZero());
  const std::vector<OdDbBreakPointRefPtr> refs = copy->fetchPointArray();
  ASSERT_EQ(refs.size(), 2u);
  EXPECT_EQ(refs[0]->referenceKind(), OdDbBreakPointRef::kFixedPoints);
  EXPECT_EQ(refs[0]->point2(), OdGePoint3d(4, 5, 6));
  EXPECT_EQ(refs[0]->lineIndex(), 3);
  EXPECT_TRUE(refs[0]->referencePath().ids.empty());
  const OdDbBreakReferencePath path = refs[1]->referencePath();
  EXPECT_EQ(path.ids, std::vector<OdDbObjectId>{lineId});
  EXPECT_EQ(path.subentType, 1);
  EXPECT_EQ(path.subentIndex, 7);
  EXPECT_EQ(path.xrefHandles, (std::vector<OdUInt64>{0x2A, 0xFFFF}));
}

// A count claims more break points than follow: those present are read, nothing more.
TEST_F(BreakDataTest, DxfCountIsOnlyAHint) {
  // Written by hand instead of by writeDxfFields: the dimension id is left out, and the single
  // reference has just its 71 and 10 groups. The reader has to accept such gaps as well as the
  // false count.
  OdDbMemoryDxfFilerPtr filer =
      OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC21, m_db.get());
  filer->add(100, OdString(u"AcDbBreakData"));
  // Two billion against the one reference that follows. A reader that reserved memory or looped by
  // this number would fail here, so the end of the groups has to be what stops it.
  filer->add(90, OdInt64(2000000000));
  filer->add(100, OdString(u"AcDbBreakPointRef"));
  filer->add(71, OdInt64(2));
  filer->add(10, OdGePoint3d(1, 1, 0));
  filer->rewind();
  OdDbBreakDataPtr data = OdDbBreakData::createObject();
  ASSERT_EQ(data->readDxfFields(filer.get()), eOk);
  ASSERT_EQ(data->fetchPointArray().size(), 1u);
  EXPECT_EQ(data->fetchPointArray()[0]->point1(), OdGePoint3d(1, 1, 0));
}

TEST_F(BreakDataTest, DwgRoundTripAndAFalseCountEndsAtTheRecord) {
  const OdDbObjectId lineId = addLine({0, 0, 0}, {1, 1, 0});
  OdDbBreakDataPtr data = OdDbBreakData::createObject();
  // The dimension id is not set in this test, so the record also carries a null pointer through
  // the DWG fields.
  data->addPointRef(fixedBreak({1, 2, 3}, {4, 5, 6}, 1));
  data->addPointRef(objectBreak(lineId, {0xABC}));
  OdDbMemoryDwgFilerPtr filer =
      OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC27, m_db.get());
  data->writeDwgFields(filer.get());
  filer->rewind();
  OdDbBreakDataPtr copy = OdDbBreakData::createObject();
  ASSERT_EQ(copy->readDwgFields(filer.get()), eOk);
  const std::vector<OdDbBreakPointRefPtr> refs = copy->fetchPointArray();
  ASSERT_EQ(refs.size(), 2u);
  EXPECT_EQ(refs[0]->point1(), OdGePoint3d(1, 2, 3));
  EXPECT_EQ(refs[0]->lineIndex(), 1);
  EXPECT_EQ(refs[1]->referencePath().ids, std::vector<OdDbObjectId>{lineId});
  EXPECT_EQ(refs[1]->referencePath().xrefHandles, std::vector<OdUInt64>{0xABC});

  // The same record claiming a billion references.
  OdDbMemoryDwgFilerPtr lying =
      OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::vAC27, m_db.get());
  // The qualified call writes just the base object's fields. The next three writes imitate the
  // head of the break data by hand: a 16-bit number, the dimension pointer and the count. They
  // must keep the order and widths that readDwgFields expects, or the test would fail for another
  // reason than the count.
  OdDbBreakData::createObject()->OdDbObject::writeDwgFields(lying.get());
  lying->wrInt16(0);
  lying->wrSoftPointerId(OdDbObjectId());
  lying->wrInt32(1000000000);
  lying->rewind();
  OdDbBreakDataPtr damaged = OdDbBreakData::createObject();
  OdResult result = eOk;
  // The reader may report the damage by a result or by an OdError, and both end up in `result`.
  // Another exception, such as std::bad_alloc from reserving room for the count, is not caught and
  // fails the test.
  try {
    result = damaged->readDwgFields(lying.get());
  } catch (const OdError& error) {
    result = error.code();
  }
  EXPECT_NE(result, eOk);
}

// Erasing a named object takes one reference per notification; the last one takes the break data
// out of the dimension's extension dictionary, which goes too when nothing else is in it.
TEST_F(BreakDataTest, ErasedObjectsTakeTheirReferencesAndTheLastTheEntry) {
  const OdDbObjectId twice = addLine({0, -5, 0}, {0, 5, 0});
  const OdDbObjectId once = addLine({3, -5, 0}, {3, 5, 0});
  // Three references to two objects: erasing `twice` takes the list from 3 to 2 and leaves one
  // reference to it, then erasing `once` takes it from 2 to 1.
  const OdDbObjectId dimension =
      addBrokenDimension({objectBreak(twice), objectBreak(twice), objectBreak(once)});
  ASSERT_EQ(pointCount(dimension), 3);

  twice.openObject(OdDb::kForWrite)->setErasedState(true);
  EXPECT_EQ(pointCount(dimension), 2);
  once.openObject(OdDb::kForWrite)->setErasedState(true);
  EXPECT_EQ(pointCount(dimension), 1);
  // The second reference to the same object stays: one goes per notification.
  EXPECT_EQ(odDbBreakDataOf(dimension.openObject().get())->fetchPointArray()[0]->referencedObject(),
            twice);
  // With a single reference the list would drop to 0, so the whole entry goes and pointCount gives
  // -1 instead of 0.
  const OdDbObjectId lone = addLine({6, -5, 0}, {6, 5, 0});
  const OdDbObjectId other = addBrokenDimension({objectBreak(lone)});
  lone.openObject(OdDb::kForWrite)->setErasedState(true);
  EXPECT_EQ(pointCount(other), -1);
  EXPECT_TRUE(other.openObject()->xdictionaryId().isNull());
}

// Two dimensions that break at each other: the first notification inside the ring marks it and
// passes, the next is dropped and clears the mark.
TEST_F(BreakDataTest, ARingOfDimensionsDropsEverySecondNotification) {
  // The first dimension starts without references because the second does not exist yet. The block
  // below closes the ring by hand.
  const OdDbObjectId first = addBrokenDimension({});
  const OdDbObjectId second = addBrokenDimension({objectBreak(first)});
  {
    OdDbBreakDataPtr data = odDbBreakDataOf(first.openObject().get(), OdDb::kForWrite);
    data->addPointRef(objectBreak(second));
    // The listener is the break data's id, not the dimension's. Adding a reference does not count
    // as listening, so this has to be done separately, as in addBrokenDimension.
    second.openObject(OdDb::kForWrite)->attachPersistentReactorId(data->selfId());
  }
  // Attaching the listener changed the second dimension, which the first break data heard: start
  // from a cleared mark.
  OdDbBreakDataPtr firstData = odDbBreakDataOf(first.openObject().get(), OdDb::kForWrite);
  const OdDbObjectId firstDataId = firstData->selfId();
  static_cast<OdDbBreakDataImpl*>(OdDbObjectImpl::getImpl(firstData.get()))->m_inCycle = false;
  // Closed before the touches below, because inCycle opens the same object again.
  firstData.release();
  // Opened anew at each call, so the mark is read as the latest notification left it.
  const auto inCycle = [&] {
    OdDbObjectPtr data = firstDataId.openObject();
    return static_cast<OdDbBreakDataImpl*>(OdDbObjectImpl::getImpl(data.get()))->m_inCycle;
  };
  // Announces a change without making one. The dimension closes when the lambda returns, so the
  // notification is over before the next check.
  const auto touchSecond = [&] {
    OdDbObjectPtr dimension = second.openObject(OdDb::kForWrite);
    dimension->assertWriteEnabled();
  };
  EXPECT_FALSE(inCycle());
  touchSecond();
  EXPECT_TRUE(inCycle());
  touchSecond();
  EXPECT_FALSE(inCycle());
  // The walk starts with nothing visited and goes from the first dimension to the second and back
  // to the first, which is the ring it reports.
  std::vector<OdDbObjectId> visited;
  EXPECT_TRUE(odDbBreakDataInCycle(first.openObject().get(), visited));
}

TEST_F(BreakDataTest, TransformMovesOnlyTheFixedPoints) {
  const OdDbObjectId line = addLine({0, -5, 0}, {0, 5, 0});
  const OdDbObjectId id =
      addBrokenDimension({fixedBreak({1, 0, 0}, {2, 0, 0}, 3), objectBreak(line)});
  OdDbEntityPtr dimension = OdDbEntity::cast(id.openObject(OdDb::kForWrite).get());
  ASSERT_EQ(dimension->transformBy(OdGeMatrix3d::translation(OdGeVector3d(10, 20, 0))), eOk);
  // The write-open dimension is let go before it is opened again for reading below.
  dimension.release();
  const std::vector<OdDbBreakPointRefPtr> refs =
      odDbBreakDataOf(id.openObject().get())->fetchPointArray();
  // Moved by (10, 20, 0): x goes from 1 to 11 and from 2 to 12, y from 0 to 20. The object
  // reference keeps its unset points, since its place comes from the line it names.
  EXPECT_EQ(refs[0]->point1(), OdGePoint3d(11, 20, 0));
  EXPECT_EQ(refs[0]->point2(), OdGePoint3d(12, 20, 0));
  EXPECT_EQ(refs[1]->point1(), OdGePoint3d());
}

}  // namespace
