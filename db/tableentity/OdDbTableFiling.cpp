/*
 * Reads and writes a table's fields in DWG and DXF. A DWG file of the 2008 form or later carries
 * the content object, from which the grid is rebuilt after reading; older files and filers that
 * are not files carry the grid itself. Overrides travel as flag words followed by one value per
 * set bit, with few exceptions, and are kept in one list under the keys bit + 1, 40 + bit, 70 +
 * bit and 100 + bit. DXF values do not name their bit, so the reader matches them to pending bits
 * by group code and order. Each writer must therefore keep the exact order its reader expects.
 */
#include <algorithm>

#include "db/core/database/OdDbDatabase.h"
#include "db/entities/OdDbDwgCount.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/tableentity/OdDbTable.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

namespace {

constexpr int kTableFormat2008 = 28;  // the first DWG version that carries the content object
// A DXF grid gets its cells from groups: more cells announced than read are made up only up to
// this many, so that a damaged count cannot ask for unbounded memory.
constexpr OdInt64 kTableMaxMadeUpCells = 1 << 20;

bool tableFilerIsFile(const OdDbFiler* filer) { return filer->filerType() == OdDb::kFileFiler; }

// Order in which the per-row-type values of a DXF group are taken: data, title, header.
constexpr int kTableDxfRowOrder[3] = {2, 0, 1};

// Table-level overrides of one DWG bit: the kind of value it carries.
enum class TableOverrideKind { kBool, kPresence, kShort, kReal, kColor, kId, kFormat };

// The DWG reader and writer both choose the value's type here, so a changed range alters the two
// together and also the layout of the stream.
TableOverrideKind tableOverrideKindOfBit(int bit) {
  if (bit == 0) return TableOverrideKind::kBool;
  if (bit == 1) return TableOverrideKind::kPresence;
  if (bit == 2) return TableOverrideKind::kShort;
  if (bit == 3 || bit == 4) return TableOverrideKind::kReal;
  // From bit 5 on the bits come in threes, for title, header and data rows: bits 5 to 7 are
  // colours, so bit 6 is the header's, and bits 23 to 25 are formats.
  if (bit <= 7) return TableOverrideKind::kColor;
  if (bit <= 10) return TableOverrideKind::kBool;
  if (bit <= 13) return TableOverrideKind::kColor;
  if (bit <= 16) return TableOverrideKind::kShort;
  if (bit <= 19) return TableOverrideKind::kId;
  if (bit <= 22) return TableOverrideKind::kReal;
  return TableOverrideKind::kFormat;
}

// Relies on get leaving the value alone when the key is absent. T follows the fallback's type, so
// callers with a plain literal name OdInt16 outright; a bare 0 would ask the list for an int.
template <class T>
T tableOverrideOr(const OdTableOverrideList& list, OdInt32 key, T fallback) {
  list.get(key, fallback);
  return fallback;
}

}  // namespace

// ---- DWG -------------------------------------------------------------------------------------

