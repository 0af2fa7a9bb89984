/*
 * Fills a detail view style with defaults and moves it to and from DWG and DXF. The values sit in
 * the impl, partly in its two base classes, so each reader and writer alternates between base
 * helpers for the shared blocks (head, marker, label) and its own fields. DWG data has no group
 * codes, so reader and writer must keep exactly the same order; DXF has codes, but the reader
 * still demands one fixed sequence. The two formats do not share an order, so a new field needs
 * its place in all four methods.
 */
#include "db/objects/styles/OdDbDetailViewStyle.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbDetailViewStyle, OdDbModelDocViewStyle, OdDbDetailViewStyleImpl,
                          u"AcDbDetailViewStyle")

// The drawings of the program that brought these styles end the imperial label at the scale:
// no stray closing parenthesis.
const OdChar* const kDetailViewLabelImperial =
    u"%<\\AcVar ViewType \\f \"%tc1\">% %<\\AcVar ViewDetailId>%\\PSCALE %<\\AcVar ViewScale \\f "
    u"\"%sn\">%";
// The identifier, then the scale in parentheses, on one line; the imperial template breaks the
// line with \P before the word SCALE.
const OdChar* const kDetailViewLabelMetric =
    u"%<\\AcVar ViewDetailId>% (%<\\AcVar ViewScale \\f \"%sn\">%)";

namespace {
constexpr const OdChar* kDetailSubclass = u"AcDbDetailViewStyle";

// Hides the downcast done in getImpl, which is unchecked and relies on the class macro above
// pairing the style with this impl.
OdDbDetailViewStyleImpl* detailImpl(const OdDbObject* style) {
  return OdDbDetailViewStyleImpl::getImpl(style);
}
}  // namespace

void OdDbDetailViewStyleImpl::setDatabaseDefaults(OdDbObject* style, OdDbDatabase* db) {
  // The base goes first because it can throw, on a null style or a refused rename; no field of
  // this class has changed by then.
  OdDbModelDocViewStyleImpl::setDatabaseDefaults(style, db);
  // The base resolves a null database only in its own copy of the pointer, so the same fallback is
  // needed again here.
  if (!db) db = style->hostDatabase();
  // With no database at all the ids stay null and the imperial values apply.
  const OdDbObjectId textStyle = db ? odStandardTextStyleId(db) : OdDbObjectId();
  const OdDbObjectId continuous = db ? db->idOfContinuousLinetype() : OdDbObjectId();
  const bool metric = db && db->getMEASUREMENT() != 0;
  setSharedDefaults(textStyle, metric, metric ? kDetailViewLabelMetric : kDetailViewLabelImperial);
  m_viewStyleFlags = 3;
  m_line1LinetypeId = m_line2LinetypeId = m_line3LinetypeId = continuous;
  m_markerSymbolId = OdDbObjectId();
  m_line3Color = OdCmColor();
  m_identifierExcludeCharacters.empty();
  m_identifierSpacing = 0.36;
  m_line1Lineweight = m_line2Lineweight = m_line3Lineweight = 25;
  m_lineFlag = 0;
  // So a MEASUREMENT of 1 gives the metric label with placement 1, and 0 gives the imperial label
  // with placement 3.
  m_identifierPlacement = metric ? 1 : 3;
}

OdDbObjectId OdDbDetailViewStyleImpl::styleDictionaryId(OdDbDatabase* db) const {
  // Uses db unchecked; postViewStyleToDb refuses a null one before it calls this.
  return db->idOfDetailViewStyleDictionary(true);
}

// ---- DWG ----------------------------------------------------------------------------------------

OdResult OdDbDetailViewStyle::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  if (const OdResult base = OdDbObject::readDwgFields(filer); base != eOk) return base;
  OdDbDetailViewStyleImpl* impl = detailImpl(this);
  // The shared fields come through the impl, not through a reader of the parent class. A refusal
  // here or in the head makes the loader keep the object as a proxy.
  if (const OdResult base = impl->readBaseDwg(filer); base != eOk) return base;
  if (!impl->readHeadDwg(filer)) return eMakeMeProxy;
  impl->m_identifierExcludeCharacters = filer->rdString();
  impl->m_identifierSpacing = filer->rdDouble();
  impl->m_identifierPlacement = filer->rdInt8();
  // In DWG the symbol follows the spacing and the placement; in DXF it comes before both.
  impl->m_markerSymbolId = filer->rdHardPointerId();
  impl->readMarkerDwg(filer);
  odDbViewStyleReadLine(filer, impl->m_line1LinetypeId, impl->m_line1Lineweight,
                        impl->m_line1Color);
  impl->readLabelDwg(filer);
  odDbViewStyleReadLine(filer, impl->m_line2LinetypeId, impl->m_line2Lineweight,
                        impl->m_line2Color);
  odDbViewStyleReadLine(filer, impl->m_line3LinetypeId, impl->m_line3Lineweight,
                        impl->m_line3Color);
  impl->m_lineFlag = filer->rdInt8();
  OdDbViewStyleFields::readEndDwg(filer);
  return eOk;
}

