// Transforming a block reference, decomposing a matrix into its fields, its extents and audit.
#include <cmath>

#include "BlockRefTestSupport.h"
#include "db/core/OdDbContainers.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/filers/OdDbHandle.h"
#include "platform/kernel/OdError.h"

namespace {
// An object that is no named record gives an empty string, so a wrong id shows up as a failed
// comparison and not as a null dereference.
std::string recordName(const OdDbObjectId& id) {
  OdDbObjectPtr object = id.openObject();
  OdDbNamedRecord* record = odDbNamedRecord(object.get());
  return record ? record->recordName().toUtf8() : std::string();
}
}  // namespace

TEST_F(BlockRefTest, BlockRefTransformByUniformScaleAndMirror) {
  OdDbBlockReferencePtr ref = addReference(addBlock("T"));
  ref->setPosition(OdGePoint3d(1, 2, 0));
  // The scaling is about the world origin, so it moves the insertion point as well: (1, 2, 0) goes
  // to (2, 4, 0) while the factors go from 1 to 2.
  ASSERT_EQ(ref->transformBy(OdGeMatrix3d::scaling(2.0)), eOk);
  EXPECT_TRUE(ref->scaleFactors() == OdGeScale3d(2, 2, 2));
  EXPECT_TRUE(ref->position().isEqualTo(OdGePoint3d(2, 4, 0)));

  // Mirrored in the XZ plane: |sx| stays, its sign flips and the rotation turns by pi; the
  // block's axes land where the mirror puts them.
  OdGeMatrix3d mirror;
  mirror.setToMirroring(OdGePlane(OdGePoint3d::kOrigin, OdGeVector3d::kYAxis));
  // Taken before transformBy, which changes the very fields that blockTransform is built from.
  const OdGeMatrix3d expected = mirror * ref->blockTransform();
  ASSERT_EQ(ref->transformBy(mirror), eOk);
  // The flipped sign and the half turn work together: the block's x axis becomes -2 turned by pi,
  // which is (2, 0, 0) again, and its y axis becomes 2 turned by pi, which is (0, -2, 0). That is
  // the mirror in the XZ plane.
  EXPECT_TRUE(ref->scaleFactors() == OdGeScale3d(-2, 2, 2));
  EXPECT_NEAR(ref->rotation(), M_PI, 1e-12);
  EXPECT_TRUE(ref->position().isEqualTo(OdGePoint3d(2, -4, 0)));
  EXPECT_TRUE(ref->blockTransform().isEqualTo(expected));

  // Non-uniform: refused, nothing changes.
  OdGeMatrix3d stretch;
  stretch.setToScaling(OdGeScale3d(2, 1, 1));
  EXPECT_EQ(ref->transformBy(stretch), eCannotScaleNonUniformly);
  EXPECT_TRUE(ref->scaleFactors() == OdGeScale3d(-2, 2, 2));
}

TEST_F(BlockRefTest, BlockRefTransformStoresNearOneAsExactlyOne) {
  OdDbBlockReferencePtr ref = addReference(addBlock("T"));
  ref->setScaleFactors(OdGeScale3d(0.1, 0.1, 0.1));
  ASSERT_EQ(ref->transformBy(OdGeMatrix3d::scaling(10.0)), eOk);
  // Compared with EXPECT_EQ and no tolerance, so a factor that is off by one rounding step fails
  // here.
  EXPECT_EQ(ref->scaleFactors().sx, 1.0);
  EXPECT_EQ(ref->scaleFactors().sy, 1.0);
  EXPECT_EQ(ref->scaleFactors().sz, 1.0);
}

TEST_F(BlockRefTest, BlockRefTransformedCopyRefusesNonUniformAndShear) {
  OdDbBlockReferencePtr ref = addReference(addBlock("T"));
  OdGeMatrix3d stretch;
  stretch.setToScaling(OdGeScale3d(2, 1, 1));
  OdGeMatrix3d shear;
  // One off-diagonal entry leaves two axes that are no longer perpendicular (their dot product is
  // 0.5), which no choice of scale, rotation and normal can express. The stretch above keeps its
  // axes perpendicular and differs in their lengths, hence the two different results.
  shear(0, 1) = 0.5;
  OdDbEntityPtr copy;
  EXPECT_EQ(ref->getTransformedCopy(stretch, copy), eCannotScaleNonUniformly);
  EXPECT_EQ(ref->getTransformedCopy(shear, copy), eInvalidInput);
  // The accepted case also shows that the copy is a separate object: the copy moves to z = 9 and
  // the source stays at the origin.
  ASSERT_EQ(ref->getTransformedCopy(OdGeMatrix3d::translation(OdGeVector3d(0, 0, 9)), copy), eOk);
  OdDbBlockReferencePtr moved = OdDbBlockReference::cast(copy.get());
  ASSERT_FALSE(moved.isNull());
  EXPECT_TRUE(moved->position().isEqualTo(OdGePoint3d(0, 0, 9)));
  EXPECT_TRUE(ref->position().isEqualTo(OdGePoint3d::kOrigin));
}

