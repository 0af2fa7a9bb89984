// The packed form of a finished metafile: the object and its records in one allocation. Each
// entry is a one-byte code followed by its values, unaligned except for the point arrays of a
// polyline run, which are played in place. A cached line entity costs one small block instead
// of a metafile object, a traits record and a segment record.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <new>
#include <vector>
#include "gi/metafile/OdGiGeometryMetafile.h"
#include "gi/metafile/OdGiMetafileRecords.h"
#include "platform/kernel/OdError.h"

namespace {

using namespace OdGiMetafileRecords;

enum Code : OdUInt8 {
  kTraits = 1,     // OdGiSharedTraits*, holding one reference
  kLine = 2,       // marker, two points
  kPolylines = 3,  // marker, point count, count of counts, counts, padding to 8, points
  kRecord = 4,     // Record*, owned
  kPlainLine = 5,  // two points, no marker (the marker of a line drawn outside any selection)
  kEnd = 0,        // after the last entry
};

class Writer {
 public:
  std::vector<std::byte> bytes;
  template <class T>
  void put(const T& value) {
    const std::size_t at = bytes.size();
    bytes.resize(at + sizeof(T));
    std::memcpy(bytes.data() + at, &value, sizeof(T));
  }
  void putBlock(const void* data, std::size_t size) {
    const std::size_t at = bytes.size();
    bytes.resize(at + size);
    if (size) std::memcpy(bytes.data() + at, data, size);
  }
  // Pads so that the next value lies on an 8-byte boundary of the finished object, whose data
  // begins at `base` bytes from its 16-aligned start.
  void align8(std::size_t base) {
    while ((base + bytes.size()) % 8 != 0) bytes.push_back(std::byte{0});
  }
};

// One entry as it lies in the block.
struct Entry {
  Code code = kRecord;
  const OdGiSharedTraits* traits = nullptr;
  const Record* record = nullptr;
  OdInt32 marker = -1;
  OdUInt32 pointCount = 0;
  OdUInt32 runs = 0;  // polyline counts; none for a single polyline
  const std::byte* counts = nullptr;
  const std::byte* linePoints = nullptr;  // unaligned
  const OdGePoint3d* points = nullptr;    // aligned, played in place
};

class PackedMetafile final : public OdGiGeometryMetafile {
 public:
  // `bytes` ends with kEnd.
  static OdGiGeometryMetafilePtr make(const std::vector<std::byte>& bytes) {
    const std::size_t size = std::max(sizeof(PackedMetafile), dataOffset() + bytes.size());
    void* raw = ::operator new(size);
    auto* made = new (raw) PackedMetafile();
    if (made->data() != reinterpret_cast<std::byte*>(made) + dataOffset()) {
      // A layout other than the one the entries' alignment is computed for.
      made->~PackedMetafile();
      ::operator delete(raw);
      throw OdError(eNotApplicable);
    }
    std::memcpy(made->data(), bytes.data(), bytes.size());
    return OdGiGeometryMetafilePtr(made, kOdRxObjAttach);
  }
  // The entries begin right after the reference count, in what would be the object's padding,
  // and run on past its end: a line entity's recording then fits an 80-byte allocation.
  static constexpr std::size_t dataOffset() { return sizeof(void*) + sizeof(OdUInt32); }

