// The entity part of every entity record in DWG and DXF: owner mode, layer, linetype, colour,
// transparency, linetype scale, material, plot style, visual styles, visibility and lineweight,
// by file version, plus the in-memory form of copies, undo and cloning. References a DXF file
// names but cannot resolve while it loads are repaired afterwards by load resolvers.
#include <cstring>
#include <set>
#include <type_traits>
#include "db/core/values/OdDbColorObject.h"
#include "db/core/OdDbCoreHelpers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdDbDatabaseLink.h"
#include "db/core/database/OdDbDxfLoadResolver.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/object/OdDbIdMap.h"
#include "db/core/object/OdDbIdsKept.h"
#include "db/core/object/OdDbObjectFileFields.h"
#include "platform/dwg/OdDwgFileStream.h"
#include "platform/dxf/OdDbDxfInFiler.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdCachedCrossCast.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

// Markers as views whose length the compiler counts: every record asks for them.
using namespace std::string_view_literals;

namespace {
constexpr OdUInt32 kEntityReactorBatch = 0xFFFF;
// Owner chains are short (entity, block, or attribute, insert, block); a longer one is damage.
constexpr int kMaxOwnerChain = 64;
// Visual styles travel in DWG from the versions of AC1024 on (no tag has the number 28).
constexpr int kFirstVisualStyleVersion = 28;

OdDbObjectId ownerOf(const OdDbEntityImpl* record) {
  return record->m_pStub ? record->m_pStub->owner() : OdDbObjectId();
}
void setOwner(OdDbEntityImpl* record, const OdDbObjectId& owner) {
  if (record->m_pStub) record->m_pStub->setOwner(owner);
}

// The database's paper-space block. Asked by every entity a DXF read places in a block other
// than model space: while the database loads, the answer found first is kept (see
// OdDbDatabaseImpl::m_loadPaperSpace) instead of opening the block table for each.
OdDbObjectId paperSpaceBlock(OdDbDatabase* db) {
  OdDbDatabaseImpl* impl = OdDbDatabaseImpl::getImpl(db);
  if (!impl->m_beingLoaded) return db->idOfPaperSpaceBlock();
  OdDbDatabaseImpl::LoadPaperSpace& kept = impl->m_loadPaperSpace;
  const OdDbObjectId table = db->idOfBlockTable();
  if (kept.block.isNull() || kept.table != table) {
    kept.block = db->idOfPaperSpaceBlock();
    kept.table = kept.block.isNull() ? OdDbObjectId() : table;
  }
  return kept.block;
}

// The DXF filers of this system leave default values out.
bool includesDefaults(const OdDbDxfFiler*) { return false; }

bool isLinetypeByLayer(const OdDbDatabase* db, const OdDbObjectId& id) {
  return id.isNull() || (db && id == db->idOfByLayerLinetype());
}

OdString stubHandleText(const OdDbEntityImpl* record) {
  return record->m_pStub ? OdDbHandle(record->m_pStub->handle()).ascii() : OdString(u"0");
}

OdString recordNameOf(const OdDbObjectId& id) {
  if (id.isNull()) return OdString();
  OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
  const OdDbNamedRecord* named = odDbNamedRecord(object.get());
  return named ? named->recordName() : OdString();
}

// One repair report of a reference read from a file: an audit line on a recover, otherwise a
// warning to the host services.
void reportBadReference(const OdDbEntity* entity, OdDbFiler* filer, const OdString& value,
                        const OdString& fix, const OdChar* warningText) {
  if (OdDbAuditInfo* audit = filer->auditInfo()) {
    audit->printError(odDbGetObjectName(entity), value, OdString(u"Invalid"), fix);
    audit->addErrorsFound(1);
    audit->addErrorsFixed(1);
    return;
  }
  const OdDbEntityImpl* record = OdDbEntityImpl::getImpl(entity);
  if (OdDbDatabase* db = record->database(); db && db->appServices())
    db->appServices()->warning(OdString(warningText) + u"\n" + stubHandleText(record));
}

// Two-bool codes of linetype, material and plot style.
void writeTwoBools(OdDbDwgFiler* filer, int code) {
  filer->wrBool((code & 2) != 0);
  filer->wrBool((code & 1) != 0);
}
// The colour's short and the linetype scale of every entity: the loader's stream reads them in
// line (its filer calls, though final, were left out of line in the entity part).
template <class Filer>
[[gnu::always_inline]] inline OdInt16 readEntityShort(Filer* filer) {
  if constexpr (std::is_same_v<Filer, OdDwgFileStream>) return filer->main().readBitShort();
  return filer->rdInt16();
}
template <class Filer>
[[gnu::always_inline]] inline double readEntityDouble(Filer* filer) {
  if constexpr (std::is_same_v<Filer, OdDwgFileStream>) return filer->main().readBitDouble();
  return filer->rdDouble();
}
template <class Filer>
[[gnu::always_inline]] inline int readTwoBools(Filer* filer) {
  // The loader's stream takes both bits in one read.
  if constexpr (std::is_same_v<Filer, OdDwgFileStream>) return int(filer->main().readBits(2));
  const bool first = filer->rdBool();
  const bool second = filer->rdBool();
  return (first ? 2 : 0) | (second ? 1 : 0);
}

// The reactors and extension dictionary of the object part, for entities whose owner the owner
// mode already says. Same form as the object part's own file form.
void writeReactorsAndXDictionary(const OdDbEntityImpl* record, OdDbDwgFiler* filer) {
  std::vector<OdDbObjectId> kept;
  for (const OdDbObjectId& id : record->rare().m_persistentReactors)
    if (!id.isNullOrErased()) kept.push_back(id);
  filer->wrInt32(OdInt32(kept.size()));
  for (const OdDbObjectId& id : kept) filer->wrSoftPointerId(id);
  const int version = filer->dwgVersion();
  const OdDbObjectId xdict = record->rare().m_xDictionaryId;
  if (version < OdDb::vAC1018Pre) {
    filer->wrHardOwnershipId(xdict);
  } else {
    filer->wrBool(xdict.isNullOrErased());
    if (!xdict.isNullOrErased()) filer->wrHardOwnershipId(xdict);
  }
  if (version >= OdDb::vAC27First) filer->wrBool(record->isSet(OdDbStatus::kPersistent20));
}

template <class Filer>
void readReactorsAndXDictionary(OdDbEntityImpl* record, Filer* filer) {
  const OdInt32 count = filer->rdInt32();
  if (count < 0) throw OdError(eDwgObjectImproperlyRead);
  if (OdDbObjectRareFields* rare = record->rareIfAny()) rare->m_persistentReactors.clear();
  if (count > 0) {
    OdUInt32 remaining = OdUInt32(count);
    OdDbIdsKept kept;
    while (remaining > 0) {
      // Grow only as far as ids have arrived: a damaged count never forces one huge allocation.
      const OdUInt32 batch = remaining < kEntityReactorBatch ? remaining : kEntityReactorBatch;
      for (OdUInt32 i = 0; i < batch; ++i) {
        const OdDbObjectId id = filer->rdSoftPointerId();
        if (id.isNull()) continue;
        OdDbObjectIdArray& reactors = record->rareForWrite().m_persistentReactors;
        if (!kept.contains(reactors, id)) reactors.append(id);
      }
      remaining -= batch;
    }
  }
  bool readId = true;
  if (filer->dwgVersion() >= OdDb::vAC1018Pre) readId = !filer->rdBool();
  if (readId) {
    const OdDbObjectId xdict = filer->rdHardOwnershipId();
    if (record->m_pStub) record->storeXDictionaryId(xdict);
  }
  if (filer->dwgVersion() >= OdDb::vAC27First)
    record->setFlags(OdDbStatus::kPersistent20, filer->rdBool());
}

bool isBlockRecord(const OdDbObject* object) {
  static const OdString kName(u"AcDbBlockTableRecord");
  for (OdRxClass* cls = object ? object->isA() : nullptr; cls; cls = cls->parent())
    if (cls->name() == kName) return true;
  return false;
}

// The first block record up the owner chain of the entity, or null.
OdDbObjectId owningBlockOf(const OdDbEntityImpl* record) {
  OdDbObjectId id = ownerOf(record);
  for (int step = 0; step < kMaxOwnerChain && !id.isNull(); ++step) {
    OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
    if (!object) return OdDbObjectId();
    if (isBlockRecord(object.get())) return id;
    id = object->owningObjectId();
  }
  return OdDbObjectId();
}

// True when the owner chain reaches the paper-space block before the model-space block.
bool ownedByPaperSpace(const OdDbEntityImpl* record) {
  const OdDbDatabase* db = record->database();
  if (!db) return false;
  const OdDbObjectId paper = db->idOfPaperSpaceBlock();
  const OdDbObjectId model = db->idOfModelSpaceBlock();
  OdDbObjectId id = ownerOf(record);
  std::set<OdDbStub*> seen;
  for (int step = 0; step < kMaxOwnerChain && !id.isNull(); ++step) {
    if (id == paper) return true;
    if (id == model || !seen.insert(id.stub()).second) return false;
    OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
    if (!object) return false;
    id = object->owningObjectId();
  }
  return false;
}

OdString dxfLinetypeName(const OdDbDatabase* db, const OdDbObjectId& id, int version) {
  const bool upper = version <= OdDb::vAC14;
  if (db && id == db->idOfContinuousLinetype())
    return upper ? OdString(u"CONTINUOUS") : OdString(u"Continuous");
  if (db && id == db->idOfByBlockLinetype())
    return upper ? OdString(u"BYBLOCK") : OdString(u"ByBlock");
  return recordNameOf(id);
}

OdDbDatabaseImpl::LoadLayerSlot& loadLayerSlot(OdDbDatabaseImpl* impl, std::u16string_view name) {
  std::uint32_t hash = 2166136261u;
  for (const char16_t c : name) hash = (hash ^ c) * 16777619u;
  return impl->m_loadLayerSlots[hash & (OdDbDatabaseImpl::kLoadLayerSlots - 1)];
}

// Whether a layer memo slot holds the name: equality only, so the units are compared as bytes
// (every entity of a load asks). Names read from a file mostly come as the one string the
// reader shares for a repeated text, the string the slot keeps: then nothing is compared.
bool sameLayerName(const OdString& kept, std::u16string_view name) {
  const std::u16string_view text = kept.view();
  return text.size() == name.size() &&
         (text.data() == name.data() ||
          std::memcmp(text.data(), name.data(), name.size() * sizeof(char16_t)) == 0);
}

OdDbObjectId layerTableRecord(OdDbDatabase* db, const OdString& name) {
  if (!db || db->idOfLayerTable().isNull()) return OdDbObjectId();
  OdDbDatabaseImpl* impl = OdDbDatabaseImpl::getImpl(db);
  const bool loading = impl->m_beingLoaded;
  OdDbDatabaseImpl::LoadLayerSlot* slot = nullptr;
  if (loading) {
    const std::u16string_view text = name.view();
    slot = &loadLayerSlot(impl, text);
    if (sameLayerName(slot->name, text) && !slot->id.isErased()) return slot->id;
    auto found = impl->m_loadLayerNames.find(name);
    if (found != impl->m_loadLayerNames.end() && !found->second.isErased()) {
      *slot = {name, found->second};
      return found->second;
    }
  }
  OdDbObjectPtr table = db->idOfLayerTable().openObject(OdDb::kForRead);
  const OdDbRecordTable* records = odDbRecordTable(table.get());
  const OdDbObjectId id = records ? records->recordId(name) : OdDbObjectId();
  if (slot && !id.isNull()) {
    impl->m_loadLayerNames[name] = id;
    *slot = {name, id};
  }
  return id;
}

// The linetype record of a name, or ByLayer's (`byLayer`); null while the drawing has no
// linetype table (files of generators often have none).
OdDbObjectId linetypeTableRecord(OdDbDatabase* db, const OdString& name, bool byLayer = false) {
  if (!db || db->idOfLinetypeTable().isNull()) return OdDbObjectId();
  OdDbObjectPtr table = db->idOfLinetypeTable().openObject(OdDb::kForRead);
  const OdDbRecordTable* records = odDbRecordTable(table.get());
  if (!records) return OdDbObjectId();
  return byLayer ? records->specialRecordId(OdDbRecordTable::kByLayer) : records->recordId(name);
}
}  // namespace

