#include "db/io/OdDbDxfLoaderOnDemand.h"
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include "db/annotation/dimensions/OdDbAlignedDimension.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/dimensions/OdDbRotatedDimension.h"
#include "db/core/OdDbContainers.h"
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/blockrefs/OdDbBlockBegin.h"
#include "db/entities/blockrefs/OdDbBlockEnd.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/entities/curves/OdDbPoint.h"
#include "db/io/OdDbDxfLoader.h"
#include "platform/filers/OdDbPendingBlockReferences.h"

namespace OdDbDxfLoad {

namespace {

// The plain kinds: their record type, the class that must answer it, their subclass marker and
// the groups of their own fields.
struct PlainKind {
  std::u16string_view type;
  OdRxClass* (*cls)();
  std::u16string_view marker;
  // Bit n of word n / 64: group n is one of its own fields (they are all below 128).
  std::array<std::uint64_t, 2> ownCodes;
  // Only in a block drawn once: a multiline text read when first drawn lays itself out again
  // each time it is read back, which a block inserted many times would pay for every insert.
  bool onlyInBlockDrawnOnce = false;
  bool ownGroup(int code) const {
    return unsigned(code) < 128 && ((ownCodes[unsigned(code) / 64] >> (code % 64)) & 1) != 0;
  }
};

constexpr std::array<std::uint64_t, 2> codeBits(std::initializer_list<int> codes) {
  std::array<std::uint64_t, 2> bits = {0, 0};
  for (const int code : codes) bits[unsigned(code) / 64] |= std::uint64_t(1) << (code % 64);
  return bits;
}

constexpr int kLineKind = 0;    // the index of LINE among the plain kinds
constexpr int kMTextKind = 4;   // of MTEXT
constexpr int kInsertKind = 5;  // and of INSERT

const PlainKind kPlainKinds[] = {
    {u"LINE", [] { return OdDbLine::desc(); }, u"AcDbLine", codeBits({10, 20, 30, 11, 21, 31})},
    {u"POINT", [] { return OdDbPoint::desc(); }, u"AcDbPoint", codeBits({10, 20, 30, 50})},
    {u"CIRCLE", [] { return OdDbCircle::desc(); }, u"AcDbCircle", codeBits({10, 20, 30, 40})},
    {u"ARC", [] { return OdDbArc::desc(); }, u"AcDbArc", codeBits({10, 20, 30, 40, 50, 51})},
    // Its text, place, direction, sizes, attachment, flow and spacing; the style (7) is looked
    // at by name. No background, columns or the column break (101) of newer files.
    {u"MTEXT", [] { return OdDbMText::desc(); }, u"AcDbMText",
     codeBits({1, 3, 10, 20, 30, 11, 21, 31, 40, 41, 42, 43, 44, 46, 50, 71, 72, 73}), true},
    // A reference without attributes or columns and rows (a dimension's arrowheads): its place,
    // scale and angle; the block (2) is looked at by name.
    {u"INSERT", [] { return OdDbBlockReference::desc(); }, u"AcDbBlockReference",
     codeBits({10, 20, 30, 41, 42, 43, 50}), true},
};

// A rotated or aligned dimension's own fields its read takes as values: its text (1), points
// (10 to 14), spacing and measurement (41, 42), angles (50 to 53), kind and text flags (70 to
// 75). Its block (2), style (3) and class version (280) are looked at one by one.
constexpr std::array<std::uint64_t, 2> kDimensionCodes =
    codeBits({1,  10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33, 14,
              24, 34, 41, 42, 50, 51, 52, 53, 70, 71, 72, 73, 74, 75});

bool isDimensionCode(int code) {
  return unsigned(code) < 128 && ((kDimensionCodes[unsigned(code) / 64] >> (code % 64)) & 1) != 0;
}

std::size_t knownLayerSlotOf(std::u16string_view name, std::size_t slots) {
  std::uint32_t hash = 2166136261u;
  for (const char16_t c : name) hash = (hash ^ c) * 16777619u;
  return hash & (slots - 1);
}

// The groups every entity of a plain kind may carry: values and the names of its layer and
// linetype. Handles (5, 330), markers (100) and the space (67) are looked at one by one.
bool isPlainEntityGroup(int code) {
  switch (code) {
    case 6:    // linetype name
    case 8:    // layer name
    case 39:   // thickness
    case 48:   // linetype scale
    case 60:   // visibility
    case 62:   // colour number
    case 210:  // extrusion
    case 220:
    case 230:
    case 370:  // lineweight
      return true;
    default:
      return false;
  }
}

// A name any layer record takes: the end of the load surely makes a missing layer of it.
bool isPlainLayerName(const OdString& name) {
  for (const OdChar c : name.view())
    if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
          c == u'_' || c == u'-' || c == u'$'))
      return false;
  return !name.isEmpty();
}

