/*
 * Gives a section view style its default values and carries its fields to and from DWG and DXF,
 * after the part that the base implementation keeps. The values live in the implementation object,
 * which the read and write methods reach through one helper. The DWG pair relies on field order
 * alone, while the DXF pair tags values with group codes and splits them into blocks numbered 0 to
 * 4. The two formats order some fields differently, so a new or moved field has to be placed in
 * four methods, at the same point in the reader and writer of one format. A layout the readers do
 * not recognise ends in eMakeMeProxy.
 */
#include "db/objects/OdDbSectionViewStyle.h"
#include "db/core/OdDbClassMacros.h"
#include "db/core/OdDbDatabase.h"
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
// Without the view type that the imperial label starts with: the two identifiers joined by a dash,
// then the scale between literal parentheses, which stand outside the field codes.
const OdChar* const kSectionViewLabelMetric =
    u"%<\\AcVar ViewSectionStartId>%-%<\\AcVar ViewSectionEndId>% (%<\\AcVar ViewScale \\f "
    u"\"%sn\">%)";

namespace {
// Written by writeDxfFields and required by readDxfFields, so changing the text would turn styles
// in existing DXF files away.
constexpr const OdChar* kSectionSubclass = u"AcDbSectionViewStyle";
// Shared by both formats: the writers store it ahead of this class's fields, and the readers
// accept no other value. Raising it without also handling 0 would refuse styles already saved.
constexpr OdInt16 kSectionVersion = 0;
// The hatch angles of the defaults, as the decimal constants the styles have always carried.
constexpr double kDefaultHatchAngles[] = {0.0, 1.570796, 0.261799, 1.308997, -0.261799, 1.832596};
// A count beyond this cannot be in a record: DWG counts are checked against the bits left.
constexpr OdUInt32 kMostAnglesInMemory = 1u << 20;

// Takes a const object yet hands back a changeable implementation, so one helper serves readers
// and writers. The writers hold the result in a const pointer to keep themselves from changing it.
OdDbSectionViewStyleImpl* sectionImpl(const OdDbObject* style) {
  return OdDbSectionViewStyleImpl::getImpl(style);
}

// Reads the value only once the group check for 71 has succeeded. The number is consumed even when
// it is the wrong one, so a caller cannot test the same marker twice; the callers give up on
// false.
bool sectionMarker(OdDbDxfFiler* filer, OdInt16 number) {
  return odDbViewStyleNextGroup(filer, 71) && filer->rdInt16() == number;
}

// The first record named exactly "PHANTOM2" (case counts), else the null id.
OdDbObjectId phantom2Linetype(OdDbDatabase* db) {
  // Held in a local for the whole search, because the table pointer below is a raw one taken from
  // it and would not keep the object open by itself.
  OdDbObjectPtr tableObject = db->idOfLinetypeTable().openObject();
  const OdDbSymbolTable* table = OdDbSymbolTable::cast(tableObject.get()).get();
  // A missing linetype table counts as "not found", so the caller keeps its Continuous linetype.
  if (!table) return OdDbObjectId();
  for (const OdDbObjectId& id : table->recordIds(true)) {
    OdDbObjectPtr object = id.openObject();
    const OdDbSymbolTableRecord* record = OdDbSymbolTableRecord::cast(object.get()).get();
    // A record that does not open or is of another class is skipped and does not end the search.
    if (record && record->getName() == OdString(u"PHANTOM2")) return id;
  }
  return OdDbObjectId();
}
}  // namespace

