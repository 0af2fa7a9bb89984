// Clipped block references: the spatial filter's definition, extents and file fields, and the
// reference drawing its block inside the filter's boundary.
#include <cmath>
#include "tests/support/RecordingGeometry.h"
#include "BlockRefTestSupport.h"
#include "db/core/index/OdDbSpatialFilter.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdError.h"
#include "tests/support/HeaderVariable.h"

namespace {
OdGePoint2dArray points(std::initializer_list<OdGePoint2d> list) {
  OdGePoint2dArray out;
  for (const OdGePoint2d& p : list) out.append(p);
  return out;
}

// Stores `filter` as the reference's "ACAD_FILTER" / "SPATIAL" entry.
void attachFilter(OdDbBlockReference* ref, OdDbObject* filter) {
  // The extension dictionary must exist before its id is opened on the next line.
  ref->createExtensionDictionary();
  OdDbDictionaryPtr xdict =
      OdDbDictionary::cast(ref->xdictionaryId().openObject(OdDb::kForWrite).get());
  OdDbDictionaryPtr filters = OdDbDictionary::createObject();
  // The inner dictionary is placed before it receives the filter, so the filter joins an owner
  // that already belongs to the reference. Tests can then reach it through its own id.
  xdict->setAt(u"ACAD_FILTER", filters.get());
  filters->setAt(u"SPATIAL", filter);
}

// An entity that only has extents.
class BoxEntity : public OdDbEntity {
 public:
  // Stands in for real geometry where a test needs a block with exactly known extents.
  BoxEntity() : OdDbEntity(new OdDbEntityImpl()) {}
  OdResult geometricExtents(OdGeExtents3d& extents) const override {
    extents = box;
    return eOk;
  }
  OdGeExtents3d box;
};

int countDrawn(const KxDrawLog& log, const std::string& word) {
  return int(log.only({word}).size());
}
}  // namespace

TEST_F(BlockRefTest, BlkSpatialFilterDefinitionAndExtents) {
  OdDbSpatialFilterPtr filter = OdDbSpatialFilter::createObject();
  // The lambda turns the outcome into a code. A call that does not throw yields eOk, which then
  // fails the comparison.
  EXPECT_EQ(OdError(eNotInitializedYet).code(), [&] {
    try {
      filter->boundaryExtents();
    } catch (const OdError& e) {
      return e.code();
    }
    return eOk;
  }());

  // The plane at elevation 2 with normal z: clip space is reference space moved down by 2.
  filter->setDefinitionByPlane(points({{0, 0}, {10, 5}}), OdGeVector3d::kZAxis, 2.0,
                               kOdDbSpatialFilterNoClip, -1.0, true);
  EXPECT_TRUE(filter->isEnabled());
  // A point on the clip plane, at z = 2 in reference space, lands at z = 0 in clip space. The
  // front and back distances count from there.
  EXPECT_TRUE(filter->clipMatrix().isEqualTo(OdGeMatrix3d::translation(OdGeVector3d(0, 0, -2))));
  EXPECT_DOUBLE_EQ(filter->invertedClipData().elevation, 2.0);
  const OdGeExtents3d box = filter->boundaryExtents();
  // No front plane: the volume reaches 1e300; the back plane stops it at -1.
  EXPECT_EQ(box.minPoint(), OdGePoint3d(0, 0, -1));
  EXPECT_EQ(box.maxPoint().z, kOdDbSpatialFilterNoClip);
  EXPECT_EQ(box.maxPoint().x, 10.0);

  OdGiClipBoundary boundary;
  bool enabled = false;
  filter->clipBoundaryForDraw(boundary, enabled, false);
  EXPECT_TRUE(enabled);
  // kOdDbSpatialFilterNoClip for the front distance becomes a cleared flag, while the back
  // distance -1 becomes a set one.
  EXPECT_FALSE(boundary.m_bClippingFront);
  EXPECT_TRUE(boundary.m_bClippingBack);
  // Two points are enough: they are opposite corners of a rectangle, here (0, 0) and (10, 5), and
  // are handed on without being expanded to four.
  EXPECT_EQ(boundary.m_Points.size(), 2u);
  EXPECT_EQ(boundary.m_ptPoint, OdGePoint3d(0, 0, 2));

  // A degenerate clip matrix is handed to the geometry as the identity.
  OdGeMatrix3d flat;
  // A zero on the diagonal flattens z, so this matrix has no inverse.
  flat.entry[2][2] = 0.0;
  filter->setDefinition(points({{0, 0}, {1, 1}}), flat, kOdDbSpatialFilterNoClip,
                        kOdDbSpatialFilterNoClip, true);
  filter->clipBoundaryForDraw(boundary, enabled, false);
  EXPECT_TRUE(boundary.m_xToClipSpace.isIdentity());
}