// The two points of a LINE record when its extents follow from them alone, as the object read
// from it would measure them: both points given (their heights may be left out), finite, each
// coordinate once and each point's coordinates one after another (as a point is read), no
// elevation, thickness or extrusion, and the points where the read takes them: after the line's
// subclass marker from R13 on, no marker before. The line is visible besides (a drawing lists
// a line of noted extents without reading it, OdDbObjectsOnDemand.h).
bool plainLinePoints(const OdDxfRecord& record, bool r12, OdGePoint3d& start, OdGePoint3d& end) {
  static constexpr int kPointCodes[6] = {10, 20, 30, 11, 21, 31};
  double coordinates[6] = {};
  bool seen[6] = {};
  bool marked = false;
  for (std::size_t i = 1; i < record.groups.size(); ++i) {
    const OdDxfGroup& g = record.groups[i];
    if (g.code == 38 || g.code == 39 || g.code == 210 || g.code == 220 || g.code == 230)
      return false;
    if (g.code == 60) {
      const auto* visibility = std::get_if<OdInt64>(&g.value);
      if (!visibility || *visibility != 0) return false;
      continue;
    }
    if (g.code == 100) {
      // The entity's marker before the line's, each once at most.
      if (r12 || marked) return false;
      marked = isText(g.text().view(), u"AcDbLine");
      continue;
    }
    // 10, 20, 30 and 11, 21, 31: the coordinates in the order of kPointCodes.
    if (g.code < 10 || g.code > 31 || g.code % 10 > 1) continue;
    const std::size_t at = std::size_t(g.code / 10 - 1 + 3 * (g.code % 10));
    if (seen[at] || (!r12 && !marked)) return false;
    if (at % 3 != 0 && record.groups[i - 1].code != kPointCodes[at - 1]) return false;
    double value = 0;
    if (const auto* real = std::get_if<double>(&g.value))
      value = *real;
    else if (const auto* whole = std::get_if<OdInt64>(&g.value))
      value = double(*whole);
    else
      return false;
    if (!std::isfinite(value)) return false;
    coordinates[at] = value;
    seen[at] = true;
  }
  // A height left out is 0, as the read takes it (no elevation group stays in the file).
  if (!seen[0] || !seen[1] || !seen[3] || !seen[4]) return false;
  start = OdGePoint3d(coordinates[0], coordinates[1], coordinates[2]);
  end = OdGePoint3d(coordinates[3], coordinates[4], coordinates[5]);
  return true;
}

OdDbObjectId recordInTable(const OdDbObjectId& tableId, const OdString& name) {
  OdDbObjectPtr table = tableId.openObject(OdDb::kForRead);
  OdDbRecordTable* records = odDbRecordTable(table.get());
  return records ? records->recordId(name) : OdDbObjectId();
}

}  // namespace