OdDbObjectId odDbLayerNamedInDxf(OdDbDatabase* db, const OdString& name) {
  OdDbObjectId layer = layerTableRecord(db, name);
  if (layer.isNull()) [[unlikely]] {
    OdString trimmed = name;
    trimmed.trimLeft().trimRight();
    if (trimmed != name) layer = layerTableRecord(db, trimmed);
  }
  return layer;
}

bool odDbReadPlainEntityDxf(OdDbEntity* entity, const OdDbObjectId& layer) {
  OdDbEntityImpl* record = OdDbEntityImpl::getImpl(entity);
  OdDbStub* const stub = record->m_pStub;
  const OdDbDatabaseLink* link = record->link();
  // Anything the read would record or check (an undo recording, an object not yet marked
  // modified) goes through the whole read.
  if (!stub || (link && link->undoFiler()) || !record->writeCheckWouldChangeNothing()) return false;
  // The object part: no reactors, the owner the stub has (group 330 names it).
  if (OdDbObjectRareFields* rare = record->rareIfAny()) rare->m_persistentReactors.clear();
  // The entity part, as readDxfFields reads it from a file filer.
  record->m_setMarks = OdDbEntityImpl::kAllReadMarks;
  if (OdDbDatabase* db = record->database(); db && !ownerOf(record).isNull()) {
    const OdDbObjectId modelSpace = db->idOfModelSpaceBlock();
    if (ownerOf(record) != modelSpace && ownerOf(record) == paperSpaceBlock(db))
      setOwner(record, modelSpace);
  }
  record->takeLayer(layer, true, true);
  return true;
}