TEST_F(BlockRefTest, BlkSpatialFilterFileFieldsRoundTrip) {
  OdDbSpatialFilterPtr filter = OdDbSpatialFilter::createObject();
  // A tilted plane, front and back distances of opposite sign and a false enabled flag give the
  // fields distinct values, so that a dropped or swapped one is noticed after the round trip.
  filter->setDefinitionByPlane(points({{0, 0}, {4, 0}, {4, 3}}), OdGeVector3d(0, 1, 0), 1.5, 7.0,
                               -7.0, false);
  OdGeMatrix3d inverseBlock = OdGeMatrix3d::translation(OdGeVector3d(-5, -6, 0));
  filter->setInverseBlockMatrix(inverseBlock);
  // Shared by both file formats, so that DWG and DXF are held to the same fields. The z range is
  // -7 to 7 and not shifted by the elevation 1.5, because the extents are in clip space and the
  // elevation is part of the matrix.
  auto same = [&](OdDbSpatialFilter* copy) {
    EXPECT_EQ(copy->boundary().size(), 3u);
    EXPECT_EQ(copy->boundary()[2], OdGePoint2d(4, 3));
    EXPECT_FALSE(copy->isEnabled());
    EXPECT_TRUE(copy->clipMatrix().isEqualTo(filter->clipMatrix()));
    EXPECT_TRUE(copy->inverseBlockMatrix().isEqualTo(inverseBlock));
    EXPECT_EQ(copy->boundaryExtents().minPoint().z, -7.0);
    EXPECT_EQ(copy->boundaryExtents().maxPoint().z, 7.0);
  };

  OdDbMemoryDwgFilerPtr dwg =
      OdDbMemoryDwgFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, m_db.get());
  filter->writeDwgFields(dwg.get());
  // The filler that was written to is also the one read from, so it has to return to its start
  // first.
  dwg->rewind();
  OdDbSpatialFilterPtr fromDwg = OdDbSpatialFilter::createObject();
  ASSERT_EQ(fromDwg->readDwgFields(dwg.get()), eOk);
  same(fromDwg.get());

  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, m_db.get());
  filter->writeDxfFields(dxf.get());
  dxf->rewind();
  OdDbSpatialFilterPtr fromDxf = OdDbSpatialFilter::createObject();
  ASSERT_EQ(fromDxf->readDxfFields(dxf.get()), eOk);
  same(fromDxf.get());
}

TEST_F(BlockRefTest, BlkSpatialFilterDxfRefusesMorePointsThanAnnounced) {
  auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, m_db.get());
  dxf->add(100, OdString(u"AcDbFilter"));
  dxf->add(100, OdString(u"AcDbSpatialFilter"));
  // Announces one boundary point, and two follow under group 10. The second would have index 1 in
  // a boundary of size 1.
  dxf->add(70, OdInt64(1));
  dxf->add(10, OdGePoint3d(0, 0, 0));
  dxf->add(10, OdGePoint3d(1, 1, 0));
  dxf->rewind();
  OdDbSpatialFilterPtr filter = OdDbSpatialFilter::createObject();
  try {
    // The refusal is expected as an exception, so the returned result is not looked at; FAIL
    // reports a read that simply comes back.
    filter->readDxfFields(dxf.get());
    FAIL() << "read past the announced points";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eInvalidIndex);
  }
}