int EntitiesLeftInFile::plainKind(const OdDxfRecord& record, OdUInt64 owner, NamedAt& named) {
  // In the order of kPlainKinds.
  const std::u16string_view type = record.type().view();
  int kind = -1;
  if (isText(type, u"LINE"))
    kind = 0;
  else if (isText(type, u"POINT"))
    kind = 1;
  else if (isText(type, u"CIRCLE"))
    kind = 2;
  else if (isText(type, u"ARC"))
    kind = 3;
  else if (isText(type, u"MTEXT"))
    kind = kMTextKind;
  else if (isText(type, u"INSERT"))
    kind = kInsertKind;
  else
    return -1;
  const PlainKind& plain = kPlainKinds[kind];
  named = NamedAt();
  std::size_t& layer = named.layer;
  std::size_t& linetype = named.linetype;
  for (std::size_t i = 1; i < record.groups.size(); ++i) {
    const OdDxfGroup& g = record.groups[i];
    if (plain.ownGroup(g.code) && g.code != 100) continue;
    switch (g.code) {
      case 5:
        continue;
      case 8:
        if (g.text().isEmpty()) return -1;
        if (!layer) layer = i;  // the first, as a read takes it
        continue;
      case 6:
        if (g.text().isEmpty()) return -1;
        if (!linetype) linetype = i;
        continue;
      case 7:
        // A multiline text's style: the last one given is the one it takes.
        if (kind != kMTextKind || g.text().isEmpty()) return -1;
        named.textStyle = i;
        continue;
      case 2:
        // A reference's block, named once; a numbered anonymous name may be another block's
        // once the load's end has numbered them again.
        if (kind != kInsertKind || named.block || g.text().isEmpty() ||
            g.text().view().front() == u'*')
          return -1;
        named.block = i;
        continue;
      case 67:
        if (recordInt(record, 67) != 0) return -1;
        continue;
      case 100: {
        const std::u16string_view marker = g.text().view();
        if (!isText(marker, u"AcDbEntity") && !sameUnits(marker, plain.marker) &&
            !(kind == 3 && isText(marker, u"AcDbCircle")))
          return -1;
        continue;
      }
      case 330: {
        const auto* h = std::get_if<OdDbHandle>(&g.value);
        if (!h || h->value() != owner) return -1;
        continue;
      }
      default:
        if (!isPlainEntityGroup(g.code)) return -1;
    }
  }
  if (kind == kInsertKind && !named.block) return -1;
  return layer ? kind : -1;
}

OdString* EntitiesLeftInFile::knownLayerText(const OdChar* buffer) {
  // Buffers lie at regular steps: the multiplication spreads them over the slots. A text may be
  // in any of a few slots from its own, so that two falling on one do not push each other out.
  static_assert(kKnownLayerTextSlots == 64);
  const auto bits = std::uint64_t(reinterpret_cast<std::uintptr_t>(buffer));
  const auto home = std::size_t((bits * 0x9E3779B97F4A7C15ull) >> 58);
  OdString* spare = nullptr;
  for (std::size_t probe = 0; probe < kKnownLayerTextProbes; ++probe) {
    OdString& slot = m_knownLayerTexts[(home + probe) & (kKnownLayerTextSlots - 1)];
    if (slot.c_str() == buffer && !slot.isEmpty()) return &slot;
    if (!spare && slot.isEmpty()) spare = &slot;
  }
  // A window all taken: its texts give way in turn.
  return spare ? spare
               : &m_knownLayerTexts[(home + m_knownLayerTextTurn++ % kKnownLayerTextProbes) &
                                    (kKnownLayerTextSlots - 1)];
}

bool EntitiesLeftInFile::layerKnown(const OdString& name) {
  // The scan hands the same few texts for the layers of record after record: a text found
  // known, held here so that no other text takes its buffer, answers by its address.
  OdString* const byAddress = knownLayerText(name.c_str());
  if (byAddress->c_str() == name.c_str() && !byAddress->isEmpty()) return true;
  OdString& known = m_knownLayers[knownLayerSlotOf(name.view(), kKnownLayerSlots)];
  if (!known.isEmpty() && sameUnits(known.view(), name.view())) {
    *byAddress = name;
    return true;
  }
  NameState& state = m_layers[name];
  if (state == kUnknown || state == kAbsent)
    state = recordInTable(m_cx.db->idOfLayerTable(), name).isNull() ? kAbsent : kPresent;
  if (state == kAbsent) {
    // This record is read now and leaves the name to the load's end, which makes the layer:
    // the records after it that name it may stay in the file.
    if (isPlainLayerName(name)) state = kComing;
    return false;
  }
  known = name;
  *byAddress = name;
  return true;
}

bool EntitiesLeftInFile::handleFree(OdUInt64 handle) const {
  if (handle >= OdDbIdMap::kHandleCeiling) return false;
  const OdDbStub* stub = handle ? m_cx.rec->m_idMap->find(handle) : nullptr;
  return !stub || !stub->objectRaw();
}

bool EntitiesLeftInFile::recordKnown(NameStates& states, const OdDbObjectId& table,
                                     const OdString& name) {
  NameState& state = states[name];
  if (state == kUnknown) state = recordInTable(table, name).isNull() ? kAbsent : kPresent;
  return state == kPresent;
}

