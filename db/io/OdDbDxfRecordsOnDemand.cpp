#include "db/io/OdDbDxfRecordsOnDemand.h"
#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <string_view>
#include <type_traits>
#include <variant>
#include "db/annotation/dimensions/OdDbDimension.h"
#include "db/annotation/dimensions/OdDbDimensionBlocksAfterLoad.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/mtext/OdDbMTextRoundTrip.h"
#include "db/core/OdDbContainers.h"
#include "db/core/OdDbCoreHelpers.h"
#include "db/core/database/OdDbComposeForLoad.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectFileFields.h"
#include "db/core/object/OdDbResidentObject.h"
#include "db/entities/curves/OdDbArc.h"
#include "db/entities/curves/OdDbCircle.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/io/OdDbOnDemandLoad.h"
#include "db/objects/proxies/OdDbProxyObject.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "platform/filers/OdDbPendingBlockReferences.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// The word's fields: the kind in the low bits, then the shape, then where the record's numbers
// start, plus one (a word of 0 keeps nothing).
constexpr unsigned kKeptKindBits = 4;
constexpr unsigned kKeptShapeBits = 20;
constexpr OdUInt64 kKeptKindMask = (OdUInt64(1) << kKeptKindBits) - 1;
constexpr OdUInt64 kKeptShapeMask = (OdUInt64(1) << kKeptShapeBits) - 1;
constexpr OdUInt64 kKeptValueLimit = (OdUInt64(1) << (64 - kKeptKindBits - kKeptShapeBits)) - 2;

// The alternatives of a group's value (OdDxfGroup::Value) a kept record holds.
enum KeptAlternative : std::uint8_t {
  kKeptNothing = 0,
  kKeptText = 1,
  kKeptReal = 2,
  kKeptInteger = 3,
  kKeptFlag = 4,
  kKeptHandle = 5,
};
static_assert(std::is_same_v<std::variant_alternative_t<kKeptText, OdDxfGroup::Value>, OdString>);
static_assert(std::is_same_v<std::variant_alternative_t<kKeptReal, OdDxfGroup::Value>, double>);
static_assert(std::is_same_v<std::variant_alternative_t<kKeptInteger, OdDxfGroup::Value>, OdInt64>);
static_assert(std::is_same_v<std::variant_alternative_t<kKeptFlag, OdDxfGroup::Value>, bool>);
static_assert(
    std::is_same_v<std::variant_alternative_t<kKeptHandle, OdDxfGroup::Value>, OdDbHandle>);

// The widths a kept value takes, two bits each: none for a zero, four bytes (a float, or a whole
// number of 32 bits), eight, or none for the record's own handle (group 5) or its owner's (330).
enum KeptWidth : unsigned { kKeptZero = 0, kKeptFour = 1, kKeptEight = 2, kKeptOwn = 3 };
constexpr std::size_t kKeptWidthBytes[4] = {0, 4, 8, 0};
// The bytes of the four values whose widths one byte of widths gives (the widths past a
// record's last value are zeros, which take none).
constexpr auto kKeptWidthByteBytes = [] {
  std::array<std::uint8_t, 256> bytes{};
  for (unsigned b = 0; b < 256; ++b)
    for (unsigned at = 0; at < 4; ++at)
      bytes[b] += std::uint8_t(kKeptWidthBytes[(b >> (2 * at)) & 3]);
  return bytes;
}();

// Sets `held` to `value`, written over a value of its type in place (the groups of one shape
// come back with the same types), without the reset and construction of an emplace.
template <class T>
void setKeptValue(OdDxfGroup::Value& held, const T& value) {
  if (T* same = std::get_if<T>(&held))
    *same = value;
  else
    held.emplace<T>(value);
}

constexpr std::uint64_t kShapeHashStart = 0xCBF29CE484222325ull;
std::uint64_t mixKeptHash(std::uint64_t hash, std::uint64_t value) {
  return (hash ^ value) * 0x100000001B3ull;
}

std::uint64_t shapeGroupOf(int code, std::size_t alternative, std::uint32_t text) {
  return std::uint64_t(std::uint16_t(code)) | (std::uint64_t(alternative & 0xFF) << 16) |
         (std::uint64_t(text) << 24);
}
int codeOfShapeGroup(std::uint64_t shaped) { return std::int16_t(std::uint16_t(shaped)); }
unsigned alternativeOfShapeGroup(std::uint64_t shaped) { return unsigned(shaped >> 16) & 0xFF; }
std::uint32_t textOfShapeGroup(std::uint64_t shaped) { return std::uint32_t(shaped >> 24); }

// The groups of the plainest records of the kinds made straight from their kept values: their
// type, handle, owner, the entity's marker, the layer, their own marker and their values in full,
// in the order the direct read takes them (a group 100 the marker named).
struct PlainForm {
  OdDbDxfRecordsOnDemand::PlainKind kind;
  std::initializer_list<int> codes;
  std::initializer_list<std::u16string_view> markers;  // of the groups 100, in turn
};
const PlainForm kPlainForms[] = {
    {OdDbDxfRecordsOnDemand::kPlainLine,
     {0, 5, 330, 100, 8, 100, 10, 20, 30, 11, 21, 31},
     {u"AcDbEntity", u"AcDbLine"}},
    {OdDbDxfRecordsOnDemand::kPlainCircle,
     {0, 5, 330, 100, 8, 100, 10, 20, 30, 40},
     {u"AcDbEntity", u"AcDbCircle"}},
    {OdDbDxfRecordsOnDemand::kPlainArc,
     {0, 5, 330, 100, 8, 100, 10, 20, 30, 40, 100, 50, 51},
     {u"AcDbEntity", u"AcDbCircle", u"AcDbArc"}},
};
constexpr std::size_t kPlainLayerGroup = 4;
// The kind of value each group of a plain form holds.
constexpr KeptAlternative plainAlternativeOf(int code) {
  switch (code) {
    case 0:
    case 8:
    case 100:
      return kKeptText;
    case 5:
    case 330:
      return kKeptHandle;
    default:
      return kKeptReal;
  }
}

}  // namespace

