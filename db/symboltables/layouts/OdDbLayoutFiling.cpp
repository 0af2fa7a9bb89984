// DXF and DWG fields of layouts.
#include <algorithm>

#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/styles/OdDbStyleFiling.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

namespace {
// The model layout's last active viewport read from a file is the "*Active" record that was
// current: from AC1021 files on it becomes the table's active record. A record that cannot be
// made active leaves the table as it is; the read goes on.
void makeActiveRecordCurrent(OdDbDatabase* db, const OdDbObjectId& recordId, int version) {
  if (!db || recordId.isNull() || version <= OdDb::vAC18) return;
  try {
    OdDbObjectPtr object = db->idOfViewportTable().openReferencedOrThrow(OdDb::kForWrite);
    if (auto* table = dynamic_cast<OdDbViewportTable*>(object.get())) table->makeRecordActive(recordId);
  } catch (const OdError&) {
  }
}
}  // namespace

OdResult OdDbLayout::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbPlotSettings::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(u"AcDbLayout")) return eOk;
  auto* s = static_cast<OdDbLayoutImpl*>(OdDbObjectImpl::getImpl(this));
  s->m_viewportIds.clear();
  s->m_activeViewportIds = {OdDbObjectId()};
  OdDbObjectId lastActive;
  while (!OdDbStyleFiling::atSubclassEnd(filer)) {
    switch (filer->nextItem()) {
      case 1: s->m_layoutName = filer->rdString(); break;
      case 70: s->m_layoutFlags = filer->rdInt16(); break;
      case 71: s->m_tabOrder = filer->rdInt16(); break;
      case 72: s->m_plotPaperUnits = filer->rdInt16(); break;
      case 10: s->m_limMin = filer->rdPoint2d(); break;
      case 11: s->m_limMax = filer->rdPoint2d(); break;
      case 12: s->m_insertionBase = filer->rdPoint3d(); break;
      case 13: s->m_ucsOrigin = filer->rdPoint3d(); break;
      case 14: s->m_extMin = filer->rdPoint3d(); break;
      case 15: s->m_extMax = filer->rdPoint3d(); break;
      case 16: s->m_ucsXAxis = filer->rdVector3d(); break;
      case 17: s->m_ucsYAxis = filer->rdVector3d(); break;
      case 76: s->m_orthographicUcsType = filer->rdInt16(); break;
      case 146: s->m_elevation = filer->rdDouble(); break;
      case 330: s->m_blockId = filer->rdObjectId(); break;
      case 331: lastActive = filer->rdObjectId(); break;
      case 345: s->m_namedUcsId = filer->rdObjectId(); break;
      case 346: s->m_baseUcsId = filer->rdObjectId(); break;
      default: break;  // groups the layout does not keep
    }
  }
  // The model layout's current viewport is the "*Active" record, never an entity of its own.
  OdDbDatabase* db = OdDbStyleFiling::databaseOf(filer, this);
  if (db && s->m_blockId == db->idOfModelSpaceBlock()) {
    if (OdDbStyleFiling::isFileFiler(filer)) makeActiveRecordCurrent(db, lastActive, filer->dwgVersion());
    lastActive = OdDbObjectId();
  }
  // Lists of different lengths: the block is walked at the first query, in the order the file
  // gave its viewports, this one kept first.
  s->m_activeViewportIds = {lastActive};
  s->m_sortOnRebuild = OdDbStyleFiling::isFileFiler(filer);
  return eOk;
}

OdResult OdDbLayout::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbPlotSettings::readDwgFields(filer);
  if (base != eOk) return base;
  auto* s = static_cast<OdDbLayoutImpl*>(OdDbObjectImpl::getImpl(this));
  const bool file = filer->filerType() == OdDb::kFileFiler;
  s->m_layoutName = filer->rdString();
  s->m_blockId = filer->filerType() == OdDb::kPurgeFiler ? filer->rdHardPointerId() : filer->rdSoftPointerId();
  s->m_tabOrder = filer->rdInt32();
  s->m_layoutFlags = filer->rdInt16();
  s->m_activeViewportIds.clear();
  OdDbObjectId lastActive;
  if (file) {
    lastActive = filer->rdSoftPointerId();
    // The model layout's current viewport is the "*Active" record, never an entity of its own.
    OdDbDatabase* db = OdDbStyleFiling::databaseOf(filer, this);
    if (db && s->m_blockId == db->idOfModelSpaceBlock()) {
      makeActiveRecordCurrent(db, lastActive, filer->dwgVersion());
      lastActive = OdDbObjectId();
    }
  }
  s->m_insertionBase = filer->rdPoint3d();
  s->m_limMin = filer->rdPoint2d();
  s->m_limMax = filer->rdPoint2d();
  s->m_ucsOrigin = filer->rdPoint3d();
  s->m_ucsXAxis = filer->rdVector3d();
  s->m_ucsYAxis = filer->rdVector3d();
  s->m_elevation = filer->rdDouble();
  s->m_orthographicUcsType = filer->rdInt16();
  s->m_extMin = filer->rdPoint3d();
  s->m_extMax = filer->rdPoint3d();
  s->m_baseUcsId = filer->rdHardPointerId();
  s->m_namedUcsId = filer->rdHardPointerId();
  s->m_viewportIds.clear();
  if (filer->dwgVersion() <= OdDb::vAC15) {
    s->m_activeViewportIds.push_back(lastActive);
    return eOk;
  }
  auto readList = [&](OdDbObjectIdArray& ids) {
    const OdInt32 count = filer->rdInt32();
    if (count < 0) throw OdError(eDwgObjectImproperlyRead);
    for (OdInt32 i = 0; i < count; ++i) {
      const OdDbObjectId id = filer->rdSoftPointerId();
      if (filer->filerType() == OdDb::kUndoFiler || !id.isErased()) ids.push_back(id);
    }
  };
  readList(s->m_viewportIds);
  if (!file) {
    readList(s->m_activeViewportIds);
    return eOk;
  }
  // The file keeps the viewports in block order; the last active one goes first.
  s->m_activeViewportIds = s->m_viewportIds;
  if (!s->m_activeViewportIds.empty()) {
    if (!lastActive.isErased() && s->m_activeViewportIds.front() != lastActive &&
        std::find(s->m_activeViewportIds.begin(), s->m_activeViewportIds.end(), lastActive) !=
            s->m_activeViewportIds.end()) {
      s->m_activeViewportIds.erase(
          std::find(s->m_activeViewportIds.begin(), s->m_activeViewportIds.end(), lastActive));
      s->m_activeViewportIds.insert(s->m_activeViewportIds.begin(), lastActive);
    }
  } else if (!lastActive.isErased()) {
    s->m_activeViewportIds.push_back(lastActive);
  } else if (!isModelLayout()) {
    // Nothing recorded: the lists are walked from the block at the first query.
    s->m_activeViewportIds = {OdDbObjectId()};
  }
  return eOk;
}

