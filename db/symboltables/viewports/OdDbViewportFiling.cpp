// DXF and DWG fields of viewport entities.
#include <vector>
#include "db/core/values/OdCmColor.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/styles/OdDbStyleFiling.h"
#include "db/symboltables/viewports/OdDbViewSettingsFiling.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"

namespace {
// Render modes run from 0 (2D wireframe) to 6; anything else is taken as the first.
using namespace OdDbViewSettingsFiling;
}  // namespace

// Reads the tagged groups in whatever order they come. A field whose group is absent keeps its
// value, except for the three reset before the loop.
OdResult OdDbViewport::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  // An entity without this subclass section is accepted, and its viewport fields stay as they are.
  if (!filer->atSubclassData(u"AcDbViewport")) return eOk;
  auto* s = static_cast<OdDbViewportImpl*>(OdDbObjectImpl::getImpl(this));
  // Layer groups append to the list, so it is emptied first; otherwise reading into a filled
  // object would mix old and new layers.
  s->m_frozenLayers.clear();
  s->m_number = -1;
  // Starting at -1 keeps a missing group 68 apart from a stored 0, which switches the viewport off
  // below.
  s->m_stackingValue = -1;
  while (!OdDbStyleFiling::atSubclassEnd(filer)) {
    const int code = filer->nextItem();
    // The shared view settings get the first look at each group. The switch sees only what they
    // decline, so a case added here has no effect for a code they already take.
    if (OdDbViewSettingsFiling::readDxfGroup(filer, code, *s)) continue;
    switch (code) {
      case 1: s->m_plotStyleSheet = filer->rdString(); break;
      case 10: s->m_centerPoint = filer->rdPoint3d(); break;
      case 13: s->m_snapBase = filer->rdPoint2d(); break;
      case 14: s->m_snapSpacing = asVector(filer->rdPoint2d()); break;
      case 15: s->m_gridSpacing = asVector(filer->rdPoint2d()); break;
      case 43: s->m_frontClip = filer->rdDouble(); break;
      case 44: s->m_backClip = filer->rdDouble(); break;
      // Angle groups hold degrees.
      case 50:
        // Fields hold radians: 90 in the file becomes about 1.5708. The writer converts back.
        s->m_snapAngle = filer->rdDouble() * OdaRadiansPerDegree;
        break;
      // The group is a signed 16-bit value and the field an unsigned one, so -1 in the file
      // becomes 65535.
      case 61: s->m_gridMajor = OdUInt16(filer->rdInt16()); break;
      case 71: s->m_ucsPerViewport = filer->rdInt16() != 0; break;
      case 74: s->m_ucsIconAtOrigin = filer->rdInt16() != 0; break;
      case 170: s->m_shadePlotMode = filer->rdInt16(); break;
      case 333: s->m_shadePlotId = filer->rdObjectId(); break;
      case 340: s->m_clipEntityId = filer->rdObjectId(); break;
      case 12: s->m_viewCenter = filer->rdPoint2d(); break;
      case 16: s->m_viewDirection = filer->rdVector3d(); break;
      case 17: s->m_viewTarget = filer->rdPoint3d(); break;
      case 40: s->m_width = filer->rdDouble(); break;
      case 41: s->m_height = filer->rdDouble(); break;
      case 42: s->m_lensLength = filer->rdDouble(); break;
      case 45: s->m_viewHeight = filer->rdDouble(); break;
      case 51:
        s->m_twistAngle = filer->rdDouble() * OdaRadiansPerDegree;
        break;
      case 68: s->m_stackingValue = filer->rdInt16(); break;
      case 69: s->m_number = filer->rdInt16(); break;
      case 72: s->m_circleSides = OdUInt16(filer->rdInt16()); break;
      case 90: s->m_status = OdUInt32(filer->rdInt32()); break;
      // Both codes feed the same list: writeDxfFields uses 331 from vAC1018Pre on and 341 before
      // it. Null ids are dropped.
      case 331:
      case 341:
        if (OdDbObjectId layer = filer->rdObjectId(); !layer.isNull()) s->m_frozenLayers.push_back(layer);
        break;
      default: break;  // groups the viewport does not keep
    }
  }
  // A paper-space viewport stored with stacking value 0 is switched off.
  OdDbDatabase* db = OdDbStyleFiling::databaseOf(filer, this);
  // This waits for the end of the loop because group 90 replaces the whole status word and would
  // wipe the bit if it came after group 68.
  if (OdDbStyleFiling::isFileFiler(filer) && s->m_stackingValue == 0 && db &&
      owningObjectId() == db->idOfPaperSpaceBlock())
    s->m_status |= OdDbViewportImpl::kOff;
  return eOk;
}

