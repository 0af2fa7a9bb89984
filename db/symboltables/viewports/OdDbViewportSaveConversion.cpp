// Before a viewport is written in an older version: the view, snap, grid and frozen layers go
// into the "MVIEW" group of its "ACAD" extended data (versions up to AC1014), and the fields
// that arrived later into round-trip groups of its "ACAD_XREC_ROUNDTRIP" xrecord. The load side
// (takeMviewXdata, odDbViewportRestoreRoundTrip) gives them back.
#include "db/core/database/OdDbDatabase.h"
#include "db/core/header/OdDbSaveSettings.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportLinkedObjectsPE.h"

namespace {
constexpr OdUInt32 kXdataLimit = 0x4000;

class Groups {
 public:
  void marker(const char16_t* name) { add(OdResBuf::newRb(102, OdString(name))); }
  void add(const OdResBufPtr& item) { OdDbRoundTrip::append(m_head, item); }
  void id(int code, const OdDbObjectId& id) {
    if (!id.isNullOrErased()) add(OdResBuf::newRb(code, id));
  }
  const OdResBuf* chain() const { return m_head.get(); }

 private:
  OdResBufPtr m_head;
};

OdInt64 bit(OdUInt32 status, OdUInt32 mask) { return (status & mask) ? 1 : 0; }

// Versions before layouts keep viewports only in the paper space of a layout's block.
bool leftOutOfVersion(OdDbObject* viewport) {
  OdDbDatabase* db = viewport->hostDatabase();
  const OdDbObjectId owner = viewport->owningObjectId();
  if (db && owner == db->idOfModelSpaceBlock()) return true;
  OdDbObjectPtr ownerObject;
  if (owner.isNull() || owner.tryOpenReferenced(ownerObject, OdDb::kForRead, true) != eOk)
    return false;
  const auto* block = dynamic_cast<const OdDbBlockTableRecord*>(ownerObject.get());
  return block && block->getLayoutId().isNull();
}
}  // namespace

void OdDbViewportImpl::convertForSaveVersion(OdDbObject* object, int format, int version,
                                             bool saveRoundTrip) {
  if (version <= 13 && leftOutOfVersion(object)) {
    object->setErasedState(true);
    return;
  }
  OdDbEntityImpl::convertForSaveVersion(object, format, version, saveRoundTrip);
  if (auto* viewport = dynamic_cast<OdDbViewport*>(object)) {
    // The sun converts first: a version without suns erases it, and the round-trip groups
    // below then leave it out.
    OdDbObjectPtr sun;
    if (!m_sunId.isNull() && m_sunId.tryOpenReferenced(sun, OdDb::kForWrite) == eOk)
      odDbViewportLinkedObjects(viewport).convertSunForSaveVersion(sun.get(), format, version);
    freezeLayersOfOtherScales(viewport, format, version);
  }
  const bool roundTrip = saveRoundTrip && odDbSaveRoundTrip(object);
  Groups groups;
  if (version <= 21) {
    // The group goes after the stored "ACAD" items, past the viewport's own view of its data
    // (which would take the group straight back into the fields).
    OdResBufPtr chain = OdDbEntityImpl::buildXdataChain(u"ACAD");
    OdResBufPtr group = buildMviewXData(false);
    if (chain.isNull())
      chain = group;
    else
      chain->last()->setNext(group->next());
    object->assertWriteEnabled();
    OdDbEntityImpl::setXdataFromChain(chain.get(), false, kXdataLimit, false);
    if (format != OdDbRoundTrip::kDwg || !roundTrip) return;
    if (version >= 20) {
      groups.marker(u"UCS");
      groups.add(OdResBuf::newRb(74, OdInt64(m_ucsIconAtOrigin ? 1 : 0)));
      groups.add(OdResBuf::newRb(71, OdInt64(m_ucsPerViewport ? 1 : 0)));
      groups.add(OdResBuf::newRb(10, m_ucsOrigin));
      groups.add(OdResBuf::newRb(10, OdGePoint3d::kOrigin + m_ucsXAxis));
      groups.add(OdResBuf::newRb(10, OdGePoint3d::kOrigin + m_ucsYAxis));
      groups.add(OdResBuf::newRb(146, m_elevation));
      groups.id(340, m_namedUcsId);
      groups.id(341, m_baseUcsId);
      groups.add(OdResBuf::newRb(79, OdInt64(m_orthographicUcsType)));
    }
    groups.marker(u"VIEW");
    groups.add(OdResBuf::newRb(281, OdInt64(m_renderMode)));
    if (!m_clipEntityId.isNull()) {
      groups.marker(u"NONRECTVIEWCLIP");
      groups.add(OdResBuf::newRb(330, m_clipEntityId));
    }
    groups.marker(u"NEWVIEWCONTROL");
    groups.add(OdResBuf::newRb(280, bit(m_status, kOff) | bit(m_status, kLocked) << 1 |
                                        bit(m_status, kCurrentFormat) << 2));
  }
  if (version <= 23 && roundTrip && m_shadePlotMode != 0) {
    groups.marker(u"SHADEPLOT");
    groups.add(OdResBuf::newRb(70, OdInt64(m_shadePlotMode)));
  }
  if (version <= 25 && roundTrip) {
    if (!m_backgroundId.isNullOrErased()) groups.marker(u"BACKGROUND");
    groups.id(330, m_backgroundId);
    if (!m_visualStyleId.isNullOrErased()) groups.marker(u"VISUALSTYLE");
    groups.id(340, m_visualStyleId);
    groups.marker(u"GRIDDISPLAY");
    groups.add(OdResBuf::newRb(
        70, bit(m_status, kGridBeyondLimits) | bit(m_status, kAdaptiveGrid) << 1 |
                bit(m_status, kGridSubdivision) << 2 | bit(m_status, kGridFollowsDynamicUcs) << 3));
    groups.marker(u"GRIDMAJOR");
    groups.add(OdResBuf::newRb(70, OdInt64(m_gridMajor)));
    groups.marker(u"DEFAULTLIGHTING");
    groups.add(OdResBuf::newRb(280, OdInt64(m_defaultLightingOn ? 1 : 0)));
    groups.marker(u"DEFAULTLIGHTINGTYPE");
    groups.add(OdResBuf::newRb(70, OdInt64(m_defaultLightingType)));
    groups.marker(u"BRIGHTNESS");
    groups.add(OdResBuf::newRb(141, m_brightness));
    groups.marker(u"CONTRAST");
    groups.add(OdResBuf::newRb(142, m_contrast));
    if (!m_sunId.isNullOrErased()) groups.marker(u"SUNID");
    groups.id(360, m_sunId);
    if (!m_shadePlotId.isNullOrErased()) groups.marker(u"SHADEPLOTID");
    groups.id(330, m_shadePlotId);
  }
  if (!groups.chain()) return;
  OdDbRoundTrip::appendItems(object, groups.chain());
  // The sun travels with the round-trip record, which the older version keeps.
  OdDbObjectPtr sun;
  if (version <= 25 && !m_sunId.isNull() &&
      m_sunId.tryOpenReferenced(sun, OdDb::kForWrite) == eOk) {
    OdDbObjectPtr xrecord = OdDbRoundTrip::xrecordId(object).openObject();
    if (!xrecord.isNull()) sun->assignOwner(xrecord->selfId());
  }
}

void OdDbViewportImpl::restoreAfterRead(OdDbObject* viewport, int format, int version) {
  takeMviewXdata(viewport);
  odDbViewportCompleteLoad(static_cast<OdDbViewport*>(viewport), format, version);
}
