/*
 * Gives a section view style its defaults and carries its fields through DWG and DXF. Reads and
 * writes run from the outside in: OdDbObject, then the base fields of OdDbModelDocViewStyleImpl,
 * then the section's own record, where pieces shared through OdDbViewStyleFields (head, marker,
 * lines, label) alternate with fields only the section has. The two formats order the fields
 * differently, but within a format reader and writer must keep the same sequence. A read that
 * meets an unknown version or a group out of sequence returns eMakeMeProxy, and the fields stored
 * up to then stay changed.
 */
#include "db/objects/styles/OdDbSectionViewStyle.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/OdDbSymbolTableRecord.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbSectionViewStyle, OdDbModelDocViewStyle, OdDbSectionViewStyleImpl,
                          u"AcDbSectionViewStyle")

// The drawings of the program that brought these styles end the imperial label at the scale:
// no stray closing parenthesis.
const OdChar* const kSectionViewLabelImperial =
    u"%<\\AcVar ViewType \\f \"%tc1\">% %<\\AcVar ViewSectionStartId>%-%<\\AcVar "
    u"ViewSectionEndId>%\\PSCALE %<\\AcVar ViewScale \\f \"%sn\">%";
// The metric text puts the scale in parentheses after the identifiers; the imperial one starts
// with the view type and breaks the line with \P before the literal word SCALE. Both are const, so
// it is the extern declarations in the header that give them linkage beyond this source.
const OdChar* const kSectionViewLabelMetric =
    u"%<\\AcVar ViewSectionStartId>%-%<\\AcVar ViewSectionEndId>% (%<\\AcVar ViewScale \\f "
    u"\"%sn\">%)";

namespace {
// Written ahead of the section's own groups and demanded by the DXF reader at the same place.
constexpr const OdChar* kSectionSubclass = u"AcDbSectionViewStyle";
// The hatch angles of the defaults, as the decimal constants the styles have always carried.
constexpr double kDefaultHatchAngles[] = {0.0, 1.570796, 0.261799, 1.308997, -0.261799, 1.832596};
// A count beyond this cannot be in a record: DWG counts are checked against the bits left.
constexpr OdUInt32 kMostAnglesInMemory = 1u << 20;

// The cast is unchecked: `style` must be a section view style.
OdDbSectionViewStyleImpl* sectionImpl(const OdDbObject* style) {
  return OdDbSectionViewStyleImpl::getImpl(style);
}

// The first record named exactly "PHANTOM2" (case counts), else the null id.
OdDbObjectId phantom2Linetype(OdDbDatabase* db) {
  OdDbObjectPtr tableObject = db->idOfLinetypeTable().openObject();
  // The smart pointer that cast returns ends with this statement; tableObject keeps the table
  // alive while the raw pointer is in use, as `object` does for each record below.
  const OdDbSymbolTable* table = OdDbSymbolTable::cast(tableObject.get()).get();
  if (!table) return OdDbObjectId();
  for (const OdDbObjectId& id : table->recordIds(true)) {
    OdDbObjectPtr object = id.openObject();
    const OdDbSymbolTableRecord* record = OdDbSymbolTableRecord::cast(object.get()).get();
    if (record && record->getName() == OdString(u"PHANTOM2")) return id;
  }
  return OdDbObjectId();
}
}  // namespace

