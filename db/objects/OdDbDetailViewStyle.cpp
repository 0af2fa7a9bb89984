/*
 * Fills a detail view style with defaults that suit its database and carries it through DWG and
 * DXF. The fields sit in the implementation object, which the reading and writing methods reach
 * through detailImpl. Each method handles the object data first, then the shared view style data,
 * then the fields of this class. DWG data has no tags and DXF reuses the same group codes, so in
 * both formats a value is known by its position, and each reader must follow its writer step by
 * step. A version or sequence that does not fit makes the reader answer eMakeMeProxy.
 */
#include "db/objects/OdDbDetailViewStyle.h"
#include "db/core/OdDbClassMacros.h"
#include "db/core/OdDbDatabase.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbDetailViewStyle, OdDbModelDocViewStyle, OdDbDetailViewStyleImpl,
                          u"AcDbDetailViewStyle")

// The drawings of the program that brought these styles end the imperial label at the scale:
// no stray closing parenthesis.
const OdChar* const kDetailViewLabelImperial =
    u"%<\\AcVar ViewType \\f \"%tc1\">% %<\\AcVar ViewDetailId>%\\PSCALE %<\\AcVar ViewScale \\f "
    u"\"%sn\">%";
// The metric label stays on one line: identifier A at scale 2:1 reads "A (2:1)". In the imperial
// one above, \P is a paragraph break, so "SCALE" starts a second line.
const OdChar* const kDetailViewLabelMetric =
    u"%<\\AcVar ViewDetailId>% (%<\\AcVar ViewScale \\f \"%sn\">%)";

namespace {
constexpr const OdChar* kDetailSubclass = u"AcDbDetailViewStyle";
// Written by both writers and the one version both readers accept. Raising it alone would turn
// styles saved with 0 into proxies.
constexpr OdInt16 kDetailVersion = 0;

// Takes a const object yet answers a writable implementation, so the writing methods keep their
// own pointer const.
OdDbDetailViewStyleImpl* detailImpl(const OdDbObject* style) {
  return OdDbDetailViewStyleImpl::getImpl(style);
}

// One marker group 71 with its section number.
bool detailMarker(OdDbDxfFiler* filer, OdInt16 number) {
  // The value is read only once the group code has matched. With number 2, a group 71 holding 3
  // answers false, and so does a group of another code.
  return odDbViewStyleNextGroup(filer, 71) && filer->rdInt16() == number;
}
}  // namespace

// With no database given, the one the style lives in is used. If there is none either, the text
// style and linetype ids become null and the imperial values apply.
void OdDbDetailViewStyleImpl::setDatabaseDefaults(OdDbObject* style, OdDbDatabase* db) {
  OdDbModelDocViewStyleImpl::setDatabaseDefaults(style, db);
  if (!db) db = style->hostDatabase();
  const OdDbObjectId textStyle = db ? odStandardTextStyleId(db) : OdDbObjectId();
  const OdDbObjectId continuous = db ? db->idOfContinuousLinetype() : OdDbObjectId();
  m_viewStyleFlags = 3;
  m_identifierTextStyleId = m_labelTextStyleId = textStyle;
  m_line1LinetypeId = m_line2LinetypeId = m_line3LinetypeId = continuous;
  m_markerSymbolId = OdDbObjectId();
  m_identifierColor = m_markerColor = m_line1Color = m_labelColor = m_line2Color = m_line3Color =
      OdCmColor();
  m_identifierExcludeCharacters.empty();
  m_identifierSpacing = 0.36;
  // 0.25 mm for all three lines.
  m_line1Lineweight = m_line2Lineweight = m_line3Lineweight = 25;
  m_labelAlignment = 1;
  m_lineFlag = 0;
  // Any MEASUREMENT other than 0 counts as metric. The imperial numbers below equal the member
  // initialisers in the header, so the two have to be changed together: heights and marker size
  // are 0.24 against 5.0 metric, label spacing 0.75 against 15.0.
  const bool metric = db && db->getMEASUREMENT() != 0;
  m_identifierPlacement = metric ? 1 : 3;
  m_identifierHeight = m_markerSize = m_labelHeight = metric ? 5.0 : 0.24;
  m_labelAttachment = metric ? 0 : 1;
  m_labelSpacing = metric ? 15.0 : 0.75;
  m_labelFieldTemplate = metric ? kDetailViewLabelMetric : kDetailViewLabelImperial;
}