TEST_F(BlockRefTest, BlkClippedReferenceDrawsInsideItsBoundary) {
  const OdDbObjectId block = addBlock("CLIPPED");
  addLine(block, OdGePoint3d(0, 0, 0), OdGePoint3d(20, 0, 0));
  OdDbBlockReferencePtr ref = addReference(block);
  OdDbSpatialFilterPtr filter = OdDbSpatialFilter::createObject();
  // The rectangle spans x from 0 to 10, so the line drawn to x = 20 runs out of it.
  filter->setDefinitionByPlane(points({{0, -1}, {10, 1}}), OdGeVector3d::kZAxis, 0.0,
                               kOdDbSpatialFilterNoClip, kOdDbSpatialFilterNoClip, true);
  attachFilter(ref.get(), filter.get());

  // One row for each combination of header variable and filter state, with what the draw must then
  // record. The number of clips applies to the begin and the end calls alike.
  struct Case {
    OdInt16 xclipframe;
    bool enabled;
    int clips;
    bool hiddenFrame;  // generated, but fully transparent
  };
  // The first three rows change the frame setting and still expect one clip: the variable governs
  // how the frame is shown, not whether the block is clipped. The last row turns the filter off,
  // which removes the clip and the hidden frame together.
  for (const Case& c : {Case{0, true, 1, true}, Case{1, true, 1, false}, Case{2, true, 1, false},
                        Case{0, false, 0, false}}) {
    ASSERT_EQ(kxSetHeaderVariable(m_db, u"$XCLIPFRAME", 280, OdInt64(c.xclipframe)), eOk);
    {
      OdDbSpatialFilterPtr writable =
          OdDbSpatialFilter::cast(filter->selfId().openObject(OdDb::kForWrite).get());
      // The filter's own boundary and matrix are passed back in, so the enabled flag is what
      // varies between the rows. The writable pointer goes out of scope before the draw.
      writable->setDefinition(writable->boundary(), writable->clipMatrix(),
                              kOdDbSpatialFilterNoClip, kOdDbSpatialFilterNoClip, c.enabled);
    }
    // A fresh log for each row keeps the counts from adding up across rows.
    KxDrawLog log;
    KxRecordingWorldDraw draw(log);
    ref->drawInWorld(&draw);
    EXPECT_EQ(countDrawn(log, "beginClipBoundary"), c.clips) << c.xclipframe;
    EXPECT_EQ(countDrawn(log, "endClipBoundary"), c.clips) << c.xclipframe;
    EXPECT_EQ(countDrawn(log, "beginModelTransform"), countDrawn(log, "endModelTransform"));
    const std::vector<std::string> transparencies = log.only({"assignTransparency"});
    // The empty test has to come first, since front() on an empty vector is undefined. A row that
    // records no transparency counts as not hidden.
    const bool hidden =
        !transparencies.empty() && transparencies.front() == "assignTransparency 0x2000000";
    EXPECT_EQ(hidden, c.hiddenFrame) << c.xclipframe;
  }
}

TEST_F(BlockRefTest, BlkFilterEntryOfTheWrongClassStopsTheDraw) {
  const OdDbObjectId block = addBlock("WRONG");
  OdDbBlockReferencePtr ref = addReference(block);
  OdDbXrecordPtr notAFilter = OdDbXrecord::createObject();
  attachFilter(ref.get(), notAFilter.get());
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  EXPECT_THROW(ref->drawInWorld(&draw), OdError);
  // The exception must not leave a transform pushed on the geometry. The check compares the two
  // counts, so it holds as well if the draw stops before the first push.
  EXPECT_EQ(countDrawn(log, "beginModelTransform"), countDrawn(log, "endModelTransform"));
}