void OdDbSectionViewStyleImpl::setDatabaseDefaults(OdDbObject* style, OdDbDatabase* db) {
  OdDbModelDocViewStyleImpl::setDatabaseDefaults(style, db);
  // With no database from either source the ids below stay null and the imperial values are taken.
  if (!db) db = style->hostDatabase();
  const OdDbObjectId textStyle = db ? odStandardTextStyleId(db) : OdDbObjectId();
  const OdDbObjectId continuous = db ? db->idOfContinuousLinetype() : OdDbObjectId();
  // MEASUREMENT is 0 for an imperial drawing and 1 for a metric one.
  const bool metric = db && db->getMEASUREMENT() != 0;
  setSharedDefaults(textStyle, metric,
                    metric ? kSectionViewLabelMetric : kSectionViewLabelImperial);
  m_line2LinetypeId = continuous;
  m_markerStartSymbolId = m_markerEndSymbolId = OdDbObjectId();
  m_hatchColor = OdCmColor();
  // Set to "none" explicitly, because a default OdCmColor would mean by layer.
  m_hatchSecondColor = noColor();
  m_identifierExcludeCharacters = u"I, O, Q, S, X, Z";
  // Lineweights count hundredths of a millimetre: 0.25 mm for the first line, 0.50 mm for the
  // second.
  m_line1Lineweight = 25;
  m_line2Lineweight = 50;
  m_hatchPatternName = u"ANSI31";
  m_hatchScale = 1.0;
  m_hatchCode = 0;
  m_hatchFlag1 = m_hatchFlag2 = false;
  // In degrees the six angles are 0, 90, 15, 75, -15 and 105. assign replaces the old list, so
  // applying the defaults twice still leaves six.
  m_hatchAngles.assign(std::begin(kDefaultHatchAngles), std::end(kDefaultHatchAngles));
  m_viewStyleFlags = metric ? 102 : 76;
  // From here to the marker placement the imperial values repeat the member initialisers in the
  // header; the two sets have to change together if a fresh style is to match the imperial
  // defaults.
  m_markerSpacing = metric ? 10.0 : 0.48;
  m_line2Length1 = m_line2Length3 = metric ? 5.0 : 0.24;
  m_line2Length2 = metric ? 2.5 : 0.0;
  m_identifierPlacement = metric ? 0 : 3;
  m_identifierSpacing = metric ? 2.5 : 0.18;
  m_markerPlacement = metric ? 0 : 1;
  // Continuous stands unless an imperial drawing already holds PHANTOM2. The linetype is looked
  // up, not loaded, so a drawing without it keeps continuous.
  m_line1LinetypeId = continuous;
  if (!metric && db)
    if (const OdDbObjectId phantom = phantom2Linetype(db); !phantom.isNull())
      m_line1LinetypeId = phantom;
}

// `db` is used unchecked and must not be null.
OdDbObjectId OdDbSectionViewStyleImpl::styleDictionaryId(OdDbDatabase* db) const {
  return db->idOfSectionViewStyleDictionary(true);
}

// ---- DWG ----------------------------------------------------------------------------------------

OdResult OdDbSectionViewStyle::readDwgFields(OdDbDwgFiler* filer) {
  // DWG data carries no field tags, so the order below is the layout itself: one read too many or
  // of the wrong type shifts everything after it. Any change here needs the same change in
  // writeDwgFields.
  assertWriteEnabled();
  if (const OdResult base = OdDbObject::readDwgFields(filer); base != eOk) return base;
  OdDbSectionViewStyleImpl* impl = sectionImpl(this);
  if (const OdResult base = impl->readBaseDwg(filer); base != eOk) return base;
  if (!impl->readHeadDwg(filer)) return eMakeMeProxy;
  impl->m_markerStartSymbolId = filer->rdHardPointerId();
  impl->m_markerEndSymbolId = filer->rdHardPointerId();
  impl->readMarkerDwg(filer);
  // In DWG these characters follow the marker piece as a separate field; in DXF readMarkerDxf
  // takes them along.
  impl->m_identifierExcludeCharacters = filer->rdString();
  impl->m_markerSpacing = filer->rdDouble();
  odDbViewStyleReadLine(filer, impl->m_line1LinetypeId, impl->m_line1Lineweight,
                        impl->m_line1Color);
  odDbViewStyleReadLine(filer, impl->m_line2LinetypeId, impl->m_line2Lineweight,
                        impl->m_line2Color);
  // Lengths 1 and 3 stand together here; length 2 comes only after the marker placement, just
  // before the angle count.
  impl->m_line2Length1 = filer->rdDouble();
  impl->m_line2Length3 = filer->rdDouble();
  impl->readLabelDwg(filer);
  impl->m_hatchColor.readDwgColor(filer);
  impl->m_hatchSecondColor.readDwgColor(filer);
  impl->m_hatchPatternName = filer->rdString();
  impl->m_hatchScale = filer->rdDouble();
  impl->m_hatchCode = filer->rdInt32();
  impl->m_hatchFlag1 = filer->rdBool();
  impl->m_hatchFlag2 = filer->rdBool();
  impl->m_identifierPlacement = filer->rdInt32();
  impl->m_identifierSpacing = filer->rdDouble();
  impl->m_markerPlacement = filer->rdInt32();
  impl->m_line2Length2 = filer->rdDouble();
  const OdUInt32 count = OdUInt32(filer->rdInt32());
  // A hostile count asks for no more room than the record can fill: the reads past its end fail
  // before the array grows further.
  impl->m_hatchAngles.clear();
  // The cap limits the reservation, not the list: 6 reserves 6 doubles, while 2000000 reserves
  // 1048576 and leaves the rest to push_back.
  impl->m_hatchAngles.reserve(std::min(count, kMostAnglesInMemory));
  for (OdUInt32 i = 0; i < count; ++i) impl->m_hatchAngles.push_back(filer->rdDouble());
  // Consumes the trailing value that filers other than file filers carry.
  OdDbViewStyleFields::readEndDwg(filer);
  return eOk;
}

