// The header values kept so far, with the checks of the object-valued ones: a new id must be a
// record of the right table, or an entry of the right dictionary, of this database.
#include <variant>
#include "db/core/OdDbAnnotationScaleCollection.h"
#include "db/core/OdDbContainers.h"
#include "db/core/OdDbCoreHelpers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseExtensions.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdDbDatabasePartialUndo.h"
#include "db/core/header/OdDbHeaderChange.h"
#include "db/core/header/OdDbHeaderNotify.h"
#include "db/core/header/OdDbIdVariableCheck.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/core/xdata/OdResBuf.h"
#include "platform/kernel/OdError.h"

namespace {
// The annotation scale a viewport keeps: its extension dictionary's xrecord
// "ASDK_XREC_ANNOTATION_SCALE_INFO" names a scale list entry (group 340), whose name is looked
// up among the database's annotation scales. Null when any link is missing.
OdRxObjectPtr viewportAnnotationScale(OdDbDatabase* db, const OdDbObjectId& viewportId) {
  OdDbObjectPtr viewport = viewportId.openObject(OdDb::kForRead);
  if (viewport.isNull()) return OdRxObjectPtr();
  OdDbObjectPtr xdict = viewport->xdictionaryId().openObject(OdDb::kForRead);
  const OdDbEntryDictionary* entries = odDbEntryDictionary(xdict.get());
  if (!entries) return OdRxObjectPtr();
  OdDbObjectPtr info =
      entries->findIdByName(u"ASDK_XREC_ANNOTATION_SCALE_INFO").openObject(OdDb::kForRead);
  OdDbXrecord* xrecord = OdDbXrecord::cast(info.get()).get();
  if (!xrecord) return OdRxObjectPtr();
  for (OdResBufPtr item = xrecord->rbChain(); !item.isNull(); item = item->next()) {
    if (item->restype() != 340) continue;
    OdDbObjectId scaleId;
    if (const auto* id = std::get_if<OdDbObjectId>(&item->value()))
      scaleId = *id;
    else if (const auto* handle = std::get_if<OdDbHandle>(&item->value()))
      scaleId = db->getOdDbObjectId(handle->value());
    OdDbObjectPtr entry = scaleId.openObject(OdDb::kForRead);
    const OdDbScaleEntry* scale = odDbScaleEntry(entry.get());
    OdDbAnnotationScaleCollectionPtr scales = odDbAnnotationScales(db);
    if (!scale || scales.isNull()) return OdRxObjectPtr();
    return OdRxObjectPtr(scales->getScale(scale->scaleEntryName()).get());
  }
  return OdRxObjectPtr();
}
}  // namespace

OdString odDbVariableDictionaryText(OdDbDatabase* db, const OdString& name) {
  if (!db) return OdString();
  OdDbObjectPtr root = db->idOfNamedObjectsDictionary().openObject(OdDb::kForRead);
  const OdDbEntryDictionary* rootEntries = odDbEntryDictionary(root.get());
  if (!rootEntries) return OdString();
  OdDbObjectPtr variables =
      rootEntries->findIdByName(u"AcDbVariableDictionary").openObject(OdDb::kForRead);
  const OdDbEntryDictionary* entries = odDbEntryDictionary(variables.get());
  if (!entries) return OdString();
  OdDbObjectPtr variable = entries->findIdByName(name).openObject(OdDb::kForRead);
  const OdDbVariableEntry* entry = odDbVariableEntry(variable.get());
  return entry ? entry->variableText() : OdString();
}

OdInt16 OdDbDatabase::getMEASUREMENT() const { return m_pDbImpl->m_header.measurement; }
void OdDbDatabase::setMEASUREMENT(OdInt16 value) { ODDB_SET_HEADER_VARIABLE("MEASUREMENT", value); }

bool OdDbDatabase::getTILEMODE() const { return m_pDbImpl->m_header.tilemode; }

