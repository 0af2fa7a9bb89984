// The table style's DWG fields (row-based up to AC1021, cell styles after it), its DXF fields
// (always row-based), and the conversions around saves to older versions and after reads.
#include <algorithm>

#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbStyleFiling.h"
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/styles/OdDbTableStyle.h"
#include "db/symboltables/styles/OdDbTableCellStyleMap.h"
#include "db/symboltables/styles/OdDbTableStyleCellDwg.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/kernel/OdError.h"

using namespace OdDbStyleFiling;

// A false return here is treated by textStyleByName the same way as a missing text style.
bool odDbTextStyleFacts(const OdDbObjectId& id, double& fixedHeight, bool& shapeFile);

namespace {
// Marks the parked content formats in the style's round-trip items. The save and the read both use
// this one constant, because items under any other marker are not taken as formats.
constexpr const OdChar* kPre2007 = u"ACAD_ROUNDTRIP_PRE2007_TABLESTYLE";
// Serves twice: as the extension dictionary key of the parked cell style map, and as the marker of
// the older form, where the round-trip items point at the maps.
constexpr const OdChar* kCellStyleMap2008 = u"ACAD_ROUNDTRIP_2008_TABLESTYLE_CELLSTYLEMAP";

// The flow direction of a file: only 0 and 1 exist. Another value is a damaged file: it is kept
// within range and reported rather than failing the whole read.
OdInt32 checkedFlowDirection(OdDbObject* style, OdDbFiler* filer, OdInt32 value) {
  // Only out-of-range values go on from here, and each moves to the nearer end: -5 becomes 0 and 7
  // becomes 1.
  if (value == 0 || value == 1) return value;
  const OdInt32 clamped = value < 0 ? 0 : 1;
  OdString found, fix;
  found.format(u"Flow direction %d", int(value));
  fix.format(u"Set to %d", int(clamped));
  // During an audit the problem is printed and counted as both found and fixed, since the caller
  // stores the clamped value at once. Outside an audit it becomes a warning on the database.
  if (OdDbAuditInfo* audit = filer->auditInfo()) {
    audit->printError(odDbGetObjectName(style), found, u"Not 0..1", fix);
    audit->addErrorsFound(1);
    audit->addErrorsFixed(1);
  } else {
    warn(databaseOf(filer, style), odDbGetObjectName(style) + u": " + found + u", " + fix);
  }
  return clamped;
}

// The database's list of objects to recompose after the next read ("ACDB_RECOMPOSE_DATA" of the
// named objects dictionary, one 330 item per object).
constexpr const OdChar* kRecomposeData = u"ACDB_RECOMPOSE_DATA";

// Opens the list, for writing when create is true. Null comes back when there is no database, no
// named objects dictionary, or no list and create is false.
OdDbXrecordPtr recomposeList(OdDbDatabase* db, bool create) {
  if (!db) return OdDbXrecordPtr();
  OdDbObjectPtr root = db->idOfNamedObjectsDictionary().openObject(create ? OdDb::kForWrite : OdDb::kForRead);
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(root.get());
  if (dictionary.isNull()) return OdDbXrecordPtr();
  OdDbObjectPtr entry = dictionary->openEntryByName(kRecomposeData, create ? OdDb::kForWrite : OdDb::kForRead);
  OdDbXrecordPtr list = OdDbXrecord::cast(entry.get());
  // A new xrecord is made only when the key is free. If the key holds an object of another class,
  // that object stays in place and the caller gets null.
  if (list.isNull() && entry.isNull() && create) {
    list = OdDbXrecord::createObject();
    dictionary->setAt(kRecomposeData, list.get());
  }
  return list;
}

// Put to the database implementation rather than the xrecord. A null database counts as not
// listed.
bool recomposeListHas(OdDbDatabase* db, const OdDbObjectId& id) {
  return db && OdDbDatabaseImpl::getImpl(db)->isListedInRecomposeData(id);
}

// Null ids and ids already listed are skipped, so repeated saves do not ask for the same entry
// twice.
void addToRecomposeList(OdDbDatabase* db, const OdDbObjectId& id) {
  if (id.isNull() || recomposeListHas(db, id)) return;
  OdDbXrecordPtr list = recomposeList(db, true);
  if (list.isNull()) return;
  // The id is appended to the chain first and the whole chain is then given back to the xrecord,
  // which keeps the earlier entries.
  OdResBufPtr chain = list->rbChain();
  OdDbRoundTrip::append(chain, OdResBuf::newRb(330, id));
  list->setFromRbChain(chain.get());
}

// Keeps the field and the flag bit of the base cell style in step. The row-based forms store the
// field, while the newer DWG form stores only the flags, so changing one alone would lose the
// direction in one of the two.
void setFlow(OdDbTableStyleImpl* s, OdInt32 direction) {
  s->m_flowDirection = direction;
  if (direction) s->m_baseCellStyle.flags |= OdDbTableStyleImpl::kFlowBit;
  else s->m_baseCellStyle.flags &= ~OdDbTableStyleImpl::kFlowBit;
}

// The array keeps its three standard entries whatever a file holds.
void ensureThreeEntries(OdDbTableStyleImpl* s) {
  while (s->m_cellStyles.size() < 3) s->m_cellStyles.emplace_back();
}

// A text style by name for DXF: a missing record or a shape file gives the null id.
OdDbObjectId textStyleByName(OdDbDatabase* db, const OdString& name) {
  // Each failure on the way (no database, table not opened, unknown name, shape file) ends in the
  // null id, so the DXF read goes on with an unset text style instead of stopping.
  if (!db) return OdDbObjectId();
  OdDbObjectPtr object;
  if (db->idOfTextStyleTable().tryOpenReferenced(object, OdDb::kForRead) != eOk) return OdDbObjectId();
  // The raw pointer stays valid because object holds the table until the function returns.
  OdDbSymbolTable* table = OdDbSymbolTable::cast(object.get()).get();
  if (!table) return OdDbObjectId();
  const OdDbObjectId id = table->findIdByName(name);
  // The height is needed only for the call and is not looked at afterwards.
  double height = 0.0;
  bool shapeFile = false;
  if (id.isNull() || !odDbTextStyleFacts(id, height, shapeFile) || shapeFile) return OdDbObjectId();
  return id;
}
}  // namespace