void OdDbSectionViewStyle::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdDbSectionViewStyleImpl* impl = sectionImpl(this);
  impl->writeBaseDwg(filer);
  impl->writeHeadDwg(filer);
  filer->wrHardPointerId(impl->m_markerStartSymbolId);
  filer->wrHardPointerId(impl->m_markerEndSymbolId);
  impl->writeMarkerDwg(filer);
  filer->wrString(impl->m_identifierExcludeCharacters);
  filer->wrDouble(impl->m_markerSpacing);
  odDbViewStyleWriteLine(filer, impl->m_line1LinetypeId, impl->m_line1Lineweight,
                         impl->m_line1Color);
  odDbViewStyleWriteLine(filer, impl->m_line2LinetypeId, impl->m_line2Lineweight,
                         impl->m_line2Color);
  filer->wrDouble(impl->m_line2Length1);
  filer->wrDouble(impl->m_line2Length3);
  impl->writeLabelDwg(filer);
  impl->m_hatchColor.writeDwgColor(filer);
  impl->m_hatchSecondColor.writeDwgColor(filer);
  filer->wrString(impl->m_hatchPatternName);
  filer->wrDouble(impl->m_hatchScale);
  filer->wrInt32(impl->m_hatchCode);
  filer->wrBool(impl->m_hatchFlag1);
  filer->wrBool(impl->m_hatchFlag2);
  filer->wrInt32(impl->m_identifierPlacement);
  filer->wrDouble(impl->m_identifierSpacing);
  filer->wrInt32(impl->m_markerPlacement);
  filer->wrDouble(impl->m_line2Length2);
  // The count goes first because the reader needs it to know how many doubles belong to the list.
  filer->wrInt32(OdInt32(impl->m_hatchAngles.size()));
  for (const double angle : impl->m_hatchAngles) filer->wrDouble(angle);
  OdDbViewStyleFields::writeEndDwg(filer);
}

// ---- DXF ----------------------------------------------------------------------------------------