TEST_F(BlockRefTest, BlkInvertedClipCutsTheBoundaryOutOfTheFrame) {
  // The square (2,2)-(4,4) inside the frame (0,0)-(10,10).
  OdGePoint2dArray polygon;
  ASSERT_TRUE(
      odDbSlitPolygon(points({{2, 2}, {4, 4}}), OdGePoint2d(0, 0), OdGePoint2d(10, 10), polygon));
  ASSERT_EQ(polygon.size(), 11u);
  // Sums the cross products of neighbouring points, which gives twice the signed area; the modulo
  // joins the last point to the first. The square and the slit are left out of the area only if
  // the outline runs around them the opposite way to the frame. The absolute value below accepts
  // either overall direction.
  double twiceArea = 0.0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const OdGePoint2d& a = polygon[i];
    const OdGePoint2d& b = polygon[(i + 1) % polygon.size()];
    twiceArea += a.x * b.y - b.x * a.y;
  }
  // The frame less the square, less the slit (2 long, 0.00004 wide).
  EXPECT_NEAR(std::fabs(twiceArea) / 2.0, 96.0 - 2 * 0.00004, 1e-6);
  // Counts exact matches over the whole polygon. A frame corner that was lost would give 3, and
  // one repeated to close the outline would give 5.
  int corners = 0;
  for (const OdGePoint2d& corner :
       {OdGePoint2d(0, 0), OdGePoint2d(0, 10), OdGePoint2d(10, 10), OdGePoint2d(10, 0)})
    for (const OdGePoint2d& p : polygon) corners += p == corner ? 1 : 0;
  EXPECT_EQ(corners, 4);

  // Without boundary points there is nothing to cut out, and the call throws instead of returning
  // false.
  EXPECT_THROW(odDbSlitPolygon(OdGePoint2dArray(), OdGePoint2d(0, 0), OdGePoint2d(1, 1), polygon),
               OdError);

  // A reference with an inverted clip hands the geometry the slit polygon, framed by its block's
  // extents (grown by 5%).
  const OdDbObjectId block = addBlock("FRAMED");
  {
    // The object comes from a plain new and already carries its first reference, so the smart
    // pointer attaches to it without adding another.
    OdSmartPtr<BoxEntity> box(new BoxEntity(), kOdRxObjAttach);
    box->box.set(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 10, 0));
    OdDbBlockTableRecordPtr record =
        OdDbBlockTableRecord::cast(block.openObject(OdDb::kForWrite).get());
    record->appendOdDbEntity(box.get());
  }
  OdDbBlockReferencePtr ref = addReference(block);
  OdDbSpatialFilterPtr filter = OdDbSpatialFilter::createObject();
  filter->setDefinitionByPlane(points({{2, 2}, {4, 4}}), OdGeVector3d::kZAxis, 0.0,
                               kOdDbSpatialFilterNoClip, kOdDbSpatialFilterNoClip, true);
  // The flag is set directly in the implementation, after the definition, so the filter still
  // holds its two-point boundary and now means the area outside it.
  static_cast<OdDbSpatialFilterImpl*>(OdDbObjectImpl::getImpl(filter.get()))->m_inverted = true;
  attachFilter(ref.get(), filter.get());
  // The id is taken before release() empties the pointer. Closing and reopening the reference ends
  // the write access under which the filter was attached.
  const OdDbObjectId refId = ref->selfId();
  ref.release();
  ref = OdDbBlockReference::cast(refId.openObject().get());
  const OdGePoint2dArray derived = filter->derivedBoundaryPoints();
  ASSERT_EQ(derived.size(), 11u);
  bool grownFrame = false;
  // The block's box runs from 0 to 10, and 5% of 10 is 0.5, so the frame's lower corner is
  // expected at (-0.5, -0.5).
  for (const OdGePoint2d& p : derived) grownFrame |= p.isEqualTo(OdGePoint2d(-0.5, -0.5));
  EXPECT_TRUE(grownFrame);
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  ref->drawInWorld(&draw);
  // The log entry carries the number of points, so 11 shows that the derived polygon reached the
  // geometry and not the filter's own two points.
  EXPECT_EQ(log.only({"beginClipBoundary"}), std::vector<std::string>{"beginClipBoundary 11"});
}