void odDbEndDxfRecordWithoutXdata(OdDbObject* object) {
  OdDbObjectImpl* impl = object->impl();
  if (impl->xdata()) impl->dropXdata();
  impl->setFlags(OdDbStatus::kXDataModified | OdDbStatus::kModified, true);
}

// ---- DWG ----------------------------------------------------------------------------------------

void OdDbEntity::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  const OdDbEntityImpl* record = OdDbEntityImpl::getImpl(this);
  OdDbDatabase* db = record->database();

  if (filer->filerType() != OdDb::kFileFiler) {
    OdDbObject::writeDwgFields(filer);
    const OdDb::FilerType kind = filer->filerType();
    filer->wrHardPointerId(record->entityRare().m_colorObjectId);
    filer->wrInt32(OdInt32(record->m_color));
    filer->wrInt32(OdInt32(record->m_transparency));
    filer->wrDouble(record->entityRare().m_linetypeScale);
    filer->wrHardPointerId(layerId());
    filer->wrHardPointerId(linetypeId());
    filer->wrUInt8(OdUInt8(record->m_plotStyleNameType < 0 ? 0 : record->m_plotStyleNameType));
    filer->wrHardPointerId(record->entityRare().m_plotStyleNameId);
    for (const OdDbObjectId& id : record->entityRare().m_visualStyleIds) filer->wrHardPointerId(id);
    filer->wrHardPointerId(record->entityRare().m_materialId);
    filer->wrInt16(OdInt16(record->m_flags & 0x1F));
    filer->wrUInt8(record->m_lineweightIndex);
    filer->wrUInt8(record->m_setMarks);
    if (kind == OdDb::kPageFiler) {
      filer->wrSoftPointerId(record->entityRare().m_links ? record->entityRare().m_links->previous
                                                          : OdDbObjectId());
      filer->wrSoftPointerId(record->entityRare().m_links ? record->entityRare().m_links->next
                                                          : OdDbObjectId());
    }
    if (kind != OdDb::kIdXlateFiler && kind != OdDb::kIdFiler && kind != OdDb::kPurgeFiler) {
      filer->wrInt32(OdInt32(record->entityRare().m_graphicsData.size()));
      if (!record->entityRare().m_graphicsData.empty())
        filer->wrBytes(record->entityRare().m_graphicsData.data(),
                       OdUInt32(record->entityRare().m_graphicsData.size()));
    }
    // Written per entity; the per-scale records themselves travel with their own objects.
    const OdDbContextDataSet* contexts = record->contextDataSetToRead();
    filer->wrBool(contexts != nullptr);
    return;
  }

  // Owner mode: model- and paper-space entities leave their owner to the two bools.
  const OdDbObjectId owner = ownerOf(record);
  if (db && !owner.isNull() && owner == db->idOfModelSpaceBlock()) {
    filer->wrBool(true);
    filer->wrBool(false);
    writeReactorsAndXDictionary(record, filer);
  } else if (db && !owner.isNull() && owner == db->idOfPaperSpaceBlock()) {
    filer->wrBool(false);
    filer->wrBool(true);
    writeReactorsAndXDictionary(record, filer);
  } else {
    filer->wrBool(false);
    filer->wrBool(false);
    OdDbObject::writeDwgFields(filer);
  }

  const int version = filer->dwgVersion();
  const OdDbObjectId linetype = linetypeId();
  if (version <= OdDb::vAC14) {
    filer->wrHardPointerId(layerId());
    const bool byLayer = isLinetypeByLayer(db, linetype);
    filer->wrBool(byLayer);
    if (!byLayer) filer->wrHardPointerId(linetype);
  }

  if (version <= OdDb::vAC15) {
    if (db && record->m_pStub) {
      // The links are consumed: a second save works them out from scratch.
      std::unique_ptr<OdDbEntityLinks> links = const_cast<OdDbEntityImpl*>(record)->takeLinks();
      const OdUInt64 handle = record->m_pStub->handle();
      const OdDbObjectId previous = links ? links->previous : OdDbObjectId();
      const OdDbObjectId next = links ? links->next : OdDbObjectId();
      const bool noLinks = !previous.isNull() && !next.isNull() &&
                           previous.handle() == handle - 1 && next.handle() == handle + 1;
      filer->wrBool(noLinks);
      if (!noLinks) {
        filer->wrSoftPointerId(previous);
        filer->wrSoftPointerId(next);
      }
    } else {
      filer->wrInt32(0);
      filer->wrInt32(0);
    }
  }

  if (version <= OdDb::vAC15) {
    filer->wrInt16(OdInt16(OdCmEntityColor::toColorIndex(record->m_color)));
  } else {
    OdUInt16 word = OdUInt16(OdCmEntityColor::toColorIndex(record->m_color) & 0x1FF);
    const bool hasTransparency = (record->m_transparency >> 24) != 0;
    if (hasTransparency) word |= 0x2000;
    const OdUInt8 method = OdUInt8(record->m_color >> 24);
    if (!record->entityRare().m_colorObjectId.isNullOrErased())
      word |= 0xC000;
    else if (method == 0xC2 || method == 0xC4)
      word |= 0x8000;
    filer->wrInt16(OdInt16(word));
    if (word & 0x8000) {
      if (word & 0x4000)
        filer->wrHardPointerId(record->entityRare().m_colorObjectId);
      else
        filer->wrInt32(OdInt32(record->m_color));
    }
    if (hasTransparency) filer->wrInt32(OdInt32(record->m_transparency));
  }

  filer->wrDouble(record->entityRare().m_linetypeScale);
  const OdInt16 invisible = (record->m_flags & OdDbEntityImpl::kInvisible) ? 1 : 0;
  if (version <= OdDb::vAC14) {
    filer->wrInt16(invisible);
    return;
  }

  filer->wrHardPointerId(layerId());
  if (isLinetypeByLayer(db, linetype))
    writeTwoBools(filer, 0);
  else if (db && linetype == db->idOfByBlockLinetype())
    writeTwoBools(filer, 1);
  else if (db && linetype == db->idOfContinuousLinetype())
    writeTwoBools(filer, 2);
  else {
    writeTwoBools(filer, 3);
    filer->wrHardPointerId(linetype);
  }

  if (version >= OdDb::vAC1021Pre) {
    const OdUInt8 kind = record->materialKind();
    writeTwoBools(filer, kind);
    if (kind == 3) filer->wrHardPointerId(resolvedMaterialId());
    filer->wrUInt8(OdUInt8(record->m_flags & 0x03));
  }

  // Plot style: type 0 -> (F,F), 2 -> (F,T), 1 -> (T,F), 3 -> (T,T) + pointer.
  switch (record->m_plotStyleNameType < 0 ? 0 : record->m_plotStyleNameType) {
    case 0:
      writeTwoBools(filer, 0);
      break;
    case 1:
      writeTwoBools(filer, 2);
      break;
    case 2:
      writeTwoBools(filer, 1);
      break;
    case 3: {
      OdDbObjectId id;
      plotStyleNameType(&id);
      if (id.isNull() && db) {
        OdDbObjectPtr dict = db->idOfPlotStyleNameDictionary(false).openObject();
        if (const OdDbEntryDictionary* entries = odDbEntryDictionary(dict.get()))
          id = entries->defaultEntryId();
      }
      writeTwoBools(filer, 3);
      filer->wrHardPointerId(id);
      break;
    }
    default:
      break;
  }

  if (version >= kFirstVisualStyleVersion) {
    for (const OdDbObjectId& id : record->entityRare().m_visualStyleIds) {
      filer->wrBool(!id.isNull());
      if (!id.isNull()) filer->wrHardPointerId(id);
    }
  }
  filer->wrInt16(invisible);
  filer->wrInt8(OdInt8(record->m_lineweightIndex));
}