// Needs a database: unlike setDatabaseDefaults, it has no fallback for null.
OdDbObjectId OdDbDetailViewStyleImpl::styleDictionaryId(OdDbDatabase* db) const {
  return db->idOfDetailViewStyleDictionary(true);
}

// ---- DWG ----------------------------------------------------------------------------------------

OdResult OdDbDetailViewStyle::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  // A failure in the object data or the shared style data ends the read at once, since the
  // position in the stream would no longer be known.
  if (const OdResult base = OdDbObject::readDwgFields(filer); base != eOk) return base;
  OdDbDetailViewStyleImpl* impl = detailImpl(this);
  if (const OdResult base = impl->readBaseDwg(filer); base != eOk) return base;
  // The version is tested before any field of this class is assigned, so a style of another
  // version leaves them untouched.
  if (filer->rdInt16() != kDetailVersion) return eMakeMeProxy;
  impl->m_viewStyleFlags = filer->rdInt32();
  impl->m_identifierTextStyleId = filer->rdHardPointerId();
  impl->m_identifierColor.readDwgColor(filer);
  impl->m_identifierHeight = filer->rdDouble();
  // In DWG the excluded characters, spacing and placement come before the marker symbol; in DXF
  // they follow the marker size. The two orders must not be copied from one another.
  impl->m_identifierExcludeCharacters = filer->rdString();
  impl->m_identifierSpacing = filer->rdDouble();
  impl->m_identifierPlacement = filer->rdInt8();
  impl->m_markerSymbolId = filer->rdHardPointerId();
  impl->m_markerColor.readDwgColor(filer);
  impl->m_markerSize = filer->rdDouble();
  impl->m_line1LinetypeId = filer->rdHardPointerId();
  // Lineweights travel as 32-bit integers, while the placement and the line flag take 8 bits.
  // Width and order both have to match writeDwgFields, or every later field is read from the wrong
  // place.
  impl->m_line1Lineweight = filer->rdInt32();
  impl->m_line1Color.readDwgColor(filer);
  impl->m_labelTextStyleId = filer->rdHardPointerId();
  impl->m_labelColor.readDwgColor(filer);
  impl->m_labelHeight = filer->rdDouble();
  impl->m_labelAttachment = filer->rdInt32();
  impl->m_labelSpacing = filer->rdDouble();
  impl->m_labelAlignment = filer->rdInt32();
  impl->m_labelFieldTemplate = filer->rdString();
  impl->m_line2LinetypeId = filer->rdHardPointerId();
  impl->m_line2Lineweight = filer->rdInt32();
  impl->m_line2Color.readDwgColor(filer);
  impl->m_line3LinetypeId = filer->rdHardPointerId();
  impl->m_line3Lineweight = filer->rdInt32();
  impl->m_line3Color.readDwgColor(filer);
  impl->m_lineFlag = filer->rdInt8();
  // Filers other than the file filer carry one more 16-bit value, which is read and dropped. It
  // pairs with the 0 that writeDwgFields adds under the same condition; without this read, such a
  // filer would be left two bytes short of the end of the data.
  if (filer->filerType() != OdDb::kFileFiler) filer->rdInt16();
  return eOk;
}

