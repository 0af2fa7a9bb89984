// Pictures and underlays whose inverted clip was saved for an older version: the file holds the
// outline around the clip as a plain clip, and the clip itself in a round-trip xrecord. Reading
// the file gives the inverted clip back.
#include <algorithm>
#include "DxfReadTestSupport.h"
#include "db/entities/images/OdDbRasterImage.h"
#include "db/entities/images/OdDbUnderlayReference.h"

using namespace dxfread;

namespace {

using Points = std::vector<OdGePoint2d>;

// The outline an older version keeps for the clip (1, 1)-(3, 2) of a 4 x 3 picture.
const Points kSavedOutline = {{1, 1},     {-0.5, 1},   {-0.5, -0.5}, {3.5, -0.5},
                              {3.5, 2.5}, {-0.5, 2.5}, {-0.5, 1},    {1, 1}};
// A closed ring: the first corner is repeated at the end, so the rectangle has five points. The
// tests compare whole arrays, so the read must give that last point back too.
const Points kClip = {{1, 1}, {3, 1}, {3, 2}, {1, 2}, {1, 1}};

// Writes each point as an x group `code` and a y group `code + 10`: 14 gives 14/24 pairs, 11 gives
// 11/21. Code 10, used for the xrecord, also gets a zero z in group 30. The six decimals of
// std::to_string hold these coordinates exactly, so the tests can compare with plain equality.
void appendPoints(Groups& groups, int code, const Points& points) {
  for (const OdGePoint2d& p : points) {
    groups.push_back({code, std::to_string(p.x)});
    groups.push_back({code + 10, std::to_string(p.y)});
    if (code == 10) groups.push_back({30, "0.0"});
  }
}

Groups imageEntity() {
  Groups groups = {{0, "IMAGE"},
                   {5, "40"},
                   {330, "1F"},
                   {102, "{ACAD_XDICTIONARY"},
                   {360, "41"},
                   {102, "}"},
                   {100, "AcDbEntity"},
                   {8, "0"},
                   {100, "AcDbRasterImage"},
                   {90, "0"},
                   {10, "0.0"},
                   {20, "0.0"},
                   {30, "0.0"},
                   {11, "1.0"},
                   {21, "0.0"},
                   {31, "0.0"},
                   {12, "0.0"},
                   {22, "1.0"},
                   {32, "0.0"},
                   {13, "4.0"},
                   {23, "3.0"},
                   {70, "7"},
                   {280, "1"},
                   {71, "2"},
                   {91, std::to_string(kSavedOutline.size())}};
  // Must follow group 91 directly, whose count (8) comes from the same array.
  appendPoints(groups, 14, kSavedOutline);
  return groups;
}

// Uses the same handles as the picture, 40 for itself and 41 for its dictionary, so
// roundTripObjects fits either entity. No count is written ahead of the outline here.
Groups pdfUnderlayEntity() {
  Groups groups = {{0, "PDFUNDERLAY"},
                   {5, "40"},
                   {330, "1F"},
                   {102, "{ACAD_XDICTIONARY"},
                   {360, "41"},
                   {102, "}"},
                   {100, "AcDbEntity"},
                   {8, "0"},
                   {100, "AcDbUnderlayReference"},
                   {10, "0.0"},
                   {20, "0.0"},
                   {30, "0.0"},
                   {41, "1.0"},
                   {42, "1.0"},
                   {43, "1.0"},
                   {280, "31"},
                   {281, "50"},
                   {282, "0"}};
  appendPoints(groups, 11, kSavedOutline);
  return groups;
}

// The entity's extension dictionary (41) and its round-trip xrecord (42), which keeps `clip` and
// the outline saved as `compare`.
Groups roundTripObjects(const Points& clip, const Points& compare) {
  // The handles tie the chain together in both directions: entity 40 owns dictionary 41, which
  // owns xrecord 42, and each 330 names the owner.
  Groups groups = {{0, "DICTIONARY"},
                   {5, "41"},
                   {330, "40"},
                   {100, "AcDbDictionary"},
                   {280, "1"},
                   {3, "ACAD_XREC_ROUNDTRIP"},
                   {360, "42"},
                   {0, "XRECORD"},
                   {5, "42"},
                   {330, "41"},
                   {100, "AcDbXrecord"},
                   {280, "1"},
                   {102, "ACAD_INVERTEDCLIP_ROUNDTRIP"}};
  appendPoints(groups, 10, clip);
  // Both point lists use code 10, so this marker alone tells where the clip ends and the saved
  // outline begins.
  groups.push_back({102, "ACAD_INVERTEDCLIP_ROUNDTRIP_COMPARE"});
  appendPoints(groups, 10, compare);
  return groups;
}

// The small drawing with `entity` in model space and `objects` in the objects section.
std::string drawingWith(const Groups& entity, const Groups& objects) {
  Groups groups = smallDrawing();
  auto objectsSection = std::find(groups.begin(), groups.end(), Groups::value_type{2, "OBJECTS"});
  // Two groups back from the section's name are its own SECTION and the ENDSEC before it, so the
  // entity lands at the end of the preceding section.
  groups.insert(objectsSection - 2, entity.begin(), entity.end());
  // The objects go ahead of the closing ENDSEC and EOF. end() is taken afresh because the insert
  // above invalidates earlier iterators.
  groups.insert(groups.end() - 2, objects.begin(), objects.end());
  return dxfText(groups);
}

// A removed object may leave no id at all or an id marked erased; either counts.
bool isGone(const OdDbObjectId& id) { return id.isNull() || id.isErased(); }

using InvertedClipRoundTripRead = DxfReadTest;
}  // namespace