namespace {
// The file form of the entity part. A template over the filer: the loader's filer is passed as
// itself, so that its reads are inline; any other filer goes through its virtual calls.
// `plain`: the write check has found that it would change nothing (loader's filer only).
template <class Filer>
OdResult readEntityFileFields(OdDbEntity* entity, OdDbEntityImpl* record, OdDbDatabase* db,
                              Filer* filer, bool plain = false) {
  record->m_setMarks = OdDbEntityImpl::kAllReadMarks;
  const int ownerMode = readTwoBools(filer);
  const bool model = (ownerMode & 2) != 0;
  const bool paper = (ownerMode & 1) != 0;
  if (model || paper) {
    if (db) setOwner(record, paper ? db->idOfPaperSpaceBlock() : db->idOfModelSpaceBlock());
    readReactorsAndXDictionary(record, filer);
  } else if constexpr (std::is_same_v<Filer, OdDwgFileStream>) {
    // The entity's write check has just run (OdDbEntity::readDwgFields).
    odDbReadObjectFileFieldsAfterCheck(entity, filer, plain);
  } else {
    const OdResult result = entity->OdDbObject::readDwgFields(filer);
    if (result != eOk) return result;
  }

  const int version = filer->dwgVersion();
  OdDbObjectId layer;
  OdDbObjectId linetype;
  bool linetypeRead = false;
  if (version <= OdDb::vAC14) {
    layer = filer->rdHardPointerId();
    if (!filer->rdBool()) {
      linetype = filer->rdHardPointerId();
      linetypeRead = true;
    }
  }

  if (version <= OdDb::vAC15) {
    if (db && record->m_pStub) {
      const bool noLinks = filer->rdBool();
      OdDbEntityLinks links;
      if (noLinks) {
        const OdUInt64 handle = record->m_pStub->handle();
        if (OdDbIdMap* map = record->link() ? record->link()->idMap() : nullptr) {
          links.previous = OdDbObjectId(map->find(handle - 1));
          links.next = OdDbObjectId(map->find(handle + 1));
        }
      } else {
        links.previous = filer->rdSoftPointerId();
        links.next = filer->rdSoftPointerId();
      }
      record->entityRareForWrite().m_links = std::make_unique<OdDbEntityLinks>(links);
      if (!links.next.isNull()) filer->addReference(links.next, OdDb::kSoftPointerRef);
    } else {
      filer->rdInt32();
      filer->rdInt32();
    }
  }

  if (version <= OdDb::vAC15) {
    OdInt16 index = readEntityShort(filer);
    odValidateColorIndex(index, filer, entity);
    OdCmEntityColor::assignColorIndex(record->m_color, index);
    record->storeRareId(&OdDbEntityRareFields::m_colorObjectId, OdDbObjectId());
  } else {
    const OdUInt16 word = OdUInt16(readEntityShort(filer));
    OdInt16 index = OdInt16(word & 0x1FF);
    odValidateColorIndex(index, filer, entity);
    OdCmEntityColor::assignColorIndex(record->m_color, index);
    record->storeRareId(&OdDbEntityRareFields::m_colorObjectId, OdDbObjectId());
    if (word & 0x8000) {
      if (word & 0x4000) {
        record->storeRareId(&OdDbEntityRareFields::m_colorObjectId, filer->rdHardPointerId());
      } else {
        // A bad colour method throws 5 here and fails the object's read.
        OdUInt32 color = record->m_color;
        OdCmEntityColor::assignRawColor(color, OdUInt32(filer->rdInt32()));
        record->m_color = color;
      }
    }
    if (word & 0x2000) record->m_transparency = OdUInt32(filer->rdInt32());
  }

  record->storeLinetypeScale(readEntityDouble(filer));

  // The codes after the layer are, on a drawing of 2010 or later, nearly always those of a plain
  // entity: no linetype, material, plot style or visual style named by handle, and visible. The
  // loader's stream then takes them all from one word: linetype (2 bits), material (2), shadow
  // byte (8), plot style (2), the visual style flags (3), the visibility's short as 0 (2) and
  // the lineweight byte (8).
  constexpr unsigned kPlainTailBits = 27;
  static_assert(OdDbEntityVisualStyles::kCount == 3, "three visual style flags in the plain tail");
  OdUInt64 tail = 0;
  bool plainTail = false;
  if (version > OdDb::vAC14) {
    // The loader's stream keeps the last layer read: runs of entities share one.
    if constexpr (std::is_same_v<Filer, OdDwgFileStream>)
      layer = filer->readRepeatedId(OdDb::kHardPointerRef, OdDwgFileStream::kLayerField);
    else
      layer = filer->rdHardPointerId();
    if constexpr (std::is_same_v<Filer, OdDwgFileStream>) {
      // Two tests where there were five, on every entity: no two-bool code of 3 (an object
      // named by handle) among the linetype, material and plot style, and the visual style
      // flags with the visibility short's code as one field of five bits.
      constexpr OdUInt64 kCodeLowBits = (1ull << 25) | (1ull << 23) | (1ull << 13);
      if (version >= kFirstVisualStyleVersion && filer->main().peekBits(kPlainTailBits, tail) &&
          (tail & (tail >> 1) & kCodeLowBits) == 0 && ((tail >> 8) & 0x1F) == 2) {
        plainTail = true;
        filer->main().skipBits(kPlainTailBits);
      }
    }
    switch (plainTail ? int((tail >> 25) & 3) : readTwoBools(filer)) {
      case 0:
        if constexpr (std::is_same_v<Filer, OdDwgFileStream>) {
          // Asked of the database once a read: nearly every entity is by layer.
          OdDbObjectId& kept = filer->keptStandardId(OdDwgFileStream::kByLayerLinetypeId);
          if (db && db == filer->database()) {
            if (kept.isNull()) kept = db->idOfByLayerLinetype();
            linetype = kept;
          } else {
            linetype = db ? db->idOfByLayerLinetype() : OdDbObjectId();
          }
        } else {
          linetype = db ? db->idOfByLayerLinetype() : OdDbObjectId();
        }
        break;
      case 1:
        linetype = db ? db->idOfByBlockLinetype() : OdDbObjectId();
        break;
      case 2:
        linetype = db ? db->idOfContinuousLinetype() : OdDbObjectId();
        break;
      default:
        linetype = filer->rdHardPointerId();
        linetypeRead = true;
        break;
    }
    // A plain tail names no object: on an entity without rare fields (nearly every one read)
    // its null ids would store nothing.
    const bool idsStayNull = plainTail && !record->entityRareIfAny();
    if (version >= OdDb::vAC1021Pre) {
      const int kind = plainTail ? int((tail >> 23) & 3) : readTwoBools(filer);
      if (!idsStayNull)
        record->storeRareId(&OdDbEntityRareFields::m_materialId,
                            kind == 3 ? filer->rdHardPointerId() : OdDbObjectId());
      record->setMaterialKind(OdUInt8(kind));
      const OdUInt8 shadow = plainTail ? OdUInt8(tail >> 15) : filer->rdUInt8();
      record->m_flags = OdUInt8((record->m_flags & ~0x03) | (shadow & 0x03));
    }
    switch (plainTail ? int((tail >> 13) & 3) : readTwoBools(filer)) {
      case 0:
        record->m_plotStyleNameType = 0;
        break;
      case 1:
        record->m_plotStyleNameType = 2;
        break;
      case 2:
        record->m_plotStyleNameType = 1;
        break;
      default:
        record->m_plotStyleNameType = 3;
        break;
    }
    if (!idsStayNull)
      record->storeRareId(&OdDbEntityRareFields::m_plotStyleNameId, record->m_plotStyleNameType == 3
                                                                        ? filer->rdHardPointerId()
                                                                        : OdDbObjectId());
    record->mark(OdDbEntityImpl::kPlotStyleSet);
    if (version >= kFirstVisualStyleVersion && !idsStayNull) {
      for (unsigned kind = 0; kind < OdDbEntityVisualStyles::kCount; ++kind)
        record->storeVisualStyleId(
            kind, !plainTail && filer->rdBool() ? filer->rdHardPointerId() : OdDbObjectId());
    }
  }
  const OdInt16 invisible = plainTail ? OdInt16(0) : filer->rdInt16();
  record->m_flags = OdUInt8((invisible & 1) ? (record->m_flags | OdDbEntityImpl::kInvisible)
                                            : (record->m_flags & ~OdDbEntityImpl::kInvisible));
  if (version > OdDb::vAC14) {
    // An index outside the table means "by layer", as the value it stands for does; kept raw, it
    // would be written back as a different index.
    const OdUInt8 index = odDbEntityIndexOfLineweight(
        odDbEntityLineweightOfIndex(plainTail ? OdUInt8(tail) : OdUInt8(filer->rdInt8())));
    record->m_lineweightIndex = index < 32 ? index : OdDbEntityImpl::kLineweightIndexByLayer;
  }

  // References that do not resolve are repaired and reported.
  if (!layer.isNull() && layer.isLoadedOrLoadable()) {
    record->m_layerId = layer;
  } else {
    record->m_layerId = OdDbObjectId();
    if (db) {
      reportBadReference(entity, filer,
                         OdString().format(u"Layer Id %ls", stubHandleText(record).c_str()),
                         OdString().format(u"Set to default Layer \"%ls\"",
                                           recordNameOf(db->idOfLayerZero()).c_str()),
                         u"Invalid Layer");
    }
  }
  if (!linetypeRead) {
    record->m_linetypeId = linetype;
  } else if (!linetype.isNullOrErased() && linetype.isLoadedOrLoadable()) {
    record->m_linetypeId = linetype;
  } else if (db) {
    reportBadReference(entity, filer,
                       OdString().format(u"LineType Id %ls", stubHandleText(record).c_str()),
                       OdString(u"Set to default LineType \"ByLayer\""), u"Undefined LineType");
    record->m_linetypeId = db->idOfByLayerLinetype();
  }
  return eOk;
}
}  // namespace

