// The file forms of a section: DWG fields and DXF groups.
#include <algorithm>
#include "db/entities/OdDbDwgCount.h"
#include "db/entities/sections/OdDbSection.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

namespace {

constexpr const OdChar* kSectionSubclass = u"AcDbSection";
// Bits 1 and 4 are the two that are kept. A flag value of 7 read from a file sets both switches
// and is written back as 5.
constexpr OdInt32 kLiveFlag = 1;
constexpr OdInt32 kFollowsNormalFlag = 4;
// Three bit-coded doubles of at least two bits each.
constexpr unsigned kMinPointBits = 6;

OdInt32 flagsOf(const OdDbSectionImpl& impl) {
  return (impl.m_liveSectionEnabled ? kLiveFlag : 0) |
         (impl.m_viewingDirectionFollowsNormal ? kFollowsNormalFlag : 0);
}

// Both switches are assigned from the value, so a clear bit turns its switch off. This is the
// inverse of flagsOf.
void setFlags(OdDbSectionImpl& impl, OdInt32 flags) {
  impl.m_liveSectionEnabled = (flags & kLiveFlag) != 0;
  impl.m_viewingDirectionFollowsNormal = (flags & kFollowsNormalFlag) != 0;
}

// Peeks without consuming, so the group that ends the section's data is still there for the next
// reader. Code 100 opens another subclass and 1001 starts extended data.
bool atSectionGroupsEnd(OdDbDxfFiler* filer) {
  if (filer->atEOF() || filer->atEndOfObject()) return true;
  const int code = filer->peekGroupCode();
  return code == 100 || code == 1001 || code < 0;
}

// Up to `count` groups `code`; another group ends the run early and is left for the caller.
void readDxfPoints(OdDbDxfFiler* filer, OdInt32 count, int code, std::vector<OdGePoint3d>& points) {
  // Points are appended, so whatever the vector already holds stays in front. A zero or negative
  // count reads nothing.
  for (OdInt32 i = 0; i < count && !atSectionGroupsEnd(filer); ++i) {
    if (filer->nextItem() != code) {
      // nextItem has already consumed the foreign group. Without the push back, the switch in
      // readDxfFields would miss it.
      filer->pushBackItem();
      return;
    }
    points.push_back(filer->rdPoint3d());
  }
}

}  // namespace

// Fields carry no tags in DWG, so the order and width of each read must match writeDwgFields
// exactly. Change the two together.
OdResult OdDbSection::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbSectionImpl* impl = sectionImpl();
  // The loops below append, so points from an earlier state must go first.
  impl->m_vertices.clear();
  impl->m_state = filer->rdInt32();
  setFlags(*impl, filer->rdInt32());
  impl->m_name = filer->rdString();
  impl->m_verticalDirection = filer->rdVector3d();
  impl->m_topHeight = filer->rdDouble();
  impl->m_bottomHeight = filer->rdDouble();
  impl->m_indicatorTransparency = filer->rdInt16();
  impl->m_indicatorFillColor.readDwgTrueColorPart(filer);
  impl->m_sectionLineVertexCount = filer->rdInt32();
  // The first pass reads the section line and the second the back line, both into one vector. The
  // second count stands after the first run of points, so it can only be read once those are
  // consumed.
  for (int pass = 0; pass < 2; ++pass) {
    const OdInt32 stated = pass == 0 ? impl->m_sectionLineVertexCount : filer->rdInt32();
    const unsigned count = odDbCheckedDwgCount(filer, stated, kMinPointBits);
    impl->m_vertices.reserve(impl->m_vertices.size() + count);
    for (unsigned i = 0; i < count; ++i) impl->m_vertices.push_back(filer->rdPoint3d());
  }
  impl->m_settingsId = filer->rdHardOwnershipId();
  // Runs last because it needs the points and the line count in place.
  impl->buildBackLineIfMissing();
  return eOk;
}

