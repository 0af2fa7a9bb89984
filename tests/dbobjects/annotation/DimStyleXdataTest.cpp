// The "ACAD_DSTYLE_" extended data that styles and dimensions keep for good: the key lookup, the
// jag height factor with its default, the jag position store, inspection data, extension arcs
// and DIMTALN falling back to the style.
#include "AnnotationTestSupport.h"
#include "db/annotation/dimensions/OdDbDimStyleTableRecord.h"
#include "db/annotation/dimensions/OdDbDimStyleXdata.h"
#include "db/annotation/dimensions/OdDbRotatedDimension.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbRegAppTableRecord.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "platform/kernel/OdError.h"

namespace {

// A chain of one application's group: 1001 name, then the items given.
OdResBufPtr dimXdataGroup(const OdChar* app, std::initializer_list<OdResBufPtr> items) {
  // Each item goes after the current last one, so the chain keeps the order of the list. An empty
  // list leaves just the 1001 item with the name.
  OdResBufPtr head = OdResBuf::newRb(1001, OdString(app));
  for (const OdResBufPtr& item : items) head->last()->setNext(item.get());
  return head;
}
// Also used for integer values, because keys and integers share group 1070. Only the place in the
// chain tells them apart.
OdResBufPtr key(int value) { return OdResBuf::newRb(1070, OdInt64(value)); }

// Puts a rotated dimension with the standard dimension style into model space. The readers can
// then be tested on the dimension's own extended data and, for DIMTALN, on the data of its style.
class DimStyleXdata : public AnnotationDrawingTest {
 protected:
  void SetUp() override {
    AnnotationDrawingTest::SetUp();
    m_dimension = OdDbRotatedDimension::createObject();
    OdDbDimensionImpl::getImpl(m_dimension.get())->m_dimStyleId = m_db->idOfStandardDimStyle();
    OdDbBlockTableRecordPtr model =
        OdDbBlockTableRecordPtr(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite));
    model->appendOdDbEntity(m_dimension.get());
  }
  void TearDown() override {
    m_dimension.release();
    AnnotationDrawingTest::TearDown();
  }
  // Stores one application's group, registering the application first.
  void store(OdDbObject* object, const OdResBufPtr& group) {
    OdDbSymbolTablePtr apps =
        OdDbSymbolTable::cast(m_db->idOfRegAppTable().openObject(OdDb::kForWrite));
    // The head of the chain is the 1001 item, so its string is the application name. The check
    // keeps a second call for the same application from adding its record twice.
    if (!apps->has(group->getString())) {
      OdDbRegAppTableRecordPtr app = OdDbRegAppTableRecord::createObject();
      app->setName(group->getString());
      apps->add(app.get());
    }
    object->setXData(group.get());
  }

  OdSmartPtr<OdDbRotatedDimension> m_dimension;
};

TEST_F(DimStyleXdata, KeysAreFoundPairByPairAndAKeyThatIsNoNumberIsRefused) {
  // 388 stands as a value of key 387 before it stands as a key: only the key counts.
  OdResBufPtr chain = dimXdataGroup(u"ACAD_DSTYLE_DIMRADIAL_EXTENSION",
                                    {key(387), key(388), key(388), OdResBuf::newRb(1040, 0.5)});
  // The items pair up as (387, 388) and (388, 0.5). A search that tested every item would stop at
  // the second one and return the third, an integer, instead of 0.5.
  ASSERT_FALSE(odFindXdataKeyValue(chain.get(), 388).isNull());
  EXPECT_EQ(odFindXdataKeyValue(chain.get(), 388)->getDouble(), 0.5);
  EXPECT_EQ(odFindXdataKeyValue(chain.get(), 387)->getInt16(), 388);
  EXPECT_TRUE(odFindXdataKeyValue(chain.get(), 390).isNull());
  EXPECT_TRUE(odFindXdataKeyValue(dimXdataGroup(u"A", {key(391)}).get(), 390).isNull())
      << "a key without a value ends the walk";
  // The text stands where a key is expected. The walk must throw there, not skip it, even though
  // key 391 is nowhere in the chain.
  OdResBufPtr broken = dimXdataGroup(u"A", {OdResBuf::newRb(1000, OdString(u"x")), key(1)});
  EXPECT_THROW(odFindXdataKeyValue(broken.get(), 391), OdError);
}

TEST_F(DimStyleXdata, TheJagHeightFactorDefaultsToOneAndAHalf) {
  // With nothing stored the plain reader gives 0.0, and the other one turns that case into 1.5.
  EXPECT_EQ(odDimjagFromXdata(m_dimension.get()), 0.0);
  EXPECT_EQ(odDimjagOrDefault(m_dimension.get()), 1.5);
  // The stored factor differs from 1.5, so the checks can tell it from the default. Key 388 also
  // serves the radial extension data further down: a key has meaning only within its application.
  store(m_dimension.get(),
        dimXdataGroup(u"ACAD_DSTYLE_DIMJAG", {key(388), OdResBuf::newRb(1040, 2.25)}));
  EXPECT_EQ(odDimJagHeightFactor(m_dimension.get()), 2.25);
  EXPECT_EQ(odDimjagOrDefault(m_dimension.get()), 2.25);
}