void OdDbTableImpl::readDwgOverrideBlocks(OdDbDwgFiler* filer, int version) {
  // Four blocks follow one another, each a bool, then a flag word and its values if the bool is
  // true. A flag word of 0x14 has bits 2 and 4 set, so an Int16 is read for key 3 and then a
  // double for key 5.
  if (filer->rdBool()) {
    m_overrideFlags = filer->rdInt32();
    for (int bit = 0; bit < 26; ++bit) {
      if (!(m_overrideFlags & (1 << bit))) continue;
      const OdInt32 key = bit + 1;
      switch (tableOverrideKindOfBit(bit)) {
        case TableOverrideKind::kBool: setTableOverride(key, filer->rdBool()); break;
        // The bit itself is the value here: nothing is in the stream for it, and reading something
        // would shift all that follows.
        case TableOverrideKind::kPresence: setTableOverride(key, true); break;
        case TableOverrideKind::kShort: setTableOverride(key, filer->rdInt16()); break;
        case TableOverrideKind::kReal: setTableOverride(key, filer->rdDouble()); break;
        case TableOverrideKind::kColor: {
          OdCmColor color;
          color.readDwgColor(filer);
          setTableOverride(key, color);
          break;
        }
        case TableOverrideKind::kId: setTableOverride(key, filer->rdHardPointerId()); break;
        case TableOverrideKind::kFormat: {
          // Up to vAC18 a format bit has no value behind it, so nothing may be read; the writer
          // skips it under the same test.
          if (version <= OdDb::vAC18) break;
          OdTableValueFormat format;
          format.dataType = filer->rdInt32();
          format.unitType = filer->rdInt32();
          format.format = filer->rdString();
          setTableOverride(key, format);
          break;
        }
      }
    }
  }
  if (filer->rdBool()) {
    m_borderColorOverrideFlags = filer->rdInt32();
    // Bits run through six grid-line types for title, then header, then data rows: bit 7 is type 1
    // of the header group and gets key 47.
    for (int bit = 0; bit < 18; ++bit)
      if (m_borderColorOverrideFlags & (1 << bit)) {
        OdCmColor color;
        color.readDwgColor(filer);
        setTableOverride(40 + bit, color);
      }
  }
  if (filer->rdBool()) {
    m_borderLineweightOverrideFlags = filer->rdInt32();
    for (int bit = 0; bit < 18; ++bit)
      if (m_borderLineweightOverrideFlags & (1 << bit)) setTableOverride(70 + bit, filer->rdInt16());
  }
  if (filer->rdBool()) {
    m_borderVisibilityOverrideFlags = filer->rdInt32();
    // The sense is turned round: 0 in the file becomes true in the list and any other number
    // false. The writer turns true back into 0 and false into 1.
    for (int bit = 0; bit < 18; ++bit)
      if (m_borderVisibilityOverrideFlags & (1 << bit)) setTableOverride(100 + bit, filer->rdInt16() == 0);
  }
}

void OdDbTableImpl::writeDwgOverrideBlocks(OdDbDwgFiler* filer, int version) const {
  // The flag words decide what is written, not the list. A set bit whose key is missing from the
  // list still puts out a fallback value, because the reader takes one for it and would otherwise
  // run into the next field.
  filer->wrBool(m_overrideFlags != 0);
  if (m_overrideFlags != 0) {
    filer->wrInt32(m_overrideFlags);
    for (int bit = 0; bit < 26; ++bit) {
      if (!(m_overrideFlags & (1 << bit))) continue;
      const OdInt32 key = bit + 1;
      switch (tableOverrideKindOfBit(bit)) {
        case TableOverrideKind::kBool: filer->wrBool(tableOverrideOr(m_tableOverrides, key, false)); break;
        case TableOverrideKind::kPresence: break;
        case TableOverrideKind::kShort: filer->wrInt16(tableOverrideOr<OdInt16>(m_tableOverrides, key, 0)); break;
        case TableOverrideKind::kReal: filer->wrDouble(tableOverrideOr(m_tableOverrides, key, 0.0)); break;
        case TableOverrideKind::kColor: tableOverrideOr(m_tableOverrides, key, OdCmColor()).writeDwgColor(filer); break;
        case TableOverrideKind::kId: filer->wrHardPointerId(tableOverrideOr(m_tableOverrides, key, OdDbObjectId())); break;
        case TableOverrideKind::kFormat: {
          if (version <= OdDb::vAC18) break;
          const OdTableValueFormat format = tableOverrideOr(m_tableOverrides, key, OdTableValueFormat());
          filer->wrInt32(format.dataType);
          filer->wrInt32(format.unitType);
          filer->wrString(format.format);
          break;
        }
      }
    }
  }
  filer->wrBool(m_borderColorOverrideFlags != 0);
  if (m_borderColorOverrideFlags != 0) {
    filer->wrInt32(m_borderColorOverrideFlags);
    for (int bit = 0; bit < 18; ++bit)
      if (m_borderColorOverrideFlags & (1 << bit))
        tableOverrideOr(m_tableOverrides, 40 + bit, OdCmColor()).writeDwgColor(filer);
  }
  filer->wrBool(m_borderLineweightOverrideFlags != 0);
  if (m_borderLineweightOverrideFlags != 0) {
    filer->wrInt32(m_borderLineweightOverrideFlags);
    for (int bit = 0; bit < 18; ++bit)
      if (m_borderLineweightOverrideFlags & (1 << bit))
        filer->wrInt16(tableOverrideOr<OdInt16>(m_tableOverrides, 70 + bit, -2));
  }
  filer->wrBool(m_borderVisibilityOverrideFlags != 0);
  if (m_borderVisibilityOverrideFlags != 0) {
    filer->wrInt32(m_borderVisibilityOverrideFlags);
    for (int bit = 0; bit < 18; ++bit)
      if (m_borderVisibilityOverrideFlags & (1 << bit))
        filer->wrInt16(tableOverrideOr(m_tableOverrides, 100 + bit, false) ? 0 : 1);
  }
}