// DWG fields carry no tags, so the order, types and version tests here must match writeDwgFields
// exactly; one extra or missing read shifts all that follow.
OdResult OdDbViewport::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  auto* s = static_cast<OdDbViewportImpl*>(OdDbObjectImpl::getImpl(this));
  const int version = filer->dwgVersion();
  s->m_centerPoint = filer->rdPoint3d();
  s->m_width = filer->rdDouble();
  s->m_height = filer->rdDouble();
  // These versions end after the centre, the size and the record id; the view fields keep the
  // values they had.
  if (version <= OdDb::vAC14) {
    s->m_vxRecordId = filer->rdHardPointerId();
    return eOk;
  }
  s->m_viewTarget = filer->rdPoint3d();
  s->m_viewDirection = filer->rdVector3d();
  s->m_twistAngle = filer->rdDouble();
  s->m_viewHeight = filer->rdDouble();
  s->m_lensLength = filer->rdDouble();
  s->m_frontClip = filer->rdDouble();
  s->m_backClip = filer->rdDouble();
  // This one version stores neither snap angle nor snap base, so both keep their values.
  if (version == OdDb::vAC1021Pre) {
    s->m_viewCenter = filer->rdPoint2d();
  } else {
    s->m_snapAngle = filer->rdDouble();
    s->m_viewCenter = filer->rdPoint2d();
    s->m_snapBase = filer->rdPoint2d();
  }
  s->m_snapSpacing = filer->rdVector2d();
  s->m_gridSpacing = filer->rdVector2d();
  s->m_circleSides = OdUInt16(filer->rdInt16());
  if (version >= OdDb::vAC1021Pre) s->m_gridMajor = OdUInt16(filer->rdInt16());
  const OdInt32 frozenCount = filer->rdInt32();
  // A negative count cannot come from a sound stream. Throwing here happens before the old layer
  // list is cleared.
  if (frozenCount < 0) throw OdError(eDwgObjectImproperlyRead);
  s->m_frozenLayers.clear();
  for (OdInt32 i = 0; i < frozenCount; ++i) {
    // Up to vAC15 the layers are hard pointers, later soft ones. Null ids are read to keep the
    // stream in step but not stored, so the list may be shorter than the count.
    const OdDbObjectId layer = version <= OdDb::vAC15 ? filer->rdHardPointerId() : filer->rdSoftPointerId();
    if (!layer.isNull()) s->m_frozenLayers.push_back(layer);
  }
  s->m_clipEntityId = filer->rdHardPointerId();
  // Versions up to vAC14 have returned already, so here the record id is read only for those after
  // vAC14 up to vAC15.
  if (version <= OdDb::vAC15) s->m_vxRecordId = filer->rdHardPointerId();
  s->m_namedUcsId = filer->rdHardPointerId();
  s->m_baseUcsId = filer->rdHardPointerId();
  s->m_status = OdUInt32(filer->rdInt32());
  s->m_plotStyleSheet = filer->rdString();
  // The byte is checked before it is stored, so a mode out of range does not reach the field.
  s->m_renderMode = validRenderMode(filer->rdUInt8());
  s->m_ucsIconAtOrigin = filer->rdBool();
  s->m_ucsPerViewport = filer->rdBool();
  s->m_ucsOrigin = filer->rdPoint3d();
  s->m_ucsXAxis = filer->rdVector3d();
  s->m_ucsYAxis = filer->rdVector3d();
  s->m_elevation = filer->rdDouble();
  s->m_orthographicUcsType = filer->rdInt16();
  if (version >= OdDb::vAC1018Pre) s->m_shadePlotMode = filer->rdInt16();
  // The shared settings sit between the shade plot id and the sun id, so readDwg must consume
  // exactly what writeDwg produced or the sun id is misread. The sun is read as a hard owner
  // reference because the viewport owns it.
  if (version >= OdDb::vAC1021Pre) {
    s->m_backgroundId = filer->rdSoftPointerId();
    s->m_visualStyleId = filer->rdHardPointerId();
    s->m_shadePlotId = filer->rdSoftPointerId();
    OdDbViewSettingsFiling::readDwg(filer, *s);
    s->m_sunId = filer->rdHardOwnershipId();
  }
  return eOk;
}