// ---- DWG -------------------------------------------------------------------------------------

OdResult OdDbTableStyle::readDwgFields(OdDbDwgFiler* filer) {
  // The common object data comes first in the stream, so a failure there ends the read before any
  // style field is touched.
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbTableStyleImpl* s = OdDbTableStyleImpl::getImpl(this);
  const int version = filer->dwgVersion();
  // Row-based form. Reads here must match the order and widths of the same branch in
  // writeDwgFields, as nothing in the stream names the fields.
  if (version <= 27) {
    s->m_description = filer->rdString();
    setFlow(s, checkedFlowDirection(this, filer, filer->rdInt16()));
    s->m_flags = filer->rdInt16();
    s->m_horizontalMargin = filer->rdDouble();
    s->m_verticalMargin = filer->rdDouble();
    s->m_titleSuppressed = filer->rdBool();
    s->m_headerSuppressed = filer->rdBool();
    // Slots 0, 1 and 2 are data, title and header, and the three rows follow in that order. The
    // slots must exist before the loop indexes them.
    ensureThreeEntries(s);
    for (int i = 0; i < 3; ++i) {
      OdTableCellStyleRecord& record = s->m_cellStyles[std::size_t(i)];
      record.content.textStyleId = filer->rdHardPointerId();
      record.content.textHeight = filer->rdDouble();
      record.content.alignment = filer->rdInt16();
      record.content.textColor.readDwgTrueColorPart(filer);
      record.backgroundColor.readDwgTrueColorPart(filer);
      record.backgroundEnabled = filer->rdBool();
      for (OdTableGridLineRecord& line : record.gridLines) {
        line.lineweight = filer->rdInt16();
        // The file says whether the line is visible, while the record uses 0 for visible, so true
        // becomes 0 and false becomes 1. The writer turns it back.
        line.visibility = filer->rdBool() ? 0 : 1;
        line.color.readDwgTrueColorPart(filer);
      }
      // Files of version 25 and below have no data type, unit type or format here. Those values
      // travel in the round-trip items and are put back by restoreFromRoundTrip.
      if (version > 25) {
        record.content.dataType = filer->rdInt32();
        record.content.unitType = filer->rdInt32();
        record.content.format = filer->rdString();
      }
    }
    return eOk;
  }
  // Newer form: a base cell style followed by a counted list of cell styles. The row-based margins
  // are not in it and are filled in later by upgradeRowBasedMargins.
  s->m_versionByte = filer->rdUInt8();
  s->m_description = filer->rdString();
  s->m_styleValue1 = filer->rdInt32();
  s->m_styleValue2 = filer->rdInt32();
  s->m_templateId = filer->rdHardOwnershipId();
  odDbReadTableCellStyleDwg(s->m_baseCellStyle, filer);
  // The id, class and name follow the record body as separate fields, for the base style and for
  // each list entry alike.
  s->m_baseCellStyle.cellStyleId = filer->rdInt32();
  s->m_baseCellStyle.cellStyleClass = filer->rdInt32();
  s->m_baseCellStyle.name = filer->rdString();
  // The direction has no field of its own in this form. Taken from one bit, it can only be 0 or 1
  // and needs no range check.
  s->m_flowDirection = (s->m_baseCellStyle.flags & OdDbTableStyleImpl::kFlowBit) ? 1 : 0;
  // Cuts off custom entries left from before, so those in the file are appended right after the
  // three standard slots. A standard slot the file does not mention keeps its present content.
  s->m_cellStyles.resize(3);
  const OdInt32 count = filer->rdInt32();
  for (OdInt32 i = 0; i < count; ++i) {
    // The number is read only to move past it, since the id after the record body decides the
    // slot.
    filer->rdInt32();  // entry number
    OdTableCellStyleRecord record;
    odDbReadTableCellStyleDwg(record, filer);
    record.cellStyleId = filer->rdInt32();
    record.cellStyleClass = filer->rdInt32();
    record.name = filer->rdString();
    // Ids 1, 2 and 3 go to slots 1, 2 and 0, and other ids are appended in file order. A list with
    // ids 1, 2, 3, 101 ends up as data, title, header, 101. If a standard id comes twice, the
    // later record wins.
    switch (record.cellStyleId) {
      case 1: s->m_cellStyles[1] = record; break;
      case 2: s->m_cellStyles[2] = record; break;
      case 3: s->m_cellStyles[0] = record; break;
      default: s->m_cellStyles.push_back(record); break;
    }
  }
  return eOk;
}