void OdDbTableImpl::readDwgLegacy(OdDbDwgFiler* filer, int version) {
  m_valueFlags = filer->rdInt16();
  m_tableStyleId = filer->rdHardPointerId();
  m_horizontalDirection = filer->rdVector3d();
  // A width or height is at least 2 bits, a cell at least 16.
  const unsigned columns = odDbCheckedDwgCount(filer, filer->rdInt32(), 2);
  const unsigned rows = odDbCheckedDwgCount(filer, filer->rdInt32(), 2);
  // Rows and columns can each be plausible while their product is not, so the product goes through
  // the same check before the cells are allocated; its result is not needed. It is formed in 64
  // bits because 70000 by 70000 is 4.9 billion, more than 32 bits hold.
  odDbCheckedDwgCount(filer, OdInt64(rows) * columns, 16);
  m_numColumns = columns;
  m_numRows = rows;
  m_columnWidths.resize(columns);
  for (double& width : m_columnWidths) width = filer->rdDouble();
  m_rowHeights.resize(rows);
  for (double& height : m_rowHeights) height = filer->rdDouble();
  // The grid is made rectangular first and the cells are then read in place, row by row, the order
  // in which writeDwgLegacy puts them out.
  m_cells.assign(rows, std::vector<OdDbLegacyTableCell>(columns));
  for (auto& row : m_cells)
    for (OdDbLegacyTableCell& cell : row) cell.readDwg(filer, version);
  readDwgOverrideBlocks(filer, version);
}

void OdDbTableImpl::writeDwgLegacy(OdDbDwgFiler* filer, int version) const {
  filer->wrInt16(OdInt16(m_valueFlags));
  filer->wrHardPointerId(m_tableStyleId);
  filer->wrVector3d(m_horizontalDirection);
  filer->wrInt32(OdInt32(m_numColumns));
  filer->wrInt32(OdInt32(m_numRows));
  // The counts are already in the stream, so exactly that many widths and heights must follow; a
  // list that is too short is filled up with zeros.
  for (OdUInt32 column = 0; column < m_numColumns; ++column)
    filer->wrDouble(column < m_columnWidths.size() ? m_columnWidths[column] : 0.0);
  for (OdUInt32 row = 0; row < m_numRows; ++row)
    filer->wrDouble(row < m_rowHeights.size() ? m_rowHeights[row] : 0.0);
  // Takes the place of a cell the grid does not hold, so that a short row still writes
  // m_numColumns cells.
  const OdDbLegacyTableCell blank;
  for (OdUInt32 row = 0; row < m_numRows; ++row)
    for (OdUInt32 column = 0; column < m_numColumns; ++column) {
      const bool there = row < m_cells.size() && column < m_cells[row].size();
      (there ? m_cells[row][column] : blank).writeDwg(filer, version);
    }
  writeDwgOverrideBlocks(filer, version);
}

void OdDbTableImpl::readDwg2008(OdDbDwgFiler* filer, int version) {
  // The carried members are not interpreted here; they are held so that writeDwg2008 can put them
  // back in the same places.
  m_dwgCarriedByte = filer->rdUInt8();
  m_dwgCarriedId = filer->rdSoftPointerId();
  m_dwgCarriedInt = filer->rdInt32();
  // This field changes its type with the version. One of the two members is filled, and the writer
  // must make the same choice or the content after it is read from the wrong position.
  if (version <= OdDb::vAC24)
    m_dwgCarriedFlag = filer->rdBool();
  else
    m_dwgCarriedInt2 = filer->rdInt32();
  // Fills the content and leaves the grid alone; readDwgFields derives the grid from it once the
  // whole record has been read.
  content().readContentDwg(filer, true);
  m_dwgCarriedShort = OdUInt16(filer->rdInt16());
  m_horizontalDirection = filer->rdVector3d();
  m_tableBroken = filer->rdInt32();
  // A height entry is at least 2 + 6 + 2 + 2 bits, a row range 6 + 2 + 2.
  if (m_tableBroken != 0) {
    m_breakData.options = filer->rdInt32();
    m_breakData.flowDirection = filer->rdInt32();
    m_breakData.spacing = filer->rdDouble();
    m_breakData.valueA = filer->rdInt32();
    m_breakData.valueB = filer->rdInt32();
    // assign replaces any heights from an earlier read with blank entries, and the checked count
    // keeps a damaged number from sizing the list.
    m_breakData.heights.assign(odDbCheckedDwgCount(filer, filer->rdInt32(), 12), {});
    for (OdDbTableBreakHeight& height : m_breakData.heights) {
      // Positions are stored as vectors from the origin and turned into points here; the writer
      // goes back with asVector.
      height.position = OdGePoint3d::kOrigin + filer->rdVector3d();
      height.height = filer->rdDouble();
      height.flags = filer->rdInt32();
    }
  }
  // Row ranges stand outside the test for a broken table: an unbroken one has them too, and
  // writeDwg2008 writes a single range for it.
  m_breakData.rowRanges.assign(odDbCheckedDwgCount(filer, filer->rdInt32(), 10), {});
  for (OdDbTableBreakRowRange& range : m_breakData.rowRanges) {
    range.position = OdGePoint3d::kOrigin + filer->rdVector3d();
    range.firstRow = filer->rdInt32();
    range.lastRow = filer->rdInt32();
  }
}