void OdDbDatabase::setTILEMODE(bool on) {
  OdDbDatabaseImpl* rec = m_pDbImpl;
  if (rec->m_header.tilemode == on) return;
  // The switch makes a layout current: the model layout, or the paper layout last current (the
  // one whose block is "*Paper_Space"). A space without its layout cannot become current, and
  // the drawing stays in the space it was in.
  const OdDbObjectId block = on ? idOfModelSpaceBlock() : idOfPaperSpaceBlock();
  OdDbObjectPtr record = block.openObject(OdDb::kForRead);
  const OdDbLayoutBlock* space = odDbLayoutBlock(record.get());
  const OdDbObjectId layout = space ? space->layoutObjectId() : OdDbObjectId();
  if (layout.isNull() || layout.openObject(OdDb::kForRead).isNull())
    throw OdError(eSetActiveLayoutFailed);
  odRecordLayoutSwitchUndo(this, odDbCurrentLayoutOfSpace(this), OdDbObjectId(), layout);
  odDbChangeHeader(this, u"TILEMODE", [&] {
    rec->m_header.tilemode = on;
    rec->m_currentSpaceBlockId = block;
  });
}

OdCodePageId OdDbDatabase::getDWGCODEPAGE() const { return m_pDbImpl->m_header.dwgCodePage; }
void OdDbDatabase::setDWGCODEPAGE(OdCodePageId value) {
  odDbChangeHeader(this, u"DWGCODEPAGE", [&] { m_pDbImpl->m_header.dwgCodePage = value; });
}
OdInt16 OdDbDatabase::getINSUNITS() const { return m_pDbImpl->m_header.insunits; }
void OdDbDatabase::setINSUNITS(OdInt16 value) { ODDB_SET_HEADER_VARIABLE("INSUNITS", value); }

OdDbObjectId OdDbDatabase::getCLAYER() const { return m_pDbImpl->m_header.clayer; }
void OdDbDatabase::setCLAYER(const OdDbObjectId& id) { ODDB_SET_HEADER_VARIABLE("CLAYER", id); }

OdDbObjectId OdDbDatabase::getTEXTSTYLE() const { return m_pDbImpl->m_header.textstyle; }
// Both go through the variables' protocol, which also keeps the current style's last height used
// in step with TEXTSIZE (see OdDbHeaderChange.cpp).
void OdDbDatabase::setTEXTSTYLE(const OdDbObjectId& id) {
  static const int index = odDbHeaderVarIndex(OdString(u"TEXTSTYLE"));
  odDbSetHeaderVariable(this, index, id);
}
void OdDbDatabase::setTEXTSIZE(double height) {
  static const int index = odDbHeaderVarIndex(OdString(u"TEXTSIZE"));
  odDbSetHeaderVariable(this, index, height);
}

OdDbObjectId OdDbDatabase::getCELTYPE() const { return m_pDbImpl->m_header.celtype; }
void OdDbDatabase::setCELTYPE(const OdDbObjectId& id) { ODDB_SET_HEADER_VARIABLE("CELTYPE", id); }

OdDbObjectId OdDbDatabase::getCMLSTYLE() const { return m_pDbImpl->m_header.cmlstyle; }
void OdDbDatabase::setCMLSTYLE(const OdDbObjectId& id) { ODDB_SET_HEADER_VARIABLE("CMLSTYLE", id); }

OdDbObjectId OdDbDatabase::getDIMSTYLE() const { return m_pDbImpl->m_header.dimstyle; }
void OdDbDatabase::setDIMSTYLE(const OdDbObjectId& id) { ODDB_SET_HEADER_VARIABLE("DIMSTYLE", id); }

OdDbObjectId OdDbDatabase::getDIMTXSTY() const { return m_pDbImpl->m_header.dimvars.dimtxsty; }
void OdDbDatabase::setDIMTXSTY(const OdDbObjectId& id) {
  static const int index = odDimVarIndex(std::u16string_view(u"dimtxsty"));
  odDbSetDimensionVariable(this, index, id);
}

OdDbObjectId OdDbDatabase::getCTABLESTYLE() const { return m_pDbImpl->m_header.ctablestyle; }
void OdDbDatabase::setCTABLESTYLE(const OdDbObjectId& id) {
  ODDB_SET_HEADER_VARIABLE("CTABLESTYLE", id);
}

OdDbObjectId OdDbDatabase::getCMLEADERSTYLE() const { return m_pDbImpl->m_header.cmleaderstyle; }
void OdDbDatabase::setCMLEADERSTYLE(const OdDbObjectId& id) {
  ODDB_SET_HEADER_VARIABLE("CMLEADERSTYLE", id);
}