OdResult odDbReadEntityFileFields(OdDbEntity* entity, OdDwgFileStream* filer) {
  OdDbEntityImpl* record = OdDbEntityImpl::getImpl(entity);
  const bool plain = filer->isWriteChecked(entity) || record->writeCheckWouldChangeNothing();
  if (!plain) entity->assertWriteEnabled();
  return readEntityFileFields(entity, record, record->database(), filer, plain);
}

OdResult OdDbEntity::readDwgFields(OdDbDwgFiler* filer) {
  OdDbEntityImpl* record = OdDbEntityImpl::getImpl(this);
  OdDbDatabase* db = record->database();
  // The loader's own filer is read without a virtual call per field. Every entity of a load
  // comes here made and marked modified, with no undo recorded: its write check, which would
  // change nothing then, is made once for the entity and its object part.
  if (filer->filerType() == OdDb::kFileFiler) {
    if (OdDwgFileStream* stream = odCachedCrossCast<OdDwgFileStream>(filer))
      return odDbReadEntityFileFields(this, stream);
  }
  assertWriteEnabled();

  if (filer->filerType() != OdDb::kFileFiler) {
    const OdResult result = OdDbObject::readDwgFields(filer);
    if (result != eOk) return result;
    const OdDb::FilerType kind = filer->filerType();
    record->storeRareId(&OdDbEntityRareFields::m_colorObjectId, filer->rdHardPointerId());
    const OdUInt32 word = OdUInt32(filer->rdInt32());
    OdCmEntityColor::assignRawColor(record->m_color, word);
    record->m_transparency = OdUInt32(filer->rdInt32());
    record->storeLinetypeScale(filer->rdDouble());
    record->m_layerId = filer->rdHardPointerId();
    record->m_linetypeId = filer->rdHardPointerId();
    record->m_plotStyleNameType = OdInt8(filer->rdUInt8());
    record->mark(OdDbEntityImpl::kPlotStyleSet);
    record->storeRareId(&OdDbEntityRareFields::m_plotStyleNameId, filer->rdHardPointerId());
    for (unsigned kind = 0; kind < OdDbEntityVisualStyles::kCount; ++kind)
      record->storeVisualStyleId(kind, filer->rdHardPointerId());
    record->storeRareId(&OdDbEntityRareFields::m_materialId, filer->rdHardPointerId());
    record->m_flags = OdUInt8(filer->rdInt16());
    record->m_lineweightIndex = filer->rdUInt8();
    record->m_setMarks = filer->rdUInt8();
    if (kind == OdDb::kPageFiler) {
      const OdDbObjectId previous = filer->rdSoftPointerId();
      const OdDbObjectId next = filer->rdSoftPointerId();
      if (!previous.isNull() || !next.isNull())
        record->entityRareForWrite().m_links =
            std::make_unique<OdDbEntityLinks>(OdDbEntityLinks{previous, next});
    }
    if (kind != OdDb::kIdXlateFiler && kind != OdDb::kIdFiler && kind != OdDb::kPurgeFiler) {
      std::vector<OdUInt8> graphics = filer->rdCountedBytes(filer->rdInt32());
      if (!graphics.empty() || record->entityRareIfAny())
        record->entityRareForWrite().m_graphicsData = std::move(graphics);
    }
    filer->rdBool();  // the per-scale records travel with their own objects
    return eOk;
  }

  return readEntityFileFields(this, record, db, filer);
}

