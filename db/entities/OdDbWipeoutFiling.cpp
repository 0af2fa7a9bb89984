// The file forms of a wipeout: the image fields in DWG, the "AcDbWipeout" groups in DXF. An image
// size below half a pixel read from a file is taken as one pixel.
#include <algorithm>
#include "db/entities/OdDbDwgCount.h"
#include "db/entities/OdDbReferenceFiler.h"
#include "db/entities/OdDbWipeout.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

namespace {

const OdChar* const kWipeoutSubclass = u"AcDbWipeout";
constexpr int kWipeoutRealPrecision = 16;
// The lowest file version that holds the inverted-clip flag. The DXF writer tests against it; the
// DWG methods express the same limit as "> 27", so the three places have to change together.
constexpr int kClipInvertedVersion = 28;

void clampImageSize(OdDbWipeoutImpl& impl) {
  // Written as a negated comparison so that NaN, which fails every comparison, is replaced too. A
  // size of 0.4 becomes 1.0, while 0.5 is kept.
  if (!(impl.m_imageSize.x >= 0.5)) impl.m_imageSize.x = 1.0;
  if (!(impl.m_imageSize.y >= 0.5)) impl.m_imageSize.y = 1.0;
}

}  // namespace

// DWG fields carry no tags, so their order and types have to match writeDwgFields exactly; one
// field more or less would shift everything after it.
OdResult OdDbWipeout::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbWipeoutImpl* impl = wipeoutImpl();
  // A reference filer gets only the two ids further down. The writer makes the same test, so both
  // sides agree on what is skipped.
  if (!odDbIsReferenceFiler(filer)) {
    impl->m_classVersion = filer->rdInt32();
    impl->m_origin = filer->rdPoint3d();
    impl->m_u = filer->rdVector3d();
    impl->m_v = filer->rdVector3d();
    impl->m_imageSize = filer->rdVector2d();
    impl->m_displayOptions = filer->rdInt16();
    impl->m_clippingEnabled = filer->rdBool();
    impl->m_brightness = filer->rdUInt8();
    impl->m_contrast = filer->rdUInt8();
    impl->m_fade = filer->rdUInt8();
    // Older versions do not store the flag, and reading it anyway would take a byte of the
    // boundary data. The member then keeps the value it had.
    if (filer->dwgVersion() > 27) impl->m_clipInverted = filer->rdBool();
    // Points are appended below, so an earlier outline has to go first. A kind other than 1 or 2
    // leaves the boundary empty.
    impl->m_clipBoundary.clear();
    const OdInt16 kind = filer->rdInt16();
    if (kind == 1) {
      impl->m_clipBoundary.push_back(filer->rdPoint2d());
      impl->m_clipBoundary.push_back(filer->rdPoint2d());
    } else if (kind == 2) {
      const OdInt32 stored = filer->rdInt32();
      // A negative stored count is taken as 0, and the count is checked against the filer before
      // the loop relies on it.
      const unsigned count = odDbCheckedDwgCount(filer, std::max<OdInt32>(stored, 0), 4);
      for (unsigned i = 0; i < count; ++i) impl->m_clipBoundary.push_back(filer->rdPoint2d());
      // The file leaves out the closing point, so it is added here: a triangle stored as 3 points
      // is held as 4. With no points there is no first one to repeat, and front() on an empty
      // vector is undefined.
      if (!impl->m_clipBoundary.empty())
        impl->m_clipBoundary.push_back(impl->m_clipBoundary.front());
    }
  }
  impl->m_definitionId = filer->rdSoftPointerId();
  impl->m_reactorId = filer->rdHardOwnershipId();
  // Done after all the reading, so that the replaced size cannot affect the position in the file.
  clampImageSize(*impl);
  return eOk;
}

void OdDbWipeout::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  const OdDbWipeoutImpl* impl = wipeoutImpl();
  if (!odDbIsReferenceFiler(filer)) {
    filer->wrInt32(impl->m_classVersion);
    filer->wrPoint3d(impl->m_origin);
    filer->wrVector3d(impl->m_u);
    filer->wrVector3d(impl->m_v);
    filer->wrVector2d(impl->m_imageSize);
    filer->wrInt16(impl->m_displayOptions);
    filer->wrBool(impl->m_clippingEnabled);
    filer->wrUInt8(impl->m_brightness);
    filer->wrUInt8(impl->m_contrast);
    filer->wrUInt8(impl->m_fade);
    if (filer->dwgVersion() > 27) filer->wrBool(impl->m_clipInverted);
    // The kind is worked out from the points held, not stored, and it decides the layout that
    // follows: two bare corners for 1, a count and then the points for 2, nothing for 0.
    const int kind = impl->boundaryKind();
    filer->wrInt16(OdInt16(kind));
    if (kind == 1) {
      filer->wrPoint2d(impl->m_clipBoundary[0]);
      filer->wrPoint2d(impl->m_clipBoundary[1]);
    } else if (kind == 2) {
      // The closing point is implied: the reader repeats the first point. A boundary held open
      // gives all its points, so none is lost.
      const auto& b = impl->m_clipBoundary;
      // A closed square held as 5 points is written as 4, and the reader restores the fifth.
      const size_t count = b.front().isEqualTo(b.back()) ? b.size() - 1 : b.size();
      filer->wrInt32(OdInt32(count));
      for (size_t i = 0; i < count; ++i) filer->wrPoint2d(impl->m_clipBoundary[i]);
    }
  }
  filer->wrSoftPointerId(impl->m_definitionId);
  filer->wrHardOwnershipId(impl->m_reactorId);
}