  void addRef() override { m_refs.fetch_add(1, std::memory_order_relaxed); }
  void release() override {
    if (m_refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
    this->~PackedMetafile();
    ::operator delete(static_cast<void*>(this));
  }
  long numRefs() const override { return long(m_refs.load(std::memory_order_relaxed)); }

  void playAll(OdGiConveyorGeometry& destination, OdGiConveyorContext& context) const override {
    forEachEntry([&](const Entry& e) {
      switch (e.code) {
        case kTraits:
          RecTraits::play(e.traits->data, context);
          break;
        case kLine:
        case kPlainLine: {
          OdGePoint3d points[2];
          std::memcpy(static_cast<void*>(points), e.linePoints, sizeof(points));
          destination.drawPolyline(2, points, nullptr, nullptr, e.marker);
          break;
        }
        case kPolylines: {
          if (e.runs == 0) {
            destination.drawPolyline(OdInt32(e.pointCount), e.points, nullptr, nullptr, e.marker);
            break;
          }
          const OdGePoint3d* points = e.points;
          for (OdUInt32 i = 0; i < e.runs; ++i) {
            OdInt32 count = 0;
            std::memcpy(&count, e.counts + i * sizeof(OdInt32), sizeof(count));
            destination.drawPolyline(count, points, nullptr, nullptr, e.marker);
            points += count;
          }
          break;
        }
        case kRecord:
          e.record->playInto(destination, context);
          break;
        case kEnd:
          break;
      }
    });
  }

  void forEachRecord(const std::function<void(const Record&)>& visit) const override {
    forEachEntry([&](const Entry& e) {
      switch (e.code) {
        case kTraits: {
          RecTraits traits;
          traits.traits = OdGiSharedTraitsPtr(const_cast<OdGiSharedTraits*>(e.traits));
          visit(traits);
          break;
        }
        case kLine:
        case kPlainLine: {
          RecLine line;
          std::memcpy(static_cast<void*>(line.points), e.linePoints, sizeof(line.points));
          line.marker = e.code == kLine ? e.marker : -1;
          visit(line);
          break;
        }
        case kPolylines: {
          RecPolylineArray run;
          run.baseMarker = e.marker;
          run.points.assign(e.points, e.points + e.pointCount);
          run.counts.resize(e.runs);
          if (e.runs) std::memcpy(run.counts.data(), e.counts, e.runs * sizeof(OdInt32));
          visit(run);
          break;
        }
        case kRecord:
          visit(*e.record);
          break;
        case kEnd:
          break;
      }
    });
  }

  OdUInt64 memoryUsage() const override {
    OdUInt64 total = dataOffset() + byteSize();
    forEachEntry([&total](const Entry& e) {
      if (e.code == kRecord) total += e.record->memoryUsage();
    });
    return total;
  }

 private:
  PackedMetafile() = default;
  // The bytes of the entries, kEnd included.
  std::size_t byteSize() const {
    std::size_t size = 0;
    forEachEntry([](const Entry&) {}, &size);
    return size;
  }
  ~PackedMetafile() override {
    forEachEntry([](const Entry& e) {
      if (e.code == kTraits) const_cast<OdGiSharedTraits*>(e.traits)->release();
      if (e.code == kRecord) delete e.record;
    });
  }
  std::byte* data() { return m_head; }
  const std::byte* data() const { return m_head; }

  template <class T>
  static T read(const std::byte*& at) {
    T value;
    std::memcpy(static_cast<void*>(&value), at, sizeof(T));
    at += sizeof(T);
    return value;
  }

  template <class Visit>
  void forEachEntry(Visit visit, std::size_t* size = nullptr) const {
    const std::byte* const begin = data();
    const std::byte* at = begin;
    for (;;) {
      Entry e;
      e.code = read<Code>(at);
      if (e.code == kEnd) break;
      switch (e.code) {
        case kEnd:
          break;
        case kTraits:
          e.traits = read<const OdGiSharedTraits*>(at);
          break;
        case kLine:
          e.marker = read<OdInt32>(at);
          e.linePoints = at;
          at += 2 * sizeof(OdGePoint3d);
          break;
        case kPlainLine:
          e.linePoints = at;
          at += 2 * sizeof(OdGePoint3d);
          break;
        case kPolylines:
          e.marker = read<OdInt32>(at);
          e.pointCount = read<OdUInt32>(at);
          e.runs = read<OdUInt32>(at);
          e.counts = at;
          at += e.runs * sizeof(OdInt32);
          while ((dataOffset() + std::size_t(at - begin)) % 8 != 0) ++at;
          e.points = reinterpret_cast<const OdGePoint3d*>(at);
          at += e.pointCount * sizeof(OdGePoint3d);
          break;
        case kRecord:
          e.record = read<const Record*>(at);
          break;
      }
      visit(e);
    }
    if (size) *size = std::size_t(at - begin);
  }

  std::atomic<OdUInt32> m_refs{1};
  std::byte m_head[4] = {std::byte{kEnd}};  // the first bytes of the entries
};

}  // namespace

OdGiGeometryMetafilePtr OdGiGeometryMetafile::pack(OdGiGeometryMetafile& source) {
  // The bytes are written first, with the source untouched, so that a failure leaves it whole;
  // only then do the records move over.
  Writer out;
  const std::size_t base = PackedMetafile::dataOffset();
  const auto packable = [](const Record* record) -> Code {
    if (const auto* traits = dynamic_cast<const RecTraits*>(record))
      return traits->traits.isNull() ? kRecord : kTraits;
    if (const auto* line = dynamic_cast<const RecLine*>(record))
      return line->marker == -1 ? kPlainLine : kLine;
    const auto* run = dynamic_cast<const RecPolylineArray*>(record);
    if (run && !run->normal && !run->extrusion()) return kPolylines;
    return kRecord;
  };
  for (const Record* record = source.firstRecord(); record; record = record->next()) {
    const Code code = packable(record);
    out.put(code);
    switch (code) {
      case kTraits:
        out.put(static_cast<const OdGiSharedTraits*>(
            static_cast<const RecTraits*>(record)->traits.get()));
        break;
      case kLine:
      case kPlainLine: {
        const auto* line = static_cast<const RecLine*>(record);
        if (code == kLine) out.put(line->marker);
        out.putBlock(line->points, sizeof(line->points));
        break;
      }
      case kEnd:
        break;
      case kPolylines: {
        const auto* run = static_cast<const RecPolylineArray*>(record);
        out.put(run->baseMarker);
        out.put(OdUInt32(run->points.size()));
        out.put(OdUInt32(run->counts.size()));
        out.putBlock(run->counts.data(), run->counts.size() * sizeof(OdInt32));
        out.align8(base);
        out.putBlock(run->points.data(), run->points.size() * sizeof(OdGePoint3d));
        break;
      }
      case kRecord:
        out.put(record);
        break;
    }
  }
  out.put(kEnd);
  OdGiGeometryMetafilePtr packed = PackedMetafile::make(out.bytes);
  Record* record = source.firstRecord();
  if (record) source.setFirstRecord(nullptr);
  while (record) {
    Record* const next = record->next();
    record->setNext(nullptr);
    const Code code = packable(record);
    if (code == kTraits) static_cast<RecTraits*>(record)->traits->addRef();
    if (code != kRecord) delete record;
    record = next;
  }
  return packed;
}
