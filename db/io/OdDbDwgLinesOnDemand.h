// The plainest LINEs of a DWG drawing (2010 on) left in the object data the read holds
// decompressed (OdDbObjectsOnDemand.h of db/core): the read decodes each such record's fields as
// it frames it, without making its object, and keeps its two ends and, once its turn among the
// objects has resolved it, its layer: all a picture needs of it. Opening one reads its record
// then, as the read would have read it.
//
// A line is kept only when its object would take every trait from its layer: no extended data,
// graphics, reactors or extension dictionary, colour, linetype, material, plot style and
// lineweight by layer, no visual style, visible, a linetype scale of 1, no thickness and the
// world Z axis as its normal.
#pragma once

#include <cmath>
#include <cstddef>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>
#include "db/core/object/OdDbObjectsOnDemand.h"
#include "platform/dwg/DwgFile.h"
#include "platform/kernel/OdRxClass.h"

class OdDbDatabase;

class OdDbDwgLinesOnDemand : public OdDbOnDemandSource {
 public:
  // Reads one record into `object`, bound to its stub, as the load reads its objects; throws on
  // a record that does not read.
  using ReadRecord = void (*)(OdDbDatabase* database, const DwgFile& file, const DwgRawObject& raw,
                              OdDbObject* object);

  // What the read decoded of a plain line's record when it framed it: its ends, whether the
  // record holds more than the line read (a whole byte or more), and the handles its owner (when
  // `ownerMode` is 0, else model or paper space) and layer are named by.
  struct Line {
    OdGePoint3d ends[2];
    OdUInt64 owner = 0;
    OdUInt64 layer = 0;
    OdUInt8 ownerMode = 0;
    bool partlyRead = false;
  };

  static OdSmartPtr<OdDbDwgLinesOnDemand> create(OdDbDatabase* database,
                                                 std::shared_ptr<const DwgFile> file,
                                                 ReadRecord read);
  ~OdDbDwgLinesOnDemand() override;

  // A plain record of its own (made for overwriting: a block of them is not cleared first),
  // 64 bytes: a large drawing keeps one for most of its objects.
  struct Record {
    double ends[6];
    OdUInt32 offset;  // where the object map finds it (its handle is its stub's)
    OdUInt8 ownerMode;
    bool partlyRead;
    bool made;  // read into its object at least once
    bool kept;  // its turn has resolved its owner and layer (keepLine)
    // The handles its owner and layer are named by until its turn, which needs them alone; its
    // layer from then on.
    union Named {
      struct Handles {
        OdUInt32 owner;
        OdUInt32 layer;
      } handles;
      OdDbStub* layer;
    } named;
    const OdDbStub* keptLayer() const { return kept ? named.layer : nullptr; }
  };
  static_assert(sizeof(Record) == 64, "a kept line's record: keep it small");

  // Whether a line found plain fits a record: its place in the object data and its handles in
  // 32 bits, as those of any drawing that is not built to be otherwise (the object data is
  // capped far below 4 GB). A line that does not is made as any object.
  static bool fitsRecord(const DwgObjectLocation& location, const Line& line) {
    return ((location.offset | line.owner | line.layer) >> 32) == 0;
  }

  // A LINE record left unmade, where the object map finds it: the word its stub is bound by. In
  // line: every plain line of the drawing passes here as it is framed. The line fits a record
  // (fitsRecord).
  OdUInt64 leave(const DwgObjectLocation& location, const Line& line) {
    if ((m_recordCount & (kRecordBlockSize - 1)) == 0) addRecordBlock();
    ++m_recordCount;
    Record& record = recordOf(m_recordCount);
    record.ends[0] = line.ends[0].x;
    record.ends[1] = line.ends[0].y;
    record.ends[2] = line.ends[0].z;
    record.ends[3] = line.ends[1].x;
    record.ends[4] = line.ends[1].y;
    record.ends[5] = line.ends[1].z;
    record.offset = OdUInt32(location.offset);
    record.ownerMode = line.ownerMode;
    record.partlyRead = line.partlyRead;
    record.made = false;
    record.kept = false;
    record.named.handles = {OdUInt32(line.owner), OdUInt32(line.layer)};
    return m_recordCount;
  }
  // What its record gave (leave), for its turn in the read, where it lies; null for a word
  // naming nothing.
  Record* recordAt(OdUInt64 word) { return wordNamesRecord(word) ? &recordOf(word) : nullptr; }
  // Its turn has come and its owner and layer resolved as its read resolves them: the line
  // draws from its kept values from now on, its ends noted with its block's. `record` is the
  // one recordAt gave. In line: a drawing's lines come in runs of one block and layer.
  void keepLine(Record& record, const OdDbStub* owner, OdDbStub* layer) {
    record.named.layer = layer;
    record.kept = true;
    ++m_linesKept;
    if (owner != m_lastNotedOwner || !m_lastNotedOnLayer || m_lastNotedOnLayer->layer != layer)
      noteOnLayer(owner, layer);
    // The ends themselves, as the line's own measure adds them.
    m_lastNotedOnLayer->add(record.ends);
    m_lastNotedOnLayer->add(record.ends + 3);
    ++m_lastNotedBlock->count;
  }
  // Whether the record was read into its object already (an open before its turn).
  bool madeBefore(OdUInt64 word) const;
  // The object of the record, read now at its turn: its layer did not resolve.
  void markMade(OdUInt64 word);