// Mirror of readDwgFields: a field added, moved or resized on one side needs the same change on
// the other, or everything after it is misread.
void OdDbTableStyle::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbObject::writeDwgFields(filer);
  OdDbTableStyleImpl* s = OdDbTableStyleImpl::getImpl(this);
  const int version = filer->dwgVersion();
  if (version <= 27) {
    filer->wrString(s->m_description);
    filer->wrInt16(OdInt16(s->m_flowDirection));
    filer->wrInt16(s->m_flags);
    filer->wrDouble(s->m_horizontalMargin);
    filer->wrDouble(s->m_verticalMargin);
    filer->wrBool(s->m_titleSuppressed);
    filer->wrBool(s->m_headerSuppressed);
    for (int i = 0; i < 3; ++i) {
      // The index runs over data, title, header, the row order the reader expects.
      const OdTableCellStyleRecord& record = s->cellStyleAt(i);
      filer->wrHardPointerId(record.content.textStyleId);
      filer->wrDouble(record.content.textHeight);
      filer->wrInt16(OdInt16(record.content.alignment));
      record.content.textColor.writeDwgTrueColorPart(filer);
      record.backgroundColor.writeDwgTrueColorPart(filer);
      filer->wrBool(record.backgroundEnabled);
      for (const OdTableGridLineRecord& line : record.gridLines) {
        filer->wrInt16(OdInt16(line.lineweight));
        filer->wrBool(line.visibility == 0);
        line.color.writeDwgTrueColorPart(filer);
      }
      // Must test the same version limit as the reader, or the rows after the first are read out
      // of step.
      if (version > 25) {
        filer->wrInt32(record.content.dataType);
        filer->wrInt32(record.content.unitType);
        filer->wrString(record.content.format);
      }
    }
    return;
  }
  filer->wrUInt8(s->m_versionByte);
  filer->wrString(s->m_description);
  filer->wrInt32(s->m_styleValue1);
  filer->wrInt32(s->m_styleValue2);
  filer->wrHardOwnershipId(s->m_templateId);
  odDbWriteTableCellStyleDwg(s->m_baseCellStyle, filer);
  filer->wrInt32(s->m_baseCellStyle.cellStyleId);
  filer->wrInt32(s->m_baseCellStyle.cellStyleClass);
  filer->wrString(s->m_baseCellStyle.name);
  filer->wrInt32(OdInt32(s->m_cellStyles.size()));
  // Title, header and data first, numbered 1, 2, 3; the others by their own ids.
  std::vector<std::size_t> order;
  // The array holds data at 0, title at 1 and header at 2, so slots 1, 2, 0 give title, header,
  // data. With four entries the final order is 1, 2, 0, 3.
  for (std::size_t i : {std::size_t(1), std::size_t(2), std::size_t(0)})
    if (i < s->m_cellStyles.size()) order.push_back(i);
  for (std::size_t i = 3; i < s->m_cellStyles.size(); ++i) order.push_back(i);
  for (std::size_t n = 0; n < order.size(); ++n) {
    const OdTableCellStyleRecord& record = s->m_cellStyles[order[n]];
    // The first three entries are numbered by position and the rest by their own id: a custom
    // style with id 101 in fourth place gets 101, not 4.
    filer->wrInt32(n < 3 ? OdInt32(n + 1) : record.cellStyleId);
    odDbWriteTableCellStyleDwg(record, filer);
    filer->wrInt32(record.cellStyleId);
    filer->wrInt32(record.cellStyleClass);
    filer->wrString(record.name);
  }
}