// The kept values of one record read in turn, each within what was kept (keptValuesOf checked
// the widths and bytes of all of them).
struct OdDbDxfRecordsOnDemand::KeptValueReader {
  const unsigned char* widths = nullptr;
  const unsigned char* next = nullptr;
  std::uint32_t count = 0;
  std::uint32_t index = 0;
  OdUInt64 handle = 0;  // the record's own handle and its owner's, the stub's
  OdUInt64 owner = 0;

  unsigned widthOf(std::uint32_t at) const { return (widths[at / 4] >> (2 * (at & 3))) & 3; }
  // The next value's bits, of a group of code `code`; `real`: a real kept in four bytes is a
  // float's. Inlined: every value of every record opened comes through here.
  [[gnu::always_inline]] bool take(bool real, int code, std::uint64_t& bits) {
    if (index >= count) return false;
    const unsigned width = widthOf(index);
    ++index;
    switch (width) {
      case kKeptZero:
        bits = 0;
        return true;
      case kKeptFour: {
        std::uint32_t low = 0;
        std::memcpy(&low, next, 4);
        next += 4;
        bits = real ? std::bit_cast<std::uint64_t>(double(std::bit_cast<float>(low)))
                    : std::uint64_t(OdInt64(std::int32_t(low)));
        return true;
      }
      case kKeptEight:
        std::memcpy(&bits, next, 8);
        next += 8;
        return true;
      default:  // the record's own handle or its owner's
        bits = code == 5 ? handle : owner;
        return !real && (code == 5 || code == 330);
    }
  }
};

OdSmartPtr<OdDbDxfRecordsOnDemand> OdDbDxfRecordsOnDemand::create() {
  return OdRxObjectImpl<OdDbDxfRecordsOnDemand>::createObject();
}

OdDbDxfRecordsOnDemand::~OdDbDxfRecordsOnDemand() = default;

void OdDbDxfRecordsOnDemand::setReading(OdDbDatabase* database, int version, int maintenance) {
  m_database = database;
  m_version = version;
  m_maintenance = maintenance;
  static const std::vector<OdDxfGroup> kNoGroups;
  m_filer = OdDbDxfInFiler::createOnGroups(kNoGroups, version, database);
  m_filer->setDwgVersion(version, maintenance);
  // A reference read again is on its block's list already: the read only notes it, as the
  // load's reads do, and the note is dropped (loadObject).
  m_controller.deferBlockReferences();
  m_controller.setDatabase(database);
  m_filer->setController(&m_controller);
  // References resolve to the stubs the load made; a handle it never met names nothing.
  m_filer->setHandleResolver(
      [database](const OdDbHandle& h, int) { return database->getOdDbObjectId(h.value()); });
}

OdDbNameIdMemo* OdDbDxfRecordsOnDemand::RecordController::blockNameMemo() {
  // The table's records count as taken, so that a name the memo lacks is asked of the table
  // and noted alone.
  // The table is in memory for as long as the drawing is (the load made it): it is looked at
  // where it is rather than opened for every reference read back.
  if (m_database) {
    OdDbObject* table = odDbResidentObject(m_database->idOfBlockTable().stub());
    OdDbObjectPtr opened;
    if (!table) {
      opened = m_database->idOfBlockTable().openObject(OdDb::kForRead);
      table = opened.get();
    }
    if (auto* symbols = OdDbSymbolTable::cast(table).get())
      m_names.recordsTaken() = OdDbSymbolTableImpl::getImpl(symbols)->m_items.size();
  }
  return &m_names;
}

int OdDbDxfRecordsOnDemand::kindOf(OdRxClass* cls, bool extentsNoted) {
  // Records of one kind come one after another: the kind answered last mostly answers again.
  if (m_lastKind >= 0 && m_kinds[std::size_t(m_lastKind)].get() == cls &&
      m_kindNoted[std::size_t(m_lastKind)] == extentsNoted)
    return m_lastKind;
  for (std::size_t i = 0; i < m_kinds.size(); ++i)
    if (m_kinds[i].get() == cls && m_kindNoted[i] == extentsNoted) return m_lastKind = int(i);
  if (m_kinds.size() == kMaxKinds) return -1;
  m_kinds.emplace_back(cls);
  m_kindNoted.push_back(extentsNoted);
  m_kindIsMText.push_back(cls && cls->isDerivedFrom(OdDbMText::desc()));
  m_kindIsDimension.push_back(cls && cls->isDerivedFrom(OdDbDimension::desc()));
  return m_lastKind = int(m_kinds.size() - 1);
}

void OdDbDxfRecordsOnDemand::noteLine(const OdGePoint3d& start, const OdGePoint3d& end,
                                      const OdString& layer) {
  // Lines come layer after layer: mostly the layer of the line before. The scan hands each
  // layer's name in the same buffer record after record, so that a layer is looked for by its
  // buffer first: the last one's, then those of a drawing's first few layers (lines of a few
  // layers in any order); only then by its letters.
  const OdChar* const buffer = layer.c_str();
  if (m_lastNotedLayer >= m_notedByLayer.size() ||
      m_notedByLayer[m_lastNotedLayer].layer.c_str() != buffer) {
    const std::size_t few = std::min(m_notedByLayer.size(), kNotedLayersByBuffer);
    std::size_t at = 0;
    while (at < few && m_notedLayerBuffers[at] != buffer) ++at;
    if (at < few) {
      m_lastNotedLayer = std::uint32_t(at);
    } else if (m_lastNotedLayer >= m_notedByLayer.size() ||
               m_notedByLayer[m_lastNotedLayer].layer.view() != layer.view()) {
      const auto [found, added] = m_notedLayerNumbers.try_emplace(
          std::u16string(layer.view()), std::uint32_t(m_notedByLayer.size()));
      if (added) m_notedByLayer.push_back({layer, OdGeExtents3d()});
      m_lastNotedLayer = found->second;
      // The scan gave these letters a buffer of their own again: the records to come bring it.
      if (!added) m_notedByLayer[m_lastNotedLayer].layer = layer;
      if (m_lastNotedLayer < kNotedLayersByBuffer) m_notedLayerBuffers[m_lastNotedLayer] = buffer;
    }
  }
  // Added as the points themselves: the same box as the line's own extents added, without
  // making them first.
  OdGeExtents3d& noted = m_notedByLayer[m_lastNotedLayer].extents;
  noted.addPoint(start);
  noted.addPoint(end);
  ++m_notedCount;
}