OdUInt8 OdDbDatabase::getANNOTATIVEDWG() const {
  return OdUInt8(m_pDbImpl->m_header.annotativedwg);
}
void OdDbDatabase::setANNOTATIVEDWG(OdUInt8 value) {
  ODDB_SET_HEADER_VARIABLE("ANNOTATIVEDWG", value);
}

OdTimeStamp OdDbDatabase::getTDUCREATE() const { return m_pDbImpl->m_header.tducreate; }
OdTimeStamp OdDbDatabase::getTDUUPDATE() const { return m_pDbImpl->m_header.tduupdate; }
OdTimeStamp OdDbDatabase::getTDINDWG() const { return m_pDbImpl->m_header.tdindwg; }
OdTimeStamp OdDbDatabase::getTDUSRTIMER() const { return m_pDbImpl->m_header.tdusrtimer; }

void OdDbDatabase::initTimeStamps() {
  OdDbHeaderValues& header = m_pDbImpl->m_header;
  header.tducreate.getUniversalTime();
  header.tduupdate = header.tducreate;
  header.tduupdate.addMilliseconds(1);
  header.tdindwg = OdTimeStamp(0, 1);
  header.tdusrtimer = OdTimeStamp(0, 1);
}

// ---- annotation scale ----

OdRxObjectPtr odDbViewportAnnotationScale(OdDbDatabase* db, const OdDbObjectId& viewportId) {
  return viewportAnnotationScale(db, viewportId);
}

OdRxObjectPtr OdDbDatabase::getCANNOSCALE() {
  // In paper space the scale is the one the layout's overall viewport shows its view at.
  if (!getTILEMODE()) {
    OdRxObjectPtr scale = viewportAnnotationScale(this, activeViewportId());
    if (!scale.isNull()) return scale;
  }
  return modelAnnotationScale();
}

OdRxObjectPtr OdDbDatabase::modelAnnotationScale() {
  OdDbDatabaseImpl* rec = m_pDbImpl;
  if (!rec->m_currentAnnotationScale.isNull()) return rec->m_currentAnnotationScale;
  OdDbDefaultContentPE* content = odDbDefaultContentIfAttached();
  if (!content) return rec->m_currentAnnotationScale;  // a bare core keeps no scales
  // Ensuring the scale list fills an empty one, which makes "1:1" current on its way.
  if (!rec->m_rootDictionaryId.isNull()) idOfScaleListDictionary(true);
  if (rec->m_currentAnnotationScale.isNull()) {
    // The file's own current scale is named by CANNOSCALE of the variable dictionary; without
    // it the collection's "1:1" or first scale is taken.
    OdRxObjectPtr scale =
        content->pickAnnotationScale(this, odDbVariableDictionaryText(this, u"CANNOSCALE"));
    if (!scale.isNull()) rec->setCurrentAnnotationScale(scale);
  }
  return rec->m_currentAnnotationScale;
}

namespace {

// While a floating viewport of the sheet is current, the scale is that viewport's: given to it,
// true. Paper space itself current refuses the scale (in an undo's replay too). False, nothing
// done, in model space, while loading, and when the current viewport cannot be opened.
bool storeScaleInCurrentViewport(OdDbDatabase* db, OdRxObject* scale) {
  if (db->getTILEMODE() || db->isBeingLoaded()) return false;
  OdDbHeaderRecordsPE* records = odDbHeaderRecordsIfAttached();
  if (!records) return false;
  OdDbObjectPtr block = db->idOfPaperSpaceBlock().openObject(OdDb::kForRead);
  const OdDbLayoutBlock* space = odDbLayoutBlock(block.get());
  if (!space) return false;
  const OdDbObjectPtr layout = space->layoutObjectId().openReferencedOrThrow(OdDb::kForRead);
  const OdDbLayoutViewports* viewports = odDbLayoutViewports(layout.get());
  if (!viewports) throw OdError_NotThatKindOfClass();
  const OdDbObjectId current = records->currentViewportOfLayout(layout.get());
  if (!current.differentTarget(viewports->overallViewportObjectId()))
    throw makeInvalidSysvarValueError(u"CANNOSCALE");
  OdDbObjectPtr viewport = current.openObject(OdDb::kForWrite);
  if (viewport.isNull()) return false;
  if (!records->storeViewportAnnotationScale(viewport.get(), scale))
    throw OdError_NotThatKindOfClass();
  return true;
}

}  // namespace