TEST_F(InvertedClipRoundTripRead, APictureTakesBackItsInvertedClip) {
  kxdump::ReadResult r = read(drawingWith(imageEntity(), roundTripObjects(kClip, kSavedOutline)));
  ASSERT_TRUE(r.db) << r.normalError;
  // Handles are hexadecimal in the file, so group 5 "40" is 0x40 here.
  OdDbRasterImagePtr image = OdDbRasterImage::cast(r.db->getOdDbObjectId(0x40).openObject().get());
  ASSERT_FALSE(image.isNull());
  EXPECT_TRUE(image->isClipInverted());
  EXPECT_EQ(image->clipBoundary(), kClip);
  // The outline is what the inverted clip is drawn with; the xrecord and the dictionary it left
  // empty are gone.
  auto* impl = static_cast<OdDbRasterImageEntityImpl*>(OdDbObjectImpl::getImpl(image.get()));
  EXPECT_EQ(impl->m_invertedClip, kSavedOutline);
  EXPECT_TRUE(isGone(r.db->getOdDbObjectId(0x42)));
  EXPECT_TRUE(isGone(image->xdictionaryId()));
}

TEST_F(InvertedClipRoundTripRead, APictureWhoseClipChangedSinceKeepsItAndDropsTheXrecord) {
  Points other = kSavedOutline;
  // Moves one vertex from -0.5 to -0.25 and keeps the count at eight, so only comparing
  // coordinates can show that the outlines differ.
  other[1].x = -0.25;
  kxdump::ReadResult r = read(drawingWith(imageEntity(), roundTripObjects(kClip, other)));
  ASSERT_TRUE(r.db) << r.normalError;
  OdDbRasterImagePtr image = OdDbRasterImage::cast(r.db->getOdDbObjectId(0x40).openObject().get());
  ASSERT_FALSE(image.isNull());
  EXPECT_FALSE(image->isClipInverted());
  EXPECT_EQ(image->clipBoundary(), kSavedOutline);
  EXPECT_TRUE(isGone(r.db->getOdDbObjectId(0x42)));
}

TEST_F(InvertedClipRoundTripRead, AnUnderlayTakesBackItsInvertedClip) {
  kxdump::ReadResult r =
      read(drawingWith(pdfUnderlayEntity(), roundTripObjects(kClip, kSavedOutline)));
  ASSERT_TRUE(r.db) << r.normalError;
  OdDbUnderlayReferencePtr underlay =
      OdDbUnderlayReference::cast(r.db->getOdDbObjectId(0x40).openObject().get());
  ASSERT_FALSE(underlay.isNull());
  EXPECT_EQ(underlay->clipPoints(), kClip);
  // The clip and the outline drawn for it are separate answers: five points above, eight here.
  EXPECT_EQ(underlay->effectiveClipOutline(), kSavedOutline);
  EXPECT_TRUE(isGone(r.db->getOdDbObjectId(0x42)));
}

TEST_F(InvertedClipRoundTripRead, AnUnderlayWhoseClipChangedSinceKeepsItAndTheXrecord) {
  Points other = kSavedOutline;
  // Drops the closing (1, 1). The seven points left all match the entity's first seven, so the
  // difference shows only in the length.
  other.pop_back();
  kxdump::ReadResult r = read(drawingWith(pdfUnderlayEntity(), roundTripObjects(kClip, other)));
  ASSERT_TRUE(r.db) << r.normalError;
  OdDbUnderlayReferencePtr underlay =
      OdDbUnderlayReference::cast(r.db->getOdDbObjectId(0x40).openObject().get());
  ASSERT_FALSE(underlay.isNull());
  EXPECT_EQ(underlay->clipPoints(), kSavedOutline);
  // Unlike the picture, an underlay whose outline does not match leaves the xrecord in place.
  EXPECT_FALSE(isGone(r.db->getOdDbObjectId(0x42)));
}