// ---- DXF -------------------------------------------------------------------------------------

OdResult OdDbTableStyle::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  // Without this subclass section the read still succeeds and the style keeps the values it had.
  if (!filer->atSubclassData(u"AcDbTableStyle")) return eOk;
  OdDbTableStyleImpl* s = OdDbTableStyleImpl::getImpl(this);
  ensureThreeEntries(s);
  OdDbDatabase* db = databaseOf(filer, this);
  // The row being filled. It starts before the first one, and each group 7 moves it on by one.
  int selected = -1;
  // Row groups that come before the first group 7 land in row 0, the data row, instead of indexing
  // with -1.
  auto current = [&]() -> OdTableCellStyleRecord& { return s->m_cellStyles[std::size_t(std::max(selected, 0))]; };
  while (!atSubclassEnd(filer)) {
    const int code = filer->nextItem();
    switch (code) {
      case 3: s->m_description = filer->rdString(); break;
      // The flow direction lives in the field and in the base flags; both follow the file.
      case 70: setFlow(s, checkedFlowDirection(this, filer, filer->rdInt16())); break;
      case 71: s->m_flags = filer->rdInt16(); break;
      case 40: s->m_horizontalMargin = filer->rdDouble(); break;
      case 41: s->m_verticalMargin = filer->rdDouble(); break;
      case 280: s->m_titleSuppressed = filer->rdInt16() != 0; break;
      case 281: s->m_headerSuppressed = filer->rdInt16() != 0; break;
      case 7:
        // Group 7 opens a row, in the order data, title, header: the second one selects slot 1,
        // the title. A fourth has no slot and stops the read with an exception.
        if (++selected >= 3) throw OdError_InvalidIndex();
        current().content.textStyleId = textStyleByName(db, filer->rdString());
        break;
      case 140: current().content.textHeight = filer->rdDouble(); break;
      case 170: current().content.alignment = filer->rdInt16(); break;
      case 90: current().content.dataType = filer->rdInt32(); break;
      case 91: current().content.unitType = filer->rdInt32(); break;
      case 1: current().content.format = filer->rdString(); break;
      case 62:
        // The colour reads its own groups, so the item just taken has to go back first. The last
        // argument picks the group: 0 for 62, 1 for 63, and 2 to 7 for the six grid lines at 64 to
        // 69.
        filer->pushBackItem();
        current().content.textColor.readDxfColor(filer, 0);
        break;
      case 63:
        filer->pushBackItem();
        current().backgroundColor.readDxfColor(filer, 1);
        break;
      case 283: current().backgroundEnabled = filer->rdInt16() != 0; break;
      default:
        if (code >= 64 && code <= 69) {
          filer->pushBackItem();
          current().gridLines[std::size_t(code - 64)].color.readDxfColor(filer, 2 + (code - 64));
        } else if (code >= 274 && code <= 279) {
          current().gridLines[std::size_t(code - 274)].lineweight = filer->rdInt16();
        } else if (code >= 284 && code <= 289) {
          // The file's 0 means hidden and is stored as 1; any other value is stored as 0, visible.
          current().gridLines[std::size_t(code - 284)].visibility = filer->rdInt16() == 0 ? 1 : 0;
        }
        break;
    }
  }
  return eOk;
}

