/*
 * Reads and writes one table cell in DWG and DXF form and gives the text it shows. The bits of
 * overrideFlags say which style overrides are present, while their values lie in the override list
 * under keys 130 to 147. DWG data has no tags, so reader and writer must take the same fields in
 * the same order and derive the same edge bits; DXF groups are recognised by code instead. In both
 * forms the version decides whether a cell without a field carries plain text or a typed value.
 */
#include "db/tableentity/OdDbLegacyTableCell.h"

#include <cstdio>

#include "db/core/database/OdDbDatabase.h"
#include "db/entities/OdDbDwgCount.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

namespace {

constexpr int kLegacyCellLastTextVersion = OdDb::vAC18;  // 2004: cells carry their text
// One mask per edge joins its colour, lineweight and visibility bits. Top is 0x4440, bits 6, 10
// and 14, which are keys 136, 140 and 144; each next edge is the mask shifted left by one.
constexpr OdInt32 kLegacyCellEdgeBits[4] = {0x4440, 0x8880, 0x11100, 0x22200};
// DXF colour group offsets of the edge colours (top, right, bottom, left) and of the lineweight
// and visibility groups.
constexpr int kLegacyCellEdgeColorOffset[4] = {7, 3, 4, 6};
// Indexed by edge in the order top, right, bottom, left; the same index is added to
// kEdgeLineweight to get the override key.
constexpr int kLegacyCellEdgeLineweightCode[4] = {279, 275, 276, 278};
constexpr int kLegacyCellEdgeVisibilityCode[4] = {289, 285, 286, 288};

OdCmColor legacyCellColor(const OdTableOverrideList& list, OdInt32 key) {
  OdCmColor color;
  list.get(key, color);
  return color;
}

// The fallback comes back unless get() overwrites it. Its type picks T, so callers with a 16-bit
// value name OdInt16 explicitly; a plain literal 1 would make T an int.
template <class T>
T legacyCellOverride(const OdTableOverrideList& list, OdInt32 key, T fallback) {
  list.get(key, fallback);
  return fallback;
}

}  // namespace

// Without a database the result is a null id; a text style table that does not open ends in the
// standard style, just like an unknown name.
OdDbObjectId odDbTableTextStyleByName(OdDbDatabase* db, const OdString& name) {
  if (!db) return OdDbObjectId();
  OdDbObjectPtr object;
  if (db->idOfTextStyleTable().tryOpenReferenced(object, OdDb::kForRead) == eOk && !object.isNull()) {
    if (const OdDbSymbolTable* table = OdDbSymbolTable::cast(object.get()).get()) {
      const OdDbObjectId id = table->findIdByName(name);
      if (!id.isNull()) return id;
    }
  }
  return db->idOfStandardTextStyle();
}

// A string value is taken first, even when formatted text is stored beside it.
OdString OdDbLegacyTableCell::text(const OdDbDatabase* db) const {
  OdString out;
  if (value.getString(out)) return out;
  if (!value.formattedText().isEmpty()) return value.formattedText();
  return value.format(value.formatString(), 0, db);
}

// Clears all three bits of an edge that is virtual or not set in edgeFlags. With overrideFlags
// 0x4441 and edgeFlags 0 the result is 0x1; with edgeFlags 1 and no virtual edge it stays 0x4441.
OdInt32 OdDbLegacyTableCell::writtenEdgeBits() const {
  OdInt32 flags = overrideFlags;
  for (int edge = 0; edge < 4; ++edge) {
    const int bit = 1 << edge;
    if ((virtualEdgeFlags & bit) || !(edgeFlags & bit)) flags &= ~kLegacyCellEdgeBits[edge];
  }
  return flags;
}

// ---- DWG -------------------------------------------------------------------------------------