OdDbObjectId EntitiesLeftInFile::leave(const OdDxfRecord& record, const OdDbObjectId& owner) {
  if (record.groups.size() > OdDbDxfRecordsOnDemand::kMaxKeptGroups || owner.isNull())
    return OdDbObjectId();
  // Most records of a drawing of lines are of the plainest line form, which tells at once what
  // the steps below find out group by group.
  if (m_cx.version > OdDb::vAC09 && m_source->isPlainLineForm(record))
    return leavePlainLine(record, owner);
  // A record of such a file without subclass markers is read at once, in the form without them
  // (the drawing's line says so): what is kept is read back in the marked form.
  if (m_cx.version > OdDb::vAC09 && !recordHasSubclassMarker(record)) return OdDbObjectId();
  if (isText(record.type().view(), u"DIMENSION")) return leaveDimension(record, owner);
  NamedAt named;
  const int kind = plainKind(record, owner.handle(), named);
  if (kind < 0 || (kPlainKinds[kind].onlyInBlockDrawnOnce && owner == m_cx.modelSpace))
    return OdDbObjectId();
  // References of files before R14 may stand for hatches, which the load's end makes of them.
  if (kind == kInsertKind && m_cx.version <= OdDb::vAC13) return OdDbObjectId();
  OdRxClass* cls = m_cx.classOfRecord(record);
  if (!cls || cls != kPlainKinds[kind].cls()) return OdDbObjectId();
  const OdUInt64 handle = recordHandle(record);
  if (!handleFree(handle)) return OdDbObjectId();
  if (named.linetype &&
      !recordKnown(m_linetypes, m_cx.db->idOfLinetypeTable(), record.groups[named.linetype].text()))
    return OdDbObjectId();
  if (named.textStyle && !recordKnown(m_textStyles, m_cx.db->idOfTextStyleTable(),
                                      record.groups[named.textStyle].text()))
    return OdDbObjectId();
  OdDbObjectId block;
  if (named.block) {
    // Asked once a name: a record found stays in the table for the whole load.
    const OdString& name = record.groups[named.block].text();
    const auto found = m_blocks.find(name);
    block =
        found != m_blocks.end() ? found->second : recordInTable(m_cx.db->idOfBlockTable(), name);
    if (block.isNull()) return OdDbObjectId();
    if (found == m_blocks.end()) m_blocks.emplace(name, block);
  }
  // Asked last: a layer found missing is left to this record's read to ask for.
  if (!layerKnown(record.groups[named.layer].text())) return OdDbObjectId();
  // The noted extents stand for model space alone (a block's measure asks them of its own list).
  OdGePoint3d start, end;
  const bool noted = kind == kLineKind && owner == m_cx.modelSpace &&
                     plainLinePoints(record, m_cx.version <= OdDb::vAC09, start, end);
  // The owner's handle is the stub's: the kept records leave it out.
  const OdUInt64 where =
      m_source->keep(record, m_source->kindOf(cls, noted), handle, owner.handle());
  if (!where) return OdDbObjectId();
  ++m_left;
  if (noted) m_source->noteLine(start, end, record.groups[named.layer].text());
  const OdDbObjectId left = odDbAddUnloadedForLoad(m_cx.db, handle, owner, m_source.get(), where);
  // The block learns of the reference at the load's end, as of those read; read back, the
  // reference finds itself on the block's list.
  if (!block.isNull() && !left.isNull())
    if (OdDbPendingBlockReferences* pending = m_cx.controller.pendingBlockReferences())
      pending->add(block, left);
  return left;
}

