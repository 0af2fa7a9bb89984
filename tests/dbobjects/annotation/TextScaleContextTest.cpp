// The position of annotative text at other annotation scales, and the annotation scale that
// scales linetypes in model space.
#include <algorithm>
#include <cmath>
#include "AnnotationTestSupport.h"
#include "db/annotation/OdDbAnnotationScales.h"
#include "db/annotation/text/OdDbAttribute.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/text/OdDbTextContextData.h"
#include "db/core/OdDbAnnotationScaleCollection.h"
#include "db/symboltables/styles/OdDbLinetypeTableRecord.h"
#include "db/symboltables/OdDbSymbolTable.h"

namespace {

// Compares coordinate by coordinate, with room for the rounding of turns and of conversions
// between the world and a text's own system.
void expectNearScaled(const OdGePoint3d& a, const OdGePoint3d& b) {
  EXPECT_NEAR(a.x, b.x, 1e-9);
  EXPECT_NEAR(a.y, b.y, 1e-9);
  EXPECT_NEAR(a.z, b.z, 1e-9);
}

// Makes a record for one annotation scale. The flag tells setters and getters whether the record
// mirrors the text itself (default) or holds values of its own for another scale.
template <class Record>
OdSmartPtr<Record> newScaleRecord(bool isDefault) {
  OdSmartPtr<Record> record = OdRxObjectImpl<Record>::createObject();
  record->storeIsDefault(isDefault);
  return record;
}

using CoreTextScaleContext = AnnotationDbTest;

TEST_F(CoreTextScaleContext, ARecordOfAnotherScaleTakesThePositionAlone) {
  OdDbTextPtr text = OdDbText::createObject();
  auto* record = static_cast<OdDbTextImpl*>(OdDbObjectImpl::getImpl(text.get()));
  // Without a record the position goes to the text alone.
  record->setTextPositionWcs(OdGePoint3d(1, 1, 0));

  OdDbTextObjectContextDataPtr other = newScaleRecord<OdDbTextObjectContextData>(false);
  // A record holds a 2D point, so z has no place in it and goes to the text: x and y of the text
  // stay (1,1), its elevation becomes 2.
  record->setTextPositionWcs(OdGePoint3d(5, 6, 2), other.get());
  EXPECT_EQ(other->position(), OdGePoint2d(5, 6));
  expectNearScaled(record->positionWcs(), OdGePoint3d(1, 1, 2));  // only the elevation is shared

  OdDbTextObjectContextDataPtr own = newScaleRecord<OdDbTextObjectContextData>(true);
  // With the default record the position is written twice, to the record and to the text, which
  // keeps the two equal.
  record->setTextPositionWcs(OdGePoint3d(8, 9, 2), own.get());
  EXPECT_EQ(own->position(), OdGePoint2d(8, 9));
  expectNearScaled(record->positionWcs(), OdGePoint3d(8, 9, 2));

  // The alignment point: a record of another scale answers its own, the default one the text's.
  record->m_alignmentPoint = OdGePoint3d(3, 4, 2);
  other->setAlignmentPoint(OdGePoint2d(30, 40));
  // The value (-1,-1) differs from the text's (3,4) on purpose: the answer shows that the
  // alignment point of the default record is not what gets read.
  own->setAlignmentPoint(OdGePoint2d(-1, -1));
  expectNearScaled(record->alignmentPointWcs(other.get()), OdGePoint3d(30, 40, 2));
  expectNearScaled(record->alignmentPointWcs(own.get()), OdGePoint3d(3, 4, 2));

  // A record is kept in the text's own system like the text.
  record->m_normal = OdGeVector3d(0, 0, -1);
  // With the normal (0,0,-1) the text's x axis is the world's -X, so the world point (5,6,2) is
  // stored as (-5,6). The way back turns the record's (30,40) into (-30,40), and the elevation
  // returns to 2 in the world.
  record->setTextPositionWcs(OdGePoint3d(5, 6, 2), other.get());
  EXPECT_EQ(other->position(), OdGePoint2d(-5, 6));
  expectNearScaled(record->alignmentPointWcs(other.get()), OdGePoint3d(-30, 40, 2));
}

TEST_F(CoreTextScaleContext, AttributeRecordsMoveTheirMultilineText) {
  OdDbAttributePtr attribute = OdDbAttribute::createObject();
  auto* record = static_cast<OdDbAttributeImpl*>(OdDbObjectImpl::getImpl(attribute.get()));
  OdDbMTextPtr mtext = OdDbMText::createObject();
  // The attribute holds its multiline text directly, and the test keeps a view of the same object
  // to see whether it is moved.
  record->m_mtext = mtext;
  auto* mtextRecord = static_cast<OdDbMTextImpl*>(OdDbObjectImpl::getImpl(mtext.get()));
  record->m_alignmentPoint = OdGePoint3d(1, 2, 0);

  // A record of another scale: its multiline text record follows its alignment point, the
  // attribute's own multiline text stays.
  OdDbMTextAttributeObjectContextDataPtr other =
      newScaleRecord<OdDbMTextAttributeObjectContextData>(false);
  other->setAlignmentPoint(OdGePoint2d(10, 20));
  OdDbMTextObjectContextDataPtr otherMText =
      OdRxObjectImpl<OdDbMTextObjectContextData>::createObject();
  other->setMTextContext(otherMText.get());
  // A place no call below would produce, so that any write to the attribute's own multiline text
  // shows.
  mtextRecord->m_location = OdGePoint3d(-1, -1, -1);
  // Only the elevation 4 of this position reaches the multiline text; its x and y come from the
  // record's alignment point (10,20), not from the (0,0) passed in.
  record->setTextPositionWcs(OdGePoint3d(0, 0, 4), other.get());
  expectNearScaled(otherMText->fetchLocation(), OdGePoint3d(10, 20, 4));
  expectNearScaled(mtextRecord->m_location, OdGePoint3d(-1, -1, -1));

  // The default record: the attribute's multiline text moves to the attribute's alignment point.
  OdDbMTextAttributeObjectContextDataPtr own =
      newScaleRecord<OdDbMTextAttributeObjectContextData>(true);
  record->setTextPositionWcs(OdGePoint3d(0, 0, 4), own.get());
  // x and y are the attribute's own alignment point (1,2), z the elevation just set. This record
  // has been given no multiline text record, and the call has to cope with that.
  expectNearScaled(mtextRecord->m_location, OdGePoint3d(1, 2, 4));

  // A record that is not an attribute's is refused once the position is set.
  OdDbTextObjectContextDataPtr plain = newScaleRecord<OdDbTextObjectContextData>(true);
  // The flag rises only for the expected error code, so both no exception and an OdError of
  // another code fail the test.
  bool refused = false;
  try {
    record->setTextPositionWcs(OdGePoint3d(7, 7, 1), plain.get());
  } catch (const OdError& error) {
    refused = error.code() == eNotThatKindOfClass;
  }
  EXPECT_TRUE(refused);
  // The position was written before the kind of record was checked, so a caller that catches the
  // error finds the text already moved.
  expectNearScaled(record->positionWcs(), OdGePoint3d(7, 7, 1));
}

// Paper units come first: (1, 2) is the scale 1:2, one unit on paper for two in the drawing.
OdDbAnnotationScalePtr contextScaleOf(double paper, double drawing) {
  OdDbAnnotationScalePtr scale = OdRxObjectImpl<OdDbAnnotationScale>::createObject();
  scale->set(u"s", paper, drawing, false);
  return scale;
}

// A text of height 2 at (1, 1) with a default record at 1:1 and another at 1:2 placed at (5, 5).
struct TwoScaleText {
  // The default record gets the same position as the text, as a default record mirrors it. It is
  // also added first, so that in the list of records index 0 is the default one and index 1 the
  // one at 1:2.
  explicit TwoScaleText(OdDbDatabase* db)
      : text(OdDbText::createObject()),
        unit(contextScaleOf(1, 1)),
        half(contextScaleOf(1, 2)),
        own(newScaleRecord<OdDbTextObjectContextData>(true)),
        other(newScaleRecord<OdDbTextObjectContextData>(false)) {
    text->applyDatabaseCurrentProperties(db);
    impl = static_cast<OdDbTextImpl*>(OdDbObjectImpl::getImpl(text.get()));
    impl->m_height = 2.0;
    impl->setTextPositionWcs(OdGePoint3d(1, 1, 0));
    own->setScale(unit.get());
    own->setPosition(OdGePoint2d(1, 1));
    other->setScale(half.get());
    other->setPosition(OdGePoint2d(5, 5));
    impl->contextDataSet()->addContext(kOdDbAnnotationScalesCollection, own.get());
    impl->contextDataSet()->addContext(kOdDbAnnotationScalesCollection, other.get());
  }
  OdDbTextPtr text;
  OdDbTextImpl* impl = nullptr;
  OdDbAnnotationScalePtr unit, half;
  OdDbTextObjectContextDataPtr own, other;
};

TEST_F(CoreTextScaleContext, RecordsOfEveryScaleAreTransformedWithTheText) {
  OdDbDatabasePtr db = newDatabase();
  TwoScaleText made(db.get());
  OdDbTextPtr text = made.text;
  OdDbTextImpl* impl = made.impl;
  OdDbTextObjectContextDataPtr own = made.own, other = made.other;

  // Taking the 1:2 record doubles the height; taking the 1:1 record back halves it.
  impl->applyContextData(text.get(), other.get());
  // The height follows the ratio of the scales: 2 times (1/1) / (1/2) is 4, so that the text keeps
  // its size on paper.
  EXPECT_DOUBLE_EQ(impl->m_height, 4.0);
  EXPECT_EQ(impl->m_position.x, 5.0);
  // The second argument is the record being left; its scale is needed to undo the factor, 4 times
  // (1/2) / (1/1) being 2.
  impl->applyTextContext(*own, other.get());
  EXPECT_DOUBLE_EQ(impl->m_height, 2.0);

  // A quarter turn about the origin: both records turn, the text turns once.
  const double quarter = 1.5707963267948966;
  // A quarter turn takes (5,5) to (-5,5) and (1,1) to (-1,1). If the text were turned once for
  // each record, it would end at (-1,-1) with a half turn.
  ASSERT_EQ(text->transformBy(OdGeMatrix3d::rotation(quarter, OdGeVector3d::kZAxis)), eOk);
  EXPECT_NEAR(other->position().x, -5.0, 1e-9);
  EXPECT_NEAR(other->position().y, 5.0, 1e-9);
  EXPECT_NEAR(other->rotation(), quarter, 1e-9);
  EXPECT_NEAR(own->position().x, -1.0, 1e-9);
  expectNearScaled(impl->positionWcs(), OdGePoint3d(-1, 1, 0));
  EXPECT_NEAR(impl->m_rotation, quarter, 1e-9);
  // The height is back at 2, so the work on the 1:2 record has left none of its scale in the text.
  EXPECT_DOUBLE_EQ(impl->m_height, 2.0);
  EXPECT_EQ(impl->m_normal, OdGeVector3d::kZAxis);
}

// Returns a reference into the object's own set, good while that object lives and its records are
// not replaced. The static empty list gives a text without a set or collection something to refer
// to as well.
const OdDbContextDataSet::Contexts& scaleRecords(const OdDbObject* text) {
  static const OdDbContextDataSet::Contexts none;
  const OdDbContextDataSet* set = OdDbEntityImpl::getImpl(text)->contextDataSet();
  const OdDbContextDataSet::Contexts* records =
      set ? set->collection(kOdDbAnnotationScalesCollection) : nullptr;
  return records ? *records : none;
}

TEST_F(CoreTextScaleContext, ACopyTakesItsOwnRecordOfEveryScale) {
  OdDbDatabasePtr db = newDatabase();
  TwoScaleText made(db.get());
  OdDbTextPtr text = made.text;
  OdDbTextObjectContextDataPtr own = made.own, other = made.other;
  OdDbAnnotationScalePtr unit = made.unit, half = made.half;
  // Rotation and mode are given values that differ from those of the text, so a copy that took
  // them from the text instead of the record would be noticed.
  other->setRotation(0.5);
  other->setHorizontalMode(2);

  OdDbTextPtr copy = OdDbText::cast(text->clone().get());
  ASSERT_TRUE(copy);
  const OdDbContextDataSet::Contexts& copied = scaleRecords(copy.get());
  ASSERT_EQ(copied.size(), 2u);
  auto* copiedOther = dynamic_cast<OdDbTextObjectContextData*>(copied[1].get());
  ASSERT_TRUE(copiedOther);
  // The record must be a new object, whereas the scale it refers to is shared: both records point
  // to the same 1:2 scale.
  EXPECT_NE(copiedOther, other.get());
  EXPECT_TRUE(copied[0]->fetchIsDefault());
  EXPECT_FALSE(copiedOther->fetchIsDefault());
  EXPECT_EQ(copiedOther->scale(), half.get());
  EXPECT_EQ(copiedOther->position(), OdGePoint2d(5, 5));
  EXPECT_EQ(copiedOther->rotation(), 0.5);
  EXPECT_EQ(copiedOther->horizontalMode(), 2);
  // The copy's records are its own.
  copiedOther->setPosition(OdGePoint2d(7, 7));
  EXPECT_EQ(other->position(), OdGePoint2d(5, 5));
  // Copying again replaces the records rather than adding a second one per scale.
  copy->copyFrom(text.get());
  // The list is fetched anew, since copyFrom may have replaced what the earlier reference showed.
  EXPECT_EQ(scaleRecords(copy.get()).size(), 2u);

  // A transformed copy moves its records; the text's stay.
  OdDbEntityPtr moved;
  // The record at 1:2 moves with the copy from (5,5) to (15,5), which means the copy's records
  // were made before the matrix was applied to them, not shared with the text.
  ASSERT_EQ(text->getTransformedCopy(OdGeMatrix3d::translation(OdGeVector3d(10, 0, 0)), moved),
            eOk);
  const OdDbContextDataSet::Contexts& movedRecords = scaleRecords(moved.get());
  ASSERT_EQ(movedRecords.size(), 2u);
  EXPECT_EQ(dynamic_cast<OdDbTextObjectContextData*>(movedRecords[1].get())->position(),
            OdGePoint2d(15, 5));
  EXPECT_EQ(other->position(), OdGePoint2d(5, 5));

  // An attribute's record carries its multiline text's record, which is copied as well.
  OdDbAttributePtr attribute = OdDbAttribute::createObject();
  attribute->applyDatabaseCurrentProperties(db.get());
  OdDbMTextAttributeObjectContextDataPtr withMText =
      newScaleRecord<OdDbMTextAttributeObjectContextData>(true);
  withMText->setScale(unit.get());
  OdDbMTextObjectContextDataPtr mtextRecord =
      OdRxObjectImpl<OdDbMTextObjectContextData>::createObject();
  mtextRecord->storeLocation(OdGePoint3d(3, 4, 0));
  withMText->setMTextContext(mtextRecord.get());
  OdDbEntityImpl::getImpl(attribute.get())
      ->contextDataSet()
      ->addContext(kOdDbAnnotationScalesCollection, withMText.get());
  OdDbAttributePtr attributeCopy = OdDbAttribute::cast(attribute->clone().get());
  ASSERT_EQ(scaleRecords(attributeCopy.get()).size(), 1u);
  auto* copiedWithMText = dynamic_cast<OdDbMTextAttributeObjectContextData*>(
      scaleRecords(attributeCopy.get())[0].get());
  ASSERT_TRUE(copiedWithMText);
  ASSERT_TRUE(copiedWithMText->mtextContext());
  // The copy goes one level deeper here: if both attribute records held the same multiline record,
  // moving one attribute would move the text of the other.
  EXPECT_NE(copiedWithMText->mtextContext().get(), mtextRecord.get());
  expectNearScaled(copiedWithMText->mtextContext()->fetchLocation(), OdGePoint3d(3, 4, 0));
}

TEST_F(CoreTextScaleContext, AccessorsTakeTheRecordOfTheScaleTheDrawingShows) {
  OdDbDatabasePtr db = newDatabase();
  OdDbAnnotationScaleCollectionPtr scales = odDbAnnotationScales(db.get());
  OdDbAnnotationScalePtr unit = scales->getScale(u"1:1"), half = scales->getScale(u"1:2");
  OdDbTextPtr text = OdDbText::createObject();
  text->applyDatabaseCurrentProperties(db.get());
  text->storePosition(OdGePoint3d(1, 1, 0));
  text->storeRotation(0.25);
  auto* impl = static_cast<OdDbTextImpl*>(OdDbObjectImpl::getImpl(text.get()));
  OdDbTextObjectContextDataPtr own = newScaleRecord<OdDbTextObjectContextData>(true);
  own->setScale(unit.get());
  // The default record is filled from the text, so the two agree before the accessors are tried;
  // the record at 1:2 gets values that all differ from them.
  impl->storeIntoContext(*own);
  OdDbTextObjectContextDataPtr other = newScaleRecord<OdDbTextObjectContextData>(false);
  other->setScale(half.get());
  other->setPosition(OdGePoint2d(5, 6));
  other->setRotation(1.0);
  other->setHorizontalMode(2);
  other->setAlignmentPoint(OdGePoint2d(7, 8));
  impl->contextDataSet()->addContext(kOdDbAnnotationScalesCollection, own.get());
  impl->contextDataSet()->addContext(kOdDbAnnotationScalesCollection, other.get());

  // At 1:2 the getters answer that scale's values and the setters change that record alone.
  db->setCANNOSCALE(half.get());
  expectNearScaled(text->fetchPosition(), OdGePoint3d(5, 6, 0));
  expectNearScaled(text->fetchAlignmentPoint(), OdGePoint3d(7, 8, 0));
  // The text's own rotation is 0.25; the 1.0 comes from the record of the current scale.
  EXPECT_EQ(text->fetchRotation(), 1.0);
  EXPECT_EQ(text->fetchHorizontalMode(), 2);
  text->storePosition(OdGePoint3d(9, 9, 0));
  text->storeAlignmentPoint(OdGePoint3d(3, 3, 0));
  // Near 2e16 neighbouring doubles lie 4 apart, so no meaningful angle can be read from such a
  // value; the setter stores 0 instead.
  text->storeRotation(2e16);
  text->storeHorizontalMode(1);
  EXPECT_EQ(other->position(), OdGePoint2d(9, 9));
  EXPECT_EQ(other->alignmentPoint(), OdGePoint2d(3, 3));
  EXPECT_EQ(other->rotation(), 0.0);
  EXPECT_EQ(other->horizontalMode(), 1);
  // The text itself still has the values it was given before the scale changed.
  expectNearScaled(impl->positionWcs(), OdGePoint3d(1, 1, 0));
  EXPECT_EQ(impl->m_rotation, 0.25);
  EXPECT_EQ(impl->m_horizontalMode, 0);

  // At 1:1 (the default record) both the record and the text change.
  db->setCANNOSCALE(unit.get());
  expectNearScaled(text->fetchPosition(), OdGePoint3d(1, 1, 0));
  // The same oversized angle is turned to 0 in both places, so the default record and the text
  // cannot drift apart.
  text->storeRotation(2e16);
  text->storeHorizontalMode(2);
  EXPECT_EQ(own->rotation(), 0.0);
  EXPECT_EQ(impl->m_rotation, 0.0);
  EXPECT_EQ(own->horizontalMode(), 2);
  EXPECT_EQ(impl->m_horizontalMode, 2);
}

TEST_F(CoreTextScaleContext, LinetypesInModelSpaceFollowTheCurrentAnnotationScale) {
  OdDbDatabasePtr db = newDatabase();
  // The scaling is examined with MSLTSCALE on and model space active, which TILEMODE true stands
  // for.
  db->setMSLTSCALE(true);
  db->setTILEMODE(true);
  OdDbAnnotationScaleCollectionPtr scales = odDbAnnotationScales(db.get());
  ASSERT_TRUE(scales);
  OdDbLinetypeTableRecordPtr dashed = OdDbLinetypeTableRecord::createObject();
  dashed->setName(u"Dashed");
  dashed->setNumDashes(2);
  dashed->setDashLengthAt(0, 0.5);
  // A negative length is a gap, so the pattern is a dash of 0.5 and a space of 0.25.
  dashed->setDashLengthAt(1, -0.25);
  OdDbSymbolTablePtr table =
      OdDbSymbolTable::cast(db->idOfLinetypeTable().openObject(OdDb::kForWrite).get());
  const OdDbObjectId id = table->add(dashed.get());
  // The pointers used for writing are let go before the loop opens the same record again by its
  // id.
  dashed.release();
  table.release();

  // The multiplier is drawing units divided by paper units: 2:1 gives 1/2, and 1:50 gives 50, so
  // that dashes look alike on paper at each scale.
  struct Case {
    const OdChar* scale;
    double multiplier;
  } cases[] = {{u"1:1", 1.0}, {u"2:1", 0.5}, {u"1:50", 50.0}};
  for (const Case& c : cases) {
    // The scale changes while the linetype record does not, so the multiplier has to be worked out
    // at the time of the call.
    scales->setCurrentScale(scales->getScale(c.scale).get());
    OdDbLinetypeTableRecordPtr record = OdDbLinetypeTableRecord::cast(id.openObject().get());
    OdDbLinetypePattern pattern;
    double multiplier = 1.0;
    record->patternForLinetyper(pattern, multiplier);
    EXPECT_NEAR(multiplier, c.multiplier, 1e-12) << OdString(c.scale).toUtf8();
  }
}

}  // namespace

