// What an older file version cannot hold of an entity (lineweight, true and book colours,
// material, shadows, visual styles) travels as extended data of "ACAD" behind marker strings when
// saving, and is taken back after reading. The restore runs on every read, so damaged data is
// reported and skipped, never thrown out of the read.
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/entity/OdDbAnnotativeSave.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/header/OdDbSaveSettings.h"
#include "db/core/values/OdDbColorObject.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbFiler.h"
#include "platform/kernel/OdError.h"

namespace {
const OdChar kAcad[] = u"ACAD";
const OdChar kNoName[] = u"$$NoName$$";

OdResBufPtr handleItem(const OdDbObjectId& id) {
  return OdResBuf::newRb(1005, OdDbHandle(id.handle()));
}

// Inserts `items` (a chain) directly after the 1001 head of `chain`.
void insertAfterHead(OdResBuf* head, OdResBufPtr items) {
  if (!head || items.isNull()) return;
  OdResBufPtr rest(head->next());
  items->last()->setNext(rest.get());
  head->setNext(items.get());
}

OdResBufPtr chainOf(std::initializer_list<OdResBufPtr> items) {
  OdResBufPtr head;
  OdResBuf* tail = nullptr;
  for (const OdResBufPtr& item : items) {
    if (!tail)
      head = item;
    else
      tail->setNext(item.get());
    tail = item.get();
  }
  return head;
}

// The chain of "ACAD" as a list of items after its 1001 head, for consuming markers.
struct AcadChain {
  std::vector<OdResBufPtr> items;
  bool changed = false;

  // Takes the items of a chain of its own (extended data is handed out as a fresh chain).
  explicit AcadChain(OdResBuf* chain) {
    for (OdResBuf* item = chain ? chain->next() : nullptr; item; item = item->next())
      items.push_back(OdResBufPtr(item));
  }
  // The position of the first 1000 item equal to `marker` (ignoring case), or npos.
  std::size_t find(const OdChar* marker) const {
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i]->restype() == 1000 && items[i]->getString().iCompare(marker) == 0) return i;
    return std::string::npos;
  }
  const OdResBuf* at(std::size_t i) const { return i < items.size() ? items[i].get() : nullptr; }
  void erase(std::size_t from, std::size_t count) {
    const std::size_t end = std::min(items.size(), from + count);
    items.erase(items.begin() + std::ptrdiff_t(from), items.begin() + std::ptrdiff_t(end));
    changed = true;
  }
  OdResBufPtr toChain() const {
    OdResBufPtr head = OdResBuf::newRb(1001, OdString(kAcad));
    OdResBuf* tail = head.get();
    for (const OdResBufPtr& item : items) tail = tail->setNext(item.get());
    tail->setNext(nullptr);
    return head;
  }
};

// A damaged round-trip item: an audit line on a recover, otherwise a warning.
void reportDamaged(const OdDbObject* object, OdDbAuditInfo* audit, const OdString& marker) {
  const OdString value = OdString().format(u"Round-trip data \"%ls\"", marker.c_str());
  if (audit) {
    audit->printError(odDbGetObjectName(object), value, OdString(u"Invalid"), OdString(u"Ignored"));
    audit->addErrorsFound(1);
    audit->addErrorsFixed(1);
    return;
  }
  OdDbDatabase* db = object->impl()->database();
  if (db && db->appServices())
    db->appServices()->warning(odDbGetObjectName(object) + u": " + value);
}

OdDbObjectId byLayerMaterial(OdDbDatabase* db) {
  if (!db) return OdDbObjectId();
  OdDbObjectPtr dict = db->idOfMaterialDictionary(false).openObject();
  const OdDbEntryDictionary* entries = odDbEntryDictionary(dict.get());
  return entries ? entries->findIdByName(OdString(u"ByLayer")) : OdDbObjectId();
}

OdDbObjectId idOfHandle(OdDbDatabase* db, const OdResBuf* item) {
  return db ? db->getOdDbObjectId(item->getHandle().value()) : OdDbObjectId();
}
}  // namespace

bool OdDbEntityImpl::convertAnnotativeForSave(OdDbObject* object, int format, int version) {
  // From 2010 on both formats hold annotation scaling.
  if (!m_pStub || version >= OdDb::vAC24) return false;
  if (version <= OdDb::vAC09) {
    if (!object->xdataForApplication(u"AcadAnnotative").isNull()) {
      const bool wasClear = !isSet(OdDbStatus::kGraphicsModified);
      object->setXData(OdResBuf::newRb(1001, OdString(u"AcadAnnotative")).get());
      if (wasClear) setFlags(OdDbStatus::kGraphicsModified, false);
    }
    return false;
  }
  if (format != 0 && version <= OdDb::vAC14) return false;
  // An entity on a per-scale layer already is one scale's copy.
  if (!m_layerId.isNull()) {
    OdDbObjectPtr layer = m_layerId.openObject(OdDb::kForRead);
    if (layer && !layer->xdataForApplication(u"AcadAnnotativeDecomposition").isNull()) return false;
  }
  OdDbEntity* entity = static_cast<OdDbEntity*>(object);
  if (OdDbAnnotativeSavePE* save = odDbAnnotativeSaveIfAttached()) {
    const OdDbHostAppServices* host = database() ? database()->appServices() : nullptr;
    return save->convertForSave(entity, format, version, host ? host->getSAVEFIDELITY() : 1);
  }
  if (!isAnnotative(object)) return false;
  // Without the libraries that decompose, the entity keeps its representation at the current
  // scale.
  if (OdDbObjectContextData* current = currentScaleContextData()) applyContextData(object, current);
  return false;
}