// The rows are written in every version, cell styles beyond the standard three never. Those
// survive only in the map parked by convertForSaveVersion.
void OdDbTableStyle::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbObject::writeDxfFields(filer);
  filer->wrSubclassMarker(u"AcDbTableStyle");
  OdDbTableStyleImpl* s = OdDbTableStyleImpl::getImpl(this);
  const int version = filer->dwgVersion();
  filer->wrString(3, s->m_description);
  filer->wrInt16(70, OdInt16(s->m_flowDirection));
  filer->wrInt16(71, s->m_flags);
  filer->wrDouble(40, s->m_horizontalMargin);
  filer->wrDouble(41, s->m_verticalMargin);
  filer->wrInt8(280, s->m_titleSuppressed ? 1 : 0);
  filer->wrInt8(281, s->m_headerSuppressed ? 1 : 0);
  for (int i = 0; i < 3; ++i) {
    const OdTableCellStyleRecord& record = s->cellStyleAt(i);
    // Has to be the first group of each row, because the reader moves to the next row when it
    // meets it.
    filer->wrString(7, odDbRecordNameOf(record.content.textStyleId));
    filer->wrDouble(140, record.content.textHeight);
    filer->wrInt16(170, OdInt16(record.content.alignment));
    record.content.textColor.writeDxfColor(filer, 0);
    record.backgroundColor.writeDxfColor(filer, 1);
    filer->wrInt8(283, record.backgroundEnabled ? 1 : 0);
    // As in the DWG rows, these three groups appear only above version 25.
    if (version > 25) {
      filer->wrInt32(90, record.content.dataType);
      filer->wrInt32(91, record.content.unitType);
      filer->wrString(1, record.content.format);
    }
    for (int k = 0; k < 6; ++k) {
      const OdTableGridLineRecord& line = record.gridLines[std::size_t(k)];
      filer->wrInt16(274 + k, OdInt16(line.lineweight));
      // Written as a visible flag, the reverse of the stored value, where 0 is visible.
      filer->wrInt8(284 + k, line.visibility == 0 ? 1 : 0);
      line.color.writeDxfColor(filer, 2 + k);
    }
  }
}

// ---- conversions -----------------------------------------------------------------------------

