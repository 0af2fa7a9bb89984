#include "db/io/OdDbDwgLinesOnDemand.h"
#include "db/core/OdDbCoreHelpers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbResidentObject.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/io/OdDbOnDemandLoad.h"
#include "db/objects/proxies/OdDbProxyObject.h"
#include "platform/kernel/OdRxObjectImpl.h"

OdSmartPtr<OdDbDwgLinesOnDemand> OdDbDwgLinesOnDemand::create(OdDbDatabase* database,
                                                              std::shared_ptr<const DwgFile> file,
                                                              ReadRecord read) {
  OdSmartPtr<OdDbDwgLinesOnDemand> source = OdRxObjectImpl<OdDbDwgLinesOnDemand>::createObject();
  source->m_database = database;
  source->m_file = std::move(file);
  source->m_read = read;
  return source;
}

OdDbDwgLinesOnDemand::~OdDbDwgLinesOnDemand() = default;

OdUInt64 OdDbDwgLinesOnDemand::leave(const DwgObjectLocation& location, const Line& line) {
  if ((m_recordCount & (kRecordBlockSize - 1)) == 0)
    m_records.push_back(std::make_unique_for_overwrite<Record[]>(kRecordBlockSize));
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

bool OdDbDwgLinesOnDemand::lineOf(OdUInt64 word, Line& line) const {
  if (!wordNamesRecord(word)) return false;
  const Record& record = recordOf(word);
  line.ends[0].set(record.ends[0], record.ends[1], record.ends[2]);
  line.ends[1].set(record.ends[3], record.ends[4], record.ends[5]);
  line.owner = record.owner;
  line.layer = record.layerHandle;
  line.ownerMode = record.ownerMode;
  line.partlyRead = record.partlyRead;
  return true;
}

void OdDbDwgLinesOnDemand::keepLine(OdUInt64 word, const OdDbStub* owner, OdDbStub* layer) {
  if (!wordNamesRecord(word)) return;
  Record& record = recordOf(word);
  record.layer = layer;
  ++m_linesKept;
  if (owner != m_lastNotedOwner || !m_lastNotedBlock) {
    m_lastNotedOwner = owner;
    m_lastNotedBlock = &m_noted[owner];
    m_lastNotedLayer = 0;
  }
  std::vector<NotedOnLayer>& byLayer = m_lastNotedBlock->byLayer;
  if (m_lastNotedLayer >= byLayer.size() || byLayer[m_lastNotedLayer].layer != layer) {
    m_lastNotedLayer = 0;
    while (m_lastNotedLayer < byLayer.size() && byLayer[m_lastNotedLayer].layer != layer)
      ++m_lastNotedLayer;
    if (m_lastNotedLayer == byLayer.size()) byLayer.push_back({layer, OdGeExtents3d()});
  }
  // The ends themselves, as the line's own measure adds them.
  OdGeExtents3d& noted = byLayer[m_lastNotedLayer].extents;
  noted.addPoint(OdGePoint3d(record.ends[0], record.ends[1], record.ends[2]));
  noted.addPoint(OdGePoint3d(record.ends[3], record.ends[4], record.ends[5]));
  ++m_lastNotedBlock->count;
}

std::size_t OdDbDwgLinesOnDemand::notedExtentsOf(const OdDbStub* owner, OdGeExtents3d& extents,
                                                 const LayerLeftOut& leftOut) const {
  extents = OdGeExtents3d();
  const auto found = m_noted.find(owner);
  if (found == m_noted.end()) return 0;
  for (const NotedOnLayer& noted : found->second.byLayer)
    if (!leftOut || !leftOut(noted.layer)) extents.addExt(noted.extents);
  return found->second.count;
}

bool OdDbDwgLinesOnDemand::extentsNoted(const OdDbStub* stub) const {
  const OdUInt64 word = odDbUnloadedWhere(stub);
  return wordNamesRecord(word) && recordOf(word).layer != nullptr;
}

bool OdDbDwgLinesOnDemand::madeBefore(OdUInt64 word) const {
  return wordNamesRecord(word) && recordOf(word).made;
}

void OdDbDwgLinesOnDemand::markMade(OdUInt64 word) {
  if (wordNamesRecord(word)) recordOf(word).made = true;
}

OdRxClass* OdDbDwgLinesOnDemand::classOfUnloaded(const OdDbStub* stub) const {
  return wordNamesRecord(odDbUnloadedWhere(stub)) ? OdDbLine::desc() : nullptr;
}

std::vector<OdRxClass*> OdDbDwgLinesOnDemand::classesOfUnloaded() const {
  return {OdDbLine::desc()};
}

bool OdDbDwgLinesOnDemand::keptLineOf(const OdDbStub* stub, OdGePoint3d ends[2],
                                      OdGeVector3d& normal, const void*& drawsLike) {
  const OdUInt64 word = odDbUnloadedWhere(stub);
  if (!wordNamesRecord(word)) return false;
  const Record& record = recordOf(word);
  // Only a line whose fields were found plain at its turn; its layer, as its object would name
  // it, must still be there.
  if (!record.layer || record.layer->hasFlag(OdDbStubFlags::kErasedMask)) return false;
  ends[0].set(record.ends[0], record.ends[1], record.ends[2]);
  ends[1].set(record.ends[3], record.ends[4], record.ends[5]);
  normal = OdGeVector3d::kZAxis;
  drawsLike = record.layer;
  return true;
}

OdDbObject* OdDbDwgLinesOnDemand::loadObject(OdDbStub* stub) {
  const std::lock_guard<std::mutex> guard(m_lock);
  // The stub holds a reference of this source until the object takes its place: the drawing
  // holds another while it keeps the source, else this call does.
  const OdRxObjectPtr keepAlive = odDbKeepSourceWhileReading(this, m_database);
  const OdUInt64 word = odDbUnloadedWhere(stub);
  OdDbObject* read = nullptr;
  if (wordNamesRecord(word) && m_file && m_read) {
    Record& record = recordOf(word);
    OdRxObjectPtr created = OdDbLine::desc()->create();
    auto* object = static_cast<OdDbObject*>(odDbObjectOrNull(created.get()));
    if (object) {
      OdDbDatabaseImpl* drawing = OdDbDatabaseImpl::getImpl(stub->database());
      try {
        // Bound to its stub and read as the load reads its objects: the drawing marked as being
        // loaded, no undo; the read's changes are no changes of the drawing.
        const OdDbCore::SuppressUndo quiet(drawing, true);
        odDbReadAsLoaded(drawing, [&] {
          stub->setFlags(OdDbStubFlags::kUnloaded | OdDbStubFlags::kPlaceholder, false);
          stub->setObjectPointer(object);  // lets go of this source's reference
          // Framed again where the map found it: the same record the read framed.
          m_read(m_database, *m_file,
                 m_file->frameObject(DwgObjectLocation{stub->handle(), record.offset}), object);
        });
        odDbSettleReadBack(stub, object);
        created.detach();
        read = object;
        record.made = true;
      } catch (...) {
        read = nullptr;
      }
    }
  }
  if (!read) {
    // The record no longer reads: an entity that draws nothing and tells the drawing so takes
    // the place of what was read.
    return odDbStandInForUnreadable(stub, this, OdDbLine::desc());
  }
  // Marked only now: the caller's reference going first would otherwise send the object back.
  odDbMarkReadOnDemand(stub);
  return read;
}