void OdDbLegacyTableCell::readDwg(OdDbDwgFiler* filer, int version) {
  // The order of these reads is that of writeDwg(); cellType and edgeFlags are needed further down
  // to know which fields follow.
  cellType = filer->rdInt16();
  edgeFlags = filer->rdUInt8();
  merged = filer->rdBool();
  autoFit = filer->rdBool();
  mergedWidth = filer->rdInt32();
  mergedHeight = filer->rdInt32();
  rotation = filer->rdDouble();
  if (cellType == kTextCell) {
    contentId = filer->rdHardPointerId();
    // The text is in the stream only when the field id just read is null, the same test that
    // writeDwg() makes.
    if (contentId.isNull() && version <= kLegacyCellLastTextVersion) value.setString(filer->rdString());
  } else if (cellType == kBlockCell) {
    contentId = filer->rdHardPointerId();
    blockScale = filer->rdDouble();
    if (filer->rdBool()) {
      // An attribute takes at least a reference, an index and a text: 6 bits.
      const unsigned count = odDbCheckedDwgCount(filer, filer->rdInt16(), 6);
      attributeValues.resize(count);
      for (OdDbTableAttributeValue& attribute : attributeValues) {
        attribute.definitionId = filer->rdSoftPointerId();
        attribute.index = filer->rdInt16();
        attribute.text = filer->rdString();
      }
    }
  }
  if (filer->rdBool()) {
    overrideFlags = filer->rdInt32();
    // Keeps bits 0 to 17, the keys 130 to 147, as writeDwg() does for these versions.
    if (version <= kLegacyCellLastTextVersion) overrideFlags &= 0x3FFFF;
    virtualEdgeFlags = filer->rdUInt8();
    if (overrideFlags & 0x1) overrides.set(kAlignment, filer->rdInt16());
    if (overrideFlags & 0x2) overrides.set(kBackgroundFillNone, filer->rdBool());
    for (const OdInt32 key : {kBackgroundColor, kContentColor}) {
      if (!(overrideFlags & (1 << (key - 130)))) continue;
      OdCmColor color;
      color.readDwgColor(filer);
      overrides.set(key, color);
    }
    if (overrideFlags & 0x10) overrides.set(kTextStyle, filer->rdHardPointerId());
    if (overrideFlags & 0x20) overrides.set(kTextHeight, filer->rdDouble());
    // Must come after edgeFlags, overrideFlags and virtualEdgeFlags are read. A dropped edge has
    // no values in the stream, and reading some for it would shift everything that follows.
    const OdInt32 edgeBits = writtenEdgeBits();
    for (int edge = 0; edge < 4; ++edge) {
      if (!(edgeBits & kLegacyCellEdgeBits[edge])) continue;
      // For the bottom edge (2) the colour is bit 136 - 130 + 2 = 8, the lineweight bit 12 and the
      // visibility bit 16.
      if (edgeBits & (1 << (kEdgeColor - 130 + edge))) {
        OdCmColor color;
        color.readDwgColor(filer);
        overrides.set(kEdgeColor + edge, color);
      }
      if (edgeBits & (1 << (kEdgeLineweight - 130 + edge)))
        overrides.set(kEdgeLineweight + edge, filer->rdInt16());
      // The file holds 0 for a hidden edge while the override holds true, so the value is turned
      // round here and again on writing.
      if (edgeBits & (1 << (kEdgeVisibility - 130 + edge)))
        overrides.set(kEdgeVisibility + edge, filer->rdInt16() == 0);
    }
  }
  if (version > kLegacyCellLastTextVersion) {
    extraFlags = filer->rdInt32();
    value.readDwgFields(filer);
  }
}