// Fills the fields for a new style. The base defaults come first, then the values common to both
// unit systems, then those that depend on metric or imperial. With neither a given nor a host
// database the style still gets a full set: null text style and linetype ids and the imperial
// sizes.
void OdDbSectionViewStyleImpl::setDatabaseDefaults(OdDbObject* style, OdDbDatabase* db) {
  OdDbModelDocViewStyleImpl::setDatabaseDefaults(style, db);
  // Comes after the base call, which therefore receives the argument as given, null included.
  if (!db) db = style->hostDatabase();
  const OdDbObjectId textStyle = db ? odStandardTextStyleId(db) : OdDbObjectId();
  const OdDbObjectId continuous = db ? db->idOfContinuousLinetype() : OdDbObjectId();
  m_identifierTextStyleId = m_labelTextStyleId = textStyle;
  m_line2LinetypeId = continuous;
  m_markerStartSymbolId = m_markerEndSymbolId = OdDbObjectId();
  // A default-constructed colour, the same value that readDxfFields builds under the name byLayer
  // and passes along when it reads these colours.
  m_identifierColor = m_markerColor = m_line1Color = m_line2Color = m_labelColor = m_hatchColor =
      OdCmColor();
  // Differs from the other colours on purpose of the reader too: readDxfFields passes the same
  // noColor() for this field instead of byLayer.
  m_hatchSecondColor = noColor();
  m_identifierExcludeCharacters = u"I, O, Q, S, X, Z";
  m_line1Lineweight = 25;
  m_line2Lineweight = 50;
  m_labelAlignment = 1;
  m_hatchPatternName = u"ANSI31";
  m_hatchScale = 1.0;
  m_hatchCode = 0;
  m_hatchFlag1 = m_hatchFlag2 = false;
  // Radians: 0, 90, 15, 75, -15 and 105 degrees, for example 1.832596 * 180 / pi = 105. The
  // assignment replaces the whole list, so calling this again does not add six more.
  m_hatchAngles.assign(std::begin(kDefaultHatchAngles), std::end(kDefaultHatchAngles));
  // Any nonzero MEASUREMENT means metric; no database means imperial.
  const bool metric = db && db->getMEASUREMENT() != 0;
  // A bit set kept as a plain number: 102 is 64 + 32 + 4 + 2 and 76 is 64 + 8 + 4, so the two
  // defaults share only 64 and 4.
  m_viewStyleFlags = metric ? 102 : 76;
  m_identifierHeight = m_markerSize = m_labelHeight = metric ? 5.0 : 0.24;
  m_markerSpacing = metric ? 10.0 : 0.48;
  m_line2Length1 = m_line2Length3 = metric ? 5.0 : 0.24;
  m_line2Length2 = metric ? 2.5 : 0.0;
  m_labelSpacing = metric ? 15.0 : 0.75;
  m_labelAttachment = metric ? 0 : 1;
  m_identifierPlacement = metric ? 0 : 3;
  m_identifierSpacing = metric ? 2.5 : 0.18;
  m_markerPlacement = metric ? 0 : 1;
  m_labelFieldTemplate = metric ? kSectionViewLabelMetric : kSectionViewLabelImperial;
  // The fallback is set first and replaced only in an imperial drawing that has PHANTOM2. A metric
  // style, or an imperial one without that linetype, stays on Continuous.
  m_line1LinetypeId = continuous;
  // The test for db is needed although metric is already false: without a database metric is false
  // as well, and the lookup dereferences the pointer.
  if (!metric && db)
    if (const OdDbObjectId phantom = phantom2Linetype(db); !phantom.isNull())
      m_line1LinetypeId = phantom;
}

// Needs a real database, unlike setDatabaseDefaults, which copes with null.
OdDbObjectId OdDbSectionViewStyleImpl::styleDictionaryId(OdDbDatabase* db) const {
  return db->idOfSectionViewStyleDictionary(true);
}

// ---- DWG ----------------------------------------------------------------------------------------