void OdDbEntityImpl::convertForSaveVersion(OdDbObject* object, int format, int version,
                                           bool saveRoundTrip) {
  if (convertAnnotativeForSave(object, format, version)) return;
  // The caller may switch the round trip off; otherwise the host's SAVEROUNDTRIP decides.
  if (format != 0 || version <= OdDb::vAC09 || !saveRoundTrip || !odDbSaveRoundTrip(object)) return;

  OdResBufPtr chain = object->xdataForApplication(kAcad);
  if (chain.isNull()) chain = OdResBuf::newRb(1001, OdString(kAcad));
  bool added = false;
  auto insert = [&](OdResBufPtr items) {
    insertAfterHead(chain.get(), items);
    added = true;
  };

  if (version < OdDb::vAC150 && m_lineweightIndex != kLineweightIndexByLayer)
    insert(chainOf({OdResBuf::newRb(1000, OdString(u"RTLwPs")),
                    OdResBuf::newRb(1070, OdInt64(OdInt8(m_lineweightIndex)) + 128)}));
  if (version < OdDb::vAC1018Pre && (m_color >> 24) == OdCmEntityColor::kByColor) {
    const OdInt64 nearest = OdCmEntityColor::toColorIndex(m_color) & 0xFF;
    OdString key = kNoName;
    bool book = false;
    if (!entityRare().m_colorObjectId.isNull()) {
      OdDbObjectPtr colorObject = entityRare().m_colorObjectId.openObject();
      if (const OdDbColorObject* named = odDbColorObject(colorObject.get())) {
        key = named->cmColor().namesKey();
        book = !key.isEmpty();
        if (!book) key = kNoName;
      }
    }
    insert(chainOf({OdResBuf::newRb(1000, OdString(u"RTTcAl")),
                    OdResBuf::newRb(1070, OdInt64(OdInt16((book ? 0xD200 : 0x9200) + nearest))),
                    OdResBuf::newRb(1071, OdInt64(OdInt32(m_color))), OdResBuf::newRb(1000, key)}));
  }
  if (version < OdDb::vAC1021Pre) {
    const OdDbObjectId material = static_cast<OdDbEntity*>(object)->resolvedMaterialId();
    if (!material.isNull() && material != byLayerMaterial(database()))
      insert(chainOf({OdResBuf::newRb(1000, OdString(u"RTMaterial")), handleItem(material)}));
    if (m_flags & 0x03)
      insert(chainOf({OdResBuf::newRb(1000, OdString(u"RTShadowFlags")),
                      OdResBuf::newRb(1070, OdInt64(m_flags & 0x03))}));
  }
  if (version < 28) {
    const OdChar* const markers[] = {u"RTVisualStyle", u"RTFaceStyle", u"RTEdgeStyle"};
    for (int kind = 0; kind < 3; ++kind)
      if (!entityRare().m_visualStyleIds[kind].isNull())
        insert(chainOf({OdResBuf::newRb(1000, OdString(markers[kind])),
                        handleItem(entityRare().m_visualStyleIds[kind])}));
  }
  if (added) {
    if (OdDbDatabase* db = database()) db->addRegisteredApplication(kAcad);
    object->setXData(chain.get());
  }
  setFlags(OdDbStatus::kGraphicsModified, false);
}

void OdDbEntityImpl::composeForLoad(OdDbObject* object, int format, int version,
                                    OdDbAuditInfo* audit) {
  OdDbObjectImpl::composeForLoad(object, format, version, audit);
  restoreFromRoundTripXdata(object, audit, version);
}