// Mirrors readDwg2008 field by field, so a change to one needs the same change in the other.
void OdDbTableImpl::writeDwg2008(const OdDbTable* table, OdDbDwgFiler* filer, int version) const {
  filer->wrUInt8(m_dwgCarriedByte);
  filer->wrSoftPointerId(m_dwgCarriedId);
  filer->wrInt32(m_dwgCarriedInt);
  if (version <= OdDb::vAC24)
    filer->wrBool(m_dwgCarriedFlag);
  else
    filer->wrInt32(m_dwgCarriedInt2);
  // The grid is what the table's operations change: the content is made from it, with the
  // further contents of its cells as they were read.
  OdLinkedTableData content;
  contentForSave(table, content);
  content.writeContentDwg(filer, true);
  filer->wrInt16(OdInt16(m_dwgCarriedShort));
  filer->wrVector3d(m_horizontalDirection);
  // Any nonzero value goes out as 1, so another number read earlier is not kept.
  filer->wrInt32(m_tableBroken != 0 ? 1 : 0);
  if (m_tableBroken != 0) {
    filer->wrInt32(m_breakData.options);
    filer->wrInt32(m_breakData.flowDirection);
    filer->wrDouble(m_breakData.spacing);
    filer->wrInt32(m_breakData.valueA);
    filer->wrInt32(m_breakData.valueB);
    filer->wrInt32(OdInt32(m_breakData.heights.size()));
    for (const OdDbTableBreakHeight& height : m_breakData.heights) {
      filer->wrVector3d(height.position.asVector());
      filer->wrDouble(height.height);
      filer->wrInt32(height.flags);
    }
    filer->wrInt32(OdInt32(m_breakData.rowRanges.size()));
    for (const OdDbTableBreakRowRange& range : m_breakData.rowRanges) {
      filer->wrVector3d(range.position.asVector());
      filer->wrInt32(range.firstRow);
      filer->wrInt32(range.lastRow);
    }
  } else {
    // An unbroken table is one piece of every row.
    filer->wrInt32(1);
    filer->wrVector3d(OdGeVector3d());
    filer->wrInt32(0);
    // The last row is inclusive and comes from the content just written, not from m_numRows: five
    // rows give the range 0 to 4.
    filer->wrInt32(OdInt32(content.numRows()) - 1);
  }
}

// The base class reads its fields first, and on its failure the table's own are not touched. After
// that the filer's kind and version pick the form, by the test writeDwgFields also uses; if the
// two tests differed, data would be read in the wrong layout.
OdResult OdDbTable::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbBlockReference::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbTableImpl* record = tImpl();
  record->m_stateFlags &= ~2;
  const int version = filer->dwgVersion();
  record->m_contentNotRead = false;
  if (tableFilerIsFile(filer) && version >= kTableFormat2008) {
    // The 2008 form carries the content; the grid is made from it.
    record->readDwg2008(filer, version);
    // The old grid is emptied before the sync, so that no cell from before this read is left among
    // those made from the content.
    record->resizeGrid(0, 0);
    record->syncLegacyFromContent(false);
    return eOk;
  }
  // Other filers (copies, undo) keep every version in the grid's form.
  record->readDwgLegacy(filer, std::min(version, int(OdDb::vAC21)));
  // The base class has just read the source's block id. The copy drops it so as not to share the
  // source table's own block, and without a block it is drawn from its grid.
  if (filer->filerType() == OdDb::kCopyFiler) record->setBlockRecordId(this, OdDbObjectId());
  return eOk;
}