std::size_t OdDbDxfRecordsOnDemand::notedExtents(OdGeExtents3d& extents,
                                                 const LayerLeftOut& leftOut) const {
  extents = OdGeExtents3d();
  for (const NotedOnLayer& noted : m_notedByLayer) {
    // The layer the name gives now, as a record read back finds it.
    if (leftOut && m_database) {
      const OdDbObjectId layer = odDbLayerNamedInDxf(m_database, noted.layer);
      if (!layer.isNull() && leftOut(layer.stub())) continue;
    }
    extents.addExt(noted.extents);
  }
  return m_notedCount;
}

bool OdDbDxfRecordsOnDemand::extentsNoted(const OdDbStub* stub) const {
  const OdUInt64 word = odDbUnloadedWhere(stub);
  const OdUInt64 kind = word & kKeptKindMask;
  return word != 0 && kind < m_kindNoted.size() && m_kindNoted[std::size_t(kind)];
}

std::uint32_t OdDbDxfRecordsOnDemand::textNumber(const OdString& text) {
  // The scan hands the same shared text again and again: its buffer, once kept here (which
  // keeps it alive, so that no other text takes its place), finds its number at once.
  // Two slots a buffer may take: the scan's few shared texts (record types, markers, layers) are
  // each asked for on record after record, and two of them falling on one slot would push each
  // other out at every record, each then looked up by its letters.
  const OdChar* const buffer = text.c_str();
  const std::size_t slot =
      ((reinterpret_cast<std::uintptr_t>(buffer) >> 4) & (kRecentTextSlots / 2 - 1)) * 2;
  if (m_recentTextBuffers[slot] == buffer) return m_recentTextNumbers[slot];
  if (m_recentTextBuffers[slot + 1] == buffer) return m_recentTextNumbers[slot + 1];
  std::uint32_t number = 0;
  const auto found = m_textNumbers.find(text.view());
  if (found != m_textNumbers.end()) {
    number = found->second;
    // The scan gave these letters a buffer of their own again (its share of short texts gave
    // their place to another text in between): that one is kept in the old one's stead, so that
    // the records to come, which bring it, find their number at once.
    const OdChar* const old = m_texts[number].c_str();
    if (old != buffer && text.getLength() <= int(kAdoptedTextLength)) {
      const std::size_t oldSlot =
          ((reinterpret_cast<std::uintptr_t>(old) >> 4) & (kRecentTextSlots / 2 - 1)) * 2;
      for (std::size_t way = oldSlot; way < oldSlot + 2; ++way)
        if (m_recentTextBuffers[way] == old) m_recentTextBuffers[way] = nullptr;
      m_textNumbers.erase(found);
      m_texts[number] = text;
      m_textNumbers.emplace(m_texts[number].view(), number);
    }
  } else {
    number = std::uint32_t(m_texts.size());
    m_texts.push_back(text);
    // The view is of the text's own buffer, which stays where it is as the list grows.
    m_textNumbers.emplace(m_texts.back().view(), number);
  }
  if (m_texts[number].c_str() == buffer) {
    // The newest takes the first slot, the one it replaces the second.
    m_recentTextBuffers[slot + 1] = m_recentTextBuffers[slot];
    m_recentTextNumbers[slot + 1] = m_recentTextNumbers[slot];
    m_recentTextBuffers[slot] = buffer;
    m_recentTextNumbers[slot] = number;
  }
  return number;
}

OdDbDxfRecordsOnDemand::PlainKind OdDbDxfRecordsOnDemand::plainKindOfShape(
    const std::vector<ShapeGroup>& groups) const {
  for (const PlainForm& form : kPlainForms) {
    if (groups.size() != form.codes.size()) continue;
    bool same = true;
    const std::u16string_view* marker = form.markers.begin();
    for (std::size_t i = 0; same && i < groups.size(); ++i) {
      const int code = form.codes.begin()[i];
      same = codeOfShapeGroup(groups[i]) == code &&
             alternativeOfShapeGroup(groups[i]) == plainAlternativeOf(code);
      if (same && code == 100) {
        const std::uint32_t text = textOfShapeGroup(groups[i]);
        same = marker != form.markers.end() && text < m_texts.size() &&
               m_texts[text].view() == *marker++;
      }
    }
    const std::uint32_t layer = same ? textOfShapeGroup(groups[kPlainLayerGroup]) : 0;
    if (same && layer < m_texts.size() && !m_texts[layer].isEmpty()) return form.kind;
  }
  return kNotPlain;
}

bool OdDbDxfRecordsOnDemand::shapeNumber(std::uint64_t hash, std::uint32_t values,
                                         std::uint32_t& number) {
  const std::size_t slot = std::size_t(hash) & (kRecentShapeSlots - 1);
  if (m_recentShapeSet[slot] && m_shapes[m_recentShapes[slot]].groups == m_shapeScratch) {
    number = m_recentShapes[slot];
    return true;
  }
  const auto [first, last] = m_shapeNumbers.equal_range(hash);
  for (auto it = first; it != last; ++it) {
    if (m_shapes[it->second].groups != m_shapeScratch) continue;
    number = it->second;
    m_recentShapes[slot] = number;
    m_recentShapeSet[slot] = true;
    return true;
  }
  if (m_shapes.size() > kKeptShapeMask) return false;
  number = std::uint32_t(m_shapes.size());
  m_shapes.push_back(Shape{m_shapeScratch, values, plainKindOfShape(m_shapeScratch)});
  m_shapeNumbers.emplace(hash, number);
  m_recentShapes[slot] = number;
  m_recentShapeSet[slot] = true;
  return true;
}

