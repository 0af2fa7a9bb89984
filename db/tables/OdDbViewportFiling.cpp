// DXF input of viewport entities.
#include "db/core/OdDbDatabase.h"
#include "db/tables/OdDbStyleFiling.h"
#include "db/tables/OdDbViewport.h"
#include "db/core/OdCmColor.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

// Reads groups by code in whatever order they come. Frozen layers, number and stacking value are
// reset first; a field whose group is absent keeps its earlier value.
OdResult OdDbViewport::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  // Data without the viewport's subclass marker is accepted, and the viewport's own fields stay
  // untouched.
  if (!filer->atSubclassData(u"AcDbViewport")) return eOk;
  auto* s = static_cast<OdDbViewportImpl*>(OdDbObjectImpl::getImpl(this));
  s->m_frozenLayers.clear();
  // -1 stands for unknown, so a missing group 68 is not taken for the 0 that switches the viewport
  // off below.
  s->m_number = -1;
  s->m_stackingValue = -1;
  while (!OdDbStyleFiling::atSubclassEnd(filer)) {
    switch (filer->nextItem()) {
      case 10: s->m_centerPoint = filer->rdPoint3d(); break;
      case 12: s->m_viewCenter = filer->rdPoint2d(); break;
      case 16: s->m_viewDirection = filer->rdVector3d(); break;
      case 17: s->m_viewTarget = filer->rdPoint3d(); break;
      case 40: s->m_width = filer->rdDouble(); break;
      case 41: s->m_height = filer->rdDouble(); break;
      case 42: s->m_lensLength = filer->rdDouble(); break;
      case 45: s->m_viewHeight = filer->rdDouble(); break;
      case 51: s->m_twistAngle = filer->rdDouble(); break;
      case 68: s->m_stackingValue = filer->rdInt16(); break;
      case 69: s->m_number = filer->rdInt16(); break;
      // The group is a signed 16-bit value: 40000 arrives as -25536 and the cast turns it back
      // into 40000.
      case 72: s->m_circleSides = OdUInt16(filer->rdInt16()); break;
      case 90: s->m_status = OdUInt32(filer->rdInt32()); break;
      // Both codes feed the same list, in file order; null ids are dropped and repeated ids are
      // kept.
      case 331:
      case 341:
        if (OdDbObjectId layer = filer->rdObjectId(); !layer.isNull()) s->m_frozenLayers.push_back(layer);
        break;
      default: break;  // groups the viewport does not keep
    }
  }
  // A paper-space viewport stored with stacking value 0 is switched off.
  OdDbDatabase* db = OdDbStyleFiling::databaseOf(filer, this);
  // Done after the loop because group 90 replaces the whole status word: with 68 = 0 followed by
  // 90 = 0x8000, a flag set at once would be lost, while here the result is 0x28000. Other filers
  // than files keep the status as they gave it.
  if (OdDbStyleFiling::isFileFiler(filer) && s->m_stackingValue == 0 && db &&
      owningObjectId() == db->idOfPaperSpaceBlock())
    s->m_status |= OdDbViewportImpl::kOff;
  return eOk;
}

// DWG fields carry no codes, so position is everything: each read, even one whose result is
// dropped, moves the filer on to the next field and has to stay in its place and under its version
// test.
OdResult OdDbViewport::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  auto* s = static_cast<OdDbViewportImpl*>(OdDbObjectImpl::getImpl(this));
  const int version = filer->dwgVersion();
  s->m_centerPoint = filer->rdPoint3d();
  s->m_width = filer->rdDouble();
  s->m_height = filer->rdDouble();
  // The other fields keep their values here; composeForLoad can fill the view from the "MVIEW"
  // extended data afterwards.
  if (version <= OdDb::vAC14) {
    filer->rdHardPointerId();  // the viewport entity header record of old files
    return eOk;
  }
  s->m_viewTarget = filer->rdPoint3d();
  s->m_viewDirection = filer->rdVector3d();
  s->m_twistAngle = filer->rdDouble();
  s->m_viewHeight = filer->rdDouble();
  s->m_lensLength = filer->rdDouble();
  filer->rdDouble();  // front clip
  filer->rdDouble();  // back clip
  // This one version has neither snap angle nor snap base, so the view centre follows the clip
  // distances directly; the other versions that get here have it between the two.
  if (version == OdDb::vAC1021Pre) {
    s->m_viewCenter = filer->rdPoint2d();
  } else {
    filer->rdDouble();  // snap angle
    s->m_viewCenter = filer->rdPoint2d();
    filer->rdPoint2d();  // snap base
  }
  filer->rdVector2d();  // snap spacing
  filer->rdVector2d();  // grid spacing
  s->m_circleSides = OdUInt16(filer->rdInt16());
  if (version >= OdDb::vAC1021Pre) filer->rdInt16();  // grid major
  const OdInt32 frozenCount = filer->rdInt32();
  // A negative count means the position or the data is wrong, so reading stops before the old
  // frozen list is cleared.
  if (frozenCount < 0) throw OdError(eDwgObjectImproperlyRead);
  s->m_frozenLayers.clear();
  for (OdInt32 i = 0; i < frozenCount; ++i) {
    // The kind of pointer changed after vAC15, and the read has to match the file's kind.
    const OdDbObjectId layer = version <= OdDb::vAC15 ? filer->rdHardPointerId() : filer->rdSoftPointerId();
    // A null id is still read but not kept, so a count of 3 with one null gives a list of 2.
    if (!layer.isNull()) s->m_frozenLayers.push_back(layer);
  }
  filer->rdHardPointerId();                            // clip entity
  if (version <= OdDb::vAC15) filer->rdHardPointerId();  // viewport entity header
  filer->rdHardPointerId();                            // named UCS
  filer->rdHardPointerId();                            // base UCS
  s->m_status = OdUInt32(filer->rdInt32());
  filer->rdString();  // plot style sheet
  filer->rdUInt8();   // render mode
  filer->rdBool();    // UCS icon
  filer->rdBool();    // UCS per viewport
  // UCS origin, then the X axis and the Y axis.
  filer->rdPoint3d();
  filer->rdVector3d();
  filer->rdVector3d();
  filer->rdDouble();  // elevation
  filer->rdInt16();   // orthographic UCS type
  if (version >= OdDb::vAC1018Pre) filer->rdInt16();  // shade plot mode
  if (version >= OdDb::vAC1021Pre) {
    filer->rdSoftPointerId();  // background
    filer->rdHardPointerId();  // visual style
    filer->rdSoftPointerId();  // shade plot
    filer->rdBool();           // default lighting
    filer->rdUInt8();          // default lighting type
    filer->rdDouble();         // brightness
    filer->rdDouble();         // contrast
    // Read through a temporary because the colour knows its own layout; reading it moves the filer
    // on to the sun id.
    OdCmColor ambient;
    ambient.readDwgColor(filer);
    filer->rdHardOwnershipId();  // sun
  }
  return eOk;
}