void OdDbDetailViewStyle::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdDbDetailViewStyleImpl* impl = detailImpl(this);
  impl->writeBaseDwg(filer);
  impl->writeHeadDwg(filer);
  filer->wrString(impl->m_identifierExcludeCharacters);
  filer->wrDouble(impl->m_identifierSpacing);
  filer->wrInt8(impl->m_identifierPlacement);
  filer->wrHardPointerId(impl->m_markerSymbolId);
  impl->writeMarkerDwg(filer);
  odDbViewStyleWriteLine(filer, impl->m_line1LinetypeId, impl->m_line1Lineweight,
                         impl->m_line1Color);
  impl->writeLabelDwg(filer);
  odDbViewStyleWriteLine(filer, impl->m_line2LinetypeId, impl->m_line2Lineweight,
                         impl->m_line2Color);
  odDbViewStyleWriteLine(filer, impl->m_line3LinetypeId, impl->m_line3Lineweight,
                         impl->m_line3Color);
  filer->wrInt8(impl->m_lineFlag);
  // Must stay last, as readEndDwg is the last step of the reader.
  OdDbViewStyleFields::writeEndDwg(filer);
}

// ---- DXF ----------------------------------------------------------------------------------------

OdResult OdDbDetailViewStyle::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  if (const OdResult base = OdDbObject::readDxfFields(filer); base != eOk) return base;
  OdDbDetailViewStyleImpl* impl = detailImpl(this);
  if (const OdResult base = impl->readBaseDxf(filer); base != eOk) return base;
  // This marker is required, as the one checked in readBaseDxf is: without it the object becomes a
  // proxy.
  if (!filer->atSubclassData(kDetailSubclass)) return eMakeMeProxy;
  // Each step reads one group of the fixed sequence; a group out of place stops the read.
  const bool complete =
      impl->readHeadDxf(filer) && odDbViewStyleRead(filer, 340, impl->m_markerSymbolId) &&
      impl->readMarkerDxf(filer) && odDbViewStyleRead(filer, 40, impl->m_identifierSpacing) &&
      odDbViewStyleRead(filer, 280, impl->m_identifierPlacement) &&
      odDbViewStyleSection(filer, 2) &&
      odDbViewStyleReadLine(filer, impl->m_line1LinetypeId, impl->m_line1Lineweight,
                            impl->m_line1Color) &&
      impl->readLabelDxf(filer) && odDbViewStyleSection(filer, 4) &&
      odDbViewStyleReadLine(filer, impl->m_line2LinetypeId, impl->m_line2Lineweight,
                            impl->m_line2Color) &&
      odDbViewStyleReadLine(filer, impl->m_line3LinetypeId, impl->m_line3Lineweight,
                            impl->m_line3Color) &&
      odDbViewStyleRead(filer, 280, impl->m_lineFlag);
  // The chain stops at the first failed step, and the fields read up to there keep their new
  // values; the result, not the fields, tells that the style is incomplete.
  return complete ? eOk : eMakeMeProxy;
}

void OdDbDetailViewStyle::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  const OdDbDetailViewStyleImpl* impl = detailImpl(this);
  impl->writeBaseDxf(filer);
  filer->wrSubclassMarker(kDetailSubclass);
  impl->writeHeadDxf(filer);
  filer->wrObjectId(340, impl->m_markerSymbolId);
  impl->writeMarkerDxf(filer);
  filer->wrDouble(40, impl->m_identifierSpacing);
  filer->wrInt8(280, impl->m_identifierPlacement);
  filer->wrInt16(71, 2);
  odDbViewStyleWriteLine(filer, impl->m_line1LinetypeId, impl->m_line1Lineweight,
                         impl->m_line1Color);
  impl->writeLabelDxf(filer);
  filer->wrInt16(71, 4);
  odDbViewStyleWriteLine(filer, impl->m_line2LinetypeId, impl->m_line2Lineweight,
                         impl->m_line2Color);
  odDbViewStyleWriteLine(filer, impl->m_line3LinetypeId, impl->m_line3Lineweight,
                         impl->m_line3Color);
  filer->wrInt8(280, impl->m_lineFlag);
}