// The values of one record as they are kept, their widths first (two bits each, four to a
// byte), then the values in the fewest bytes that hold each exactly.
struct OdDbDxfRecordsOnDemand::KeptValueWriter {
  unsigned char widths[kMaxKeptGroups / 4];
  unsigned char* scratch = nullptr;
  std::size_t size = 0;
  std::uint32_t values = 0;
  // The widths of the values since the last whole 32, gathered in a word before they go to
  // `widths` (finish() writes the last of them): its bytes in memory are the widths' bytes.
  static_assert(std::endian::native == std::endian::little);
  std::uint64_t pendingWidths = 0;

  [[gnu::always_inline]] void put(unsigned width, std::uint64_t bits) {
    pendingWidths |= std::uint64_t(width) << (2 * (values & 31));
    if ((++values & 31) == 0) {
      std::memcpy(widths + (values - 32) / 4, &pendingWidths, sizeof pendingWidths);
      pendingWidths = 0;
    }
    if (width == kKeptFour) {
      const auto low = std::uint32_t(bits);
      std::memcpy(scratch + size, &low, 4);
      size += 4;
    } else if (width == kKeptEight) {
      std::memcpy(scratch + size, &bits, 8);
      size += 8;
    }
  }
  // Writes the widths gathered since the last whole 32 values; called once all are put.
  void finish() {
    if (values & 31)
      std::memcpy(widths + (values & ~31u) / 4, &pendingWidths, ((values & 31) + 3) / 4);
  }
  // A whole number (an integer, a flag or a handle) in four bytes when it is one of 32 bits.
  [[gnu::always_inline]] void putWhole(std::uint64_t bits) {
    if (bits == 0)
      put(kKeptZero, 0);
    else if (OdInt64(std::int32_t(std::uint32_t(bits))) == OdInt64(bits))
      put(kKeptFour, bits);
    else
      put(kKeptEight, bits);
  }
  [[gnu::always_inline]] void putReal(double real) {
    const auto bits = std::bit_cast<std::uint64_t>(real);
    // A float holds it exactly when it comes back the same (a value out of its range, or not a
    // number, is kept whole).
    const float narrow = std::fabs(real) <= FLT_MAX ? float(real) : 0.0f;
    if (bits == 0)
      put(kKeptZero, 0);
    else if (std::bit_cast<std::uint64_t>(double(narrow)) == bits)
      put(kKeptFour, std::bit_cast<std::uint32_t>(narrow));
    else
      put(kKeptEight, bits);
  }
  // A group 5 naming the record's own handle, or a group 330 naming its owner's, is kept as a
  // mark: read back, it is the stub's.
  [[gnu::always_inline]] void putHandle(int code, std::uint64_t value, OdUInt64 handle,
                                        OdUInt64 owner) {
    if (value != 0 && ((code == 5 && value == handle) || (code == 330 && value == owner)))
      put(kKeptOwn, 0);
    else
      putWhole(value);
  }
};

OdUInt64 OdDbDxfRecordsOnDemand::keep(const OdDxfRecord& record, int kind, OdUInt64 handle,
                                      OdUInt64 owner, std::size_t groups) {
  return keepGroups(record, kind, handle, owner, groups, std::size_t(-1), 0);
}

OdUInt64 OdDbDxfRecordsOnDemand::keepNamingBlock(const OdDxfRecord& record, int kind,
                                                 OdUInt64 handle, OdUInt64 owner,
                                                 std::size_t nameAt, OdUInt64 block) {
  if (nameAt >= record.groups.size() || record.groups[nameAt].code != 2 || block == 0) return 0;
  return keepGroups(record, kind, handle, owner, std::size_t(-1), nameAt, block);
}

OdUInt64 OdDbDxfRecordsOnDemand::keepGroups(const OdDxfRecord& record, int kind, OdUInt64 handle,
                                            OdUInt64 owner, std::size_t groups, std::size_t nameAt,
                                            OdUInt64 block) {
  groups = std::min(groups, record.groups.size());
  if (kind < 0 || OdUInt64(kind) > kKeptKindMask || groups == 0 || groups > kMaxKeptGroups)
    return 0;
  m_shapeScratch.clear();
  // At most kMaxKeptGroups values: their widths and values fit the scratch.
  KeptValueWriter kept;
  kept.scratch = m_valueScratch;
  std::uint64_t hash = kShapeHashStart;
  for (std::size_t at = 0; at < groups; ++at) {
    const OdDxfGroup& group = record.groups[at];
    if (group.code < INT16_MIN || group.code > INT16_MAX) return 0;
    if (at == nameAt) {
      // A group 2 holds a name: kept as a handle, it is the block's (rebuildGroups).
      kept.putWhole(block);
      const ShapeGroup shaped = shapeGroupOf(group.code, kKeptHandle, 0);
      hash = mixKeptHash(hash, shaped);
      m_shapeScratch.push_back(shaped);
      continue;
    }
    std::uint32_t text = 0;
    switch (group.value.index()) {
      case kKeptNothing:
        break;
      case kKeptText:
        text = textNumber(*std::get_if<OdString>(&group.value));
        break;
      case kKeptReal:
        kept.putReal(*std::get_if<double>(&group.value));
        break;
      case kKeptInteger:
        kept.putWhole(std::uint64_t(*std::get_if<OdInt64>(&group.value)));
        break;
      case kKeptFlag:
        kept.putWhole(*std::get_if<bool>(&group.value) ? 1 : 0);
        break;
      case kKeptHandle:
        kept.putHandle(group.code, std::get_if<OdDbHandle>(&group.value)->value(), handle, owner);
        break;
      default:  // a binary chunk
        return 0;
    }
    const ShapeGroup shaped = shapeGroupOf(group.code, group.value.index(), text);
    hash = mixKeptHash(hash, shaped);
    m_shapeScratch.push_back(shaped);
  }
  kept.finish();
  std::uint64_t start = 0;
  std::uint32_t shape = 0;
  if (!placeOf(kept, start) || !shapeNumber(hash, kept.values, shape)) return 0;
  return store(kept, start, shape, kind);
}

