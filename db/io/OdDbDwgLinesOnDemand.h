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

  // A LINE record left unmade, where the object map finds it: the word its stub is bound by.
  OdUInt64 leave(const DwgObjectLocation& location, const Line& line);
  // What its record gave (leave), for its turn in the read; false for a word naming nothing.
  bool lineOf(OdUInt64 word, Line& line) const;
  // Its turn has come and its owner and layer resolved as its read resolves them: the line
  // draws from its kept values from now on, its ends noted with its block's.
  void keepLine(OdUInt64 word, const OdDbStub* owner, OdDbStub* layer);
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
  // The extents of the lines kept, noted by the block that owns them and their layer.
  bool notesByOwner() const override { return true; }
  std::size_t notedExtentsOf(const OdDbStub* owner, OdGeExtents3d& extents,
                             const LayerLeftOut& leftOut = nullptr) const override;
  bool extentsNoted(const OdDbStub* stub) const override;

 private:
  // The lines of one block kept: the union of their ends on each layer, and how many.
  struct NotedOnLayer {
    const OdDbStub* layer = nullptr;
    OdGeExtents3d extents;
  };
  struct NotedInBlock {
    std::vector<NotedOnLayer> byLayer;
    std::size_t count = 0;
  };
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
  // Where the line kept last was noted: lines come in runs of one block and layer.
  const OdDbStub* m_lastNotedOwner = nullptr;
  NotedInBlock* m_lastNotedBlock = nullptr;
  std::size_t m_lastNotedLayer = 0;
};
using OdDbDwgLinesOnDemandPtr = OdSmartPtr<OdDbDwgLinesOnDemand>;