TEST_F(BlockRefTest, BlockRefBlockTransformDecomposesBackIntoItsFields) {
  // With a base point off the origin, the matrix's translation is not the insertion point. Both
  // references therefore insert the same block, so that setBlockTransform can take the same base
  // point into account when it recovers the position.
  const OdDbObjectId block = addBlock("D", OdGePoint3d(1, 1, 0));
  OdDbBlockReferencePtr ref = addReference(block);
  ref->setNormal(OdGeVector3d(0, 1, 1));
  ref->setPosition(OdGePoint3d(3, -2, 5));
  // One negative factor makes the matrix mirrored. Its sign could be put on another axis with a
  // different rotation, so the checks below require it to come back on x with the rotation still
  // 0.75.
  ref->setScaleFactors(OdGeScale3d(-2, 3, 4));
  ref->setRotation(0.75);
  OdDbBlockReferencePtr other = addReference(block);
  ASSERT_EQ(other->setBlockTransform(ref->blockTransform()), eOk);
  EXPECT_TRUE(other->position().isEqualTo(ref->position()));
  EXPECT_TRUE(other->normal().isEqualTo(ref->normal()));
  EXPECT_TRUE(other->scaleFactors() == ref->scaleFactors());
  EXPECT_NEAR(other->rotation(), 0.75, 1e-9);

  OdGeMatrix3d shear;
  shear(0, 1) = 0.5;
  EXPECT_EQ(other->setBlockTransform(shear), eInvalidInput);
}

TEST_F(BlockRefTest, BlockRefUniformBlockRefusesNonUniformScale) {
  const OdDbObjectId block = addBlock("U");
  {
    // The scope closes the writable record before a reference starts to use it.
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(block.openObject(OdDb::kForWrite).get());
    record->setBlockScaling(1);
  }
  OdDbBlockReferencePtr ref = addReference(block);
  ref->setScaleFactors(OdGeScale3d(2, -2, 2));  // magnitudes are compared
  try {
    // The setter reports a refusal by throwing, whereas setBlockTransform below returns its result
    // code. Here the magnitudes are 2, 3 and 2.
    ref->setScaleFactors(OdGeScale3d(2, 3, 2));
    ADD_FAILURE() << "non-uniform scale accepted";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eCannotScaleNonUniformly);
  }
  OdGeMatrix3d stretch;
  stretch.setToScaling(OdGeScale3d(2, 1, 1));
  EXPECT_EQ(ref->setBlockTransform(stretch), eCannotScaleNonUniformly);
}

TEST_F(BlockRefTest, BlockRefAuditRepairsItsBlockRecordAndScale) {
  // A reference to something that is no block gets a stand-in named after the id.
  const OdDbObjectId notABlock = m_db->idOfLayerZero();
  OdDbBlockReferencePtr lost = addReference(OdDbObjectId());
  // Both bad values are written straight into the implementation, past the setters, so that the
  // audit is what meets them.
  lost->refImpl()->m_blockId = notABlock;
  lost->refImpl()->m_scale.set(0, 1, 1);
  BlkRefAuditLog second;
  second.setFixErrors(true);
  lost->auditObject(&second);
  // One line for each planted error. The block record's line comes second, which is why index 1 is
  // checked below.
  ASSERT_EQ(second.lines.size(), 2u);
  const std::string handle = OdDbHandle(notABlock.handle()).ascii().toUtf8();
  EXPECT_EQ(second.lines[1], "BlockTableRecord " + handle + " | Invalid | Created");
  EXPECT_EQ(recordName(lost->blockTableRecord()), "$TD_AUDIT_GENERATED_" + handle);
  // The zero x factor is replaced by 1; y and z were already valid.
  EXPECT_TRUE(lost->scaleFactors() == OdGeScale3d(1, 1, 1));
  EXPECT_EQ(second.numErrors(), 2);
  EXPECT_EQ(second.errorsFixed(), 2);

  // Without fixes the audit only reports.
  lost->refImpl()->m_scale.set(0, 1, 1);
  BlkRefAuditLog report;
  lost->auditObject(&report);
  // One error this time, because the block id was repaired by the first audit and just the scale
  // was spoiled again.
  EXPECT_EQ(report.numErrors(), 1);
  EXPECT_EQ(report.errorsFixed(), 0);
  EXPECT_EQ(lost->refImpl()->m_scale.sx, 0.0);
}