void OdDbLayout::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbPlotSettings::writeDxfFields(filer);
  const auto* s = static_cast<const OdDbLayoutImpl*>(OdDbObjectImpl::getImpl(this));
  filer->wrSubclassMarker(u"AcDbLayout");
  filer->wrString(1, s->m_layoutName);
  filer->wrInt16(70, s->m_layoutFlags);
  filer->wrInt16(71, OdInt16(s->m_tabOrder));
  filer->wrPoint2d(10, s->m_limMin);
  filer->wrPoint2d(11, s->m_limMax);
  filer->wrPoint3d(12, s->m_insertionBase);
  filer->wrPoint3d(14, s->m_extMin);
  filer->wrPoint3d(15, s->m_extMax);
  filer->wrDouble(146, s->m_elevation);
  filer->wrPoint3d(13, s->m_ucsOrigin);
  filer->wrVector3d(16, s->m_ucsXAxis);
  filer->wrVector3d(17, s->m_ucsYAxis);
  filer->wrInt16(76, s->m_orthographicUcsType);
  filer->wrObjectId(330, s->m_blockId);
  if (const OdDbObjectId current = currentViewportId(); !current.isNull()) filer->wrObjectId(331, current);
  if (!s->m_namedUcsId.isNull()) filer->wrObjectId(345, s->m_namedUcsId);
  if (!s->m_baseUcsId.isNull()) filer->wrObjectId(346, s->m_baseUcsId);
}

void OdDbLayout::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbPlotSettings::writeDwgFields(filer);
  const auto* s = static_cast<const OdDbLayoutImpl*>(OdDbObjectImpl::getImpl(this));
  const bool file = filer->filerType() == OdDb::kFileFiler;
  if (filer->filerType() != OdDb::kIdXlateFiler) syncViewportLists();
  filer->wrString(s->m_layoutName);
  if (filer->filerType() == OdDb::kPurgeFiler)
    filer->wrHardPointerId(s->m_blockId);
  else
    filer->wrSoftPointerId(s->m_blockId);
  filer->wrInt32(s->m_tabOrder);
  filer->wrInt16(s->m_layoutFlags);
  if (file) filer->wrSoftPointerId(s->m_activeViewportIds.empty() ? OdDbObjectId() : s->m_activeViewportIds.front());
  filer->wrPoint3d(s->m_insertionBase);
  filer->wrPoint2d(s->m_limMin);
  filer->wrPoint2d(s->m_limMax);
  filer->wrPoint3d(s->m_ucsOrigin);
  filer->wrVector3d(s->m_ucsXAxis);
  filer->wrVector3d(s->m_ucsYAxis);
  filer->wrDouble(s->m_elevation);
  filer->wrInt16(s->m_orthographicUcsType);
  filer->wrPoint3d(s->m_extMin);
  filer->wrPoint3d(s->m_extMax);
  filer->wrHardPointerId(s->m_baseUcsId);
  filer->wrHardPointerId(s->m_namedUcsId);
  if (filer->dwgVersion() <= OdDb::vAC15) return;
  auto writeList = [&](const OdDbObjectIdArray& ids) {
    filer->wrInt32(OdInt32(ids.size()));
    for (const OdDbObjectId& id : ids) filer->wrSoftPointerId(id);
  };
  if (!file) {
    writeList(s->m_viewportIds);
    writeList(s->m_activeViewportIds);
    return;
  }
  // A file holds only the viewports that still exist; the count goes before them, as the
  // reader takes it.
  writeList(collectViewportIds());
}
