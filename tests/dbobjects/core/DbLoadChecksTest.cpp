// Checks shared by the drawing classes: the plane transform of flat entities, text positions
// through the entity's own coordinate system, the colour repair of layers read from a file and
// the hidden-record test.
#include <cmath>
#include <vector>
#include "DbDatabaseTestSupport.h"
#include "db/annotation/text/OdDbAttribute.h"
#include "db/annotation/dimensions/OdDbDimStyleTableRecord.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/text/OdDbText.h"
#include "db/annotation/text/OdDbTextStyleTableRecord.h"
#include "db/core/entity/OdDbPlanarPart.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/symboltables/styles/OdDbLayerTable.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/kernel/OdError.h"

namespace {
// Exercises the shared helpers directly, on objects built in memory. The plane tests need no
// database at all; the text tests set normals and points in the record behind the entity and read
// world points back. The colour repair is watched through two channels, the warnings of the host
// and an audit, of which just one gets each report. The remaining tests decide from a record's
// name or extended data whether it is hidden or annotative, and what a hidden layer means for an
// entity.
OdDbTextImpl* textImpl(OdDbObject* text) {
  return static_cast<OdDbTextImpl*>(OdDbObjectImpl::getImpl(text));
}

// Allows for the rounding that a trip through a tilted coordinate system brings.
void expectNearLoaded(const OdGePoint3d& actual, const OdGePoint3d& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-9);
  EXPECT_NEAR(actual.y, expected.y, 1e-9);
  EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

// Gives a filer an audit to report to. The pointer is borrowed, so the audit must outlive the
// controller.
class LoadChecksAuditController : public OdDbFilerController {
 public:
  explicit LoadChecksAuditController(OdDbAuditInfo* audit) : m_audit(audit) {}
  OdDbAuditInfo* auditInfo() const override { return m_audit; }

 private:
  OdDbAuditInfo* m_audit;
};

}  // namespace

TEST(DbPlanarPartTest, UniformScaleScalesThicknessAndKeepsAUnitNormal) {
  OdGeVector3d normal = OdGeVector3d::kZAxis;
  double thickness = 1.5;
  EXPECT_EQ(odDbTransformPlanarPart(normal, thickness, OdGeMatrix3d::scaling(2.0)), eOk);
  EXPECT_DOUBLE_EQ(thickness, 3.0);
  EXPECT_NEAR(normal.length(), 1.0, 1e-12);
  EXPECT_NEAR(normal.z, 1.0, 1e-12);

  // A tilted normal turned by a quarter about X stays a unit vector, thickness unchanged.
  normal = OdGeVector3d(0, 0.6, 0.8);
  thickness = 2.0;
  // A quarter turn about X takes (x, y, z) to (x, -z, y), so (0, 0.6, 0.8) becomes (0, -0.8, 0.6).
  odDbTransformPlanarPart(normal, thickness,
                          OdGeMatrix3d::rotation(M_PI / 2, OdGeVector3d(1, 0, 0)));
  EXPECT_NEAR(thickness, 2.0, 1e-12);
  EXPECT_NEAR(normal.x, 0.0, 1e-12);
  EXPECT_NEAR(normal.y, -0.8, 1e-12);
  EXPECT_NEAR(normal.z, 0.6, 1e-12);
}

// The flattened normal has length 0 and cannot be made a unit vector again, so the old direction
// stays. The thickness still follows the length, 4.0 times 0, and the call counts as a success.
TEST(DbPlanarPartTest, CollapsedNormalKeepsTheOldPlane) {
  OdGeMatrix3d flatten;  // projects onto the XY plane
  // The matrix starts as the identity, so this one zero removes Z and leaves X and Y as they are.
  flatten[2][2] = 0.0;
  OdGeVector3d normal = OdGeVector3d::kZAxis;
  double thickness = 4.0;
  EXPECT_EQ(odDbTransformPlanarPart(normal, thickness, flatten), eOk);
  EXPECT_EQ(thickness, 0.0);
  EXPECT_EQ(normal.x, 0.0);
  EXPECT_EQ(normal.y, 0.0);
  EXPECT_EQ(normal.z, 1.0);
}