OdResult OdDbWipeout::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  // Without the wipeout's marker the object keeps its current values, including its outline, and
  // the read still counts as successful.
  if (!filer->atSubclassData(kWipeoutSubclass)) return eOk;
  OdDbWipeoutImpl* impl = wipeoutImpl();
  // Each group 14 adds one point, so the list has to be empty before the loop starts.
  impl->m_clipBoundary.clear();
  // Groups are recognised by their code, so their order does not matter, apart from the points,
  // whose order is the outline's. Extended data ends the loop and is left unread.
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    switch (filer->nextItem()) {
      case 90:
        impl->m_classVersion = filer->rdInt32();
        break;
      case 10:
        impl->m_origin = filer->rdPoint3d();
        break;
      case 11:
        impl->m_u = filer->rdVector3d();
        break;
      case 12:
        impl->m_v = filer->rdVector3d();
        break;
      case 13: {
        const OdGePoint2d size = filer->rdPoint2d();
        impl->m_imageSize = OdGeVector2d(size.x, size.y);
        break;
      }
      case 340:
        impl->m_definitionId = filer->rdObjectId();
        break;
      case 70:
        impl->m_displayOptions = filer->rdInt16();
        break;
      case 280:
        impl->m_clippingEnabled = filer->rdInt8() != 0;
        break;
      case 281:
        // The cast back to unsigned undoes the one in the writer: a value of 200 is passed as -56
        // and becomes 200 again.
        impl->m_brightness = OdUInt8(filer->rdInt8());
        break;
      case 282:
        impl->m_contrast = OdUInt8(filer->rdInt8());
        break;
      case 283:
        impl->m_fade = OdUInt8(filer->rdInt8());
        break;
      case 360:
        impl->m_reactorId = filer->rdObjectId();
        break;
      case 14:
        // Points are taken as they stand. Unlike the DWG form, the DXF form includes the closing
        // point, so none is added afterwards.
        impl->m_clipBoundary.push_back(filer->rdPoint2d());
        break;
      case 290:
        impl->m_clipInverted = filer->rdBool();
        break;
      // The boundary kind (71) and the point count (91) that the writer puts out also end here:
      // the points themselves give both.
      default:
        break;
    }
  }
  // Waits for the end of the loop because group 13 may come at any place.
  clampImageSize(*impl);
  return eOk;
}

void OdDbWipeout::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbEntity::writeDxfFields(filer);
  const OdDbWipeoutImpl* impl = wipeoutImpl();
  filer->wrSubclassMarker(kWipeoutSubclass);
  filer->wrInt32(90, impl->m_classVersion);
  filer->wrPoint3d(10, impl->m_origin);
  // The pixel vectors are given an explicit precision; the other fields use the filer's default.
  filer->wrVector3d(11, impl->m_u, kWipeoutRealPrecision);
  filer->wrVector3d(12, impl->m_v, kWipeoutRealPrecision);
  filer->wrPoint2d(13, OdGePoint2d(impl->m_imageSize.x, impl->m_imageSize.y));
  filer->wrObjectId(340, impl->m_definitionId);
  filer->wrInt16(70, impl->m_displayOptions);
  filer->wrInt8(280, impl->m_clippingEnabled ? 1 : 0);
  filer->wrInt8(281, OdInt8(impl->m_brightness));
  filer->wrInt8(282, OdInt8(impl->m_contrast));
  filer->wrInt8(283, OdInt8(impl->m_fade));
  filer->wrObjectId(360, impl->m_reactorId);
  filer->wrInt16(71, OdInt16(impl->boundaryKind()));
  // Counts every held point, closing one included: a triangle gives 4 here but 3 in DWG.
  filer->wrInt32(91, OdInt32(impl->m_clipBoundary.size()));
  for (const OdGePoint2d& p : impl->m_clipBoundary) filer->wrPoint2d(14, p);
  if (filer->dwgVersion() >= kClipInvertedVersion) filer->wrBool(290, impl->m_clipInverted);
}
