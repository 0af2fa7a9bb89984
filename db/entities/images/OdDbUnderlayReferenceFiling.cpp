// The file forms of an underlay reference. The clip point count comes from the file and is
// checked against the bytes left before anything is sized by it; the inverted-clip outline is
// filed only by the in-memory filers.
#include "db/entities/OdDbDwgCount.h"
#include "db/entities/blockrefs/OdDbReferenceFiler.h"
#include "db/entities/images/OdDbInvertedClipRoundTrip.h"
#include "db/entities/images/OdDbUnderlayReference.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/ge/OdGe.h"

namespace {

// The same marker serves both DXF directions: readDxfFields takes its groups only when the filer
// stands at it, and writeDxfFields puts it ahead of them.
const OdChar* const kUnderlayReferenceSubclass = u"AcDbUnderlayReference";
// The least a 2d point can take gives the loosest limit a point count has to meet: 1000 points
// need at least 2000 bits, or 250 bytes.
constexpr unsigned kDwgPoint2dMinBits = 2;  // two bit-coded zeros

// Readers and writers both ask this, so they agree on whether an outline follows the clip points.
// It looks at m_displayFlags, which therefore has to be read before the question is put.
bool keepsInvertedOutline(const OdDbFiler* filer, const OdDbUnderlayReferenceImpl& impl) {
  return (impl.m_displayFlags & OdDbUnderlayReferenceImpl::kClipInverted) != 0 &&
         filer->filerType() != OdDb::kFileFiler;
}

}  // namespace

OdResult OdDbUnderlayReference::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbUnderlayReferenceImpl* impl = referenceImpl();
  // A reference filer carries only the definition's id after the entity's part. The writer takes
  // the same short form, and the other fields keep the values they had.
  if (odDbIsReferenceFiler(filer)) {
    impl->m_definitionId = filer->rdHardPointerId();
    return eOk;
  }
  // DWG fields carry no tags, so order and width are the format: a change here needs the same
  // change in writeDwgFields.
  impl->m_normal = filer->rdVector3d();
  impl->m_position = filer->rdPoint3d();
  impl->m_rotation = filer->rdDouble();
  impl->m_scaleX = filer->rdDouble();
  impl->m_scaleY = filer->rdDouble();
  impl->m_scaleZ = filer->rdDouble();
  impl->m_definitionId = filer->rdHardPointerId();
  impl->m_displayFlags = filer->rdUInt8();
  impl->m_contrast = filer->rdUInt8();
  impl->m_fade = filer->rdUInt8();
  const unsigned clipCount = odDbCheckedDwgCount(filer, filer->rdInt32(), kDwgPoint2dMinBits);
  impl->m_clipPoints.clear();
  for (unsigned i = 0; i < clipCount; ++i) impl->m_clipPoints.push_back(filer->rdPoint2d());
  // Cleared even when the filer brings no outline. effectiveClipOutline returns a filled outline
  // without working it out again, so one left from the earlier clip would be used with the new
  // points.
  impl->m_invertedClipOutline.clear();
  if (keepsInvertedOutline(filer, *impl)) {
    // This count is 16 bits wide and the clip point count 32, as writeDwgFields puts them.
    const unsigned outlineCount = odDbCheckedDwgCount(filer, filer->rdInt16(), kDwgPoint2dMinBits);
    for (unsigned i = 0; i < outlineCount; ++i)
      impl->m_invertedClipOutline.push_back(filer->rdPoint2d());
  }
  return eOk;
}

void OdDbUnderlayReference::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  const OdDbUnderlayReferenceImpl* impl = referenceImpl();
  if (odDbIsReferenceFiler(filer)) {
    filer->wrHardPointerId(impl->m_definitionId);
    return;
  }
  filer->wrVector3d(impl->m_normal);
  filer->wrPoint3d(impl->m_position);
  filer->wrDouble(impl->m_rotation);
  filer->wrDouble(impl->m_scaleX);
  filer->wrDouble(impl->m_scaleY);
  filer->wrDouble(impl->m_scaleZ);
  filer->wrHardPointerId(impl->m_definitionId);
  filer->wrUInt8(impl->m_displayFlags);
  filer->wrUInt8(impl->m_contrast);
  filer->wrUInt8(impl->m_fade);
  // The count goes ahead of the points, since the reader has no other sign of where they end.
  filer->wrInt32(OdInt32(impl->m_clipPoints.size()));
  for (const OdGePoint2d& point : impl->m_clipPoints) filer->wrPoint2d(point);
  // The test rests on the flags already written above, so a reader with the same kind of filer
  // comes to the same answer and finds the count where it looks for one.
  if (keepsInvertedOutline(filer, *impl)) {
    filer->wrInt16(OdInt16(impl->m_invertedClipOutline.size()));
    for (const OdGePoint2d& point : impl->m_invertedClipOutline) filer->wrPoint2d(point);
  }
}