void OdDbLegacyTableCell::writeDwg(OdDbDwgFiler* filer, int version) const {
  filer->wrInt16(OdInt16(cellType));
  filer->wrUInt8(edgeFlags);
  filer->wrBool(merged);
  filer->wrBool(autoFit);
  filer->wrInt32(mergedWidth);
  filer->wrInt32(mergedHeight);
  filer->wrDouble(rotation);
  if (cellType == kTextCell) {
    filer->wrHardPointerId(contentId);
    if (contentId.isNull() && version <= kLegacyCellLastTextVersion) filer->wrString(text());
  } else if (cellType == kBlockCell) {
    filer->wrHardPointerId(contentId);
    filer->wrDouble(blockScale);
    filer->wrBool(!attributeValues.empty());
    if (!attributeValues.empty()) {
      filer->wrInt16(OdInt16(attributeValues.size()));
      for (const OdDbTableAttributeValue& attribute : attributeValues) {
        filer->wrSoftPointerId(attribute.definitionId);
        filer->wrInt16(attribute.index);
        filer->wrString(attribute.text);
      }
    }
  }
  filer->wrBool(overrideFlags != 0);
  if (overrideFlags != 0) {
    const OdInt32 flags = version <= kLegacyCellLastTextVersion ? (overrideFlags & 0x3FFFF) : overrideFlags;
    filer->wrInt32(flags);
    filer->wrUInt8(virtualEdgeFlags);
    // Each set bit must be followed by a value, since the reader expects one; a flag whose key is
    // not in the list therefore writes the fallback.
    if (flags & 0x1) filer->wrInt16(legacyCellOverride<OdInt16>(overrides, kAlignment, 1));
    if (flags & 0x2) filer->wrBool(legacyCellOverride(overrides, kBackgroundFillNone, false));
    if (flags & 0x4) legacyCellColor(overrides, kBackgroundColor).writeDwgColor(filer);
    if (flags & 0x8) legacyCellColor(overrides, kContentColor).writeDwgColor(filer);
    if (flags & 0x10) filer->wrHardPointerId(legacyCellOverride(overrides, kTextStyle, OdDbObjectId()));
    if (flags & 0x20) filer->wrDouble(legacyCellOverride(overrides, kTextHeight, 0.0));
    // readDwg() masks the flags before it asks for the edge bits; masking afterwards here gives
    // the same set.
    const OdInt32 edgeBits = writtenEdgeBits() & flags;
    for (int edge = 0; edge < 4; ++edge) {
      if (!(edgeBits & kLegacyCellEdgeBits[edge])) continue;
      if (edgeBits & (1 << (kEdgeColor - 130 + edge)))
        legacyCellColor(overrides, kEdgeColor + edge).writeDwgColor(filer);
      if (edgeBits & (1 << (kEdgeLineweight - 130 + edge)))
        filer->wrInt16(legacyCellOverride<OdInt16>(overrides, kEdgeLineweight + edge, -2));
      if (edgeBits & (1 << (kEdgeVisibility - 130 + edge)))
        filer->wrInt16(legacyCellOverride(overrides, kEdgeVisibility + edge, true) ? 0 : 1);
    }
  }
  if (version > kLegacyCellLastTextVersion) {
    filer->wrInt32(extraFlags);
    value.writeDwgFields(filer);
  }
}

// ---- DXF -------------------------------------------------------------------------------------