// Mirrors readDwgFields field by field; a change to either must be made in both, under the same
// version test.
void OdDbViewport::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbEntity::writeDwgFields(filer);
  const auto* s = static_cast<const OdDbViewportImpl*>(OdDbObjectImpl::getImpl(this));
  const int version = filer->dwgVersion();
  filer->wrPoint3d(s->m_centerPoint);
  filer->wrDouble(s->m_width);
  filer->wrDouble(s->m_height);
  if (version <= OdDb::vAC14) {
    filer->wrHardPointerId(s->m_vxRecordId);
    return;
  }
  filer->wrPoint3d(s->m_viewTarget);
  filer->wrVector3d(s->m_viewDirection);
  filer->wrDouble(s->m_twistAngle);
  filer->wrDouble(s->m_viewHeight);
  filer->wrDouble(s->m_lensLength);
  filer->wrDouble(s->m_frontClip);
  filer->wrDouble(s->m_backClip);
  if (version == OdDb::vAC1021Pre) {
    filer->wrPoint2d(s->m_viewCenter);
  } else {
    filer->wrDouble(s->m_snapAngle);
    filer->wrPoint2d(s->m_viewCenter);
    filer->wrPoint2d(s->m_snapBase);
  }
  filer->wrVector2d(s->m_snapSpacing);
  filer->wrVector2d(s->m_gridSpacing);
  filer->wrInt16(OdInt16(s->m_circleSides));
  if (version >= OdDb::vAC1021Pre) filer->wrInt16(OdInt16(s->m_gridMajor));
  // A file gets only the layers that still exist; copies keep the list as it is.
  OdDbObjectIdArray frozen;
  for (const OdDbObjectId& layer : s->m_frozenLayers)
    if (filer->filerType() != OdDb::kFileFiler || (!layer.isNull() && !layer.isErased())) frozen.push_back(layer);
  // The count goes ahead of the ids, so the list is filtered first: three layers with one erased
  // give a file the count 2 and two ids.
  filer->wrInt32(OdInt32(frozen.size()));
  for (const OdDbObjectId& layer : frozen) {
    if (version <= OdDb::vAC15)
      filer->wrHardPointerId(layer);
    else
      filer->wrSoftPointerId(layer);
  }
  filer->wrHardPointerId(s->m_clipEntityId);
  if (version <= OdDb::vAC15) filer->wrHardPointerId(s->m_vxRecordId);
  filer->wrHardPointerId(s->m_namedUcsId);
  filer->wrHardPointerId(s->m_baseUcsId);
  filer->wrInt32(OdInt32(s->m_status));
  filer->wrString(s->m_plotStyleSheet);
  // The mode is written as held, without the range check that the reader applies.
  filer->wrUInt8(s->m_renderMode);
  filer->wrBool(s->m_ucsIconAtOrigin);
  filer->wrBool(s->m_ucsPerViewport);
  filer->wrPoint3d(s->m_ucsOrigin);
  filer->wrVector3d(s->m_ucsXAxis);
  filer->wrVector3d(s->m_ucsYAxis);
  filer->wrDouble(s->m_elevation);
  filer->wrInt16(s->m_orthographicUcsType);
  if (version >= OdDb::vAC1018Pre) filer->wrInt16(s->m_shadePlotMode);
  if (version >= OdDb::vAC1021Pre) {
    filer->wrSoftPointerId(s->m_backgroundId);
    filer->wrHardPointerId(s->m_visualStyleId);
    filer->wrSoftPointerId(s->m_shadePlotId);
    OdDbViewSettingsFiling::writeDwg(filer, *s);
    filer->wrHardOwnershipId(s->m_sunId);
  } else if (version >= OdDb::vAC10 && filer->usesReferences() && !s->m_sunId.isNull()) {
    // Older files have no place for the sun; collecting filers still carry it along.
    filer->addReference(s->m_sunId, OdDb::kHardOwnershipRef);
  }
}