void OdDbDetailViewStyle::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdDbDetailViewStyleImpl* impl = detailImpl(this);
  // The shared style data goes out ahead of the version, because readDwgFields calls readBaseDwg
  // before it looks at the version.
  impl->writeBaseDwg(filer);
  filer->wrInt16(kDetailVersion);
  filer->wrInt32(impl->m_viewStyleFlags);
  filer->wrHardPointerId(impl->m_identifierTextStyleId);
  impl->m_identifierColor.writeDwgColor(filer);
  filer->wrDouble(impl->m_identifierHeight);
  filer->wrString(impl->m_identifierExcludeCharacters);
  filer->wrDouble(impl->m_identifierSpacing);
  filer->wrInt8(impl->m_identifierPlacement);
  filer->wrHardPointerId(impl->m_markerSymbolId);
  impl->m_markerColor.writeDwgColor(filer);
  filer->wrDouble(impl->m_markerSize);
  filer->wrHardPointerId(impl->m_line1LinetypeId);
  filer->wrInt32(impl->m_line1Lineweight);
  impl->m_line1Color.writeDwgColor(filer);
  filer->wrHardPointerId(impl->m_labelTextStyleId);
  impl->m_labelColor.writeDwgColor(filer);
  filer->wrDouble(impl->m_labelHeight);
  filer->wrInt32(impl->m_labelAttachment);
  filer->wrDouble(impl->m_labelSpacing);
  filer->wrInt32(impl->m_labelAlignment);
  filer->wrString(impl->m_labelFieldTemplate);
  filer->wrHardPointerId(impl->m_line2LinetypeId);
  filer->wrInt32(impl->m_line2Lineweight);
  impl->m_line2Color.writeDwgColor(filer);
  filer->wrHardPointerId(impl->m_line3LinetypeId);
  filer->wrInt32(impl->m_line3Lineweight);
  impl->m_line3Color.writeDwgColor(filer);
  filer->wrInt8(impl->m_lineFlag);
  // Kept out of files, so the stored layout ends at the line flag.
  if (filer->filerType() != OdDb::kFileFiler) filer->wrInt16(0);
}

// ---- DXF ----------------------------------------------------------------------------------------

OdResult OdDbDetailViewStyle::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  if (const OdResult base = OdDbObject::readDxfFields(filer); base != eOk) return base;
  OdDbDetailViewStyleImpl* impl = detailImpl(this);
  if (const OdResult base = impl->readBaseDxf(filer); base != eOk) return base;
  // Without its subclass marker the object becomes a proxy; the defaults are not taken as a
  // substitute.
  if (!filer->atSubclassData(kDetailSubclass)) return eMakeMeProxy;
  const OdCmColor byLayer;
  // Each step reads one group of the fixed sequence; a group out of place stops the read.
  auto next = [filer](int code) { return odDbViewStyleNextGroup(filer, code); };
  // Each test moves the filer on, so the left-to-right order of the || chain is the order of the
  // groups: 70 with the version, 71 with 0, then 90 for the flags. The chain stops at the first
  // mismatch.
  if (!next(70) || filer->rdInt16() != kDetailVersion || !detailMarker(filer, 0) || !next(90))
    return eMakeMeProxy;
  impl->m_viewStyleFlags = filer->rdInt32();

  // Section 1 holds the identifier and the marker. Code 340 occurs twice and 40 three times, so
  // only the position tells the text style from the marker symbol, or the height from the marker
  // size and the spacing. A mismatch from here on leaves the fields read so far assigned.
  if (!detailMarker(filer, 1) || !next(340)) return eMakeMeProxy;
  impl->m_identifierTextStyleId = filer->rdObjectId();
  odDbViewStyleReadColor(filer, impl->m_identifierColor, byLayer);
  if (!next(40)) return eMakeMeProxy;
  impl->m_identifierHeight = filer->rdDouble();
  if (!next(340)) return eMakeMeProxy;
  impl->m_markerSymbolId = filer->rdObjectId();
  odDbViewStyleReadColor(filer, impl->m_markerColor, byLayer);
  if (!next(40)) return eMakeMeProxy;
  impl->m_markerSize = filer->rdDouble();
  if (!next(300)) return eMakeMeProxy;
  impl->m_identifierExcludeCharacters = filer->rdString();
  if (!next(40)) return eMakeMeProxy;
  impl->m_identifierSpacing = filer->rdDouble();
  if (!next(280)) return eMakeMeProxy;
  impl->m_identifierPlacement = filer->rdInt8();

  // Section 2 is the first line: linetype, lineweight, then colour. DWG has the same order.
  if (!detailMarker(filer, 2) || !next(340)) return eMakeMeProxy;
  impl->m_line1LinetypeId = filer->rdObjectId();
  if (!next(90)) return eMakeMeProxy;
  impl->m_line1Lineweight = filer->rdInt32();
  odDbViewStyleReadColor(filer, impl->m_line1Color, byLayer);

  // Section 3 is the label. The first group 90 is its attachment and the second its alignment,
  // with the spacing between them.
  if (!detailMarker(filer, 3) || !next(340)) return eMakeMeProxy;
  impl->m_labelTextStyleId = filer->rdObjectId();
  odDbViewStyleReadColor(filer, impl->m_labelColor, byLayer);
  if (!next(40)) return eMakeMeProxy;
  impl->m_labelHeight = filer->rdDouble();
  if (!next(90)) return eMakeMeProxy;
  impl->m_labelAttachment = filer->rdInt32();
  if (!next(40)) return eMakeMeProxy;
  impl->m_labelSpacing = filer->rdDouble();
  if (!next(90)) return eMakeMeProxy;
  impl->m_labelAlignment = filer->rdInt32();
  if (!next(300)) return eMakeMeProxy;
  impl->m_labelFieldTemplate = filer->rdString();

  // Section 4 covers both the second and the third line. No marker stands between them; the second
  // 340 begins the third line.
  if (!detailMarker(filer, 4) || !next(340)) return eMakeMeProxy;
  impl->m_line2LinetypeId = filer->rdObjectId();
  if (!next(90)) return eMakeMeProxy;
  impl->m_line2Lineweight = filer->rdInt32();
  odDbViewStyleReadColor(filer, impl->m_line2Color, byLayer);
  if (!next(340)) return eMakeMeProxy;
  impl->m_line3LinetypeId = filer->rdObjectId();
  if (!next(90)) return eMakeMeProxy;
  impl->m_line3Lineweight = filer->rdInt32();
  odDbViewStyleReadColor(filer, impl->m_line3Color, byLayer);
  if (!next(280)) return eMakeMeProxy;
  impl->m_lineFlag = filer->rdInt8();
  return eOk;
}