void OdDbTable::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbBlockReference::writeDwgFields(filer);
  const int version = filer->dwgVersion();
  if (tableFilerIsFile(filer) && version >= kTableFormat2008) {
    tImpl()->writeDwg2008(this, filer, version);
    return;
  }
  // The version is capped at vAC21 on both sides, so that a copy or undo record made at a later
  // version is read with the same cell and override layout it was written with.
  tImpl()->writeDwgLegacy(filer, std::min(version, int(OdDb::vAC21)));
}

// ---- DXF -------------------------------------------------------------------------------------

namespace {

// The pending override bits of one DXF read: each value group takes the first pending bit of
// the candidates of its code.
struct TableDxfPending {
  OdInt32 masks[4] = {0, 0, 0, 0};  // overrides, border colour, lineweight, visibility
  // The key of the first pending bit among `bits` of mask `word`, cleared; -1 when none.
  OdInt32 take(int word, std::initializer_list<int> bits, OdInt32 keyBase) {
    // The order of the candidates decides, not the bit number. With bits 5 and 7 set, take(0, {7,
    // 5, 6}, 1) returns 8, then 6, then -1; clearing each bit is what moves the next group of the
    // same code on to the next row type.
    for (int bit : bits)
      if (masks[word] & (1 << bit)) {
        masks[word] &= ~(1 << bit);
        return keyBase + bit;
      }
    return -1;
  }
};

}  // namespace