TEST_F(BlockRefTest, BlockRefRegistersWithItsBlock) {
  const OdDbObjectId first = addBlock("A");
  const OdDbObjectId second = addBlock("B");
  OdDbBlockReferencePtr ref = addReference(first);
  // Opens the record anew for each count and lets it go on return, so no open record is left
  // behind when the reference next changes its block.
  auto refsOf = [](const OdDbObjectId& id) {
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(id.openObject().get());
    OdDbObjectIdArray ids;
    record->getBlockReferenceIds(ids);
    return ids.size();
  };
  EXPECT_TRUE(ref->refImpl()->m_registered);
  EXPECT_EQ(refsOf(first), 1u);
  ref->setBlockTableRecord(second);
  // Changing the block takes the reference out of the old block's list as well as adding it to the
  // new one.
  EXPECT_EQ(refsOf(first), 0u);
  EXPECT_EQ(refsOf(second), 1u);

  // A reference given its block before it became resident registers when it is closed.
  OdDbBlockReferencePtr early = OdDbBlockReference::createObject();
  early->setBlockTableRecord(first);
  {
    OdDbBlockTableRecordPtr space =
        OdDbBlockTableRecord::cast(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite).get());
    space->appendOdDbEntity(early.get());
  }
  // Being appended is not enough: the count stays at 0 while the new reference is still open.
  EXPECT_EQ(refsOf(first), 0u);
  // The id is read first, since release() leaves the pointer empty.
  const OdDbObjectId earlyId = early->selfId();
  early.release();
  EXPECT_EQ(refsOf(first), 1u);
  OdDbBlockReferencePtr reopened = OdDbBlockReference::cast(earlyId.openObject().get());
  EXPECT_TRUE(reopened->refImpl()->m_registered);
}

TEST_F(BlockRefTest, BlockRefExplodePlacesNestedReferencesAndStopsInSelfContainingBlocks) {
  const OdDbObjectId inner = addBlock("INNER");
  const OdDbObjectId outer = addBlock("OUTER", OdGePoint3d(1, 0, 0));
  {
    OdDbBlockReferencePtr nested = OdDbBlockReference::createObject();
    nested->setPosition(OdGePoint3d(3, 0, 0));
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(outer.openObject(OdDb::kForWrite).get());
    record->appendOdDbEntity(nested.get());
    nested->setBlockTableRecord(inner);
  }
  OdDbBlockReferencePtr ref = addReference(outer);
  ref->setPosition(OdGePoint3d(0, 10, 0));
  OdRxObjectPtrArray pieces;
  ASSERT_EQ(ref->explode(pieces), eOk);
  ASSERT_EQ(pieces.size(), 1u);
  OdDbBlockReferencePtr piece = OdDbBlockReference::cast(pieces[0].get());
  ASSERT_FALSE(piece.isNull());
  // The nested position goes through OUTER's insertion: (3, 0, 0) less the base point (1, 0, 0)
  // plus the position (0, 10, 0).
  EXPECT_TRUE(piece->position().isEqualTo(OdGePoint3d(2, 10, 0)));  // base point (1, 0, 0) moved away

  // A block that inserts itself: measuring it stops at the second visit and leaves no mark.
  const OdDbObjectId loop = addBlock("LOOP");
  {
    OdDbBlockReferencePtr self = OdDbBlockReference::createObject();
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(loop.openObject(OdDb::kForWrite).get());
    record->appendOdDbEntity(self.get());
    self->setBlockTableRecord(loop);
  }
  OdDbBlockReferencePtr looping = addReference(loop);
  OdGeExtents3d extents;
  // LOOP holds nothing but the reference to itself, so there is no geometry to measure and the
  // result is eInvalidExtents.
  EXPECT_EQ(looping->extentsByExplode(extents, OdGeMatrix3d()), eInvalidExtents);
  OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(loop.openObject().get());
  // The bit has to be cleared on the early way out too; if it stayed set, a later measurement
  // could take its first visit for a second one.
  EXPECT_EQ(record->secondFlags() & OdDbBlockTableRecordImpl::kComputingExtents, 0);

  // A block that may not be exploded says so.
  {
    OdDbBlockTableRecordPtr writable = OdDbBlockTableRecord::cast(outer.openObject(OdDb::kForWrite).get());
    writable->setExplodable(false);
  }
  OdRxObjectPtrArray none;
  // The same reference exploded without trouble above, so the permission is looked up in the block
  // at each call and not remembered from before.
  EXPECT_EQ(ref->explode(none), eCannotExplodeEntity);
}