void OdDbTableStyleImpl::convertForSaveVersion(OdDbObject* style, int format, int version) {
  const bool dwg = format == OdDbRoundTrip::kDwg;
  // Version 16 and below drops the style in both formats, DXF does so up to 21, and both do so up
  // to 23 when round-trip data is off. With round-trip on, version 18 therefore keeps the style in
  // DWG and drops it in DXF.
  if (version <= 16 || (version <= 21 && !dwg) || (version <= 23 && !OdDbRoundTrip::enabled(style))) {
    // The older file has no table styles: the style leaves its dictionary.
    OdDbObjectPtr owner = style->owningObjectId().openObject(OdDb::kForWrite);
    OdDbDictionaryPtr dictionary = OdDbDictionary::cast(owner.get());
    if (dictionary.isNull()) throw OdError_NotThatKindOfClass();
    dictionary->removeEntryById(style->selfId());
    return;
  }
  // What gets here is DXF of version 22 or 23 with round-trip on. The style stays, but nothing is
  // parked for it.
  if (version <= 23 && !dwg) return;
  // The row-based fields are refreshed from the base cell style, where 2 selects a horizontal and
  // 1 a vertical margin, so the older form writes the current values.
  m_horizontalMargin = m_baseCellStyle.margin(2);
  m_verticalMargin = m_baseCellStyle.margin(1);
  // These versions have no row fields for data type, unit type and format, so they are parked as
  // round-trip items.
  if (version <= 25) {
    OdResBufPtr items = OdResBuf::newRb(102, OdString(kPre2007));
    // The position in this list fixes the group codes: data gets 90, 91 and 1, title 92, 93 and 2,
    // header 94, 95 and 3. restoreFromRoundTrip decodes the same codes, so the order must not
    // change.
    const OdChar* names[3] = {u"_DATA", u"_TITLE", u"_HEADER"};
    for (int i = 0; i < 3; ++i) {
      const int index = indexOfCellStyle(names[i]);
      // The styles are looked up by name, not slot, and a style lacking one of the three standard
      // names stops the save with an exception.
      if (index < 0) throw OdError_InvalidIndex();
      const OdTableContentFormatRecord& content = m_cellStyles[std::size_t(index)].content;
      OdDbRoundTrip::append(items, OdResBuf::newRb(90 + 2 * i, OdInt64(content.dataType)));
      OdDbRoundTrip::append(items, OdResBuf::newRb(91 + 2 * i, OdInt64(content.unitType)));
      OdDbRoundTrip::append(items, OdResBuf::newRb(1 + i, content.format));
    }
    OdDbRoundTrip::replaceItems(style, items.get());
  }
  // True for every DXF save and for DWG below 29.
  if (version < 29 || !dwg) {
    // The older form has no cell-style array: a copy of it is parked for the next read.
    OdDbCellStyleMapPtr map = OdDbCellStyleMap::createObject();
    map->setCellStyles(m_cellStyles);
    // The map is stored in the extension dictionary, so one must exist before it is opened below.
    if (style->xdictionaryId().isNullOrErased()) style->createExtensionDictionary();
    OdDbDictionaryPtr xdict = OdDbDictionary::cast(style->xdictionaryId().openObject(OdDb::kForWrite).get());
    if (xdict) {
      xdict->storeEntry(kCellStyleMap2008, map.get());
      // The read takes the parked map only if the style is on this list; a map stored without the
      // entry would be ignored.
      addToRecomposeList(database(), style->selfId());
    }
  }
  // The table template belongs to the table classes, which do not exist here yet: a style
  // holds no template to park.
}

// Brings the two margin fields and the margins in the cell styles into agreement after a read.
// Newer DWG files carry margins in the cell styles, so the fields are taken from there; otherwise
// the fields are the source and are spread over the records.
void OdDbTableStyleImpl::upgradeRowBasedMargins(int format, int version) {
  if (format == OdDbRoundTrip::kDwg && version >= 28) {
    if (m_baseCellStyle.marginsSet != 0) {
      m_verticalMargin = m_baseCellStyle.margin(1);
      m_horizontalMargin = m_baseCellStyle.margin(2);
    } else {
      // The base style has no margins set, so the data row supplies them, and the base gets them
      // too: 1 and 4 take the vertical value, 2 and 8 the horizontal one.
      const OdTableCellStyleRecord& data = cellStyleAt(0);
      m_verticalMargin = data.margin(1);
      m_horizontalMargin = data.margin(2);
      m_baseCellStyle.setMargin(1, m_verticalMargin);
      m_baseCellStyle.setMargin(4, m_verticalMargin);
      m_baseCellStyle.setMargin(2, m_horizontalMargin);
      m_baseCellStyle.setMargin(8, m_horizontalMargin);
    }
    return;
  }
  // The three standard slots are addressed directly below.
  if (m_cellStyles.size() < 3) throw OdError_InvalidIndex();
  // Without a database the non-metric spacing of 0.06 is used.
  const bool metric = database() && database()->getMEASUREMENT() != 0;
  const double spacing = metric ? 0.18 : 0.06;
  // The base style must stay first, as the loop stops early for index 0. Title, header and data
  // follow.
  OdTableCellStyleRecord* records[4] = {&m_baseCellStyle, &m_cellStyles[1], &m_cellStyles[2], &m_cellStyles[0]};
  for (int i = 0; i < 4; ++i) {
    OdTableCellStyleRecord& record = *records[i];
    record.setMargin(1, m_verticalMargin);
    record.setMargin(4, m_verticalMargin);
    record.setMargin(2, m_horizontalMargin);
    record.setMargin(8, m_horizontalMargin);
    record.setMargin(16, spacing);
    record.setMargin(32, spacing);
    if (i == 0) continue;
    // Set after the setMargin calls, so each of the three rows ends with exactly this value. The
    // base style keeps what the calls left.
    record.marginsSet = 1;
    // A row whose fill is off gives up the background colour it read and gets the method for no
    // colour.
    if (!record.backgroundEnabled) record.backgroundColor.setColorMethod(OdCmEntityColor::kNone);
  }
  // Replaces the title's flags as a whole; bits set earlier do not survive.
  m_cellStyles[1].flags = 0x8000;
}

