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
#include "gi/OdGiGeometry.h"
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

void OdDbDwgLinesOnDemand::addRecordBlock() {
  m_records.push_back(std::make_unique_for_overwrite<Record[]>(kRecordBlockSize));
}

void OdDbDwgLinesOnDemand::noteOnLayer(const OdDbStub* owner, const OdDbStub* layer) {
  if (owner != m_lastNotedOwner || !m_lastNotedBlock) {
    m_lastNotedOwner = owner;
    m_lastNotedBlock = &m_noted[owner];
  }
  std::vector<NotedOnLayer>& byLayer = m_lastNotedBlock->byLayer;
  std::size_t at = 0;
  while (at < byLayer.size() && byLayer[at].layer != layer) ++at;
  if (at == byLayer.size()) byLayer.push_back(NotedOnLayer{layer});
  m_lastNotedOnLayer = &byLayer[at];
}

std::size_t OdDbDwgLinesOnDemand::notedExtentsOf(const OdDbStub* owner, OdGeExtents3d& extents,
                                                 const LayerLeftOut& leftOut) const {
  extents = OdGeExtents3d();
  const auto found = m_noted.find(owner);
  if (found == m_noted.end()) return 0;
  for (const NotedOnLayer& noted : found->second.byLayer)
    if (!leftOut || !leftOut(noted.layer)) extents.addExt(noted.extents());
  return found->second.count;
}

bool OdDbDwgLinesOnDemand::extentsNoted(const OdDbStub* stub) const {
  const OdUInt64 word = odDbUnloadedWhere(stub);
  return wordNamesRecord(word) && recordOf(word).kept;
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
  const OdDbStub* const layer = record.keptLayer();
  if (!layer || layer->hasFlag(OdDbStubFlags::kErasedMask)) return false;
  ends[0].set(record.ends[0], record.ends[1], record.ends[2]);
  ends[1].set(record.ends[3], record.ends[4], record.ends[5]);
  normal = OdGeVector3d::kZAxis;
  drawsLike = layer;
  return true;
}

std::size_t OdDbDwgLinesOnDemand::keptLinesLike(OdDbStub* const* stubs, std::size_t count,
                                                const void* drawsLike, OdGiNestedLine* lines) {
  // The key is a layer's stub (keptLineOf): lines that draw like it are on it, and it is not
  // erased, as keptLineOf asks of each.
  const auto* layer = static_cast<const OdDbStub*>(drawsLike);
  if (!layer || layer->hasFlag(OdDbStubFlags::kErasedMask)) return 0;
  std::size_t taken = 0;
  for (; taken < count; ++taken) {
    OdDbStub* const stub = stubs[taken];
    if (!stub || (stub->flags() & kOdDbStubKeptLineMask) != OdDbStubFlags::kUnloaded ||
        stub->objectRaw() != this)
      break;
    const OdUInt64 word = odDbUnloadedWhere(stub);
    if (!wordNamesRecord(word)) break;
    const Record& record = recordOf(word);
    if (record.keptLayer() != layer) break;
    OdGiNestedLine& line = lines[taken];
    line.id = stub;
    line.ends[0].set(record.ends[0], record.ends[1], record.ends[2]);
    line.ends[1].set(record.ends[3], record.ends[4], record.ends[5]);
    line.normal = OdGeVector3d::kZAxis;
  }
  return taken;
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
