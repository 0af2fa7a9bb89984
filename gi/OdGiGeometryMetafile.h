// A recorded piece of drawing: a singly linked list of records, each holding its own copy of
// one conveyor primitive or one change of traits, each able to replay itself into any conveyor
// geometry. A cached entity is drawn once into a metafile and played whenever it is displayed
// again. Records live in memory only.
#pragma once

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
  ~OdGiGeometryMetafile() override { deleteAllRecords(); }
  OdGiGeometryMetafile(const OdGiGeometryMetafile&) = delete;
  OdGiGeometryMetafile& operator=(const OdGiGeometryMetafile&) = delete;

  Record* firstRecord() const { return m_first; }
  // Takes ownership of the list starting at `record`.
  void setFirstRecord(Record* record) { m_first = record; }
  // Plays every record, first to last.
  virtual void playAll(OdGiConveyorGeometry& destination, OdGiConveyorContext& context) const;
  void deleteAllRecords();
  virtual OdUInt64 memoryUsage() const;
  // A finished recording moved into one block of memory that replays exactly the same: the
  // commonest records (traits, segments, plain polyline runs) become a few bytes each instead
  // of an object each; any other record is moved over as it is. `source` is left empty. A cache
  // keeps a recording per entity for a long time, so the bytes count.
  static OdGiGeometryMetafilePtr pack(OdGiGeometryMetafile& source);

 private:
  Record* m_first = nullptr;
};