OdResult OdDbSectionViewStyle::readDwgFields(OdDbDwgFiler* filer) {
  // DWG fields carry no tags, so the reads below must follow writeDwgFields exactly in order and
  // width; one swapped or missing read shifts the meaning of what comes after it. Values go
  // straight into the implementation, with no temporary copy to fall back on.
  assertWriteEnabled();
  if (const OdResult base = OdDbObject::readDwgFields(filer); base != eOk) return base;
  OdDbSectionViewStyleImpl* impl = sectionImpl(this);
  if (const OdResult base = impl->readBaseDwg(filer); base != eOk) return base;
  // Checked before any field of this class is stored, since another version may have another
  // layout. The base part has already been read by then.
  if (filer->rdInt16() != kSectionVersion) return eMakeMeProxy;
  impl->m_viewStyleFlags = filer->rdInt32();
  impl->m_identifierTextStyleId = filer->rdHardPointerId();
  impl->m_identifierColor.readDwgColor(filer);
  impl->m_identifierHeight = filer->rdDouble();
  impl->m_markerStartSymbolId = filer->rdHardPointerId();
  impl->m_markerEndSymbolId = filer->rdHardPointerId();
  impl->m_markerColor.readDwgColor(filer);
  impl->m_markerSize = filer->rdDouble();
  impl->m_identifierExcludeCharacters = filer->rdString();
  impl->m_markerSpacing = filer->rdDouble();
  impl->m_line1LinetypeId = filer->rdHardPointerId();
  impl->m_line1Lineweight = filer->rdInt32();
  impl->m_line1Color.readDwgColor(filer);
  impl->m_line2LinetypeId = filer->rdHardPointerId();
  impl->m_line2Lineweight = filer->rdInt32();
  impl->m_line2Color.readDwgColor(filer);
  // Lengths 1 and 3 are neighbours here; length 2 comes last before the hatch angles. DXF has them
  // in the order 1, 2, 3.
  impl->m_line2Length1 = filer->rdDouble();
  impl->m_line2Length3 = filer->rdDouble();
  impl->m_labelTextStyleId = filer->rdHardPointerId();
  impl->m_labelColor.readDwgColor(filer);
  impl->m_labelHeight = filer->rdDouble();
  impl->m_labelAttachment = filer->rdInt32();
  impl->m_labelSpacing = filer->rdDouble();
  impl->m_labelAlignment = filer->rdInt32();
  impl->m_labelFieldTemplate = filer->rdString();
  impl->m_hatchColor.readDwgColor(filer);
  impl->m_hatchSecondColor.readDwgColor(filer);
  impl->m_hatchPatternName = filer->rdString();
  impl->m_hatchScale = filer->rdDouble();
  impl->m_hatchCode = filer->rdInt32();
  impl->m_hatchFlag1 = filer->rdBool();
  impl->m_hatchFlag2 = filer->rdBool();
  // The placements and the identifier spacing follow the hatch data in DWG, whereas DXF keeps them
  // in the identifier block.
  impl->m_identifierPlacement = filer->rdInt32();
  impl->m_identifierSpacing = filer->rdDouble();
  impl->m_markerPlacement = filer->rdInt32();
  impl->m_line2Length2 = filer->rdDouble();
  const OdUInt32 count = OdUInt32(filer->rdInt32());
  // A hostile count asks for no more room than the record can fill: the reads past its end fail
  // before the array grows further.
  impl->m_hatchAngles.clear();
  // Limits only the room reserved in advance, not the number of angles read. A count of 6 reserves
  // 6; a stored -1 becomes 4294967295 as unsigned and reserves 1048576.
  impl->m_hatchAngles.reserve(std::min(count, kMostAnglesInMemory));
  for (OdUInt32 i = 0; i < count; ++i) impl->m_hatchAngles.push_back(filer->rdDouble());
  // Filers other than the file filer carry one more 16-bit value, which is read to keep the
  // position right and then dropped. The condition must match the one at the end of
  // writeDwgFields.
  if (filer->filerType() != OdDb::kFileFiler) filer->rdInt16();
  return eOk;
}

// Mirrors readDwgFields value for value; the sequence is the format, so change the two together.
void OdDbSectionViewStyle::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDwgFields(filer);
  const OdDbSectionViewStyleImpl* impl = sectionImpl(this);
  impl->writeBaseDwg(filer);
  filer->wrInt16(kSectionVersion);
  filer->wrInt32(impl->m_viewStyleFlags);
  filer->wrHardPointerId(impl->m_identifierTextStyleId);
  impl->m_identifierColor.writeDwgColor(filer);
  filer->wrDouble(impl->m_identifierHeight);
  filer->wrHardPointerId(impl->m_markerStartSymbolId);
  filer->wrHardPointerId(impl->m_markerEndSymbolId);
  impl->m_markerColor.writeDwgColor(filer);
  filer->wrDouble(impl->m_markerSize);
  filer->wrString(impl->m_identifierExcludeCharacters);
  filer->wrDouble(impl->m_markerSpacing);
  filer->wrHardPointerId(impl->m_line1LinetypeId);
  filer->wrInt32(impl->m_line1Lineweight);
  impl->m_line1Color.writeDwgColor(filer);
  filer->wrHardPointerId(impl->m_line2LinetypeId);
  filer->wrInt32(impl->m_line2Lineweight);
  impl->m_line2Color.writeDwgColor(filer);
  filer->wrDouble(impl->m_line2Length1);
  filer->wrDouble(impl->m_line2Length3);
  filer->wrHardPointerId(impl->m_labelTextStyleId);
  impl->m_labelColor.writeDwgColor(filer);
  filer->wrDouble(impl->m_labelHeight);
  filer->wrInt32(impl->m_labelAttachment);
  filer->wrDouble(impl->m_labelSpacing);
  filer->wrInt32(impl->m_labelAlignment);
  filer->wrString(impl->m_labelFieldTemplate);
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
  // The count goes ahead of the angles because the reader has no other way to know where the list
  // ends.
  filer->wrInt32(OdInt32(impl->m_hatchAngles.size()));
  for (const double angle : impl->m_hatchAngles) filer->wrDouble(angle);
  // The counterpart of the extra value that the reader drops; leaving it out would put non-file
  // reads one value off.
  if (filer->filerType() != OdDb::kFileFiler) filer->wrInt16(0);
}