TEST_F(BlockRefTest, BlkInvertedClipSurvivesAFileAsAnOrdinaryOne) {
  const OdDbObjectId block = addBlock("TRIP");
  {
    OdSmartPtr<BoxEntity> box(new BoxEntity(), kOdRxObjAttach);
    box->box.set(OdGePoint3d(0, 0, 0), OdGePoint3d(10, 10, 0));
    OdDbBlockTableRecordPtr record =
        OdDbBlockTableRecord::cast(block.openObject(OdDb::kForWrite).get());
    record->appendOdDbEntity(box.get());
  }
  OdDbBlockReferencePtr ref = addReference(block);
  OdDbSpatialFilterPtr filter = OdDbSpatialFilter::createObject();
  filter->setDefinitionByPlane(points({{2, 2}, {4, 4}}), OdGeVector3d::kZAxis, 0.0,
                               kOdDbSpatialFilterNoClip, kOdDbSpatialFilterNoClip, true);
  // The raw pointer stays usable for the whole test because filter keeps the object alive.
  auto* impl = static_cast<OdDbSpatialFilterImpl*>(OdDbObjectImpl::getImpl(filter.get()));
  impl->m_inverted = true;
  attachFilter(ref.get(), filter.get());
  ref.release();

  // Saved: an ordinary clip with the slit polygon, its own boundary in the round-trip xrecord.
  impl->convertForSaveVersion(filter.get(), 27);
  // From here boundary() gives the 11 points of the slit polygon where it gave the 2 corners
  // before.
  const OdGePoint2dArray saved = filter->boundary();
  EXPECT_EQ(saved.size(), 11u);
  // The extension dictionary exists now because it holds the round-trip xrecord.
  EXPECT_FALSE(filter->xdictionaryId().isNullOrErased());

  // What a read of that file gives: the flag is gone, the derived polygon is the boundary.
  impl->m_inverted = false;
  // Flag and derived polygon are reset by hand, which imitates a read without a filer. The
  // 11-point boundary and the xrecord stay as the conversion left them, and the restore needs
  // both.
  impl->m_derivedBoundary.clear();
  impl->restoreInvertedClip(filter.get());
  EXPECT_TRUE(filter->isInverted());
  // The two original corners are the boundary again, and the 11 points have moved back to being
  // the derived polygon.
  ASSERT_EQ(filter->boundary().size(), 2u);
  EXPECT_EQ(filter->boundary()[1], OdGePoint2d(4, 4));
  EXPECT_EQ(filter->derivedBoundaryPoints().size(), 11u);
  // The xrecord is used up by the restore, and the dictionary that held it goes too.
  EXPECT_TRUE(filter->xdictionaryId().isNullOrErased());

  // A file whose clip was edited by a program that ignores the xrecord keeps the ordinary clip.
  OdDbSpatialFilterPtr edited = OdDbSpatialFilter::createObject();
  edited->setDefinitionByPlane(points({{0, 0}, {1, 1}}), OdGeVector3d::kZAxis, 0.0,
                               kOdDbSpatialFilterNoClip, kOdDbSpatialFilterNoClip, true);
  // The filter has to be in the database before it can be given an extension dictionary entry.
  m_db->addObjectWithOwner(edited.get());
  OdDbXrecordPtr stale;
  edited->xdictEntryForWrite(stale, u"ACAD_XREC_ROUNDTRIP");
  OdResBufPtr chain = OdResBuf::newRb(102, OdString(u"ACAD_INVERTEDCLIP_ROUNDTRIP"));
  // The calls are strung together, each link hanging on the node added before it. The first marker
  // is followed by the filter's own boundary point (5, 5), the compare marker by the clip the file
  // was saved with, (9, 9). The filter's actual boundary is (0, 0), (1, 1), so the comparison
  // fails.
  chain->setNext(OdResBuf::newRb(10, OdGePoint3d(5, 5, 0)).get())
      ->setNext(OdResBuf::newRb(102, OdString(u"ACAD_INVERTEDCLIP_ROUNDTRIP_COMPARE")).get())
      ->setNext(OdResBuf::newRb(10, OdGePoint3d(9, 9, 0)).get());
  stale->setFromRbChain(chain.get());
  // Closes the xrecord before the restore has to read and remove it.
  stale.release();
  static_cast<OdDbSpatialFilterImpl*>(OdDbObjectImpl::getImpl(edited.get()))
      ->restoreInvertedClip(edited.get());
  EXPECT_FALSE(edited->isInverted());
  EXPECT_EQ(edited->boundary().size(), 2u);
  // The xrecord is removed although it was not applied, so it cannot be matched against a later
  // boundary.
  EXPECT_TRUE(edited->xdictionaryId().isNullOrErased());
}