OdResult OdDbSectionViewStyle::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  if (const OdResult base = OdDbObject::readDxfFields(filer); base != eOk) return base;
  OdDbSectionViewStyleImpl* impl = sectionImpl(this);
  if (const OdResult base = impl->readBaseDxf(filer); base != eOk) return base;
  // The base groups must be used up by now, with the section's subclass marker next.
  if (!filer->atSubclassData(kSectionSubclass)) return eMakeMeProxy;
  // Each step reads one group of the fixed sequence; a group out of place stops the read.
  OdInt32 count = 0;
  const bool complete =
      impl->readHeadDxf(filer) && odDbViewStyleRead(filer, 340, impl->m_markerStartSymbolId) &&
      odDbViewStyleRead(filer, 340, impl->m_markerEndSymbolId) && impl->readMarkerDxf(filer) &&
      odDbViewStyleRead(filer, 40, impl->m_markerSpacing) &&
      odDbViewStyleRead(filer, 90, impl->m_identifierPlacement) &&
      odDbViewStyleRead(filer, 40, impl->m_identifierSpacing) &&
      odDbViewStyleRead(filer, 90, impl->m_markerPlacement) && odDbViewStyleSection(filer, 2) &&
      odDbViewStyleReadLine(filer, impl->m_line1LinetypeId, impl->m_line1Lineweight,
                            impl->m_line1Color) &&
      odDbViewStyleReadLine(filer, impl->m_line2LinetypeId, impl->m_line2Lineweight,
                            impl->m_line2Color) &&
      odDbViewStyleRead(filer, 40, impl->m_line2Length1) &&
      odDbViewStyleRead(filer, 40, impl->m_line2Length2) &&
      odDbViewStyleRead(filer, 40, impl->m_line2Length3) && impl->readLabelDxf(filer) &&
      odDbViewStyleSection(filer, 4) &&
      odDbViewStyleReadColor(filer, impl->m_hatchColor, OdCmColor()) &&
      odDbViewStyleReadColor(filer, impl->m_hatchSecondColor,
                             OdDbSectionViewStyleImpl::noColor()) &&
      odDbViewStyleRead(filer, 300, impl->m_hatchPatternName) &&
      odDbViewStyleRead(filer, 40, impl->m_hatchScale) &&
      odDbViewStyleRead(filer, 90, impl->m_hatchCode) &&
      odDbViewStyleRead(filer, 290, impl->m_hatchFlag1) &&
      odDbViewStyleRead(filer, 290, impl->m_hatchFlag2) && odDbViewStyleRead(filer, 90, count);
  if (!complete) return eMakeMeProxy;
  // Each angle must be there as a group: a hostile count ends at the record's last group.
  impl->m_hatchAngles.clear();
  // With a count of 6 and only five 40 groups, the sixth read fails and the style is refused. A
  // negative count turns into a very large unsigned one and ends the same way once the 40 groups
  // run out.
  for (OdUInt32 i = 0; i < OdUInt32(count); ++i) {
    double angle = 0.0;
    if (!odDbViewStyleRead(filer, 40, angle)) return eMakeMeProxy;
    impl->m_hatchAngles.push_back(angle);
  }
  return eOk;
}

// Must emit the groups in the exact sequence of the chain in readDxfFields, which tolerates only
// missing colours.
void OdDbSectionViewStyle::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  const OdDbSectionViewStyleImpl* impl = sectionImpl(this);
  impl->writeBaseDxf(filer);
  filer->wrSubclassMarker(kSectionSubclass);
  impl->writeHeadDxf(filer);
  filer->wrObjectId(340, impl->m_markerStartSymbolId);
  filer->wrObjectId(340, impl->m_markerEndSymbolId);
  impl->writeMarkerDxf(filer);
  filer->wrDouble(40, impl->m_markerSpacing);
  filer->wrInt32(90, impl->m_identifierPlacement);
  filer->wrDouble(40, impl->m_identifierSpacing);
  filer->wrInt32(90, impl->m_markerPlacement);
  // The 71 groups number the parts of the record: 0, 1 and 3 are written by the shared head and
  // label pieces, 2 (lines) and 4 (hatch) here. The reader insists on each number.
  filer->wrInt16(71, 2);
  odDbViewStyleWriteLine(filer, impl->m_line1LinetypeId, impl->m_line1Lineweight,
                         impl->m_line1Color);
  odDbViewStyleWriteLine(filer, impl->m_line2LinetypeId, impl->m_line2Lineweight,
                         impl->m_line2Color);
  filer->wrDouble(40, impl->m_line2Length1);
  filer->wrDouble(40, impl->m_line2Length2);
  filer->wrDouble(40, impl->m_line2Length3);
  impl->writeLabelDxf(filer);
  filer->wrInt16(71, 4);
  // Both colours use the same group codes, so only their order tells them apart on reading; the
  // hatch colour has to come first.
  odDbViewStyleWriteColor(filer, impl->m_hatchColor);
  odDbViewStyleWriteColor(filer, impl->m_hatchSecondColor);
  filer->wrString(300, impl->m_hatchPatternName);
  filer->wrDouble(40, impl->m_hatchScale);
  filer->wrInt32(90, impl->m_hatchCode);
  filer->wrBool(290, impl->m_hatchFlag1);
  filer->wrBool(290, impl->m_hatchFlag2);
  filer->wrInt32(90, OdInt32(impl->m_hatchAngles.size()));
  for (const double angle : impl->m_hatchAngles) filer->wrDouble(40, angle);
}