// ---- DXF ----------------------------------------------------------------------------------------

OdResult OdDbSectionViewStyle::readDxfFields(OdDbDxfFiler* filer) {
  // Codes such as 340, 40 and 90 repeat, so a value is known by its position within its block, not
  // by its code. A missing group returns eMakeMeProxy at once, and the fields stored up to that
  // point keep their new values.
  assertWriteEnabled();
  if (const OdResult base = OdDbObject::readDxfFields(filer); base != eOk) return base;
  OdDbSectionViewStyleImpl* impl = sectionImpl(this);
  if (const OdResult base = impl->readBaseDxf(filer); base != eOk) return base;
  if (!filer->atSubclassData(kSectionSubclass)) return eMakeMeProxy;
  const OdCmColor byLayer;
  auto next = [filer](int code) { return odDbViewStyleNextGroup(filer, code); };
  // The order of the tests matters, because they move through the groups as they run: 70 with the
  // version, 71 with block number 0, then 90 with the flags.
  if (!next(70) || filer->rdInt16() != kSectionVersion || !sectionMarker(filer, 0) || !next(90))
    return eMakeMeProxy;
  impl->m_viewStyleFlags = filer->rdInt32();

  if (!sectionMarker(filer, 1) || !next(340)) return eMakeMeProxy;
  impl->m_identifierTextStyleId = filer->rdObjectId();
  // Colours go through a helper without a group check here, and its outcome is not tested; byLayer
  // is handed over along with the field.
  odDbViewStyleReadColor(filer, impl->m_identifierColor, byLayer);
  if (!next(40)) return eMakeMeProxy;
  impl->m_identifierHeight = filer->rdDouble();
  // Two 340 groups in a row: the first is the start symbol, the second the end symbol.
  if (!next(340)) return eMakeMeProxy;
  impl->m_markerStartSymbolId = filer->rdObjectId();
  if (!next(340)) return eMakeMeProxy;
  impl->m_markerEndSymbolId = filer->rdObjectId();
  odDbViewStyleReadColor(filer, impl->m_markerColor, byLayer);
  if (!next(40)) return eMakeMeProxy;
  impl->m_markerSize = filer->rdDouble();
  if (!next(300)) return eMakeMeProxy;
  impl->m_identifierExcludeCharacters = filer->rdString();
  if (!next(40)) return eMakeMeProxy;
  impl->m_markerSpacing = filer->rdDouble();
  // From here to the marker placement the block holds values that DWG stores after the hatch data.
  if (!next(90)) return eMakeMeProxy;
  impl->m_identifierPlacement = filer->rdInt32();
  if (!next(40)) return eMakeMeProxy;
  impl->m_identifierSpacing = filer->rdDouble();
  if (!next(90)) return eMakeMeProxy;
  impl->m_markerPlacement = filer->rdInt32();

  if (!sectionMarker(filer, 2) || !next(340)) return eMakeMeProxy;
  impl->m_line1LinetypeId = filer->rdObjectId();
  if (!next(90)) return eMakeMeProxy;
  impl->m_line1Lineweight = filer->rdInt32();
  odDbViewStyleReadColor(filer, impl->m_line1Color, byLayer);
  if (!next(340)) return eMakeMeProxy;
  impl->m_line2LinetypeId = filer->rdObjectId();
  if (!next(90)) return eMakeMeProxy;
  impl->m_line2Lineweight = filer->rdInt32();
  odDbViewStyleReadColor(filer, impl->m_line2Color, byLayer);
  if (!next(40)) return eMakeMeProxy;
  impl->m_line2Length1 = filer->rdDouble();
  if (!next(40)) return eMakeMeProxy;
  impl->m_line2Length2 = filer->rdDouble();
  if (!next(40)) return eMakeMeProxy;
  impl->m_line2Length3 = filer->rdDouble();

  if (!sectionMarker(filer, 3) || !next(340)) return eMakeMeProxy;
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

  if (!sectionMarker(filer, 4)) return eMakeMeProxy;
  odDbViewStyleReadColor(filer, impl->m_hatchColor, byLayer);
  odDbViewStyleReadColor(filer, impl->m_hatchSecondColor, OdDbSectionViewStyleImpl::noColor());
  if (!next(300)) return eMakeMeProxy;
  impl->m_hatchPatternName = filer->rdString();
  if (!next(40)) return eMakeMeProxy;
  impl->m_hatchScale = filer->rdDouble();
  if (!next(90)) return eMakeMeProxy;
  impl->m_hatchCode = filer->rdInt32();
  if (!next(290)) return eMakeMeProxy;
  impl->m_hatchFlag1 = filer->rdBool();
  if (!next(290)) return eMakeMeProxy;
  impl->m_hatchFlag2 = filer->rdBool();
  if (!next(90)) return eMakeMeProxy;
  const OdUInt32 count = OdUInt32(filer->rdInt32());
  // Each angle must be there as a group: a hostile count ends at the record's last group.
  impl->m_hatchAngles.clear();
  // The count group is followed by that many 40 groups. A default style has 90 with 6 and then six
  // angles; if only five followed, the sixth check would return eMakeMeProxy with five angles
  // already in the list.
  for (OdUInt32 i = 0; i < count; ++i) {
    if (!next(40)) return eMakeMeProxy;
    impl->m_hatchAngles.push_back(filer->rdDouble());
  }
  return eOk;
}