// ---- DXF ----------------------------------------------------------------------------------------

void OdDbEntity::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbObject::writeDxfFields(filer);
  const OdDbEntityImpl* record = OdDbEntityImpl::getImpl(this);
  OdDbDatabase* db = record->database();
  const int version = filer->dwgVersion();
  const bool defaults = includesDefaults(filer);
  filer->wrSubclassMarker(OdString(u"AcDbEntity"));

  const OdDbObjectId block = owningBlockOf(record);
  if (filer->filerType() == OdDb::kBagFiler) {
    // The layout name ("410") belongs to the block record's own interface, which the core does
    // not reach; the space flag is enough to put the entity back.
    const bool paper = db && !block.isNull() && block != db->idOfModelSpaceBlock();
    filer->wrInt16(67, paper ? 1 : 0);
  } else if (db && !block.isNull() && block == db->idOfPaperSpaceBlock()) {
    filer->wrInt16(67, 1);
  }

  const OdDbObjectId layer = layerId();
  if (!layer.isNullOrErased()) filer->wrName(8, recordNameOf(layer));

  const OdDbObjectId linetype = record->m_linetypeId;
  if (!isLinetypeByLayer(db, linetype)) filer->wrName(6, dxfLinetypeName(db, linetype, version));

  if (version >= OdDb::vAC1021Pre) {
    const OdDbObjectId material = resolvedMaterialId();
    const bool set = !record->entityRare().m_materialId.isNull() || record->materialKind() != 0;
    bool byLayerMaterial = false;
    if (db && !material.isNull()) {
      OdDbObjectPtr dict = db->idOfMaterialDictionary(false).openObject();
      if (const OdDbEntryDictionary* entries = odDbEntryDictionary(dict.get()))
        byLayerMaterial = entries->findIdByName(OdString(u"ByLayer")) == material;
    }
    if (defaults || (set && !byLayerMaterial)) filer->wrObjectId(347, material);
  }

  OdCmColor colour = color();
  if (colour.colorMethodByte() > 0xC2 && colour.colorIndex() == OdCmEntityColor::kACInone)
    colour.setColorMethod(OdCmEntityColor::kByLayer);
  if (!colour.isByLayer() || defaults) colour.writeDxfColor(filer, 0);

  if (version >= OdDb::vAC1018Pre && (record->m_transparency >> 24) != 0)
    filer->wrInt32(440, OdInt32(record->m_transparency));
  if (record->m_flags & OdDbEntityImpl::kInvisible) filer->wrInt16(60, 1);
  if (record->entityRare().m_linetypeScale != 1.0 || defaults)
    filer->wrDouble(48, record->entityRare().m_linetypeScale);

  if (version >= OdDb::vAC150) {
    if (record->m_lineweightIndex != OdDbEntityImpl::kLineweightIndexByLayer || defaults)
      filer->wrInt16(370, OdInt16(odDbEntityLineweightOfIndex(record->m_lineweightIndex)));
    OdDbObjectId plotStyle;
    const OdInt8 type = plotStyleNameType(&plotStyle);
    if (type == 3) {
      if (plotStyle.isNull() && db) {
        OdDbObjectPtr dict = db->idOfPlotStyleNameDictionary(false).openObject();
        if (const OdDbEntryDictionary* entries = odDbEntryDictionary(dict.get()))
          plotStyle = entries->defaultEntryId();
      }
      filer->wrObjectId(390, plotStyle);
    } else if (type == 1 || type == 2) {
      filer->wrInt16(380, type);
    }
  }
  if (version >= OdDb::vAC1021Pre) {
    const OdUInt8 shadows = OdUInt8(record->m_flags & 0x03);
    if (shadows || defaults) filer->wrInt8(284, OdInt8(shadows));
  }
}

OdResult OdDbEntity::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult result = OdDbObject::readDxfFields(filer);
  if (result != eOk) return result;
  // The loader's own filer (every entity of a DXF load) is read without a virtual call per
  // group.
  OdDbDxfInFiler* const in = odCachedCrossCast<OdDbDxfInFiler>(filer);
  if (!(in ? in->atSubclassNamed(u"AcDbEntity"sv) : filer->atSubclassNamed(u"AcDbEntity"sv)))
    return eOk;
  OdDbEntityImpl* record = OdDbEntityImpl::getImpl(this);
  if (filer->filerType() == OdDb::kFileFiler) {
    record->m_setMarks = OdDbEntityImpl::kAllReadMarks;
    // Group 67 says paper space; without it the entity is in model space. (Model space, where
    // most entities lie, is asked first: its id is kept, the paper space's is looked up.)
    if (OdDbDatabase* db = record->database(); db && !ownerOf(record).isNull()) {
      const OdDbObjectId modelSpace = db->idOfModelSpaceBlock();
      if (ownerOf(record) != modelSpace && ownerOf(record) == paperSpaceBlock(db))
        setOwner(record, modelSpace);
    }
  }
  std::vector<OdUInt8> graphics;
  const auto readGroups = [&](auto* filer) {
    while (!filer->atEndOfObject() && !filer->atExtendedData()) {
      if (const int next = filer->peekGroupCode(); next == 100 || next == 101) break;
      const int code = filer->nextItem();
      record->readDxfGroup(this, filer, code, graphics);
    }
  };
  if (in)
    readGroups(in);
  else
    readGroups(filer);
  if (!graphics.empty()) record->entityRareForWrite().m_graphicsData = std::move(graphics);
  return eOk;
}