bool OdDbDxfRecordsOnDemand::isPlainLineForm(const OdDxfRecord& record) {
  // The codes and kinds of value of kPlainForms' line, in turn.
  static constexpr int kCodes[] = {0, 5, 330, 100, 8, 100, 10, 20, 30, 11, 21, 31};
  static_assert(std::size(kCodes) == kPlainLineGroups);
  // Known before any record is looked at: the loop below compares without a switch a group.
  static constexpr auto kAlternatives = [] {
    std::array<std::size_t, kPlainLineGroups> alternatives{};
    for (std::size_t i = 0; i < kPlainLineGroups; ++i)
      alternatives[i] = plainAlternativeOf(kCodes[i]);
    return alternatives;
  }();
  if (record.groups.size() != kPlainLineGroups) return false;
  const OdDxfGroup* const g = record.groups.data();
  // Every group compared before the answer: no branch a group.
  bool same = true;
  for (std::size_t i = 0; i < kPlainLineGroups; ++i)
    same &= (g[i].code == kCodes[i]) & (g[i].value.index() == kAlternatives[i]);
  if (!same) return false;
  for (std::size_t k = 0; k < kLineFormTexts; ++k) {
    const OdString& text = *std::get_if<OdString>(&g[kLineFormTextGroups[k]].value);
    LineFormText& held = m_lineFormTexts[k];
    // The scan shares these texts from record to record: the one held answers by its address.
    if (text.c_str() == held.text.c_str() && !held.text.isEmpty()) continue;
    const std::u16string_view letters = text.view(), wanted = kLineFormLetters[k];
    if (letters.size() != wanted.size() ||
        std::memcmp(letters.data(), wanted.data(), wanted.size() * sizeof(char16_t)) != 0)
      return false;
    held = {text, 0, false};
  }
  return !std::get_if<OdString>(&g[kPlainLayerGroup].value)->isEmpty();
}

OdUInt64 OdDbDxfRecordsOnDemand::keepPlainLine(const OdDxfRecord& record, int kind, OdUInt64 handle,
                                               OdUInt64 owner) {
  if (kind < 0 || OdUInt64(kind) > kKeptKindMask) return 0;
  const OdDxfGroup* const g = record.groups.data();
  const auto textOf = [&](std::size_t at) -> const OdString& {
    return *std::get_if<OdString>(&g[at].value);
  };
  // Its texts' numbers, in the order keep() asks for them: the type, the entity's marker, the
  // layer and the line's marker. The fixed ones held (isPlainLineForm) keep their numbers.
  const auto fixedNumber = [&](std::size_t k) {
    LineFormText& held = m_lineFormTexts[k];
    const OdString& text = textOf(kLineFormTextGroups[k]);
    if (held.numbered && text.c_str() == held.text.c_str()) return held.number;
    const std::uint32_t number = textNumber(text);
    held = {text, number, true};
    return number;
  };
  std::uint32_t texts[4];
  texts[0] = fixedNumber(0);
  texts[1] = fixedNumber(1);
  texts[2] = textNumber(textOf(kPlainLayerGroup));
  texts[3] = fixedNumber(2);
  KeptValueWriter kept;
  kept.scratch = m_valueScratch;
  kept.putHandle(5, std::get_if<OdDbHandle>(&g[1].value)->value(), handle, owner);
  kept.putHandle(330, std::get_if<OdDbHandle>(&g[2].value)->value(), handle, owner);
  for (std::size_t i = 6; i < kPlainLineGroups; ++i)
    kept.putReal(*std::get_if<double>(&g[i].value));
  kept.finish();
  std::uint64_t start = 0;
  if (!placeOf(kept, start)) return 0;
  // The shape of the lines kept on the same layer with the same texts.
  PlainLineShape& known = m_plainLineShapes[texts[2] & (kPlainLineShapeSlots - 1)];
  if (!known.set || !std::equal(texts, texts + 4, known.texts)) {
    // The shape as keep() makes it, group by group.
    m_shapeScratch.clear();
    std::uint64_t hash = kShapeHashStart;
    // Per group, which of `texts` is its text (-1: none).
    static constexpr int kTextOfGroup[kPlainLineGroups] = {0,  -1, -1, 1,  2,  3,
                                                           -1, -1, -1, -1, -1, -1};
    for (std::size_t i = 0; i < kPlainLineGroups; ++i) {
      const int at = kTextOfGroup[i];
      const ShapeGroup shaped = shapeGroupOf(g[i].code, g[i].value.index(), at < 0 ? 0 : texts[at]);
      hash = mixKeptHash(hash, shaped);
      m_shapeScratch.push_back(shaped);
    }
    std::uint32_t shape = 0;
    if (!shapeNumber(hash, kept.values, shape)) return 0;
    std::copy(texts, texts + 4, known.texts);
    known.shape = shape;
    known.set = true;
  }
  return store(kept, start, known.shape, kind);
}

bool OdDbDxfRecordsOnDemand::placeOf(const KeptValueWriter& kept, std::uint64_t& start) const {
  // A record's values lie in one block: one that would cross its end starts the next.
  const std::uint64_t whole = (kept.values + 3) / 4 + kept.size;
  start = m_valueBytes;
  if ((start & (kValueBlockBytes - 1)) + whole > kValueBlockBytes)
    start = (start | (kValueBlockBytes - 1)) + 1;
  return start + whole <= kKeptValueLimit;
}