// The record keeps m_position in the system that follows from m_normal; setTextPositionWcs()
// converts into it and positionWcs() back out. The normal therefore has to be set before the
// position, as a later change gives the stored numbers another meaning.
TEST_F(DbDatabaseTest, TextPositionGoesThroughTheTextsOwnSystem) {
  OdDbTextPtr text = OdDbText::createObject();
  OdDbTextImpl* record = textImpl(text.get());
  // A world normal stores world coordinates.
  record->setTextPositionWcs(OdGePoint3d(1, 2, 3));
  expectNearLoaded(record->m_position, OdGePoint3d(1, 2, 3));
  EXPECT_EQ(record->elevation(), 3.0);

  // Seen from below: the own system mirrors X and Z.
  record->m_normal = OdGeVector3d(0, 0, -1);
  // By the arbitrary axis rule the normal (0, 0, -1) has X axis (-1, 0, 0) and Y axis (0, 1, 0),
  // so (1, 2, 3) is stored as (-1, 2, -3).
  record->setTextPositionWcs(OdGePoint3d(1, 2, 3));
  expectNearLoaded(record->m_position, OdGePoint3d(-1, 2, -3));
  expectNearLoaded(record->positionWcs(), OdGePoint3d(1, 2, 3));
  // Just x and y are written, as the elevation comes from the position: (-4, 5) with -3 mirrors
  // back to (4, 5, 3).
  record->m_alignmentPoint.x = -4;
  record->m_alignmentPoint.y = 5;
  expectNearLoaded(record->alignmentPointWcs(), OdGePoint3d(4, 5, 3));  // shares the elevation

  // An arbitrary plane: the point comes back unchanged.
  record->m_normal = OdGeVector3d(1, 1, 1) / std::sqrt(3.0);
  // The mirrored system above is its own inverse and would hide a mix-up of the two directions;
  // this tilted one does not.
  record->setTextPositionWcs(OdGePoint3d(7, -2, 0.5));
  expectNearLoaded(record->positionWcs(), OdGePoint3d(7, -2, 0.5));
}

// An attribute counts as multiline once m_mtext is set. Setting its position then also places that
// text at the alignment point, with the elevation of the new position: (2, 3, 9) and an alignment
// point of (6, 7, 0) give (6, 7, 9).
TEST_F(DbDatabaseTest, MultilineAttributeMovesItsTextToTheAlignmentPoint) {
  OdDbAttributePtr attribute = OdDbAttribute::createObject();
  auto* record = static_cast<OdDbAttributeImpl*>(OdDbObjectImpl::getImpl(attribute.get()));
  EXPECT_FALSE(record->isMultiline());
  record->setTextPositionWcs(OdGePoint3d(1, 1, 0));  // single line: nothing more to move

  OdDbMTextPtr mtext = OdDbMText::createObject();
  record->m_mtext = mtext;
  ASSERT_TRUE(record->isMultiline());
  auto* mtextRecord = static_cast<OdDbMTextImpl*>(OdDbObjectImpl::getImpl(mtext.get()));
  record->m_alignmentPoint = OdGePoint3d(6, 7, 0);
  // The second argument keeps the multiline text where it is, here at the origin where it was
  // created.
  record->setTextPositionWcs(OdGePoint3d(2, 3, 9), true);
  expectNearLoaded(mtextRecord->m_location, OdGePoint3d(0, 0, 0));  // asked to stay
  record->setTextPositionWcs(OdGePoint3d(2, 3, 9));
  expectNearLoaded(mtextRecord->m_location, OdGePoint3d(6, 7, 9));
}

// The index is passed by reference and repaired in place: 1 to 255 stay, anything else becomes 7.
// Where a repair is reported depends on whether the filer's controller has an audit.
TEST_F(DbDatabaseTest, LayerColourRepairKeepsValidIndicesAndFixesOthers) {
  OdDbDatabasePtr db = newDatabase();
  OdStaticRxObject<WarningLog> host;
  db->setAppServices(&host);
  OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
  layer->setName(u"Read");
  OdDbMemoryDwgFilerPtr filer =
      OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, db.get());

  for (OdInt16 valid : {1, 7, 255}) {
    OdInt16 index = valid;
    odDbRepairLayerColorIndex(index, filer.get(), layer.get());
    EXPECT_EQ(index, valid);
  }
  EXPECT_TRUE(host.warnings.empty());

  // Without audit: a warning per repair.
  for (OdInt16 bad : {0, 300, -5}) {
    OdInt16 index = bad;
    odDbRepairLayerColorIndex(index, filer.get(), layer.get());
    EXPECT_EQ(index, 7) << bad;
  }
  ASSERT_EQ(host.warnings.size(), 3u);
  EXPECT_NE(host.warnings[0].find(": Color index 0"), std::string::npos) << host.warnings[0];
  EXPECT_NE(host.warnings[1].find(": Color index 300"), std::string::npos) << host.warnings[1];

  // Under audit: one error found and fixed, no warning.
  AuditLog audit;
  LoadChecksAuditController controller(&audit);
  filer->setController(&controller);
  OdInt16 index = 300;
  odDbRepairLayerColorIndex(index, filer.get(), layer.get());
  EXPECT_EQ(index, 7);
  EXPECT_EQ(audit.numErrors(), 1);
  EXPECT_EQ(audit.errorsFixed(), 1);
  ASSERT_EQ(audit.lines.size(), 1u);
  // The search text begins at a separator, which leaves open how the layer itself is named before
  // it.
  EXPECT_NE(audit.lines[0].find("|Color index 300|Not 1..255|Set to 7"), std::string::npos)
      << audit.lines[0];
  EXPECT_EQ(host.warnings.size(), 3u);
  // Both pointers are taken back because filer and db were declared before the controller and the
  // host, and so are destroyed after them.
  filer->setController(nullptr);
  db->setAppServices(&m_host);
}