// Writes the groups in the order readDxfFields demands. A group added, dropped or moved here
// without the same change there makes the style read back as a proxy.
void OdDbDetailViewStyle::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  const OdDbDetailViewStyleImpl* impl = detailImpl(this);
  impl->writeBaseDxf(filer);
  filer->wrSubclassMarker(kDetailSubclass);
  filer->wrInt16(70, kDetailVersion);
  // The values 0 to 4 of group 71 number the sections and are checked on reading, so they are part
  // of the format.
  filer->wrInt16(71, 0);
  filer->wrInt32(90, impl->m_viewStyleFlags);

  filer->wrInt16(71, 1);
  filer->wrObjectId(340, impl->m_identifierTextStyleId);
  odDbViewStyleWriteColor(filer, impl->m_identifierColor);
  filer->wrDouble(40, impl->m_identifierHeight);
  filer->wrObjectId(340, impl->m_markerSymbolId);
  odDbViewStyleWriteColor(filer, impl->m_markerColor);
  filer->wrDouble(40, impl->m_markerSize);
  // Code 300 is used again for the label template in section 3; here it carries the excluded
  // characters.
  filer->wrString(300, impl->m_identifierExcludeCharacters);
  filer->wrDouble(40, impl->m_identifierSpacing);
  filer->wrInt8(280, impl->m_identifierPlacement);

  filer->wrInt16(71, 2);
  filer->wrObjectId(340, impl->m_line1LinetypeId);
  filer->wrInt32(90, impl->m_line1Lineweight);
  odDbViewStyleWriteColor(filer, impl->m_line1Color);

  filer->wrInt16(71, 3);
  filer->wrObjectId(340, impl->m_labelTextStyleId);
  odDbViewStyleWriteColor(filer, impl->m_labelColor);
  filer->wrDouble(40, impl->m_labelHeight);
  filer->wrInt32(90, impl->m_labelAttachment);
  filer->wrDouble(40, impl->m_labelSpacing);
  filer->wrInt32(90, impl->m_labelAlignment);
  filer->wrString(300, impl->m_labelFieldTemplate);

  filer->wrInt16(71, 4);
  filer->wrObjectId(340, impl->m_line2LinetypeId);
  filer->wrInt32(90, impl->m_line2Lineweight);
  odDbViewStyleWriteColor(filer, impl->m_line2Color);
  filer->wrObjectId(340, impl->m_line3LinetypeId);
  filer->wrInt32(90, impl->m_line3Lineweight);
  odDbViewStyleWriteColor(filer, impl->m_line3Color);
  // The line flag closes section 4 and is the last group the reader asks for.
  filer->wrInt8(280, impl->m_lineFlag);
}