OdUInt64 OdDbDxfRecordsOnDemand::store(const KeptValueWriter& kept, std::uint64_t start,
                                       std::uint32_t shape, int kind) {
  const std::size_t widthBytes = (kept.values + 3) / 4;
  const std::uint64_t whole = widthBytes + kept.size;
  if (whole != 0) {
    const auto block = std::size_t(start >> kValueBlockBits);
    while (m_valueBlocks.size() <= block)
      m_valueBlocks.push_back(std::make_unique_for_overwrite<unsigned char[]>(kValueBlockBytes));
    unsigned char* const at = m_valueBlocks[block].get() + (start & (kValueBlockBytes - 1));
    std::memcpy(at, kept.widths, widthBytes);
    std::memcpy(at + widthBytes, kept.scratch, kept.size);
  }
  m_valueBytes = start + whole;
  return ((start + 1) << (kKeptKindBits + kKeptShapeBits)) | (OdUInt64(shape) << kKeptKindBits) |
         OdUInt64(kind);
}

std::size_t OdDbDxfRecordsOnDemand::keptBytes() const {
  std::size_t bytes = m_valueBlocks.size() * kValueBlockBytes;
  for (const Shape& shape : m_shapes) bytes += shape.groups.size() * sizeof(ShapeGroup);
  return bytes;
}

const OdDbDxfRecordsOnDemand::Shape* OdDbDxfRecordsOnDemand::keptValuesOf(
    OdUInt64 word, OdUInt64 handle, OdUInt64 owner, KeptValueReader& values) const {
  const OdUInt64 shapeAt = (word >> kKeptKindBits) & kKeptShapeMask;
  const OdUInt64 startPlusOne = word >> (kKeptKindBits + kKeptShapeBits);
  if (startPlusOne == 0 || shapeAt >= m_shapes.size()) return nullptr;
  const Shape& shape = m_shapes[std::size_t(shapeAt)];
  values = KeptValueReader();
  values.count = shape.values;
  values.handle = handle;
  values.owner = owner;
  // The record's widths and values, all within its block and what was kept.
  if (shape.values != 0) {
    const std::uint64_t start = startPlusOne - 1;
    const auto block = std::size_t(start >> kValueBlockBits);
    if (block >= m_valueBlocks.size() || start >= m_valueBytes) return nullptr;
    const std::uint64_t offset = start & (kValueBlockBytes - 1);
    const std::uint64_t room = std::min(kValueBlockBytes - offset, m_valueBytes - start);
    values.widths = m_valueBlocks[block].get() + offset;
    const std::uint64_t widthBytes = (shape.values + 3) / 4;
    if (widthBytes > room) return nullptr;
    std::uint64_t size = widthBytes;
    for (std::uint64_t i = 0; i < widthBytes; ++i) size += kKeptWidthByteBytes[values.widths[i]];
    if (size > room) return nullptr;
    values.next = values.widths + (shape.values + 3) / 4;
  }
  return &shape;
}

bool OdDbDxfRecordsOnDemand::rebuildGroups(OdUInt64 word, OdUInt64 handle, OdUInt64 owner) {
  KeptValueReader values;
  const Shape* const kept = keptValuesOf(word, handle, owner, values);
  if (!kept) return false;
  const Shape& shape = *kept;
  m_keptBlock = 0;
  const auto take = [&](bool real, int code, std::uint64_t& bits) __attribute__((always_inline)) {
    return values.take(real, code, bits);
  };
  m_groups.resize(shape.groups.size());
  for (std::size_t i = 0; i < shape.groups.size(); ++i) {
    const ShapeGroup shaped = shape.groups[i];
    OdDxfGroup& group = m_groups[i];
    group.code = codeOfShapeGroup(shaped);
    std::uint64_t bits = 0;
    switch (alternativeOfShapeGroup(shaped)) {
      case kKeptText:
        if (textOfShapeGroup(shaped) >= m_texts.size()) return false;
        setKeptValue(group.value, m_texts[textOfShapeGroup(shaped)]);
        break;
      case kKeptReal:
        if (!take(true, group.code, bits)) return false;
        setKeptValue(group.value, std::bit_cast<double>(bits));
        break;
      case kKeptInteger:
        if (!take(false, group.code, bits)) return false;
        setKeptValue(group.value, OdInt64(bits));
        break;
      case kKeptFlag:
        if (!take(false, group.code, bits)) return false;
        setKeptValue(group.value, bits != 0);
        break;
      case kKeptHandle:
        if (!take(false, group.code, bits)) return false;
        // A block kept by its handle (keepNamingBlock): its name, which the load's end may have
        // numbered anew, is not looked up again; the read takes the block itself (readRecord).
        if (group.code == 2) {
          m_keptBlock = bits;
          setKeptValue(group.value, OdString());
        } else {
          setKeptValue(group.value, OdDbHandle(bits));
        }
        break;
      default:
        setKeptValue(group.value, std::monostate());
    }
  }
  return true;
}

OdDbStub* OdDbDxfRecordsOnDemand::keepLayerFoundValid(OdDbDatabaseImpl* drawing,
                                                      const OdString& name) {
  // A read while loading finds layers by name through the drawing's memo of names found: kept
  // after the load, an entry may name a layer since renamed. The record is looked at once and
  // marked loaded unchanged, which its first change takes away; the entry is forgotten unless
  // the record still has the name.
  // A record found so for a kept name (by the buffer of m_texts its groups share) stays so
  // while it is unchanged: unchanged, it keeps its name and its entry, so that the entry need
  // not be looked up again for every entity of its layer.
  const OdChar* const buffer = name.c_str();
  // The texts' buffers lie at regular steps, so that a few home slots would take most names:
  // a name may be in any of the few slots from its own.
  const std::size_t home = std::size_t(reinterpret_cast<std::uintptr_t>(buffer) >> 4);
  CheckedLayer* spare = nullptr;
  for (std::size_t probe = 0; probe < kCheckedLayerProbes; ++probe) {
    CheckedLayer& checked = m_checkedLayers[(home + probe) & (kCheckedLayerSlots - 1)];
    if (checked.name == buffer) {
      if (checked.layer->hasFlag(OdDbStubFlags::kLoadedUnchanged)) return checked.layer;
      spare = &checked;
      break;
    }
    if (!spare && !checked.name) spare = &checked;
  }
  // A window all taken by other names: they give way in turn.
  CheckedLayer& checked =
      spare ? *spare
            : m_checkedLayers[(home + m_checkedLayerTurn++ % kCheckedLayerProbes) &
                              (kCheckedLayerSlots - 1)];
  auto found = drawing->m_loadLayerNames.find(name);
  if (found == drawing->m_loadLayerNames.end()) return nullptr;
  OdDbStub* layer = found->second.stub();
  if (!layer || !layer->hasFlag(OdDbStubFlags::kLoadedUnchanged)) {
    OdDbObjectPtr record = found->second.openObject(OdDb::kForRead);
    const OdDbNamedRecord* named = odDbNamedRecord(record.get());
    if (!named || named->recordName().iCompare(name) != 0) {
      drawing->m_loadLayerNames.erase(found);
      return nullptr;
    }
    layer->setFlags(OdDbStubFlags::kLoadedUnchanged, true);
  }
  checked = {buffer, layer};
  return layer;
}