OdDbObjectId EntitiesLeftInFile::leaveDimension(const OdDxfRecord& record,
                                                const OdDbObjectId& owner) {
  // Files before R13 read dimensions by another path; blocks hold dimensions rarely.
  if (m_cx.version <= OdDb::vAC09 || owner != m_cx.modelSpace) return OdDbObjectId();
  OdRxClass* cls = m_cx.classOfRecord(record);
  const bool rotated = cls && cls == OdDbRotatedDimension::desc();
  if (!rotated && (!cls || cls != OdDbAlignedDimension::desc())) return OdDbObjectId();
  std::size_t layer = 0, linetype = 0, style = 0, blockAt = 0;
  for (std::size_t i = 1; i < record.groups.size(); ++i) {
    const OdDxfGroup& g = record.groups[i];
    if (isDimensionCode(g.code)) continue;
    switch (g.code) {
      case 5:
      case 280:
        continue;
      case 8:
        if (g.text().isEmpty()) return OdDbObjectId();
        if (!layer) layer = i;
        continue;
      case 6:
        if (g.text().isEmpty()) return OdDbObjectId();
        if (!linetype) linetype = i;
        continue;
      case 2:
        if (blockAt || g.text().isEmpty()) return OdDbObjectId();
        blockAt = i;
        continue;
      case 3:
        // The last style given is the one the read takes.
        if (g.text().isEmpty()) return OdDbObjectId();
        style = i;
        continue;
      case 67:
        if (recordInt(record, 67) != 0) return OdDbObjectId();
        continue;
      case 100: {
        const std::u16string_view marker = g.text().view();
        if (!isText(marker, u"AcDbEntity") && !isText(marker, u"AcDbDimension") &&
            !isText(marker, u"AcDbAlignedDimension") &&
            !(rotated && isText(marker, u"AcDbRotatedDimension")))
          return OdDbObjectId();
        continue;
      }
      case 330: {
        const auto* h = std::get_if<OdDbHandle>(&g.value);
        if (!h || h->value() != owner.handle()) return OdDbObjectId();
        continue;
      }
      default:
        if (!isPlainEntityGroup(g.code)) return OdDbObjectId();
    }
  }
  if (!layer || !blockAt || record.groups.size() > OdDbDxfRecordsOnDemand::kMaxKeptGroups)
    return OdDbObjectId();
  const OdUInt64 handle = recordHandle(record);
  if (!handleFree(handle)) return OdDbObjectId();
  if (linetype &&
      !recordKnown(m_linetypes, m_cx.db->idOfLinetypeTable(), record.groups[linetype].text()))
    return OdDbObjectId();
  if (style && !recordKnown(m_dimStyles, m_cx.db->idOfDimStyleTable(), record.groups[style].text()))
    return OdDbObjectId();
  // The block its read would find now: each dimension has its own, so it is not kept by name.
  const OdDbObjectId block =
      recordInTable(m_cx.db->idOfBlockTable(), record.groups[blockAt].text());
  if (block.isNull() || !layerKnown(record.groups[layer].text())) return OdDbObjectId();
  const OdUInt64 where = m_source->keepNamingBlock(record, m_source->kindOf(cls), handle,
                                                   owner.handle(), blockAt, block.handle());
  if (!where) return OdDbObjectId();
  ++m_left;
  return odDbAddUnloadedForLoad(m_cx.db, handle, owner, m_source.get(), where);
}

OdDbObjectId EntitiesLeftInFile::leavePlainLine(const OdDxfRecord& record,
                                                const OdDbObjectId& owner) {
  // What leave() asks of a line, in its order: the owner its group 330 names, its class, its
  // handle, its layer; its points are where plainLinePoints looks for them.
  const OdDxfGroup* const g = record.groups.data();
  if (std::get_if<OdDbHandle>(&g[2].value)->value() != owner.handle()) return OdDbObjectId();
  OdRxClass* cls = m_cx.classOfRecord(record);
  if (!cls || cls != kPlainKinds[kLineKind].cls()) return OdDbObjectId();
  const OdUInt64 handle = recordHandle(record);
  if (!handleFree(handle)) return OdDbObjectId();
  if (!layerKnown(g[4].text())) return OdDbObjectId();
  double coordinates[6];
  bool finite = true;
  for (std::size_t i = 0; i < 6; ++i) {
    coordinates[i] = *std::get_if<double>(&g[6 + i].value);
    finite = finite && std::isfinite(coordinates[i]);
  }
  const bool noted = finite && owner == m_cx.modelSpace;
  const OdUInt64 where =
      m_source->keepPlainLine(record, m_source->kindOf(cls, noted), handle, owner.handle());
  if (!where) return OdDbObjectId();
  ++m_left;
  if (noted)
    m_source->noteLine(OdGePoint3d(coordinates[0], coordinates[1], coordinates[2]),
                       OdGePoint3d(coordinates[3], coordinates[4], coordinates[5]), g[4].text());
  return odDbAddUnloadedForLoad(m_cx.db, handle, owner, m_source.get(), where);
}