// Goes through the groups in whatever order they come, but two things must come early: a flag word
// before the values it announces, and the row and column counts before the first cell. Cells are
// gathered in one flat list and dealt out to rows at the end, by position alone.
void OdDbTableImpl::readDxfTable(OdDbObject* table, OdDbDxfFiler* filer) {
  m_rowHeights.clear();
  m_columnWidths.clear();
  m_cells.clear();
  m_numRows = m_numColumns = 0;
  m_contentNotRead = false;
  TableDxfPending pending;
  OdTableValueFormat format;
  const int version = filer->dwgVersion();
  std::vector<OdDbLegacyTableCell> cells;
  bool sawFlags = false;
  OdInt64 announcedCells = 0;
  // A value with no pending bit goes under key 0, which no flag bit maps to since bit 0 has key 1,
  // so it cannot overwrite a real override.
  auto store = [this](OdInt32 key, const OdTableVariant& value) { setTableOverride(key < 0 ? 0 : key, value); };
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    switch (code) {
      case 342: m_tableStyleId = filer->rdObjectId(); break;
      case 343: setBlockRecordId(table, filer->rdObjectId()); break;
      case 11: m_horizontalDirection = filer->rdVector3d(); break;
      case 90: m_valueFlags = filer->rdInt32(); break;
      // A negative count becomes 0; cast straight to unsigned it would turn into a huge one.
      case 91: m_numRows = OdUInt32(std::max(0, filer->rdInt32())); break;
      case 92: m_numColumns = OdUInt32(std::max(0, filer->rdInt32())); break;
      case 93:
        // Two copies are kept: take uses up the bits of the mask, while m_overrideFlags stays
        // whole for later writing.
        pending.masks[0] = m_overrideFlags = filer->rdInt32();
        sawFlags = true;
        break;
      case 94: pending.masks[1] = m_borderColorOverrideFlags = filer->rdInt32(); break;
      case 95: pending.masks[2] = m_borderLineweightOverrideFlags = filer->rdInt32(); break;
      case 96: pending.masks[3] = m_borderVisibilityOverrideFlags = filer->rdInt32(); break;
      case 280:
        // Files from 2007 on write a 280 before the table's groups (a version of the record),
        // before any flag word: only one after the flags is an override.
        if (!sawFlags) {
          filer->rdInt16();
          break;
        }
        store(pending.take(0, {0}, 1), filer->rdInt16() != 0);
        break;
      case 281: store(pending.take(0, {1}, 1), filer->rdInt16() != 0); break;
      case 70: store(pending.take(0, {2}, 1), filer->rdInt16()); break;
      case 40: store(pending.take(0, {3}, 1), filer->rdDouble()); break;
      case 41: store(pending.take(0, {4}, 1), filer->rdDouble()); break;
      case 63: case 64: case 65: case 66: case 68: case 69:
      case 421: case 422: case 423: case 424: case 426: case 427:
      case 431: case 432: case 433: case 434: case 436: case 437: {
        // The three code families share one offset: 64, 422 and 432 all give 2, and 69 gives 7.
        const int offset = code < 100 ? code - 62 : code % 10;
        // The group is handed back so that readDxfColor meets the colour from its first item.
        filer->pushBackItem();
        OdCmColor color;
        color.readDxfColor(filer, offset);
        OdInt32 key = -1;
        // Codes 63 and 64 serve both row colours and grid-line colours. Row colours are tried
        // first because writeDxfTable puts them out first: with bit 7 and border bit 0 set, the
        // first 64 gets key 8 and the second key 40.
        if (offset == 2) key = pending.take(0, {7, 5, 6}, 1);
        if (offset == 1) key = pending.take(0, {13, 11, 12}, 1);
        if (key < 0) {
          switch (offset) {
            case 2: key = pending.take(1, {0, 6, 12}, 40); break;
            case 3: key = pending.take(1, {1, 7, 13}, 40); break;
            case 4: key = pending.take(1, {2, 8, 14}, 40); break;
            case 1: key = pending.take(1, {3, 9, 15}, 40); break;
            case 6: key = pending.take(1, {4, 10, 16}, 40); break;
            case 7: key = pending.take(1, {5, 11, 17}, 40); break;
            default: break;
          }
        }
        store(key, color);
        break;
      }
      // The candidates stand for data, title and header, the order of kTableDxfRowOrder in the
      // writer; the lists for 170, 7 and 140 follow the same pattern.
      case 283: store(pending.take(0, {10, 8, 9}, 1), filer->rdInt16() != 0); break;
      case 170: store(pending.take(0, {16, 14, 15}, 1), filer->rdInt16()); break;
      case 7: {
        // DXF names the text style, while the override list keeps its id, so the name is looked up
        // in the filer's database.
        const OdDbObjectId style = odDbTableTextStyleByName(filer->database(), filer->rdString());
        store(pending.take(0, {19, 17, 18}, 1), style);
        break;
      }
      case 140: store(pending.take(0, {22, 20, 21}, 1), filer->rdDouble()); break;
      case 97: format.dataType = filer->rdInt32(); break;
      case 98: format.unitType = filer->rdInt32(); break;
      case 4:
        format.format = filer->rdString();
        // Group 4 closes a format begun by 97 and 98. The reset afterwards keeps the next format
        // from inheriting its types. The bits are taken as title, header, data, unlike the other
        // row-type values.
        store(pending.take(0, {23, 24, 25}, 1), format);
        format = OdTableValueFormat();
        break;
      case 274: case 275: case 276: case 277: case 278: case 279:
      case 284: case 285: case 286: case 287: case 288: case 289: {
        const bool lineweight = code < 284;
        const int type = code - (lineweight ? 274 : 284);
        const int word = lineweight ? 2 : 3;
        // Finds the first row type with a bit still pending. With lineweight bits 0 and 7 set,
        // code 274 takes bit 0 as key 70; group 0 is then used up, so code 275 takes bit 7 in
        // group 1 as key 77.
        int group = 0;
        while (group < 3 && !(pending.masks[word] & (0x3F << (6 * group)))) ++group;
        OdInt32 key = 0;
        if (group < 3 && (pending.masks[word] & (1 << (6 * group + type)))) {
          key = (lineweight ? 70 : 100) + 6 * group + type;
          pending.masks[word] &= ~(1 << (6 * group + type));
        }
        // Read whether or not a bit matched, so that the group is consumed; an unmatched value
        // goes under key 0.
        const OdInt16 value = filer->rdInt16();
        if (lineweight)
          setTableOverride(key, value);
        else
          setTableOverride(key, value == 0);
        break;
      }
      case 141: m_rowHeights.push_back(filer->rdDouble()); break;
      case 142: m_columnWidths.push_back(filer->rdDouble()); break;
      case 171: {
        // Worked out anew for each cell from the counts read so far. Until both are known it is 0
        // and cells are dropped.
        announcedCells = OdInt64(m_numRows) * m_numColumns;
        OdDbLegacyTableCell cell;
        // Group 171 opens a cell and holds its type, so it is taken here, before readDxf reads the
        // rest.
        cell.cellType = filer->rdInt16();
        cell.readDxf(filer, version, filer->database());
        // Cells beyond the announced grid are read (their groups are consumed) and dropped.
        if (OdInt64(cells.size()) < announcedCells) cells.push_back(std::move(cell));
        break;
      }
      default: break;
    }
  }
  announcedCells = OdInt64(m_numRows) * m_numColumns;
  // With 10 cells read, up to 1,048,586 may be announced. Beyond that the grid is emptied before
  // the throw, so the table is not left with counts its cells do not match.
  if (announcedCells > OdInt64(cells.size()) + kTableMaxMadeUpCells) {
    resizeGrid(0, 0);
    throw OdError(eDwgObjectImproperlyRead, "the table announces more cells than it holds");
  }
  // The list now has exactly rows times columns entries, the missing ones blank, which is what
  // keeps next within range below.
  cells.resize(std::size_t(announcedCells));
  m_cells.assign(m_numRows, {});
  std::size_t next = 0;
  for (auto& row : m_cells) {
    row.reserve(m_numColumns);
    for (OdUInt32 column = 0; column < m_numColumns; ++column) row.push_back(std::move(cells[next++]));
  }
  // Missing heights and widths become 0 and surplus ones are cut off, so both lists match the
  // counts.
  m_rowHeights.resize(m_numRows, 0.0);
  m_columnWidths.resize(m_numColumns, 0.0);
}