OdDbDxfRecordsOnDemand::PlainKind OdDbDxfRecordsOnDemand::plainRecordOf(OdUInt64 word,
                                                                        const OdDbStub* stub,
                                                                        PlainRecord& plain) {
  KeptValueReader values;
  const Shape* const shape = keptValuesOf(word, stub->handle(), stub->owner().handle(), values);
  if (!shape || shape->plain == kNotPlain || m_version <= OdDb::vAC09) return kNotPlain;
  // The handle (read by the load, not the record's read), then the owner, which must be the
  // stub's own: another goes through the whole read.
  std::uint64_t bits = 0;
  if (!values.take(false, 5, bits) || values.index >= values.count ||
      values.widthOf(values.index) != kKeptOwn || !values.take(false, 330, bits))
    return kNotPlain;
  // The reals, as many as the form has: at most eight values in all, so that their widths are
  // in the record's first two bytes of widths (the second kept when there are more than four).
  const std::uint32_t reals = values.count - values.index;
  if (reals > std::size(plain.reals) || values.count > 8) return kNotPlain;
  unsigned widths = values.widths[0] | (values.count > 4 ? unsigned(values.widths[1]) << 8 : 0u);
  widths >>= 2 * values.index;
  const unsigned char* next = values.next;
  for (std::uint32_t i = 0; i < reals; ++i, widths >>= 2) {
    switch (widths & 3) {
      case kKeptZero:
        plain.reals[i] = 0.0;
        break;
      case kKeptFour: {
        float narrow = 0.0f;
        std::memcpy(&narrow, next, 4);
        next += 4;
        plain.reals[i] = double(narrow);
        break;
      }
      case kKeptEight:
        std::memcpy(&plain.reals[i], next, 8);
        next += 8;
        break;
      default:  // a handle's mark: no real
        return kNotPlain;
    }
  }
  plain.layerName = &m_texts[textOfShapeGroup(shape->groups[kPlainLayerGroup])];
  return PlainKind(shape->plain);
}

bool OdDbDxfRecordsOnDemand::readPlainRecord(OdDbObject* object, PlainKind kind,
                                             const PlainRecord& plain) {
  const double* const r = plain.reals;
  switch (kind) {
    case kPlainLine:
      return odDbReadPlainLineDxf(static_cast<OdDbLine*>(object), plain.layer,
                                  OdGePoint3d(r[0], r[1], r[2]), OdGePoint3d(r[3], r[4], r[5]));
    case kPlainCircle:
      return odDbReadPlainCircleDxf(static_cast<OdDbCircle*>(object), plain.layer,
                                    OdGePoint3d(r[0], r[1], r[2]), r[3]);
    case kPlainArc:
      return odDbReadPlainArcDxf(static_cast<OdDbArc*>(object), plain.layer,
                                 OdGePoint3d(r[0], r[1], r[2]), r[3], r[4], r[5]);
    default:
      return false;
  }
}

bool OdDbDxfRecordsOnDemand::keptLineOf(const OdDbStub* stub, OdGePoint3d ends[2],
                                        OdGeVector3d& normal, const void*& drawsLike) {
  const std::lock_guard<std::mutex> guard(m_lock);
  const OdUInt64 word = odDbUnloadedWhere(stub);
  const auto kind = std::size_t(word & kKeptKindMask);
  if (!m_filer || kind >= m_kinds.size() || m_kinds[kind].get() != OdDbLine::desc()) return false;
  PlainRecord plain;
  if (plainRecordOf(word, stub, plain) != kPlainLine) return false;
  // The layer readRecord would take without looking it up; a line whose read would look it up
  // is opened.
  OdDbStub* const layer =
      keepLayerFoundValid(OdDbDatabaseImpl::getImpl(stub->database()), *plain.layerName);
  if (!layer || layer->hasFlag(OdDbStubFlags::kErasedMask)) return false;
  const double* const r = plain.reals;
  ends[0] = OdGePoint3d(r[0], r[1], r[2]);
  ends[1] = OdGePoint3d(r[3], r[4], r[5]);
  normal = OdGeVector3d::kZAxis;  // a line's own, which the plain form leaves as it is
  drawsLike = layer;
  return true;
}