void OdDbLegacyTableCell::readDxf(OdDbDxfFiler* filer, int version, OdDbDatabase* db) {
  OdString collected;
  bool sawText = false;
  int attribute = -1;
  // The next 171 group is only peeked at, so it stays in the filer for the cell that it starts.
  while (!filer->atEndOfObject() && !filer->atExtendedData() && filer->peekGroupCode() != 171) {
    const int code = filer->nextItem();
    switch (code) {
      case 172: edgeFlags = OdUInt8(filer->rdInt16()); break;
      case 173: merged = filer->rdInt16() != 0; break;
      case 174: autoFit = filer->rdInt16() != 0; break;
      case 175: mergedWidth = filer->rdInt16(); break;
      case 176: mergedHeight = filer->rdInt16(); break;
      // The cast to unsigned keeps bit 15 from spreading into the upper half: -32768 becomes
      // 0x8000. Group 91 brings all 32 bits.
      case 177: overrideFlags = OdUInt16(filer->rdInt16()); break;
      case 91: overrideFlags = filer->rdInt32(); break;
      case 178: virtualEdgeFlags = OdUInt8(filer->rdInt16()); break;
      case 145: rotation = filer->rdDouble(); break;
      case 344:
      case 340: contentId = filer->rdObjectId(); break;
      case 144: blockScale = filer->rdDouble(); break;
      case 3: collected += filer->rdString(); break;
      case 1:
        collected += filer->rdString();
        sawText = true;
        break;
      case 170: overrides.set(kAlignment, filer->rdInt16()); break;
      case 283: overrides.set(kBackgroundFillNone, filer->rdInt16() != 0); break;
      case 7: overrides.set(kTextStyle, odDbTableTextStyleByName(db, filer->rdString())); break;
      case 140: overrides.set(kTextHeight, filer->rdDouble()); break;
      case 63: case 421: case 431:
      case 64: case 422: case 432:
      case 65: case 423: case 433:
      case 66: case 424: case 434:
      case 68: case 426: case 436:
      case 69: case 427: case 437: {
        // All three codes of a colour give one offset: 64 - 62, 422 % 10 and 432 % 10 are each 2,
        // the content colour. The item is pushed back so that readDxfColor() starts at the group
        // itself.
        const int offset = code < 100 ? code - 62 : (code % 10);
        filer->pushBackItem();
        OdCmColor color;
        color.readDxfColor(filer, offset);
        OdInt32 key = kBackgroundColor;
        if (offset == 2) key = kContentColor;
        for (int edge = 0; edge < 4; ++edge)
          if (offset == kLegacyCellEdgeColorOffset[edge]) key = kEdgeColor + edge;
        overrides.set(key, color);
        break;
      }
      case 279: case 275: case 276: case 278:
        // Just one edge matches the code, so the group's value is read once.
        for (int edge = 0; edge < 4; ++edge)
          if (code == kLegacyCellEdgeLineweightCode[edge]) overrides.set(kEdgeLineweight + edge, filer->rdInt16());
        break;
      case 289: case 285: case 286: case 288:
        for (int edge = 0; edge < 4; ++edge)
          if (code == kLegacyCellEdgeVisibilityCode[edge])
            overrides.set(kEdgeVisibility + edge, filer->rdInt16() == 0);
        break;
      case 179: {
        // Each attribute takes two groups at least: no count beyond what follows is trusted.
        const OdInt16 count = filer->rdInt16();
        // The 331 groups make the entries, not the count: a count of 3 followed by two such groups
        // gives two attributes.
        attributeValues.clear();
        attributeValues.reserve(std::size_t(std::max<OdInt16>(0, std::min<OdInt16>(count, 256))));
        attribute = -1;
        break;
      }
      case 331:
        attributeValues.emplace_back();
        attributeValues.back().definitionId = filer->rdObjectId();
        // DXF carries no index here, so attributes are numbered from 1 in the order they come.
        attributeValues.back().index = OdInt16(attributeValues.size());
        attribute = int(attributeValues.size()) - 1;
        break;
      case 300:
        // A text with no 331 group before it has no attribute to go to and is passed over.
        if (attribute >= 0) attributeValues[std::size_t(attribute)].text = filer->rdString();
        break;
      case 92: extraFlags = filer->rdInt32(); break;
      case 301: value.readDxfFields(filer); break;
      default: break;
    }
  }
  // Done after the loop, when all chunks are joined and any typed value is known. In later
  // versions the text must not replace a value that already has a data type.
  if (sawText && version <= kLegacyCellLastTextVersion) value.setString(collected);
  else if (sawText && !value.hasDataType()) value.setString(collected);
}