namespace {

TEST_F(CoreTextScaleContext, TheManagerHoldsBothCollectionsAndKeepsTheFirstOfAName) {
  OdDbDatabasePtr db = newDatabase();
  OdDbObjectContextManagerPtr manager =
      OdDbObjectContextManager::cast(db->objectContextManager().get());
  ASSERT_TRUE(manager);
  OdRxObjectPtr scales = manager->contextCollection(u"ACDB_ANNOTATIONSCALES");
  OdRxObjectPtr views = manager->contextCollection(u"ACDB_ANNOTATIONSCALE_VIEW_COLLECTION");
  EXPECT_TRUE(OdDbAnnotationScaleCollection::cast(scales.get()));
  // The two collections are of different classes, and the scales must not pass for the view
  // collection.
  EXPECT_FALSE(OdDbAnnotationScaleViewCollection::cast(scales.get()));
  EXPECT_TRUE(OdDbAnnotationScaleViewCollection::cast(views.get()));
  // Collection names are matched with their case, unlike shape names or the variables of an
  // expression.
  EXPECT_FALSE(manager->contextCollection(u"acdb_annotationscales"));

  OdDbAnnotationScaleCollectionPtr other =
      OdRxObjectImpl<OdDbAnnotationScaleCollection>::createObject();
  // Registering under a name already taken returns eOk but changes nothing, so the result does not
  // tell a caller that its collection is in use; the lookup on the next line does.
  EXPECT_EQ(manager->registerContextCollection(u"ACDB_ANNOTATIONSCALES", other.get()), eOk);
  EXPECT_EQ(manager->contextCollection(u"ACDB_ANNOTATIONSCALES").get(), scales.get());
  // An empty name and a null collection are refused as input, before anything is stored.
  EXPECT_EQ(manager->registerContextCollection(OdString(), other.get()), eInvalidInput);
  EXPECT_EQ(manager->registerContextCollection(u"X", nullptr), eInvalidInput);
}

TEST_F(CoreTextScaleContext, IteratorsWalkTheScalesInNameOrder) {
  OdDbDatabasePtr db = newDatabase();
  OdDbAnnotationScaleCollectionIteratorPtr it =
      odDbAnnotationScales(db.get())->makeContextIterator();
  std::vector<std::string> names;
  for (; !it->atEnd(); it->advance()) names.push_back(it->contextHere()->name().toUtf8());
  ASSERT_EQ(names.size(), 33u);
  // The order is by character code, not by size: after the common "1" come the quote, the
  // apostrophe, the hyphen and then the slash.
  const std::vector<std::string> first(names.begin(), names.begin() + 4);
  EXPECT_EQ(first, (std::vector<std::string>{"1\" = 1'-0\"", "1'-0\" = 1'-0\"", "1-1/2\" = 1'-0\"",
                                             "1/128\" = 1'-0\""}));
  auto at = std::find(names.begin(), names.end(), "100:1");
  ASSERT_NE(at, names.end());
  // Digits sort before the colon, which puts "100:1" ahead of "10:1" and both ahead of "1:1". Code
  // that wants scales by their value has to sort them itself.
  const std::vector<std::string> later(at, at + 7);
  EXPECT_EQ(later,
            (std::vector<std::string>{"100:1", "10:1", "1:1", "1:10", "1:100", "1:16", "1:2"}));
  // At the end, advance() goes on returning false and contextHere() gives null rather than the
  // last scale.
  EXPECT_FALSE(it->advance());
  EXPECT_FALSE(it->contextHere());

  OdDbAnnotationScaleCollectionPtr empty =
      OdRxObjectImpl<OdDbAnnotationScaleCollection>::createObject();
  OdDbAnnotationScaleCollectionIteratorPtr none = empty->makeContextIterator();
  // An iterator over an empty collection starts at its end, so the loop form used above needs no
  // check beforehand.
  EXPECT_TRUE(none->atEnd());
  EXPECT_FALSE(none->advance());
}

}  // namespace