// Puts a parked list of cell styles back into the array by id. With full set, standard entries
// also get their standard names, and keepRowBasedText then lets the text values just read from the
// rows win over the parked ones.
void OdDbTableStyleImpl::mergeCellStyleMap(const std::vector<OdTableCellStyleRecord>& parked, bool full,
                                           bool keepRowBasedText) {
  ensureThreeEntries(this);
  // Custom entries are dropped before the parked ones are added, so merging the same list again
  // does not double them.
  m_cellStyles.resize(3);
  for (const OdTableCellStyleRecord& record : parked) {
    int slot = -1;
    const OdChar* name = nullptr;
    switch (record.cellStyleId) {
      case 1: slot = 1, name = u"_TITLE"; break;
      case 2: slot = 2, name = u"_HEADER"; break;
      case 3: slot = 0, name = u"_DATA"; break;
      // This continue belongs to the for loop, so a custom record never reaches the slot lookup
      // below with slot still at -1.
      default: m_cellStyles.push_back(record); continue;
    }
    OdTableCellStyleRecord& entry = m_cellStyles[std::size_t(slot)];
    // A copy, because the next assignment overwrites the content it comes from.
    const OdTableContentFormatRecord rowBased = entry.content;
    entry = record;
    // Without full the parked record is taken as it stands, with its own name and text values.
    if (!full) continue;
    entry.name = name;
    if (keepRowBasedText) {
      // The file's row-based fields are newer than the parked copy for what they carry.
      entry.content.textStyleId = rowBased.textStyleId;
      entry.content.textHeight = rowBased.textHeight;
      entry.content.alignment = rowBased.alignment;
      entry.content.textColor = rowBased.textColor;
    }
  }
}