namespace {

// Leaves the entity's layer to the end of the load. Under a DXF loader the entities naming one
// missing layer share a resolver (per load and name), so a file without a LAYER table costs one
// resolver per layer name, not one per entity.
void deferMissingLayer(OdDbDatabase* db, const OdDbObjectId& entityId, const OdString& name,
                       OdDbDxfFiler* filer) {
  auto* loader = filer ? dynamic_cast<OdDxfLoaderController*>(filer->controller()) : nullptr;
  if (loader && db && OdDbDatabaseImpl::getImpl(db)->m_beingLoaded) {
    OdDbDatabaseImpl* impl = OdDbDatabaseImpl::getImpl(db);
    auto found = impl->m_loadMissingLayers.find(name);
    if (found != impl->m_loadMissingLayers.end() && found->second.first == loader &&
        static_cast<MissingLayerReferenceResolver*>(found->second.second.get())
            ->addEntity(entityId))
      return;
    auto resolver = OdRxObjectImpl<MissingLayerReferenceResolver>::createObject();
    resolver->set(db, entityId, name);
    impl->m_loadMissingLayers[name] = {loader, OdRxObjectPtr(resolver.get())};
    loader->queue(resolver.get());
    return;
  }
  auto resolver = OdRxObjectImpl<MissingLayerReferenceResolver>::createObject();
  resolver->set(db, entityId, name);
  odRegisterDxfLoadResolver(resolver.get(), filer);
}

}  // namespace

void OdDbEntityImpl::readDxfGroup(OdDbEntity* entity, OdDbDxfFiler* filer, int code,
                                  std::vector<OdUInt8>& graphics) {
  OdDbDatabase* db = database();
  // Every entity names its layer; the other groups are rarer.
  if (code == 8) [[likely]] {
    const OdString name = filer->rdString();
    if (name.isEmpty()) {
      m_layerId = db ? db->idOfLayerZero() : OdDbObjectId();
      return;
    }
    const OdDbObjectId layer = odDbLayerNamedInDxf(db, name);
    if (layer.isNull()) [[unlikely]] {
      deferMissingLayer(db, objectId(), name, filer);
      return;
    }
    // The read's write check covers this change of the same open: without an undo recorder,
    // which would take the state once more, the layer is set as setLayerId sets it, without
    // a second check.
    if (const OdDbDatabaseLink* link = this->link(); m_pStub && (!link || !link->undoFiler())) {
      takeLayer(layer, true, true);
    } else {
      entity->setLayerId(layer, true, true);
    }
    return;
  }
  switch (code) {
    case 6: {
      const OdString name = filer->rdString();
      if (!db) throw OdError(eNoDatabase);
      if (!linetypeTableRecord(db, name).isNull()) {
        setLinetypeByNameForLoad(entity, name, filer->auditInfo());
        break;
      }
      // A file without LTYPE table, or without its standard records, gets them at the end of
      // the load: the name is resolved then (at once outside a load).
      auto resolver = OdRxObjectImpl<MissingLinetypeReferenceResolver>::createObject();
      resolver->set(db, objectId(), name, filer->auditInfo());
      odRegisterDxfLoadResolver(resolver.get(), filer);
      break;
    }
    case 39:
      setThickness(filer->rdDouble());
      break;
    case 48:
      storeLinetypeScale(filer->rdDouble());
      break;
    case 60:
      if (filer->rdInt16() != 0)
        m_flags |= kInvisible;
      else
        m_flags = OdUInt8(m_flags & ~kInvisible);
      break;
    case 62:
    case 420:
    case 430: {
      filer->pushBackItem();
      OdCmColor colour;
      colour.readDxfColor(filer, 0);
      OdUInt32 word = colour.color();
      if ((word >> 24) > 0xC2 && OdCmEntityColor::toColorIndex(word) == OdCmEntityColor::kACInone)
        OdCmEntityColor::assignColorIndex(word, OdCmEntityColor::kACIbyLayer);
      OdUInt32 checked = m_color;
      OdCmEntityColor::assignRawColor(checked, word);
      m_color = checked;
      storeRareId(&OdDbEntityRareFields::m_colorObjectId, OdDbObjectId());
      if (!colour.colorName().isEmpty()) {
        auto resolver = OdRxObjectImpl<ColorNameDxfLoadResolver>::createObject();
        resolver->set(db, objectId(), colour.namesKey());
        odRegisterDxfLoadResolver(resolver.get(), filer);
      }
      break;
    }
    case 67: {
      const bool paper = filer->rdInt16() != 0;
      if (!db || !m_pStub) break;
      const OdDbObjectId owner = m_pStub->owner();
      if (paper && !owner.isNull() && owner == db->idOfModelSpaceBlock())
        m_pStub->setOwner(db->idOfPaperSpaceBlock());
      else if (!paper && !owner.isNull() && owner == db->idOfPaperSpaceBlock())
        m_pStub->setOwner(db->idOfModelSpaceBlock());
      break;
    }
    case 284:
      m_flags = OdUInt8((m_flags & ~0x03) | (OdUInt8(filer->rdInt8()) & 0x03));
      break;
    case 310: {
      const std::vector<OdUInt8> chunk = filer->rdBinaryChunk();
      graphics.insert(graphics.end(), chunk.begin(), chunk.end());
      break;
    }
    case 347:
      entity->setMaterialId(filer->rdObjectId(), true);
      break;
    case 348:
      storeVisualStyleId(0, filer->rdObjectId());
      break;
    case 370:
      m_lineweightIndex = odDbEntityIndexOfLineweight(filer->rdInt16());
      break;
    case 380:
      m_plotStyleNameType = OdInt8(filer->rdInt16());
      mark(kPlotStyleSet);
      break;
    case 390:
      storeRareId(&OdDbEntityRareFields::m_plotStyleNameId, filer->rdObjectId());
      m_plotStyleNameType = 3;
      mark(kPlotStyleSet);
      break;
    case 440:
      m_transparency = OdUInt32(filer->rdInt32());
      break;
    case 480:
    case 481:
      filer->rdString();
      break;
    default:
      break;
  }
}

