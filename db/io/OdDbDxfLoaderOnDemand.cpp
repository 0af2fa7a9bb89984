#include "db/io/OdDbDxfLoaderOnDemand.h"
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include "db/core/OdDbContainers.h"
#include "db/entities/OdDbArc.h"
#include "db/entities/OdDbCircle.h"
#include "db/entities/OdDbLine.h"
#include "db/entities/OdDbPoint.h"
#include "db/io/OdDbDxfLoader.h"

namespace OdDbDxfLoad {

namespace {

// The plain kinds: their record type, the class that must answer it, their subclass marker and
// the groups of their own fields.
struct PlainKind {
  std::u16string_view type;
  OdRxClass* (*cls)();
  std::u16string_view marker;
  std::uint64_t ownCodes;  // bit n: group n is one of its own fields (they are all below 64)
  bool ownGroup(int code) const { return unsigned(code) < 64 && ((ownCodes >> code) & 1) != 0; }
};

constexpr std::uint64_t codeBits(std::initializer_list<int> codes) {
  std::uint64_t bits = 0;
  for (const int code : codes) bits |= std::uint64_t(1) << code;
  return bits;
}

constexpr int kLineKind = 0;  // the index of LINE among the plain kinds

const PlainKind kPlainKinds[] = {
    {u"LINE", [] { return OdDbLine::desc(); }, u"AcDbLine", codeBits({10, 20, 30, 11, 21, 31})},
    {u"POINT", [] { return OdDbPoint::desc(); }, u"AcDbPoint", codeBits({10, 20, 30, 50})},
    {u"CIRCLE", [] { return OdDbCircle::desc(); }, u"AcDbCircle", codeBits({10, 20, 30, 40})},
    {u"ARC", [] { return OdDbArc::desc(); }, u"AcDbArc", codeBits({10, 20, 30, 40, 50, 51})},
};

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

// The extents of a LINE record when they follow from its groups alone, as the object read from
// it would measure them: both points given (their heights may be left out), finite, each
// coordinate once and each point's coordinates one after another (as a point is read), no
// elevation, thickness or extrusion, and the points where the read takes them: after the line's
// subclass marker from R13 on, no marker before. The line is visible besides (a drawing lists
// a line of noted extents without reading it, OdDbObjectsOnDemand.h).
bool plainLineExtents(const OdDxfRecord& record, bool r12, OdGeExtents3d& extents) {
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
  extents = OdGeExtents3d();
  extents.addPoint(OdGePoint3d(coordinates[0], coordinates[1], coordinates[2]));
  extents.addPoint(OdGePoint3d(coordinates[3], coordinates[4], coordinates[5]));
  return true;
}

OdDbObjectId recordInTable(const OdDbObjectId& tableId, const OdString& name) {
  OdDbObjectPtr table = tableId.openObject(OdDb::kForRead);
  OdDbRecordTable* records = odDbRecordTable(table.get());
  return records ? records->recordId(name) : OdDbObjectId();
}

}  // namespace

int EntitiesLeftInFile::plainKind(const OdDxfRecord& record, OdUInt64 owner, std::size_t& layer,
                                  std::size_t& linetype) {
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
  else
    return -1;
  const PlainKind& plain = kPlainKinds[kind];
  layer = 0;
  linetype = 0;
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
  return layer ? kind : -1;
}

bool EntitiesLeftInFile::layerKnown(const OdString& name) {
  OdString& known = m_knownLayers[knownLayerSlotOf(name.view(), kKnownLayerSlots)];
  if (!known.isEmpty() && sameUnits(known.view(), name.view())) return true;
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
  return true;
}

bool EntitiesLeftInFile::linetypeKnown(const OdString& name) {
  NameState& state = m_linetypes[name];
  if (state == kUnknown)
    state = recordInTable(m_cx.db->idOfLinetypeTable(), name).isNull() ? kAbsent : kPresent;
  return state == kPresent;
}

OdDbObjectId EntitiesLeftInFile::leave(const OdDxfRecord& record, const OdDbObjectId& owner) {
  if (record.groups.size() > OdDbDxfRecordsOnDemand::kMaxKeptGroups || owner.isNull())
    return OdDbObjectId();
  std::size_t layerAt = 0;
  std::size_t linetypeAt = 0;
  const int kind = plainKind(record, owner.handle(), layerAt, linetypeAt);
  if (kind < 0) return OdDbObjectId();
  OdRxClass* cls = m_cx.classOfRecord(record);
  if (!cls || cls != kPlainKinds[kind].cls()) return OdDbObjectId();
  const OdUInt64 handle = recordHandle(record);
  if (handle >= OdDbIdMap::kHandleCeiling) return OdDbObjectId();
  if (handle) {
    const OdDbStub* stub = m_cx.rec->m_idMap->find(handle);
    if (stub && stub->objectRaw()) return OdDbObjectId();
  }
  if (linetypeAt && !linetypeKnown(record.groups[linetypeAt].text())) return OdDbObjectId();
  // Asked last: a layer found missing is left to this record's read to ask for.
  if (!layerKnown(record.groups[layerAt].text())) return OdDbObjectId();
  // The noted extents stand for model space alone (a block's measure asks them of its own list).
  OdGeExtents3d extents;
  const bool noted = kind == kLineKind && owner == m_cx.modelSpace &&
                     plainLineExtents(record, m_cx.version <= OdDb::vAC09, extents);
  // Model space is the owner whose handle the kept records leave out; a block's is kept.
  const OdUInt64 where =
      m_source->keep(record, m_source->kindOf(cls, noted), handle, m_cx.modelSpace.handle());
  if (!where) return OdDbObjectId();
  ++m_left;
  if (noted) m_source->noteExtents(extents);
  return odDbAddUnloadedForLoad(m_cx.db, handle, owner, m_source.get(), where);
}

}  // namespace OdDbDxfLoad