// Writes a growing set of groups by version: centre, size, status and number first, the view and
// UCS from vAC150, and the background, visual style, shared settings and sun from vAC1021Pre. The
// early returns mark those steps, so a new group belongs before or after them according to the
// version that introduces it.
void OdDbViewport::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  const int version = filer->dwgVersion();
  if (version < 14) return;  // "AC1007": no viewport records before it
  OdDbEntity::writeDxfFields(filer);
  const auto* s = static_cast<const OdDbViewportImpl*>(OdDbObjectImpl::getImpl(this));
  filer->wrSubclassMarker(u"AcDbViewport");
  // The status is worked out by the layout code rather than copied from m_stackingValue, so group
  // 68 can differ from what was read.
  const OdInt16 status = OdDbLayout::viewportStatusValue(this);
  if (version <= OdDb::vAC12) filer->wrInt16(68, status);
  filer->wrPoint3d(10, s->m_centerPoint);
  filer->wrDouble(40, s->m_width);
  filer->wrDouble(41, s->m_height);
  if (version >= OdDb::vAC10 && version <= OdDb::vAC14) filer->wrInt16(68, status);
  if (version >= OdDb::vAC150) filer->wrInt16(68, status);
  filer->wrInt16(69, numberIfOn());
  if (version < OdDb::vAC150) return;
  filer->wrPoint2d(12, s->m_viewCenter);
  filer->wrPoint2d(13, s->m_snapBase);
  filer->wrPoint2d(14, OdGePoint2d(s->m_snapSpacing.x, s->m_snapSpacing.y));
  filer->wrPoint2d(15, OdGePoint2d(s->m_gridSpacing.x, s->m_gridSpacing.y));
  filer->wrVector3d(16, s->m_viewDirection);
  filer->wrPoint3d(17, s->m_viewTarget);
  filer->wrDouble(42, s->m_lensLength);
  filer->wrDouble(43, s->m_frontClip);
  filer->wrDouble(44, s->m_backClip);
  filer->wrDouble(45, s->m_viewHeight);
  // Radians go out as degrees: a snap angle of pi / 2 is written as 90.
  filer->wrDouble(50, s->m_snapAngle * OdaDegreesPerRadian);
  filer->wrDouble(51, s->m_twistAngle * OdaDegreesPerRadian);
  filer->wrInt16(72, OdInt16(s->m_circleSides));
  // Erased layers are skipped for every filer here, whereas the DWG writer skips them only for
  // files.
  for (const OdDbObjectId& layer : s->m_frozenLayers)
    if (!layer.isNull() && !layer.isErased()) filer->wrObjectId(version >= OdDb::vAC1018Pre ? 331 : 341, layer);
  filer->wrInt32(90, OdInt32(s->m_status));
  // Optional links are left out when null instead of being written as empty ids, here and in the
  // groups below.
  if (!s->m_clipEntityId.isNull()) filer->wrObjectId(340, s->m_clipEntityId);
  filer->wrString(1, s->m_plotStyleSheet);
  // Groups 281, 110 to 112, 345, 346, 79 and 146 have no case in the switch of readDxfFields;
  // reading them back rests on the shared readDxfGroup.
  filer->wrInt8(281, OdInt8(s->m_renderMode));
  filer->wrInt16(71, s->m_ucsPerViewport ? 1 : 0);
  filer->wrInt16(74, s->m_ucsIconAtOrigin ? 1 : 0);
  filer->wrPoint3d(110, s->m_ucsOrigin, 16);
  filer->wrVector3d(111, s->m_ucsXAxis, 16);
  filer->wrVector3d(112, s->m_ucsYAxis, 16);
  if (!s->m_namedUcsId.isNull()) filer->wrObjectId(345, s->m_namedUcsId);
  if (!s->m_baseUcsId.isNull()) filer->wrObjectId(346, s->m_baseUcsId);
  filer->wrInt16(79, s->m_orthographicUcsType);
  filer->wrDouble(146, s->m_elevation, 16);
  if (version >= OdDb::vAC1018Pre) filer->wrInt16(170, s->m_shadePlotMode);
  if (version < OdDb::vAC1021Pre) return;
  filer->wrInt16(61, OdInt16(s->m_gridMajor));
  if (!s->m_backgroundId.isNull()) filer->wrObjectId(332, s->m_backgroundId);
  if (!s->m_shadePlotId.isNull()) filer->wrObjectId(333, s->m_shadePlotId);
  if (!s->m_visualStyleId.isNull()) filer->wrObjectId(348, s->m_visualStyleId);
  OdDbViewSettingsFiling::writeDxf(filer, *s);
  if (!s->m_sunId.isNull()) filer->wrObjectId(361, s->m_sunId);
}