  std::size_t linesKept() const { return m_linesKept; }

  OdDbObject* loadObject(OdDbStub* stub) override;
  OdRxClass* classOfUnloaded(const OdDbStub* stub) const override;
  std::vector<OdRxClass*> classesOfUnloaded() const override;
  // Read without the lock: what it reads is set while the drawing is loaded, on its thread.
  bool keptLineOf(const OdDbStub* stub, OdGePoint3d ends[2], OdGeVector3d& normal,
                  const void*& drawsLike) override;
  // A run of a block's lines on one layer, without a call for each.
  std::size_t keptLinesLike(OdDbStub* const* stubs, std::size_t count, const void* drawsLike,
                            OdGiNestedLine* lines) override;
  // The extents of the lines kept, noted by the block that owns them and their layer.
  bool notesByOwner() const override { return true; }
  std::size_t notedExtentsOf(const OdDbStub* owner, OdGeExtents3d& extents,
                             const LayerLeftOut& leftOut = nullptr) const override;
  bool extentsNoted(const OdDbStub* stub) const override;

 private:
  // The lines of one block kept: the union of their ends on each layer, and how many.
  // The box is kept as its two corners, widened as OdGeExtents3d::addPoint widens a box (a
  // point with a NaN coordinate left out), in line where each kept line adds its ends.
  struct NotedOnLayer {
    const OdDbStub* layer = nullptr;
    double low[3] = {OdGeExtentsHuge, OdGeExtentsHuge, OdGeExtentsHuge};
    double high[3] = {-OdGeExtentsHuge, -OdGeExtentsHuge, -OdGeExtentsHuge};
    void add(const double* point) {
      if (std::isnan(point[0]) || std::isnan(point[1]) || std::isnan(point[2])) return;
      for (int axis = 0; axis < 3; ++axis) {
        if (point[axis] < low[axis]) low[axis] = point[axis];
        if (point[axis] > high[axis]) high[axis] = point[axis];
      }
    }
    OdGeExtents3d extents() const {
      return OdGeExtents3d(OdGePoint3d(low[0], low[1], low[2]),
                           OdGePoint3d(high[0], high[1], high[2]));
    }
  };
  struct NotedInBlock {
    std::vector<NotedOnLayer> byLayer;
    std::size_t count = 0;
  };
  // Room for the next kRecordBlockSize records.
  void addRecordBlock();
  // Points the notes of the lines kept next at those of `owner` on `layer`, made when missing.
  void noteOnLayer(const OdDbStub* owner, const OdDbStub* layer);
  bool wordNamesRecord(OdUInt64 word) const { return word != 0 && word <= m_recordCount; }
  // The records in blocks of 2^kRecordBlockBits (256 KB, a whole number of the general heap's
  // 64 KB spans), which stay where they are as more come.
  static constexpr unsigned kRecordBlockBits = 12;
  static constexpr std::size_t kRecordBlockSize = std::size_t(1) << kRecordBlockBits;
  Record& recordOf(OdUInt64 word) {
    const std::size_t at = std::size_t(word - 1);
    return m_records[at >> kRecordBlockBits][at & (kRecordBlockSize - 1)];
  }
  const Record& recordOf(OdUInt64 word) const {
    const std::size_t at = std::size_t(word - 1);
    return m_records[at >> kRecordBlockBits][at & (kRecordBlockSize - 1)];
  }

  std::mutex m_lock;  // drawings drawn on several threads open their entities concurrently
  OdDbDatabase* m_database = nullptr;  // the drawing owns this source
  std::shared_ptr<const DwgFile> m_file;
  ReadRecord m_read = nullptr;
  std::vector<std::unique_ptr<Record[]>> m_records;
  std::size_t m_recordCount = 0;
  std::size_t m_linesKept = 0;
  std::unordered_map<const OdDbStub*, NotedInBlock> m_noted;  // by the block's stub
  // Where the line kept last was noted: lines come in runs of one block and layer. The block's
  // notes stay where they are (the map's nodes do not move); those of the layer are looked up
  // again whenever its block's list grows.
  const OdDbStub* m_lastNotedOwner = nullptr;
  NotedInBlock* m_lastNotedBlock = nullptr;
  NotedOnLayer* m_lastNotedOnLayer = nullptr;
};
using OdDbDwgLinesOnDemandPtr = OdSmartPtr<OdDbDwgLinesOnDemand>;