TEST_F(DimStyleXdata, StoringAJagPositionMarksItStoredButSwitchesNothingOn) {
  EXPECT_FALSE(odDimHasJagPosition(m_dimension.get()));
  odDimStoreJagPosition(m_dimension.get(), OdGePoint3d(1, 2, 3));
  EXPECT_TRUE(odDimHasJagPosition(m_dimension.get())) << "a new entry says 3";
  EXPECT_EQ(odDimJagPosition(m_dimension.get()), OdGePoint3d(1, 2, 3));
  // Starts again from an entry that holds just the state 0 and no position. The states seen here
  // fit two bits, 2 for a stored position and 1 for switched on: a new entry gets 2 + 1 = 3, while
  // 0 becomes 2 and stays off.
  store(m_dimension.get(), dimXdataGroup(u"ACAD_DSTYLE_DIMJAG_POSITION", {key(387), key(0)}));
  odDimStoreJagPosition(m_dimension.get(), OdGePoint3d(4, 5, 6));
  EXPECT_FALSE(odDimHasJagPosition(m_dimension.get())) << "0 became 2: still off";
  // The position can be read although the jag position is reported as off, so the reader doesn't
  // depend on the state.
  EXPECT_EQ(odDimJagPosition(m_dimension.get()), OdGePoint3d(4, 5, 6));
  OdResBufPtr chain = m_dimension->xdataForApplication(OdString(u"ACAD_DSTYLE_DIMJAG_POSITION"));
  EXPECT_EQ(odFindXdataKeyValue(chain.get(), 387)->getInt16(), 2);
}

TEST_F(DimStyleXdata, InspectionAndExtensionArcsAreReadWithTheirDefaults) {
  EXPECT_FALSE(odDimInspectionEnabled(m_dimension.get()));
  EXPECT_EQ(odDimInspectionFlags(m_dimension.get()), 0);
  EXPECT_TRUE(odDimInspectionFirstText(m_dimension.get()).isEmpty());
  EXPECT_FALSE(odDimHasRadialExtensionArc(m_dimension.get()));
  EXPECT_EQ(odDimRadialExtensionEndAngle(m_dimension.get()), 0.0);
  // The pairs are out of numeric order on purpose of the lookup by key: 396 with the second text
  // comes before 395 with the first. The state under 393 is 2, which must not count as on, and the
  // flags 0x30 come back unchanged.
  store(m_dimension.get(),
        dimXdataGroup(u"ACAD_DSTYLE_DIMINSPECT",
                      {key(396), OdResBuf::newRb(1000, OdString(u"100%")), key(393), key(2),
                       key(394), key(0x30), key(395), OdResBuf::newRb(1000, OdString(u"A"))}));
  EXPECT_FALSE(odDimInspectionEnabled(m_dimension.get())) << "only exactly 1 is on";
  EXPECT_EQ(odDimInspectionFlags(m_dimension.get()), 0x30);
  EXPECT_EQ(odDimInspectionFirstText(m_dimension.get()).toUtf8(), "A");
  EXPECT_EQ(odDimInspectionSecondText(m_dimension.get()).toUtf8(), "100%");
  // Radial and angular arcs use the same key 387 for their state but under separate applications.
  // Radial is set to 1 and angular to 0, so a reader that mixed up the two would fail one of the
  // checks.
  store(m_dimension.get(), dimXdataGroup(u"ACAD_DSTYLE_DIMRADIAL_EXTENSION",
                                         {key(387), key(1), key(388), OdResBuf::newRb(1040, 0.25),
                                          key(390), OdResBuf::newRb(1040, 1.5)}));
  store(m_dimension.get(), dimXdataGroup(u"ACAD_DSTYLE_DIMANGULAR_EXTENSION", {key(387), key(0)}));
  EXPECT_TRUE(odDimHasRadialExtensionArc(m_dimension.get()));
  EXPECT_EQ(odDimRadialExtensionStartAngle(m_dimension.get()), 0.25);
  EXPECT_EQ(odDimRadialExtensionEndAngle(m_dimension.get()), 1.5);
  EXPECT_FALSE(odDimHasAngularExtensionArc(m_dimension.get()));
}

TEST_F(DimStyleXdata, TextAlignmentFollowsTheStyleUnlessTheDimensionSaysOtherwise) {
  EXPECT_FALSE(odDimTextAlignedToLine(m_dimension.get()));
  {
    // The inner block lets go of the style, opened for write, before the dimension is asked again,
    // because that answer has to come from the style.
    OdDbDimStyleTableRecordPtr style =
        OdDbDimStyleTableRecordPtr(m_dimension->dimensionStyle().openObject(OdDb::kForWrite));
    ASSERT_FALSE(style.isNull());
    store(style.get(), dimXdataGroup(u"ACAD_DSTYLE_DIMTALN", {key(392), key(1)}));
    EXPECT_TRUE(style->fetchDimtaln());
  }
  EXPECT_TRUE(odDimTextAlignedToLine(m_dimension.get()));
  // An explicit 0 on the dimension is not the same as no entry. The style still says 1, so false
  // can come only from the dimension's own data.
  store(m_dimension.get(), dimXdataGroup(u"ACAD_DSTYLE_DIMTALN", {key(392), key(0)}));
  EXPECT_FALSE(odDimTextAlignedToLine(m_dimension.get()));
}

}  // namespace