// Reads the older form, which has no subclass sections: the loop runs until the object ends,
// extended data begins or the file stops. Groups that are not the viewport's own go to the
// implementation's readDxfGroup.
OdResult OdDbViewport::readDxfR12Fields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  auto* s = static_cast<OdDbViewportImpl*>(OdDbObjectImpl::getImpl(this));
  const bool file = OdDbStyleFiling::isFileFiler(filer);
  // Cleared before the loop and for files only; with other filers the object keeps its flag.
  if (file) s->m_ucsPerViewport = false;
  // Declared outside the loop because successive readDxfGroup calls share the one buffer.
  std::vector<OdUInt8> graphics;
  while (!filer->atEOF() && !filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    switch (code) {
      case 10: s->m_centerPoint = filer->rdPoint3d(); break;
      // Groups 20 and 30 replace a single coordinate, so they count only when they follow group
      // 10, which sets the whole point.
      case 20: s->m_centerPoint.y = filer->rdDouble(); break;
      case 30: s->m_centerPoint.z = filer->rdDouble(); break;
      case 40: s->m_width = filer->rdDouble(); break;
      case 41: s->m_height = filer->rdDouble(); break;
      case 68: s->m_stackingValue = filer->rdInt16(); break;
      case 69: s->m_number = filer->rdInt16(); break;
      default: s->readDxfGroup(this, filer, code, graphics); break;
    }
  }
  // As in readDxfFields, the off state is settled once all groups are in, and only for a file
  // whose viewport belongs to the paper space block.
  OdDbDatabase* db = OdDbStyleFiling::databaseOf(filer, this);
  if (file && s->m_stackingValue == 0 && db && owningObjectId() == db->idOfPaperSpaceBlock())
    s->m_status |= OdDbViewportImpl::kOff;
  return eOk;
}

// Writes only what the older form holds: centre, size, status and number.
void OdDbViewport::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbEntity::writeDxfR12Fields(filer);
  const auto* s = static_cast<const OdDbViewportImpl*>(OdDbObjectImpl::getImpl(this));
  const int version = filer->dwgVersion();
  // "AC1005" brought the third coordinate; "AC1007" the status.
  if (version < 12)
    filer->wrPoint2d(10, OdGePoint2d(s->m_centerPoint.x, s->m_centerPoint.y));
  else
    filer->wrPoint3d(10, s->m_centerPoint);
  filer->wrDouble(40, s->m_width);
  filer->wrDouble(41, s->m_height);
  // Versions 12 and 13 thus get a 3D centre but no status.
  if (version >= 14) filer->wrInt16(68, OdDbLayout::viewportStatusValue(this));
  filer->wrInt16(69, numberIfOn());
}
