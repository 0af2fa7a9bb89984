// The plainest LINEs of a DWG drawing (2010 on) left in the object data the read holds
// decompressed (OdDbObjectsOnDemand.h of db/core): the read decodes each such record's fields
// at its turn without making its object, and keeps its two ends and its layer, which are all a
// picture needs of it. Opening one reads its record then, as the read would have read it.
//
// A line is kept only when its object would take every trait from its layer: no extended data,
// graphics, reactors or extension dictionary, colour, linetype, material, plot style and
// lineweight by layer, no visual style, visible, a linetype scale of 1, no thickness and the
// world Z axis as its normal.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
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

  static OdSmartPtr<OdDbDwgLinesOnDemand> create(OdDbDatabase* database,
                                                 std::shared_ptr<const DwgFile> file,
                                                 ReadRecord read);
  ~OdDbDwgLinesOnDemand() override;

  // A LINE record left unmade, its stub bound to this source by the word this answers.
  OdUInt64 leave(const DwgRawObject& raw);
  // The record of a word (leave), for its turn in the read.
  const DwgRawObject& recordOf(OdUInt64 word) const { return m_records[std::size_t(word - 1)].raw; }
  // Its turn has come and its fields were found plain: its ends and its layer are kept.
  void keepLine(OdUInt64 word, const OdGePoint3d& start, const OdGePoint3d& end, OdDbStub* layer);
  // Whether the record was read into its object already (an open before its turn).
  bool madeBefore(OdUInt64 word) const;
  // The object of a record whose fields were not plain, read now at its turn.
  void markMade(OdUInt64 word);

  std::size_t linesKept() const { return m_linesKept; }

  OdDbObject* loadObject(OdDbStub* stub) override;
  OdRxClass* classOfUnloaded(const OdDbStub* stub) const override;
  std::vector<OdRxClass*> classesOfUnloaded() const override;
  bool keptLineOf(const OdDbStub* stub, OdGePoint3d ends[2], OdGeVector3d& normal,
                  const void*& drawsLike) override;

 private:
  struct Record {
    DwgRawObject raw;
    OdGePoint3d ends[2];
    OdDbStub* layer = nullptr;  // set once its fields were found plain
    bool made = false;          // read into its object at least once
  };
  bool wordNamesRecord(OdUInt64 word) const { return word != 0 && word <= m_records.size(); }

  std::mutex m_lock;  // drawings drawn on several threads open their entities concurrently
  OdDbDatabase* m_database = nullptr;  // the drawing owns this source
  std::shared_ptr<const DwgFile> m_file;
  ReadRecord m_read = nullptr;
  std::vector<Record> m_records;
  std::size_t m_linesKept = 0;
};
using OdDbDwgLinesOnDemandPtr = OdSmartPtr<OdDbDwgLinesOnDemand>;