// Only the first character counts, so "*" alone hides a record and "A*B" does not. The empty name
// has no first character and must count as visible.
TEST(DbSymbolRecordTest, OnlyALeadingAsteriskHidesARecord) {
  struct Case {
    const OdChar* name;
    bool hidden;
  } cases[] = {
      {u"*Model_Space", true}, {u"*", true}, {u"A*B", false}, {u"", false}, {u"Walls", false}};
  for (const Case& c : cases) {
    OdDbLayerTableRecordImpl record;
    // Written straight into the record, because the public setter refuses a name with an asterisk.
    record.m_name = c.name;
    EXPECT_EQ(record.isHidden(), c.hidden) << utf8(c.name);
  }
}

// Inside the braces of the mark stand two 1070 items, a 1 and then the flag. The second one
// decides, so having the mark is not enough.
TEST_F(DbDatabaseTest, StylesAreAnnotativeOnlyWithASetFlagInTheirMark) {
  OdDbDatabasePtr db = newDatabase();
  db->addRegisteredApplication(u"AcadAnnotative");
  // Links the items in the order given and answers the first, which holds the rest once the vector
  // is gone. The list must not be empty.
  auto mark = [](std::vector<OdResBufPtr> items) {
    for (std::size_t i = 1; i < items.size(); ++i) items[i - 1]->setNext(items[i].get());
    return items.front();
  };
  auto annotativeData = [&](OdInt64 flag) {
    return mark({OdResBuf::newRb(1001, OdString(u"AcadAnnotative")),
                 OdResBuf::newRb(1000, OdString(u"AnnotativeData")),
                 OdResBuf::newRb(1002, OdString(u"{")), OdResBuf::newRb(1070, OdInt64(1)),
                 OdResBuf::newRb(1070, flag), OdResBuf::newRb(1002, OdString(u"}"))});
  };
  OdDbTextStyleTableRecordPtr text =
      OdDbTextStyleTableRecordPtr(db->idOfStandardTextStyle().openObject(OdDb::kForWrite));
  OdDbDimStyleTableRecordPtr dim =
      OdDbDimStyleTableRecordPtr(db->idOfStandardDimStyle().openObject(OdDb::kForWrite));
  EXPECT_FALSE(text->isAnnotative());
  EXPECT_FALSE(dim->isAnnotative());

  text->setXData(annotativeData(1).get());
  dim->setXData(annotativeData(1).get());
  EXPECT_TRUE(text->isAnnotative());
  EXPECT_TRUE(dim->isAnnotative());

  // Annotative once, then turned off: the group stays with the flag 0.
  text->setXData(annotativeData(0).get());
  EXPECT_FALSE(text->isAnnotative());
  // A group cut off before the flag marks nothing.
  dim->setXData(mark({OdResBuf::newRb(1001, OdString(u"AcadAnnotative")),
                      OdResBuf::newRb(1000, OdString(u"AnnotativeData")),
                      OdResBuf::newRb(1002, OdString(u"{")), OdResBuf::newRb(1070, OdInt64(1))})
                    .get());
  // The one number left in the cut group is the leading 1, which must not be taken for the flag.
  EXPECT_FALSE(dim->isAnnotative());
}

TEST_F(DbDatabaseTest, EntitiesStayOffHiddenLayers) {
  OdDbDatabasePtr db = newDatabase();
  OdDbObjectPtr table = db->idOfLayerTable().openObject(OdDb::kForWrite);
  auto addLayer = [&](const OdChar* name) {
    OdDbLayerTableRecordPtr layer = OdDbLayerTableRecord::createObject();
    layer->setRecordName(name);  // hidden layers come from files
    return OdDbLayerTable::cast(table.get())->add(layer.get());
  };
  const OdDbObjectId hidden = addLayer(u"*Hidden");
  // "A-B" has no asterisk, so this is the ordinary, visible layer of the pair.
  const OdDbObjectId starLater = addLayer(u"A-B");
  // addLayer works through this pointer, so both layers have to be added before it is released.
  table.release();
  auto codeOf = [](auto action) {
    try {
      action();
    } catch (const OdError& error) {
      return error.code();
    }
    return eOk;
  };

  OdDbLinePtr line = OdDbLine::createObject();
  EXPECT_EQ(codeOf([&] { line->setLayer(starLater); }), eOk);
  EXPECT_EQ(line->layerId(), starLater);
  EXPECT_EQ(codeOf([&] { line->setLayer(hidden); }), eHiddenLayerNotAllowed);
  EXPECT_EQ(line->layerId(), starLater);

  // An entity already on a hidden layer (as a file may hold it) cannot leave it either.
  OdDbEntityImpl::getImpl(line.get())->m_layerId = hidden;
  // Layer zero is visible, so this refusal comes from the layer the line is on and not from the
  // target.
  EXPECT_EQ(codeOf([&] { line->setLayer(db->idOfLayerZero()); }), eHiddenLayerNotAllowed);
  EXPECT_EQ(line->layerId(), hidden);
}