// Puts back what an older file could only carry as parked data. Round-trip items are handled
// first, then the parked map in the extension dictionary, and last the margins, which depend on
// whether a map was used.
void OdDbTableStyleImpl::restoreFromRoundTrip(OdDbObject* style, int format, int version) {
  OdDbDictionaryPtr xdict;
  if (!style->xdictionaryId().isNullOrErased())
    xdict = OdDbDictionary::cast(style->xdictionaryId().openObject(OdDb::kForWrite).get());
  if (xdict.isNull()) {
    // Without an extension dictionary nothing was parked, and only the margins need work.
    upgradeRowBasedMargins(format, version);
    return;
  }
  xdict.release();  // the steps below open it as they need it
  const bool listed = recomposeListHas(database(), style->selfId());
  // True when the file itself held row-based fields: every DXF and DWG below 28. A newer DWG
  // brings its own cell styles, so there are no row values to prefer.
  const bool keepRowBasedText = version < 28 || format == OdDbRoundTrip::kDxf;
  bool took2008 = false;

  std::vector<OdResBufPtr> items = OdDbRoundTrip::toList(OdDbRoundTrip::readItems(style).get());
  std::size_t at = 0;
  while (at < items.size() && items[at]->restype() != 102) ++at;
  if (at < items.size() && items[at]->getString() == OdString(kPre2007)) {
    // The section ends at the next 102 group or at the end of the list.
    for (std::size_t i = at + 1; i < items.size() && items[i]->restype() != 102; ++i) {
      const int code = items[i]->restype();
      const OdChar* name = nullptr;
      if (code == 1 || code == 90 || code == 91) name = u"_DATA";
      else if (code == 2 || code == 92 || code == 93) name = u"_TITLE";
      else if (code == 3 || code == 94 || code == 95) name = u"_HEADER";
      const int index = name ? indexOfCellStyle(name) : -1;
      // Codes outside the nine known ones, and names the array does not hold, are skipped without
      // an error.
      if (index < 0) continue;
      OdTableContentFormatRecord& content = m_cellStyles[std::size_t(index)].content;
      // After codes 1 to 3 only 90 to 95 remain, where even codes are data types and odd ones unit
      // types: 92 is the title's data type and 95 the header's unit type.
      if (code >= 1 && code <= 3) content.format = items[i]->getString();
      else if (code % 2 == 0) content.dataType = items[i]->getInt32();
      else content.unitType = items[i]->getInt32();
    }
    // The values now live in the cell styles, so the stored items are cleared.
    OdDbRoundTrip::storeOrErase(style, nullptr);
  } else if (at < items.size() && items[at]->getString() == OdString(kCellStyleMap2008) && listed) {
    // The older form: the xrecord points at the parked maps.
    took2008 = true;
    for (std::size_t i = at + 1; i < items.size() && items[i]->restype() != 102; ++i) {
      // Only the 360 items refer to maps.
      if (items[i]->restype() != 360) continue;
      OdDbObjectPtr object = items[i]->getObjectId().openObject();
      // The merge is not a full one here: standard entries are replaced whole, with the parked
      // name and text values.
      if (OdDbCellStyleMapPtr map = OdDbCellStyleMap::cast(object.get())) mergeCellStyleMap(map->cellStyles(), false, false);
    }
    OdDbRoundTrip::storeOrErase(style, nullptr);
  }

  // The dictionary may have been erased when the xrecord was its last entry.
  if (!style->xdictionaryId().isNullOrErased()) {
    // Opened afresh, since clearing the items above may have changed or erased the dictionary.
    xdict = OdDbDictionary::cast(style->xdictionaryId().openObject(OdDb::kForWrite).get());
    const OdDbObjectId mapId = xdict ? xdict->getAt(kCellStyleMap2008) : OdDbObjectId();
    OdDbObjectPtr mapObject = mapId.isNullOrErased() ? OdDbObjectPtr() : mapId.openObject(OdDb::kForWrite);
    // A map of a style that is not on the recompose list is neither merged nor removed.
    if (OdDbCellStyleMapPtr map = OdDbCellStyleMap::cast(mapObject.get()); map && listed) {
      took2008 = true;
      mergeCellStyleMap(map->cellStyles(), true, keepRowBasedText);
      // The entry goes and the map is erased once merged, so a later load does not apply it again.
      xdict->remove(kCellStyleMap2008);
      map->setErasedState(true);
    }
  } else {
    xdict.release();
  }

  // Reached also after the parked formats alone were restored, since those carry no margins.
  if (!took2008) {
    upgradeRowBasedMargins(format, version);
  } else if (keepRowBasedText) {
    // The map holds only the array, not the base style, so the base margins have to come from the
    // row-based fields. The spacing is 0.06 here whatever the drawing's measurement setting.
    m_baseCellStyle.setMargin(1, m_verticalMargin);
    m_baseCellStyle.setMargin(4, m_verticalMargin);
    m_baseCellStyle.setMargin(2, m_horizontalMargin);
    m_baseCellStyle.setMargin(8, m_horizontalMargin);
    m_baseCellStyle.setMargin(16, 0.06);
    m_baseCellStyle.setMargin(32, 0.06);
  }
  // The hold on the dictionary is given up before the style is asked to erase it if empty.
  xdict.release();
  style->eraseEmptyExtensionDictionary();
}

void OdDbTableStyleImpl::convertAfterLoad(OdDbObject* style, int format, int version) {
  // The general object conversion runs first, and the parked data is applied on top of its result.
  OdDbObjectImpl::convertAfterLoad(style, format, version);
  restoreFromRoundTrip(style, format, version);
}