std::size_t EntitiesLeftInFile::plainMarkerEntity(const OdDxfRecord& record,
                                                  const OdDbObjectId& block,
                                                  std::u16string_view marker, std::size_t& layer) {
  layer = 0;
  if (record.groups.size() > OdDbDxfRecordsOnDemand::kMaxKeptGroups || block.isNull()) return 0;
  for (std::size_t i = 1; i < record.groups.size(); ++i) {
    const OdDxfGroup& g = record.groups[i];
    switch (g.code) {
      case 5:
        continue;
      case 8:
        if (g.text().isEmpty()) return 0;
        if (!layer) layer = i;
        continue;
      case 100: {
        const std::u16string_view name = g.text().view();
        if (sameUnits(name, marker)) return layer ? i : 0;
        if (!isText(name, u"AcDbEntity")) return 0;
        continue;
      }
      case 330: {
        const auto* h = std::get_if<OdDbHandle>(&g.value);
        if (!h || h->value() != block.handle()) return 0;
        continue;
      }
      default:
        return 0;
    }
  }
  return layer ? record.groups.size() : 0;
}

OdDbObjectId EntitiesLeftInFile::keepMarker(const OdDxfRecord& record, const OdDbObjectId& block,
                                            OdRxClass* markerClass, std::size_t layer,
                                            std::size_t groups) {
  OdRxClass* cls = m_cx.classOfRecord(record);
  if (!cls || cls != markerClass) return OdDbObjectId();
  const OdUInt64 handle = recordHandle(record);
  if (!handleFree(handle)) return OdDbObjectId();
  if (!layerKnown(record.groups[layer].text())) return OdDbObjectId();
  const OdUInt64 where =
      m_source->keep(record, m_source->kindOf(cls), handle, block.handle(), groups);
  if (!where) return OdDbObjectId();
  ++m_left;  // the source stays with the drawing for it
  return odDbAddUnloadedForLoad(m_cx.db, handle, block, m_source.get(), where);
}

OdDbObjectId EntitiesLeftInFile::leaveBlockEnd(const OdDxfRecord& record,
                                               const OdDbObjectId& block) {
  std::size_t layer = 0;
  const std::size_t marker = plainMarkerEntity(record, block, u"AcDbBlockEnd", layer);
  // Its marker is the last group, or there is none.
  if (!marker || (marker < record.groups.size() && marker + 1 != record.groups.size()))
    return OdDbObjectId();
  return keepMarker(record, block, OdDbBlockEnd::desc(), layer, record.groups.size());
}

OdDbObjectId EntitiesLeftInFile::leaveBlockBegin(const OdDxfRecord& record,
                                                 const OdDbObjectId& block,
                                                 OdDbBlockBeginHeader& header) {
  if (m_cx.version <= OdDb::vAC09) return OdDbObjectId();
  std::size_t layer = 0;
  const std::size_t marker = plainMarkerEntity(record, block, u"AcDbBlockBegin", layer);
  if (!marker || marker == record.groups.size()) return OdDbObjectId();
  // The header as the marker's read takes it: each group of the kind its read asks for, the
  // base point's three coordinates in a row.
  OdDbBlockBeginHeader read;
  const auto& groups = record.groups;
  for (std::size_t i = marker + 1; i < groups.size(); ++i) {
    const OdDxfGroup& g = groups[i];
    switch (g.code) {
      case 1:
      case 2:
      case 3:
      case 4:
        if (!std::holds_alternative<OdString>(g.value)) return OdDbObjectId();
        if (g.code == 1) read.path = g.text();
        if (g.code == 4) read.description = g.text();
        continue;
      case 70:
      case 71: {
        const auto* whole = std::get_if<OdInt64>(&g.value);
        if (!whole) return OdDbObjectId();
        (g.code == 70 ? read.flags : read.unloaded) = OdInt16(*whole);
        continue;
      }
      case 10: {
        if (i + 2 >= groups.size() || groups[i + 1].code != 20 || groups[i + 2].code != 30)
          return OdDbObjectId();
        const auto* x = std::get_if<double>(&g.value);
        const auto* y = std::get_if<double>(&groups[i + 1].value);
        const auto* z = std::get_if<double>(&groups[i + 2].value);
        if (!x || !y || !z) return OdDbObjectId();
        read.origin.set(*x, *y, *z);
        i += 2;
        continue;
      }
      default:
        return OdDbObjectId();
    }
  }
  // Kept without its marker and header: read back, the marker gives its block nothing.
  const OdDbObjectId left = keepMarker(record, block, OdDbBlockBegin::desc(), layer, marker);
  if (!left.isNull()) header = std::move(read);
  return left;
}

}  // namespace OdDbDxfLoad
