#include "db/io/OdDbDxfLoaderOnDemand.h"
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

OdDbObjectId recordInTable(const OdDbObjectId& tableId, const OdString& name) {
  OdDbObjectPtr table = tableId.openObject(OdDb::kForRead);
  OdDbRecordTable* records = odDbRecordTable(table.get());
  return records ? records->recordId(name) : OdDbObjectId();
}

}  // namespace

int EntitiesLeftInFile::plainKind(const OdDxfRecord& record) {
  const std::u16string_view type = record.type().view();
  int kind = -1;
  for (std::size_t i = 0; i < std::size(kPlainKinds) && kind < 0; ++i)
    if (kPlainKinds[i].type == type) kind = int(i);
  if (kind < 0) return -1;
  const PlainKind& plain = kPlainKinds[kind];
  const OdUInt64 modelSpace = m_cx.modelSpace.handle();
  bool layerNamed = false;
  for (std::size_t i = 1; i < record.groups.size(); ++i) {
    const OdDxfGroup& g = record.groups[i];
    if (plain.ownGroup(g.code) && g.code != 100) continue;
    switch (g.code) {
      case 5:
        continue;
      case 8:
        if (g.text().isEmpty()) return -1;
        layerNamed = true;
        continue;
      case 6:
        if (g.text().isEmpty()) return -1;
        continue;
      case 67:
        if (recordInt(record, 67) != 0) return -1;
        continue;
      case 100: {
        const std::u16string_view marker = g.text().view();
        if (!sameUnits(marker, u"AcDbEntity") && !sameUnits(marker, plain.marker) &&
            !(kind == 3 && sameUnits(marker, u"AcDbCircle")))
          return -1;
        continue;
      }
      case 330: {
        const auto* h = std::get_if<OdDbHandle>(&g.value);
        if (!h || h->value() != modelSpace) return -1;
        continue;
      }
      default:
        if (!isPlainEntityGroup(g.code)) return -1;
    }
  }
  return layerNamed ? kind : -1;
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

OdDbObjectId EntitiesLeftInFile::leave(const OdDxfRecord& record) {
  if (record.length == 0 || record.length > OdDbDxfRecordsOnDemand::kMaxRecordBytes ||
      m_cx.modelSpace.isNull())
    return OdDbObjectId();
  const int kind = plainKind(record);
  if (kind < 0) return OdDbObjectId();
  OdRxClass* cls = m_cx.classOfRecord(record);
  if (!cls || cls != kPlainKinds[kind].cls()) return OdDbObjectId();
  const OdUInt64 handle = recordHandle(record);
  if (handle >= OdDbIdMap::kHandleCeiling) return OdDbObjectId();
  if (handle) {
    const OdDbStub* stub = m_cx.rec->m_idMap->find(handle);
    if (stub && stub->objectRaw()) return OdDbObjectId();
  }
  if (const OdDxfGroup* linetype = record.find(6); linetype && !linetypeKnown(linetype->text()))
    return OdDbObjectId();
  // Asked last: a layer found missing is left to this record's read to ask for.
  if (!layerKnown(record.find(8)->text())) return OdDbObjectId();
  const OdUInt64 where =
      OdDbDxfRecordsOnDemand::where(m_base + record.offset, record.length, m_source->kindOf(cls));
  if (!where) return OdDbObjectId();
  ++m_left;
  return odDbAddUnloadedForLoad(m_cx.db, handle, m_cx.modelSpace, m_source.get(), where);
}

}  // namespace OdDbDxfLoad