OdResult OdDbUnderlayReference::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  // Data that does not stand at this subclass is no error: the fields stay as they were and the
  // result is eOk.
  if (!filer->atSubclassData(kUnderlayReferenceSubclass)) return eOk;
  OdDbUnderlayReferenceImpl* impl = referenceImpl();
  // Points arrive one group at a time and are appended, so both lists must start empty, or a
  // second read into the same object would add to the first.
  impl->m_clipPoints.clear();
  impl->m_invertedClipOutline.clear();
  // Groups may come in any order. Extended data ends the loop, as its groups are not fields of the
  // reference.
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    switch (filer->nextItem()) {
      case 10: impl->m_position = filer->rdPoint3d(); break;
      case 11: impl->m_clipPoints.push_back(filer->rdPoint2d()); break;
      case 12: impl->m_invertedClipOutline.push_back(filer->rdPoint2d()); break;
      case 41: impl->m_scaleX = filer->rdDouble(); break;
      case 42: impl->m_scaleY = filer->rdDouble(); break;
      case 43: impl->m_scaleZ = filer->rdDouble(); break;
      // DXF holds the angle in degrees and the field in radians: 90 is kept as about 1.5708.
      case 50: impl->m_rotation = filer->rdDouble() * OdaPI / 180.0; break;
      case 210: impl->m_normal = filer->rdVector3d(); break;
      // The group is a signed byte and the field an unsigned one. The casts keep the bits both
      // ways: 200 is written as -56 and comes back as 200.
      case 280: impl->m_displayFlags = OdUInt8(filer->rdInt8()); break;
      case 281: impl->m_contrast = OdUInt8(filer->rdInt8()); break;
      case 282: impl->m_fade = OdUInt8(filer->rdInt8()); break;
      case 340: impl->m_definitionId = filer->rdObjectId(); break;
      // The outline's count, group 170, also ends here: the outline grows with each group 12, so
      // the count is not needed.
      default: break;
    }
  }
  return eOk;
}

void OdDbUnderlayReference::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfFields(filer);
  const OdDbUnderlayReferenceImpl* impl = referenceImpl();
  filer->wrSubclassMarker(kUnderlayReferenceSubclass);
  filer->wrObjectId(340, impl->m_definitionId);
  filer->wrPoint3d(10, impl->m_position);
  filer->wrDouble(41, impl->m_scaleX);
  filer->wrDouble(42, impl->m_scaleY);
  filer->wrDouble(43, impl->m_scaleZ);
  if (impl->m_rotation != 0.0) filer->wrDouble(50, impl->m_rotation * 180.0 / OdaPI);
  // A normal along Z is left out of the groups, except for a bag filer, which gets it in every
  // case.
  if (impl->m_normal != OdGeVector3d::kZAxis || filer->filerType() == OdDb::kBagFiler)
    filer->wrVector3d(210, impl->m_normal);
  filer->wrInt8(280, OdInt8(impl->m_displayFlags));
  filer->wrInt8(281, OdInt8(impl->m_contrast));
  filer->wrInt8(282, OdInt8(impl->m_fade));
  for (const OdGePoint2d& point : impl->m_clipPoints) filer->wrPoint2d(11, point);
  if (keepsInvertedOutline(filer, *impl)) {
    filer->wrInt16(170, OdInt16(impl->m_invertedClipOutline.size()));
    for (const OdGePoint2d& point : impl->m_invertedClipOutline) filer->wrPoint2d(12, point);
  }
}

// Takes back an inverted clip that was stored in two parts. The loaded points are the outline
// around the clip, and the round-trip record holds the clip itself, so the two lists change roles.
void OdDbUnderlayReferenceImpl::restoreFromExtDictAfterLoad(OdDbObject* object, int format,
                                                            int version) {
  OdDbEntityImpl::restoreFromExtDictAfterLoad(object, format, version);
  // The load's closing step hands the reference over closed: it is opened for write only when
  // there is a round-trip xrecord to take back.
  OdDbObjectPtr opened;
  if (!OdDbRoundTrip::openToTakeBack(object, objectId(), rare().m_xDictionaryId, opened)) return;
  std::vector<OdGePoint2d> clip;
  // The clip is read into a local list, and a failed read returns before either member is
  // assigned.
  if (!odReadInvertedClipRoundtrip(object, m_clipPoints, false, clip)) return;
  // The outline must be saved first, because the next line overwrites the loaded points.
  m_invertedClipOutline = m_clipPoints;
  m_clipPoints = clip;
}