void OdDbTableImpl::writeDxfTable(OdDbDxfFiler* filer) const {
  const int version = filer->dwgVersion();
  filer->wrSubclassMarker(u"AcDbTable");
  filer->wrObjectId(342, m_tableStyleId);
  filer->wrObjectId(343, m_blockId);
  filer->wrVector3d(11, m_horizontalDirection);
  filer->wrInt32(90, m_valueFlags);
  filer->wrInt32(91, OdInt32(m_numRows));
  filer->wrInt32(92, OdInt32(m_numColumns));
  // All four flag words go out before any value, because readDxfTable can match a value only to a
  // bit it already knows of.
  filer->wrInt32(93, m_overrideFlags);
  filer->wrInt32(94, m_borderColorOverrideFlags);
  filer->wrInt32(95, m_borderLineweightOverrideFlags);
  filer->wrInt32(96, m_borderVisibilityOverrideFlags);
  const OdTableOverrideList& list = m_tableOverrides;
  const auto has = [this](int bit) { return (m_overrideFlags & (1 << bit)) != 0; };
  if (has(0)) filer->wrInt8(280, tableOverrideOr(list, 1, false));
  if (has(1)) filer->wrInt8(281, tableOverrideOr(list, 2, true));
  if (has(2)) filer->wrInt16(70, tableOverrideOr<OdInt16>(list, 3, 0));
  if (has(3)) filer->wrDouble(40, tableOverrideOr(list, 4, 0.0));
  if (has(4)) filer->wrDouble(41, tableOverrideOr(list, 5, 0.0));
  // Per row type in the order data, title, header.
  for (int slot : kTableDxfRowOrder)
    if (has(5 + slot)) tableOverrideOr(list, 6 + slot, OdCmColor()).writeDxfColor(filer, 2);
  for (int slot : kTableDxfRowOrder)
    if (has(8 + slot)) filer->wrInt8(283, tableOverrideOr(list, 9 + slot, false));
  for (int slot : kTableDxfRowOrder)
    if (has(11 + slot)) tableOverrideOr(list, 12 + slot, OdCmColor()).writeDxfColor(filer, 1);
  for (int slot : kTableDxfRowOrder)
    if (has(14 + slot)) filer->wrInt16(170, tableOverrideOr<OdInt16>(list, 15 + slot, 1));
  // The style goes out by name, under the same group code 7 the reader looks up.
  for (int slot : kTableDxfRowOrder)
    if (has(17 + slot)) filer->wrString(7, odDbRecordNameOf(tableOverrideOr(list, 18 + slot, OdDbObjectId())));
  for (int slot : kTableDxfRowOrder)
    if (has(20 + slot)) filer->wrDouble(140, tableOverrideOr(list, 21 + slot, 0.0));
  if (version > OdDb::vAC18)
    for (int slot = 0; slot < 3; ++slot)
      if (has(23 + slot)) {
        const OdTableValueFormat format = tableOverrideOr(list, 24 + slot, OdTableValueFormat());
        filer->wrInt32(97, format.dataType);
        filer->wrInt32(98, format.unitType);
        filer->wrString(4, format.format);
      }
  // Grid colours: per grid-line type j the code 64, 65, 66, 63, 68, 69, each for title, header
  // and data rows.
  constexpr int kColorOffsetOfType[6] = {2, 3, 4, 1, 6, 7};
  // The order of the types does not matter to the reader, as each has its own code. The order of
  // the groups within a type does: it takes bits type, type + 6 and type + 12 in turn.
  for (int type : {3, 0, 1, 2, 4, 5})
    for (int group = 0; group < 3; ++group) {
      const int bit = 6 * group + type;
      if (m_borderColorOverrideFlags & (1 << bit))
        tableOverrideOr(list, 40 + bit, OdCmColor()).writeDxfColor(filer, kColorOffsetOfType[type]);
    }
  // Here the row group must be the outer loop, since the reader finishes one group before the
  // next. With bits 1 and 6 set this writes 275, then 274, read as keys 71 and 76; with 274 first,
  // the reader would still be in group 0 and find no match.
  for (int group = 0; group < 3; ++group)
    for (int type = 0; type < 6; ++type)
      if (m_borderLineweightOverrideFlags & (1 << (6 * group + type)))
        filer->wrInt16(274 + type, tableOverrideOr<OdInt16>(list, 70 + 6 * group + type, -2));
  for (int group = 0; group < 3; ++group)
    for (int type = 0; type < 6; ++type)
      if (m_borderVisibilityOverrideFlags & (1 << (6 * group + type)))
        filer->wrInt8(284 + type, tableOverrideOr(list, 100 + 6 * group + type, false) ? 0 : 1);
  for (OdUInt32 row = 0; row < m_numRows; ++row)
    filer->wrDouble(141, row < m_rowHeights.size() ? m_rowHeights[row] : 0.0);
  for (OdUInt32 column = 0; column < m_numColumns; ++column)
    filer->wrDouble(142, column < m_columnWidths.size() ? m_columnWidths[column] : 0.0);
  const OdDbLegacyTableCell blank;
  // Cells carry no row or column number for the reader, so a blank is written for a missing one;
  // leaving it out would shift all the cells after it.
  for (OdUInt32 row = 0; row < m_numRows; ++row)
    for (OdUInt32 column = 0; column < m_numColumns; ++column) {
      const bool there = row < m_cells.size() && column < m_cells[row].size();
      (there ? m_cells[row][column] : blank).writeDxf(filer, version);
    }
}

