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

  // A plain record of its own (made for overwriting: a block of them is not cleared first).
  struct Record {
    OdUInt64 offset;  // where the object map finds it (its handle is its stub's)
    double ends[6];
    OdUInt64 owner;
    OdUInt64 layerHandle;
    OdDbStub* layer;  // set at its turn (keepLine), null until then
    OdUInt8 ownerMode;
    bool partlyRead;
    bool made;  // read into its object at least once
  };

  // A LINE record left unmade, where the object map finds it: the word its stub is bound by. In
  // line: every plain line of the drawing passes here as it is framed.
  OdUInt64 leave(const DwgObjectLocation& location, const Line& line) {
    if ((m_recordCount & (kRecordBlockSize - 1)) == 0) addRecordBlock();
    ++m_recordCount;
    Record& record = recordOf(m_recordCount);
    record.offset = location.offset;
    record.ends[0] = line.ends[0].x;
    record.ends[1] = line.ends[0].y;
    record.ends[2] = line.ends[0].z;
    record.ends[3] = line.ends[1].x;
    record.ends[4] = line.ends[1].y;
    record.ends[5] = line.ends[1].z;
    record.owner = line.owner;
    record.layerHandle = line.layer;
    record.layer = nullptr;
    record.ownerMode = line.ownerMode;
    record.partlyRead = line.partlyRead;
    record.made = false;
    return m_recordCount;
  }
  // What its record gave (leave), for its turn in the read, where it lies; null for a word
  // naming nothing.
  Record* recordAt(OdUInt64 word) { return wordNamesRecord(word) ? &recordOf(word) : nullptr; }
  // Its turn has come and its owner and layer resolved as its read resolves them: the line
  // draws from its kept values from now on, its ends noted with its block's. `kept` is the
  // record recordAt gave. In line: a drawing's lines come in runs of one block and layer.
  void keepLine(Record& kept, const OdDbStub* owner, OdDbStub* layer) {
    kept.layer = layer;
    ++m_linesKept;
    if (owner != m_lastNotedOwner || !m_lastNotedOnLayer || m_lastNotedOnLayer->layer != layer)
      noteOnLayer(owner, layer);
    // The ends themselves, as the line's own measure adds them.
    m_lastNotedOnLayer->add(kept.ends);
    m_lastNotedOnLayer->add(kept.ends + 3);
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
  // The records in blocks of 2^kRecordBlockBits, which stay where they are as more come.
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