void OdDbEntityImpl::setLinetypeByNameForLoad(OdDbEntity* entity, const OdString& name,
                                              OdDbAuditInfo* auditInfo) {
  OdDbDatabase* db = database();
  if (!db) throw OdError(eNoDatabase);
  OdDbObjectId id = linetypeTableRecord(db, name);
  if (id.isNull()) {
    // Without a linetype table the null id stands for ByLayer.
    id = linetypeTableRecord(db, name, true);
    if (auditInfo) {
      auditInfo->printError(odDbGetObjectName(entity),
                            OdString().format(u"LineType name \"%ls\"", name.c_str()),
                            OdString(u"Invalid"), OdString(u"Set to default LineType \"ByLayer\""));
      auditInfo->addErrorsFound(1);
      auditInfo->addErrorsFixed(1);
    }
  }
  entity->setLinetypeId(id, true);
}

// ---- R12 DXF ------------------------------------------------------------------------------------

void OdDbEntity::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  const OdDbEntityImpl* record = OdDbEntityImpl::getImpl(this);
  OdDbDatabase* db = record->database();
  const int version = filer->dwgVersion();
  if (record->m_pStub && version >= 12) {
    const bool blockEnd = isA() && isA()->name() == OdString(u"AcDbBlockEnd");
    if (version >= 14 || !blockEnd) filer->wrHandle(5, OdDbHandle(record->m_pStub->handle()));
  }
  if (ownedByPaperSpace(record)) filer->wrInt16(67, 1);
  filer->wrName(8, recordNameOf(layerId()));
  const OdDbObjectId linetype = record->m_linetypeId;
  if (!isLinetypeByLayer(db, linetype)) filer->wrName(6, dxfLinetypeName(db, linetype, version));
  if ((record->m_color >> 24) != OdCmEntityColor::kByLayer)
    filer->wrInt16(62, OdCmEntityColor::toColorIndex(record->m_color));
}

namespace {

// The groups of the object and entity parts: what a record of a class without groups of its own
// may hold.
bool isEntityPartGroup(int code) {
  switch (code) {
    case 5:
    case 6:
    case 8:
    case 39:
    case 48:
    case 60:
    case 62:
    case 67:
    case 92:
    case 102:
    case 105:
    case 160:
    case 284:
    case 310:
    case 330:
    case 347:
    case 348:
    case 360:
    case 370:
    case 380:
    case 390:
    case 420:
    case 430:
    case 440:
    case 480:
    case 481:
      return true;
    default:
      return false;
  }
}

}  // namespace

OdResult OdDbEntity::readDxfR12Fields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  OdDbEntityImpl* record = OdDbEntityImpl::getImpl(this);
  std::vector<OdUInt8> graphics;  // R12 carries no entity graphics worth keeping
  // Only a record of a later file without subclass markers comes here above R12: a class that
  // reads no groups of its own in this form would lose those the record holds.
  const bool later = filer->dwgVersion() > OdDb::vAC09;
  bool groupsLost = false;
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    if (later && !isEntityPartGroup(code)) groupsLost = true;
    record->readDxfGroup(this, filer, code, graphics);
  }
  return groupsLost ? eNotApplicable : eOk;
}

// ---- load resolvers -----------------------------------------------------------------------------

void ColorNameDxfLoadResolver::resolve(OdDbDxfFiler*) {
  if (m_entityId.isNullOrErased()) return;
  OdDbObjectPtr object = m_entityId.openObject(OdDb::kForWrite);
  auto* entity = dynamic_cast<OdDbEntity*>(object.get());
  if (!entity) return;
  OdDbEntityImpl* record = OdDbEntityImpl::getImpl(entity);
  if (m_key.find(u'$') < 0) return;
  const OdDbObjectId colorId =
      odFindOrAddColorObject(m_database ? m_database : record->database(), m_key, record->m_color);
  OdDbObjectPtr colorObject = colorId.openObject();
  const OdDbColorObject* named = odDbColorObject(colorObject.get());
  record->storeRareId(
      &OdDbEntityRareFields::m_colorObjectId,
      named && named->cmColor().color() == record->m_color ? colorId : OdDbObjectId());
}

void MissingLinetypeReferenceResolver::resolve(OdDbDxfFiler*) {
  if (m_entityId.isNullOrErased()) return;
  OdDbObjectPtr object = m_entityId.openObject(OdDb::kForWrite);
  auto* entity = dynamic_cast<OdDbEntity*>(object.get());
  if (!entity || !OdDbEntityImpl::getImpl(entity)->database()) return;
  OdDbEntityImpl::getImpl(entity)->setLinetypeByNameForLoad(entity, m_linetypeName, m_auditInfo);
}

void MissingLayerReferenceResolver::resolve(OdDbDxfFiler*) {
  m_resolved = true;
  const std::vector<OdDbObjectId> entityIds = std::move(m_entityIds);
  m_entityIds.clear();
  OdDbObjectId layer;
  // Whether a layer is hidden (its name starts with "*"), asked once per layer: the entities of
  // one name nearly all come from the same layer "0".
  OdDbObjectId lastAsked;
  bool lastHidden = false;
  const auto hidden = [&](const OdDbObjectId& id) {
    if (id != lastAsked) {
      const OdString name = recordNameOf(id);
      lastAsked = id;
      lastHidden = !name.isEmpty() && name[0] == u'*';
    }
    return lastHidden;
  };
  bool layerHidden = false;
  for (const OdDbObjectId& entityId : entityIds) {
    if (entityId.isNullOrErased()) continue;
    OdDbObjectPtr object = entityId.openObject(OdDb::kForWrite);
    auto* entity = dynamic_cast<OdDbEntity*>(object.get());
    OdDbDatabase* db = m_database ? m_database : (entity ? entity->impl()->database() : nullptr);
    if (!entity || !db) continue;
    // The layer is looked up (or made) once, for the first entity still there.
    if (layer.isNull()) {
      OdDbObjectPtr table = db->idOfLayerTable().openObject(OdDb::kForRead);
      OdDbRecordTable* records = odDbRecordTable(table.get());
      if (!records) return;
      layer = records->recordId(m_layerName);
      if (layer.isNull()) {
        OdDbObjectPtr created = OdDbCore::newObjectOfClass(u"AcDbLayerTableRecord");
        try {
          OdDbCore::asNamedRecord(created.get())->setRecordName(m_layerName);
        } catch (const OdError&) {
          // A name the layer record refuses stays unresolved: the entities keep layer "0".
          if (db->appServices())
            db->appServices()->warning(
                OdString().format(u"Layer \"%ls\" not created: invalid name", m_layerName.c_str()));
          return;
        }
        table->upgradeToWrite();
        layer = records->addRecord(created.get());
      }
      layerHidden = hidden(layer);
    }
    // setLayerId refuses to move an entity to or from a hidden layer; with both layers known
    // not to be hidden, and no owned entities to pass the layer on to, it need not ask again.
    const bool checked = !layerHidden && !OdDbEntityImpl::getImpl(entity)->entityContainer() &&
                         !hidden(OdDbEntityImpl::getImpl(entity)->m_layerId);
    entity->setLayerId(layer, true, checked);
  }
}
