// A recorded piece of drawing: a singly linked list of records, each holding its own copy of
// one conveyor primitive or one change of traits, each able to replay itself into any conveyor
// geometry. A cached entity is drawn once into a metafile and played whenever it is displayed
// again. Records live in memory only.
#pragma once

#include <functional>
#include "gi/OdGiConveyorGeometry.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"

class OdGiGeometryMetafile;
using OdGiGeometryMetafilePtr = OdSmartPtr<OdGiGeometryMetafile>;

class OdGiGeometryMetafile : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiGeometryMetafile);

  class Record {
   public:
    virtual ~Record() = default;
    virtual void playInto(OdGiConveyorGeometry& destination,
                          OdGiConveyorContext& context) const = 0;
    // The program's accounting of the record's memory (compared and summed, not exact).
    virtual OdUInt64 memoryUsage() const { return 8; }
    Record* next() const { return m_next; }
    void setNext(Record* next) { m_next = next; }

   private:
    Record* m_next = nullptr;
  };

  OdGiGeometryMetafile() = default;
  ~OdGiGeometryMetafile() override = default;
  OdGiGeometryMetafile(const OdGiGeometryMetafile&) = delete;
  OdGiGeometryMetafile& operator=(const OdGiGeometryMetafile&) = delete;

  // The records of a metafile kept as a list (the form the class's pseudo-constructor makes);
  // null for a packed one, which keeps no list.
  virtual Record* firstRecord() const { return nullptr; }
  // Takes ownership of the list starting at `record`; a packed metafile takes none and raises
  // "Not applicable", leaving the list with the caller.
  virtual void setFirstRecord(Record* record);
  // Visits every record, first to last. A packed metafile hands over, for the call, records
  // standing for its entries: the same kinds and values as the list it was packed from.
  virtual void forEachRecord(const std::function<void(const Record&)>& visit) const;
  // Plays every record, first to last.
  virtual void playAll(OdGiConveyorGeometry& destination, OdGiConveyorContext& context) const;
  virtual void deleteAllRecords() {}
  virtual OdUInt64 memoryUsage() const;
  // A finished recording moved into one block of memory that replays exactly the same: the
  // commonest records (traits, segments, plain polyline runs) become a few bytes each instead
  // of an object each; any other record is moved over as it is. `source` is left empty. A cache
  // keeps a recording per entity for a long time, so the bytes count.
  static OdGiGeometryMetafilePtr pack(OdGiGeometryMetafile& source);
};

// The list form of a metafile: what recording fills, record by record.
class OdGiRecordListMetafile : public OdGiGeometryMetafile {
 public:
  ~OdGiRecordListMetafile() override { deleteAllRecords(); }
  Record* firstRecord() const override { return m_first; }
  void setFirstRecord(Record* record) override { m_first = record; }
  void deleteAllRecords() override;

 private:
  Record* m_first = nullptr;
};