OdDbObject* OdDbDxfRecordsOnDemand::readRecord(OdDbStub* stub, OdUInt64 word, std::size_t kind) {
  OdRxClass* const cls = kind < m_kinds.size() ? m_kinds[kind].get() : nullptr;
  if (!cls || !m_filer) return nullptr;
  OdDbDatabaseImpl* drawing = OdDbDatabaseImpl::getImpl(stub->database());
  // The plainest lines, circles and arcs are made straight from their kept values, as their
  // read through the filer makes them; every other record is read through the filer from its
  // groups made again. The class must be the form's own (a record of another class read as a
  // line would not be).
  PlainRecord plain;
  PlainKind plainKind = plainRecordOf(word, stub, plain);
  if ((plainKind == kPlainLine && cls != OdDbLine::desc()) ||
      (plainKind == kPlainCircle && cls != OdDbCircle::desc()) ||
      (plainKind == kPlainArc && cls != OdDbArc::desc()))
    plainKind = kNotPlain;
  const bool direct = plainKind != kNotPlain;
  if (direct) {
    // The record found valid for the name, unchanged since and not erased, is the one the
    // drawing's memo of names found gives for it: it is not looked up again.
    OdDbStub* const valid = keepLayerFoundValid(drawing, *plain.layerName);
    if (valid && !valid->hasFlag(OdDbStubFlags::kErasedMask)) {
      plain.layer = OdDbObjectId(valid);
    } else {
      odDbReadAsLoaded(drawing, [&] {
        plain.layer = odDbLayerNamedInDxf(stub->database(), *plain.layerName);
        return eOk;
      });
    }
  }
  bool groupsMade = false;
  const auto makeGroups = [&] {
    if (groupsMade) return true;
    groupsMade = true;
    return rebuildGroups(word, stub->handle(), stub->owner().handle()) && !m_groups.empty() &&
           m_groups.front().code == 0;
  };
  if (plain.layer.isNull()) {
    // Not made directly (a layer the read must leave to the end of the load among them).
    if (!makeGroups()) return nullptr;
    if (!direct)
      for (const OdDxfGroup& group : m_groups)
        if (group.code == 8) {
          keepLayerFoundValid(drawing, group.text());
          break;
        }
  }

  // One reference, the one the class made it with: held here until the read is done, then
  // handed to the caller (loadObject's answer holds one besides the stub's).
  OdRxObjectPtr created = cls->create();
  OdDbObject* const object = m_objectsByClass.objectOrNull(created.get());
  if (!object) return nullptr;
  // Bound to its stub and read as the load reads its records (the drawing marked as being
  // loaded, which the fields of some classes ask, and no undo); the read's changes are no
  // changes of the drawing: the object is closed without the events of a close.
  const OdDbCore::SuppressUndo quiet(drawing, true);
  stub->setFlags(OdDbStubFlags::kUnloaded | OdDbStubFlags::kPlaceholder, false);
  stub->setObjectPointer(object);  // lets go of this source's reference
  const bool r12 = m_version <= OdDb::vAC09;
  const OdResult result = odDbReadAsLoaded(drawing, [&] {
    OdResult read = eOk;
    if (!plain.layer.isNull() && readPlainRecord(object, plainKind, plain)) {
      ++m_recordsMadeDirectly;
    } else {
      if (!makeGroups()) return eInvalidInput;
      m_filer->restartOnGroups(m_groups, OdDbDxfInFiler::kNoComments);
      m_filer->nextItem();  // the record's group 0
      read = object->readDxfRecord(m_filer.get());
    }
    if (read == eOk || (r12 && read == eNotApplicable)) {
      odDbComposeForLoad(object, 1, m_version, nullptr);
      // What the load's closing step does for the multiline texts it finds in memory.
      if (m_kindIsMText[kind]) odMTextRestoreAfterLoad(object, 1, m_version);
      // And for the dimensions, which that step passes over while they are in their file: the
      // block kept by its handle is the one the load found by the name it had then.
      if (m_kindIsDimension[kind]) {
        auto* dimension = static_cast<OdDbDimension*>(object);
        if (m_keptBlock != 0)
          odDbDimensionSetBlockRead(dimension, m_database->getOdDbObjectId(m_keptBlock));
        odDbDimensionSettleAfterLoad(dimension, 1, m_version);
      }
    }
    return read;
  });
  if (result != eOk && !(r12 && result == eNotApplicable)) return nullptr;
  odDbSettleReadBack(stub, object);
  // The object is closed: the class's reference goes to the caller as it stands, without the
  // close a release of the one but last reference would run again.
  created.detach();
  return object;
}

OdRxClass* OdDbDxfRecordsOnDemand::classOfUnloaded(const OdDbStub* stub) const {
  const OdUInt64 kind = odDbUnloadedWhere(stub) & kKeptKindMask;
  return kind < m_kinds.size() ? m_kinds[std::size_t(kind)].get() : nullptr;
}

std::vector<OdRxClass*> OdDbDxfRecordsOnDemand::classesOfUnloaded() const {
  // The classes of every kind kept: each record left is of one of them.
  std::vector<OdRxClass*> classes;
  for (const OdRxClassPtr& cls : m_kinds) {
    if (!cls) return {};
    if (std::find(classes.begin(), classes.end(), cls.get()) == classes.end())
      classes.push_back(cls.get());
  }
  return classes;
}

OdDbObject* OdDbDxfRecordsOnDemand::loadObject(OdDbStub* stub) {
  const std::lock_guard<std::mutex> guard(m_lock);
  // The stub holds a reference of this source until the object takes its place: the drawing
  // holds another while it keeps the source, else this call does.
  const OdRxObjectPtr keepAlive = odDbKeepSourceWhileReading(this, m_database);
  const OdUInt64 word = odDbUnloadedWhere(stub);
  const auto kind = std::size_t(word & kKeptKindMask);
  OdRxClass* cls = kind < m_kinds.size() ? m_kinds[kind].get() : nullptr;
  OdDbObject* read = nullptr;
  try {
    read = readRecord(stub, word, kind);
  } catch (...) {
    read = nullptr;
  }
  // Whatever a read queued (it found every name it needs, so nothing should be) is run.
  m_controller.runAll([] {});
  if (OdDbPendingBlockReferences* noted = m_controller.pendingBlockReferences()) noted->take();
  ++m_recordsRead;
  if (!read) {
    // The record no longer reads (its word names nothing kept): an entity that draws nothing and
    // tells the drawing so, standing for the class the record had, takes the place of what was
    // read.
    ++m_recordsUnreadable;
    return odDbStandInForUnreadable(stub, this, cls);
  }
  // Marked only now: the caller's reference (the class's, which readRecord handed on) going
  // first would otherwise send the object straight back.
  odDbMarkReadOnDemand(stub);
  return read;
}