void OdDbLegacyTableCell::writeDxf(OdDbDxfFiler* filer, int version) const {
  filer->wrInt16(171, OdInt16(cellType));
  filer->wrInt16(172, edgeFlags);
  filer->wrInt16(173, merged);
  filer->wrInt16(174, autoFit);
  filer->wrInt16(175, OdInt16(mergedWidth));
  filer->wrInt16(176, OdInt16(mergedHeight));
  if (version <= kLegacyCellLastTextVersion)
    filer->wrInt16(177, OdInt16(overrideFlags & 0xFFFF));
  else
    filer->wrInt32(91, overrideFlags);
  filer->wrInt16(178, virtualEdgeFlags);
  filer->wrDouble(145, rotation);
  if (cellType == kTextCell) {
    if (!contentId.isNull()) filer->wrObjectId(344, contentId);
    if (contentId.isNull() && version <= kLegacyCellLastTextVersion) {
      const OdString shown = text();
      int at = 0;
      // A text of 600 characters gives two 3 groups of 250 and a final 1 group of 100; one of 250
      // or fewer, even an empty one, gives the 1 group alone.
      while (shown.getLength() - at > 250) {
        filer->wrString(3, shown.mid(at, 250));
        at += 250;
      }
      filer->wrString(1, shown.mid(at));
    }
  } else if (cellType == kBlockCell) {
    if (!contentId.isNull()) filer->wrObjectId(340, contentId);
    filer->wrDouble(144, blockScale);
  }
  if (overrideFlags != 0) {
    if (overrideFlags & 0x1) filer->wrInt16(170, legacyCellOverride<OdInt16>(overrides, kAlignment, 1));
    if (overrideFlags & 0x2) filer->wrInt16(283, legacyCellOverride(overrides, kBackgroundFillNone, false));
    if (overrideFlags & 0x4) legacyCellColor(overrides, kBackgroundColor).writeDxfColor(filer, 1);
    if (overrideFlags & 0x8) legacyCellColor(overrides, kContentColor).writeDxfColor(filer, 2);
    if (overrideFlags & 0x10)
      filer->wrString(7, odDbRecordNameOf(legacyCellOverride(overrides, kTextStyle, OdDbObjectId())));
    if (overrideFlags & 0x20) filer->wrDouble(140, legacyCellOverride(overrides, kTextHeight, 0.0));
    const OdInt32 edgeBits = writtenEdgeBits();
    // Unlike in DWG, an edge colour that is not in the list can simply be left out, as the reader
    // goes by group codes.
    for (int edge = 0; edge < 4; ++edge)
      if ((edgeBits & (1 << (kEdgeColor - 130 + edge))) && overrides.has(kEdgeColor + edge))
        legacyCellColor(overrides, kEdgeColor + edge).writeDxfColor(filer, kLegacyCellEdgeColorOffset[edge]);
    for (int edge = 0; edge < 4; ++edge)
      if (edgeBits & (1 << (kEdgeLineweight - 130 + edge)))
        filer->wrInt16(kLegacyCellEdgeLineweightCode[edge],
                       legacyCellOverride<OdInt16>(overrides, kEdgeLineweight + edge, -2));
    for (int edge = 0; edge < 4; ++edge)
      if (edgeBits & (1 << (kEdgeVisibility - 130 + edge)))
        filer->wrInt16(kLegacyCellEdgeVisibilityCode[edge],
                       legacyCellOverride(overrides, kEdgeVisibility + edge, true) ? 0 : 1);
  }
  if (cellType == kBlockCell && !attributeValues.empty()) {
    filer->wrInt16(179, OdInt16(attributeValues.size()));
    for (const OdDbTableAttributeValue& attribute : attributeValues) {
      // The reference must precede its text, because readDxf() puts a 300 group into the attribute
      // that the last 331 group made.
      filer->wrObjectId(331, attribute.definitionId);
      filer->wrString(300, attribute.text);
    }
  }
  if (version > kLegacyCellLastTextVersion) {
    filer->wrInt32(92, extraFlags);
    // On reading, group 301 is where readDxf() hands the filer to the value, so the value's own
    // groups must follow it directly.
    filer->wrString(301, u"CELL_VALUE");
    value.writeDxfFields(filer);
  }
}