// Writes the groups in the order readDxfFields asks for them. The 71 groups numbered 0 to 4 open
// the blocks for flags, identifiers and markers, section lines, label and hatch, and the reader
// refuses a style in which one is missing or out of turn.
void OdDbSectionViewStyle::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbObject::writeDxfFields(filer);
  const OdDbSectionViewStyleImpl* impl = sectionImpl(this);
  impl->writeBaseDxf(filer);
  filer->wrSubclassMarker(kSectionSubclass);
  filer->wrInt16(70, kSectionVersion);
  filer->wrInt16(71, 0);
  filer->wrInt32(90, impl->m_viewStyleFlags);

  filer->wrInt16(71, 1);
  filer->wrObjectId(340, impl->m_identifierTextStyleId);
  odDbViewStyleWriteColor(filer, impl->m_identifierColor);
  filer->wrDouble(40, impl->m_identifierHeight);
  filer->wrObjectId(340, impl->m_markerStartSymbolId);
  filer->wrObjectId(340, impl->m_markerEndSymbolId);
  odDbViewStyleWriteColor(filer, impl->m_markerColor);
  filer->wrDouble(40, impl->m_markerSize);
  filer->wrString(300, impl->m_identifierExcludeCharacters);
  filer->wrDouble(40, impl->m_markerSpacing);
  filer->wrInt32(90, impl->m_identifierPlacement);
  filer->wrDouble(40, impl->m_identifierSpacing);
  filer->wrInt32(90, impl->m_markerPlacement);

  filer->wrInt16(71, 2);
  filer->wrObjectId(340, impl->m_line1LinetypeId);
  filer->wrInt32(90, impl->m_line1Lineweight);
  odDbViewStyleWriteColor(filer, impl->m_line1Color);
  filer->wrObjectId(340, impl->m_line2LinetypeId);
  filer->wrInt32(90, impl->m_line2Lineweight);
  odDbViewStyleWriteColor(filer, impl->m_line2Color);
  filer->wrDouble(40, impl->m_line2Length1);
  // Length 2 sits between the other two here, unlike in writeDwgFields.
  filer->wrDouble(40, impl->m_line2Length2);
  filer->wrDouble(40, impl->m_line2Length3);

  filer->wrInt16(71, 3);
  filer->wrObjectId(340, impl->m_labelTextStyleId);
  odDbViewStyleWriteColor(filer, impl->m_labelColor);
  filer->wrDouble(40, impl->m_labelHeight);
  filer->wrInt32(90, impl->m_labelAttachment);
  filer->wrDouble(40, impl->m_labelSpacing);
  filer->wrInt32(90, impl->m_labelAlignment);
  filer->wrString(300, impl->m_labelFieldTemplate);

  filer->wrInt16(71, 4);
  odDbViewStyleWriteColor(filer, impl->m_hatchColor);
  odDbViewStyleWriteColor(filer, impl->m_hatchSecondColor);
  filer->wrString(300, impl->m_hatchPatternName);
  filer->wrDouble(40, impl->m_hatchScale);
  filer->wrInt32(90, impl->m_hatchCode);
  filer->wrBool(290, impl->m_hatchFlag1);
  filer->wrBool(290, impl->m_hatchFlag2);
  // Taken from the list itself, so the number and the 40 groups after it agree; an empty list
  // writes 0 and no angles.
  filer->wrInt32(90, OdInt32(impl->m_hatchAngles.size()));
  for (const double angle : impl->m_hatchAngles) filer->wrDouble(40, angle);
}