void OdDbEntityImpl::restoreFromRoundTripXdata(OdDbObject* object, OdDbAuditInfo* audit,
                                               int /*version*/) {
  // Nearly every entity of a load has neither a colour object nor extended data: told by the
  // rare fields' pointers, without the shared empty fields' guarded look-ups.
  const OdDbEntityRareFields* entityFields = entityRareIfAny();
  const OdDbObjectRareFields* objectFields = rareIfAny();
  if ((!entityFields || entityFields->m_colorObjectId.isNull()) &&
      (!objectFields || !objectFields->m_xdata)) [[likely]] {
    setFlags(OdDbStatus::kGraphicsModified, false);
    return;
  }
  OdDbDatabase* db = database();
  if (!entityRare().m_colorObjectId.isNull()) {
    OdDbObjectPtr colorObject = entityRare().m_colorObjectId.openObject();
    if (const OdDbColorObject* named = odDbColorObject(colorObject.get())) {
      m_color = named->cmColor().color();
    } else if (colorObject) {
      reportDamaged(object, audit, OdString(u"Color object"));
      storeRareId(&OdDbEntityRareFields::m_colorObjectId, OdDbObjectId());
    }
  }

  // Most entities carry no extended data at all: no application name is made for them.
  static const OdString kAcadName(kAcad);
  OdResBufPtr xdata = this->xdata() ? object->xdataForApplication(kAcadName) : OdResBufPtr();
  if (xdata.isNull()) {
    setFlags(OdDbStatus::kGraphicsModified, false);
    return;
  }
  AcadChain chain(xdata.get());

  if (std::size_t at = chain.find(u"RTLwPs"); at != std::string::npos) {
    const OdResBuf* value = chain.at(at + 1);
    if (value && value->restype() == 1070) {
      m_lineweightIndex = OdUInt8(value->getInt16() - 128);
      chain.erase(at, 2);
    } else {
      reportDamaged(object, audit, OdString(u"RTLwPs"));
      chain.erase(at, 1);
    }
  }

  if (chain.find(u"HATCH") == std::string::npos) {
    if (std::size_t at = chain.find(u"ASC_BOUNDS"); at != std::string::npos) {
      std::size_t end = at + 1;
      while (end < chain.items.size() && !(chain.items[end]->restype() == 1002 &&
                                           chain.items[end]->getString() == OdString(u"}"))) {
        if (chain.items[end]->restype() == 1005) {
          const OdDbObjectId id = idOfHandle(db, chain.items[end].get());
          if (!id.isNull() && !rare().m_persistentReactors.contains(id))
            rareForWrite().m_persistentReactors.append(id);
        }
        ++end;
      }
      chain.erase(at, end - at + 1);
    }
  }

  if (std::size_t at = chain.find(u"RTTcAl"); at != std::string::npos) {
    const OdResBuf* flags = chain.at(at + 1);
    const OdResBuf* word = chain.at(at + 2);
    if (!flags || flags->restype() != 1070 || !word || word->restype() != 1071) {
      // Damaged true-colour data: the index colour the file holds stays.
      reportDamaged(object, audit, OdString(u"RTTcAl"));
      chain.erase(at, 1);
    } else {
      const OdResBuf* name = chain.at(at + 3);
      const bool hasName =
          name && name->restype() == 1000 && name->getString() != OdString(kNoName);
      const OdUInt16 flagWord = OdUInt16(flags->getInt16());
      const OdUInt32 colorWord = OdUInt32(word->getInt32());
      // Only when no older program changed the colour meanwhile.
      if (OdCmEntityColor::toColorIndex(m_color) == (flagWord & 0xFF) &&
          (colorWord >> 24) == OdCmEntityColor::kByColor) {
        m_color = colorWord;
        // While a file loads, its colour dictionary may not have been read yet: a second one is
        // never made then, and the colour keeps its word without its book entry.
        if ((flagWord & 0x4000) && hasName && db)
          storeRareId(
              &OdDbEntityRareFields::m_colorObjectId,
              odFindOrAddColorObject(db, name->getString(), colorWord, !db->isBeingLoaded()));
      }
      chain.erase(at, name && name->restype() == 1000 ? 4 : 3);
    }
  }

  auto consumeId = [&](const OdChar* marker, auto apply) {
    const std::size_t at = chain.find(marker);
    if (at == std::string::npos) return;
    const OdResBuf* value = chain.at(at + 1);
    if (value && value->restype() == 1005) {
      apply(idOfHandle(db, value));
      chain.erase(at, 2);
    } else {
      reportDamaged(object, audit, OdString(marker));
      chain.erase(at, 1);
    }
  };
  consumeId(u"RTMaterial", [&](const OdDbObjectId& id) {
    storeRareId(&OdDbEntityRareFields::m_materialId, id);
    setMaterialKind(id.isNull() ? 0 : 3);
  });
  if (std::size_t at = chain.find(u"RTShadowFlags"); at != std::string::npos) {
    const OdResBuf* value = chain.at(at + 1);
    if (value && value->restype() == 1070) {
      m_flags = OdUInt8((m_flags & ~0x03) | (value->getInt16() & 0x03));
      chain.erase(at, 2);
    } else {
      reportDamaged(object, audit, OdString(u"RTShadowFlags"));
      chain.erase(at, 1);
    }
  }
  consumeId(u"RTVisualStyle", [&](const OdDbObjectId& id) { storeVisualStyleId(0, id); });
  consumeId(u"RTFaceStyle", [&](const OdDbObjectId& id) { storeVisualStyleId(1, id); });
  consumeId(u"RTEdgeStyle", [&](const OdDbObjectId& id) { storeVisualStyleId(2, id); });

  if (chain.changed) object->setXData(chain.toChain().get());
  setFlags(OdDbStatus::kGraphicsModified, false);
}