// The undo record (139) keeps the replaced scale by its name, empty for none. An undo may hand
// back none: the drawing had no current scale yet, or the scale is gone since.
void OdDbDatabase::setCANNOSCALE(OdRxObject* scale) {
  if (!scale && !isUndoing()) throw makeInvalidSysvarValueError(u"CANNOSCALE");
  // Checked before anything is told or recorded.
  const OdDbAnnotationScalePtr checked(scale);
  if (storeScaleInCurrentViewport(this, scale)) return;
  const OdString name(u"CANNOSCALE");
  odDbHeaderWillChange(this, name);
  if (OdDbMemoryDwgFilerPtr record = odDbNewDatabaseUndoRecord(this, 139); !record.isNull()) {
    const auto* old =
        dynamic_cast<const OdDbAnnotationScale*>(m_pDbImpl->m_currentAnnotationScale.get());
    record->wrString(old ? old->name() : OdString());
    odDbKeepDatabaseUndoRecord(this, record);
  }
  m_pDbImpl->setCurrentAnnotationScale(scale);
  odDbHeaderChanged(this, name);
}

// ---- spaces ----

OdDbObjectId OdDbDatabase::currentSpaceBlockId() const { return m_pDbImpl->m_currentSpaceBlockId; }

OdDbObjectId OdDbDatabase::activeViewportId() const {
  if (!getTILEMODE()) {
    // Paper space: the overall viewport of its layout.
    OdDbObjectPtr block = idOfPaperSpaceBlock().openObject(OdDb::kForRead);
    const OdDbLayoutBlock* space = odDbLayoutBlock(block.get());
    OdDbObjectPtr layout =
        space ? space->layoutObjectId().openObject(OdDb::kForRead) : OdDbObjectPtr();
    const OdDbLayoutViewports* viewports = odDbLayoutViewports(layout.get());
    return viewports ? viewports->overallViewportObjectId() : OdDbObjectId();
  }
  OdDbObjectPtr table = idOfViewportTable().openObject(OdDb::kForRead);
  OdDbRecordTable* records = OdDbCore::asTable(table.get());
  return records ? records->recordId(u"*Active") : OdDbObjectId();
}

// ---- dimension styles ----

namespace {
// The child-style suffix of a dimension class, or null for a class without child styles.
const OdChar* childStyleSuffix(const OdRxClass* cls) {
  if (!cls) return nullptr;
  const OdString name = cls->name();
  struct Suffix {
    const OdChar* className;
    const OdChar* suffix;
  };
  static const Suffix kSuffixes[] = {{u"AcDbAlignedDimension", u"$0"},
                                     {u"AcDbRotatedDimension", u"$0"},
                                     {u"AcDbArcDimension", u"$0"},
                                     {u"AcDb2LineAngularDimension", u"$2"},
                                     {u"AcDb3PointAngularDimension", u"$2"},
                                     {u"AcDbDiametricDimension", u"$3"},
                                     {u"AcDbRadialDimension", u"$4"},
                                     {u"AcDbRadialDimensionLarge", u"$4"},
                                     {u"AcDbOrdinateDimension", u"$6"},
                                     {u"AcDbLeader", u"$7"},
                                     {u"AcDbFcf", u"$7"}};
  for (const Suffix& entry : kSuffixes)
    if (name == entry.className) return entry.suffix;
  return nullptr;
}
}  // namespace

OdDbObjectId OdDbDatabase::childDimensionStyleId(const OdDbObjectId& styleId,
                                                 const OdRxClass* dimensionClass) const {
  OdDbObjectPtr style = styleId.openObject(OdDb::kForRead);
  if (style.isNull()) return OdDbObjectId();
  OdRxClassPtr dimStyleClass = odrxFindClass(u"AcDbDimStyleTableRecord");
  if (dimStyleClass.isNull() || !style->isKindOf(dimStyleClass.get()))
    throw OdError_NotThatKindOfClass();
  const OdChar* suffix = childStyleSuffix(dimensionClass);
  if (!suffix) return OdDbObjectId();
  const OdString childName = OdDbCore::asNamedRecord(style.get())->recordName() + suffix;
  OdDbObjectPtr table = style->owningObjectId().openObject(OdDb::kForRead);
  OdDbRecordTable* records = OdDbCore::asTable(table.get());
  return records ? records->recordId(childName) : OdDbObjectId();
}