void OdDbSection::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbEntity::writeDwgFields(filer);
  const OdDbSectionImpl* impl = sectionImpl();
  filer->wrInt32(impl->m_state);
  filer->wrInt32(flagsOf(*impl));
  filer->wrString(impl->m_name);
  filer->wrVector3d(impl->m_verticalDirection);
  filer->wrDouble(impl->m_topHeight);
  filer->wrDouble(impl->m_bottomHeight);
  filer->wrInt16(impl->m_indicatorTransparency);
  impl->m_indicatorFillColor.writeDwgTrueColorPart(filer);
  // The vector is split at the line count. With five vertices and a count of 2, the output is 2,
  // two points, 3, three points.
  const size_t line = size_t(impl->sectionLineCount());
  filer->wrInt32(OdInt32(line));
  for (size_t i = 0; i < line; ++i) filer->wrPoint3d(impl->m_vertices[i]);
  filer->wrInt32(OdInt32(impl->m_vertices.size() - line));
  for (size_t i = line; i < impl->m_vertices.size(); ++i) filer->wrPoint3d(impl->m_vertices[i]);
  filer->wrHardOwnershipId(impl->m_settingsId);
}

OdResult OdDbSection::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  // Without this subclass marker the section's own fields stay as they were, and the read still
  // succeeds.
  if (filer->atEOF() || !filer->atSubclassData(kSectionSubclass)) return eOk;
  OdDbSectionImpl* impl = sectionImpl();
  impl->m_vertices.clear();
  while (!atSectionGroupsEnd(filer)) {
    switch (filer->nextItem()) {
      case 1:
        impl->m_name = filer->rdString();
        break;
      case 10:
        impl->m_verticalDirection = filer->rdVector3d();
        break;
      case 40:
        impl->m_topHeight = filer->rdDouble();
        break;
      case 41:
        impl->m_bottomHeight = filer->rdDouble();
        break;
      case 62:
        // readDxfColor takes the colour groups from the filer itself, so the code just consumed
        // has to be returned first.
        filer->pushBackItem();
        impl->m_indicatorFillColor.readDxfColor(filer);
        break;
      case 70:
        impl->m_indicatorTransparency = filer->rdInt16();
        break;
      case 90:
        impl->m_state = filer->rdInt32();
        break;
      case 91:
        setFlags(*impl, filer->rdInt32());
        break;
      case 92:
        // The count is stored as stated, even when fewer points of group 11 follow.
        impl->m_sectionLineVertexCount = filer->rdInt32();
        readDxfPoints(filer, impl->m_sectionLineVertexCount, 11, impl->m_vertices);
        break;
      case 93:
        // These points land behind those of group 92. The split at m_sectionLineVertexCount
        // depends on 92 coming before 93, as the writer puts them.
        readDxfPoints(filer, filer->rdInt32(), 12, impl->m_vertices);
        break;
      case 360:
        impl->m_settingsId = filer->rdObjectId();
        break;
      default:
        break;
    }
  }
  impl->buildBackLineIfMissing();
  return eOk;
}

void OdDbSection::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbEntity::writeDxfFields(filer);
  const OdDbSectionImpl* impl = sectionImpl();
  // The count is written as stored; one past the points cannot be written truthfully.
  if (impl->m_sectionLineVertexCount < 0 ||
      size_t(impl->m_sectionLineVertexCount) > impl->m_vertices.size())
    throw OdError(eInvalidIndex);
  filer->wrSubclassMarker(kSectionSubclass);
  filer->wrInt32(90, impl->m_state);
  filer->wrInt32(91, flagsOf(*impl));
  filer->wrString(1, impl->m_name);
  filer->wrVector3d(10, impl->m_verticalDirection);
  filer->wrDouble(40, impl->m_topHeight);
  filer->wrDouble(41, impl->m_bottomHeight);
  filer->wrInt16(70, impl->m_indicatorTransparency);
  impl->m_indicatorFillColor.writeDxfColor(filer);
  // The check above has ruled out a negative count and one past the vector, so the cast and the
  // subtraction below cannot wrap.
  const size_t line = size_t(impl->m_sectionLineVertexCount);
  filer->wrInt32(92, OdInt32(line));
  for (size_t i = 0; i < line; ++i) filer->wrPoint3d(11, impl->m_vertices[i]);
  filer->wrInt32(93, OdInt32(impl->m_vertices.size() - line));
  for (size_t i = line; i < impl->m_vertices.size(); ++i) filer->wrPoint3d(12, impl->m_vertices[i]);
  filer->wrObjectId(360, impl->m_settingsId);
}