OdResult OdDbTable::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbBlockReference::readDxfFields(filer);
  if (base != eOk) return base;
  OdDbTableImpl* record = tImpl();
  record->m_stateFlags &= ~2;
  // Without the table's subclass section the read still succeeds, and the grid stays as it was
  // before.
  if (!filer->atSubclassData(u"AcDbTable")) return eOk;
  record->readDxfTable(this, filer);
  return eOk;
}

void OdDbTable::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  const OdDbTableImpl* record = tImpl();
  if (!record->openBlockRecord().isNull()) {
    OdDbBlockReference::writeDxfFields(filer);
  } else {
    // A table without a block (it is laid out from its grid) writes the reference's groups
    // with an empty block name, which a plain reference may not.
    OdDbEntity::writeDxfFields(filer);
    filer->wrSubclassMarker(u"AcDbBlockReference");
    filer->wrString(2, OdString());
    filer->wrPoint3d(10, record->positionInOcs());
    // Scale factors of 1, a zero rotation and a normal along Z are left out, as these are the
    // defaults of a DXF block reference. The rotation is held in radians and written in degrees,
    // so a quarter turn gives 90.
    const OdGeScale3d& scale = record->m_scale;
    if (scale.sx != 1.0) filer->wrDouble(41, scale.sx);
    if (scale.sy != 1.0) filer->wrDouble(42, scale.sy);
    if (scale.sz != 1.0) filer->wrDouble(43, scale.sz);
    if (record->m_rotation != 0.0) filer->wrDouble(50, record->m_rotation * 180.0 / OdaPI);
    if (record->m_normal != OdGeVector3d::kZAxis) filer->wrVector3d(210, record->m_normal);
  }
  // The table's groups follow the reference's on both paths, matching readDxfFields, which reads
  // the base class first.
  record->writeDxfTable(filer);
}
