#include "db/io/OdDbDxfLoaderContext.h"
#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/object/OdDbDrawingClasses.h"
#include "db/core/object/OdDbObject.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMessageTable.h"
#include "platform/kernel/OdProxyClass.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace OdDbDxfLoad {

namespace {
// Table names (group 2 of a TABLE record) and the classes of the tables.
struct TableName {
  const OdChar* name;
  const OdChar* tableClass;
};
constexpr TableName kTables[] = {
    {u"BLOCK_RECORD", u"AcDbBlockTable"}, {u"LAYER", u"AcDbLayerTable"},
    {u"STYLE", u"AcDbTextStyleTable"},    {u"LTYPE", u"AcDbLinetypeTable"},
    {u"VIEW", u"AcDbViewTable"},          {u"UCS", u"AcDbUCSTable"},
    {u"VPORT", u"AcDbViewportTable"},     {u"APPID", u"AcDbRegAppTable"},
    {u"DIMSTYLE", u"AcDbDimStyleTable"},  {u"VX_TABLE_RECORD", u"AcDbVXTable"},
};

bool hasConstructor(const OdRxClass* cls) { return cls && cls->constructor() != nullptr; }

OdRxClass* registeredByName(const OdChar* name) {
  OdRxClassPtr cls = odrxFindClass(OdString(name));
  return hasConstructor(cls.get()) ? cls.get() : nullptr;
}

// R12 files carry no subclass markers: the flags of a POLYLINE (and of its VERTEX records) and
// the type of a DIMENSION tell the class.
const OdChar* polylineClass(OdInt64 flags) {
  if (flags & 8) return u"AcDb3dPolyline";
  if (flags & 16) return u"AcDbPolygonMesh";
  if (flags & 64) return u"AcDbPolyFaceMesh";
  return u"AcDb2dPolyline";
}

const OdChar* vertexClass(OdInt64 vertexFlags, OdInt64 polylineFlags) {
  if (polylineFlags & 8 || vertexFlags & 32) return u"AcDb3dPolylineVertex";
  if (polylineFlags & 16) return u"AcDbPolygonMeshVertex";
  if (polylineFlags & 64 || vertexFlags & 128) {
    return (vertexFlags & 64) ? u"AcDbPolyFaceMeshVertex" : u"AcDbFaceRecord";
  }
  return u"AcDb2dVertex";
}

const OdChar* dimensionClass(OdInt64 flags) {
  switch (flags & 7) {
    case 1:
      return u"AcDbAlignedDimension";
    case 2:
      return u"AcDb2LineAngularDimension";
    case 3:
      return u"AcDbDiametricDimension";
    case 4:
      return u"AcDbRadialDimension";
    case 5:
      return u"AcDb3PointAngularDimension";
    case 6:
      return u"AcDbOrdinateDimension";
    default:
      return u"AcDbRotatedDimension";
  }
}
}  // namespace

Context::Context(OdDbDatabase* database, OdDbAuditInfo* auditInfo, int fileVersion, int maint,
                 std::map<OdString, std::size_t>& skippedRecords)
    : db(database),
      rec(OdDbDatabaseImpl::getImpl(database)),
      audit(auditInfo),
      version(fileVersion),
      maintenance(maint),
      r12(fileVersion <= 16),
      controller(auditInfo),
      skipped(skippedRecords) {
  // Every INSERT goes on its block's list of references at the end of the load (finishDxfLoad),
  // each block opened once for all of them.
  controller.deferBlockReferences();
  collectRegisteredClasses();
}

// The registered classes that read DXF records, by DXF name: gathered once and kept while the
// registration stays the same (walking the class dictionary took a tenth of a small file's read).
// The snapshot holds no references: a class leaves the dictionary only by a change that makes
// the next load gather again, and a load holds the snapshot it started with.
struct RegisteredDxfClasses {
  OdUInt64 generation = 0;
  std::unordered_map<OdString, std::vector<OdRxClass*>> byDxfName;
  // Classes that cannot make objects yet: their records read as proxies standing for them.
  std::unordered_map<OdString, OdRxClass*> proxiedByDxfName;
};

namespace {

std::shared_ptr<const RegisteredDxfClasses> gatherRegisteredDxfClasses(OdUInt64 generation) {
  auto gathered = std::make_shared<RegisteredDxfClasses>();
  gathered->generation = generation;
  OdRxDictionaryPtr classes = odrxClassDictionary();
  // Room for every name at once: grown as names came, the tables were built again seven times,
  // a fifth of the gathering.
  gathered->byDxfName.reserve(classes->numEntries());
  OdRxClass* objectClass = OdDbObject::desc();
  for (OdRxDictionaryIteratorPtr it = classes->newIterator(OdRx::kDictCollated); !it->done();
       it->next()) {
    OdRxClassPtr cls = OdRxClassPtr(it->object());
    if (cls.isNull() || cls->dxfName().isEmpty()) continue;
    if (objectClass && !cls->isDerivedFrom(objectClass)) continue;
    if (!hasConstructor(cls.get())) {
      gathered->proxiedByDxfName.emplace(cls->dxfName(), cls.get());
      continue;
    }
    gathered->byDxfName[cls->dxfName()].push_back(cls.get());
  }
  return gathered;
}

std::shared_ptr<const RegisteredDxfClasses> registeredDxfClasses() {
  static std::mutex mutex;
  static std::shared_ptr<const RegisteredDxfClasses> kept;
  std::lock_guard lock(mutex);
  const OdUInt64 generation = odrxClassRegistrationGeneration();
  if (!kept || kept->generation != generation) kept = gatherRegisteredDxfClasses(generation);
  return kept;
}
}  // namespace

void Context::collectRegisteredClasses() { m_registered = registeredDxfClasses(); }

const std::vector<OdRxClass*>* Context::classesOfDxfName(const OdString& name) const {
  auto own = m_fileByDxfName.find(name);
  if (own != m_fileByDxfName.end()) return &own->second;
  auto found = m_registered->byDxfName.find(name);
  return found == m_registered->byDxfName.end() ? nullptr : &found->second;
}

namespace {
// A class made for one that a drawing names and this program does not implement.
OdRxClassPtr dxfProxiedClass(const OdString& cppName, const OdString& dxfName,
                             const OdString& appName, OdUInt32 proxyFlags, bool entity,
                             int version) {
  auto made = OdRxObjectImpl<OdProxyClass>::createObject();
  OdRxClass* parent = entity ? OdDbEntity::desc() : OdDbObject::desc();
  made->init(nullptr, parent, nullptr, cppName, dxfName, appName, 0, version, 0, proxyFlags, 0);
  return OdRxClassPtr(made.get());
}
}  // namespace

OdRxClass* Context::proxiedClassOfRecord(const OdDxfRecord& record, bool entity) {
  const OdString name = record.type();
  auto found = m_proxiedByDxfName.find(name);
  if (found != m_proxiedByDxfName.end()) return found->second.get();
  auto registered = m_registered->proxiedByDxfName.find(name);
  if (registered != m_registered->proxiedByDxfName.end()) return registered->second;
  OdRxClassPtr made = dxfProxiedClass(name, name, OdString(), 0, entity, version);
  m_proxiedByDxfName[name] = made;
  db->addClassToDictionary(made.get());
  return made.get();
}

void Context::addFileClass(const OdDxfClassRecord& record) {
  if (record.dxfName.isEmpty()) {
    controller.addFileClass(nullptr);
    return;
  }
  OdRxClassPtr cls = odrxFindClass(record.cppName);
  if (!hasConstructor(cls.get()) && !record.cppName.isEmpty() && cls.isNull()) {
    // Its records become proxies standing for it; the class list keeps it for writing back.
    OdRxClassPtr made = dxfProxiedClass(record.cppName, record.dxfName, record.appName,
                                        OdUInt32(record.proxyFlags), record.isAnEntity, version);
    m_proxiedByDxfName[record.dxfName] = made;
    db->addClassToDictionary(made.get());
    controller.addFileClass(made.get());
    return;
  }
  controller.addFileClass(cls.get());
  if (hasConstructor(cls.get())) {
    // A name remembered without classes may have one now.
    m_recentTypes = {};
    // Classes with a fixed object type are built in: the class list never holds them.
    if (!odDbDwgClassMap().holds(cls.get())) db->addClassToDictionary(cls.get());
    // The file's own list of the name starts as the registered one.
    auto own = m_fileByDxfName.find(record.dxfName);
    if (own == m_fileByDxfName.end()) {
      const std::vector<OdRxClass*>* registered = classesOfDxfName(record.dxfName);
      own = m_fileByDxfName
                .emplace(record.dxfName, registered ? *registered : std::vector<OdRxClass*>())
                .first;
    }
    auto& list = own->second;
    bool known = false;
    for (OdRxClass* c : list) known = known || c == cls.get();
    if (!known) list.insert(list.begin(), cls.get());
  }
}

const Context::RecordTypeEntry& Context::rememberRecordType(const OdString& type) const {
  RecordTypeEntry entry;
  entry.type = type;
  entry.units = type.c_str();
  const std::u16string_view kind = type.view();
  if (kind == u"TABLE") {
    entry.table = true;
  } else {
    // "3DLINE" is what releases before R10 called a line with heights: it reads as a LINE.
    entry.candidates = classesOfDxfName(kind == u"3DLINE" ? OdString(u"LINE") : type);
  }
  RecordTypeEntry& slot = m_recentTypes[m_nextRecentType];
  m_nextRecentType = (m_nextRecentType + 1) % kRecentTypes;
  slot = std::move(entry);
  return slot;
}

OdRxClass* Context::classOfRecord(const OdDxfRecord& record, const OdString& tableName,
                                  int parentPolylineFlags) const {
  const RecordTypeEntry& entry = recordTypeEntry(record.type());
  if (entry.table) [[unlikely]] {
    for (const TableName& t : kTables)
      if (tableName.iCompare(t.name) == 0) return registeredByName(t.tableClass);
    return nullptr;
  }
  if (!entry.candidates) return nullptr;
  const std::vector<OdRxClass*>& candidates = *entry.candidates;
  if (candidates.size() == 1) [[likely]]
    return candidates.front();
  if (candidates.empty()) return nullptr;

  // Several classes share the name: the last subclass marker that names one of them decides
  // (a rotated dimension carries "AcDbAlignedDimension" before "AcDbRotatedDimension").
  for (auto g = record.groups.rbegin(); g != record.groups.rend(); ++g) {
    if (g->code != 100) continue;
    // Records of one kind follow one another: the marker that decided last decides again (the
    // scan shares the texts of markers as of names: mostly one pointer tells).
    const OdString& marker = g->text();
    if (m_lastMarkerCandidates == &candidates) {
      if (marker.c_str() == m_lastMarker.c_str()) [[likely]]
        return m_lastMarkerClass;
      if (sameUnits(m_lastMarker.view(), marker.view())) {
        // The same text in new storage: the next records share this one.
        m_lastMarker = marker;
        return m_lastMarkerClass;
      }
    }
    for (OdRxClass* c : candidates) {
      if (sameUnits(c->name().view(), marker.view())) {
        m_lastMarker = marker;
        m_lastMarkerClass = c;
        m_lastMarkerCandidates = &candidates;
        return c;
      }
    }
  }
  const std::u16string_view kind = record.type().view();
  const OdChar* byFlags = nullptr;
  if (kind == u"POLYLINE")
    byFlags = polylineClass(recordInt(record, 70));
  else if (kind == u"VERTEX")
    byFlags = vertexClass(recordInt(record, 70), parentPolylineFlags);
  else if (kind == u"DIMENSION")
    byFlags = dimensionClass(recordInt(record, 70));
  else if (kind == u"INSERT")
    byFlags = (recordInt(record, 70, 1) > 1 || recordInt(record, 71, 1) > 1)
                  ? u"AcDbMInsertBlock"
                  : u"AcDbBlockReference";
  if (byFlags) {
    for (OdRxClass* c : candidates)
      if (c->name() == OdString(byFlags)) return c;
  }
  return candidates.front();
}

OdUInt64 Context::handleForNewObject() const {
  if (m_recordsDone) return 0;
  return std::max(rec->m_idMap->nextHandle(), m_handleSeed);
}

OdDbObjectId Context::idOfHandle(OdUInt64 handle) {
  if (!handle) return OdDbObjectId();
  OdDbStub* stub = handle == m_lastHandle ? m_lastStub : rec->m_idMap->findOrInsert(handle);
  m_lastHandle = handle;
  m_lastStub = stub;
  if (stub) stub->setFlags(kOdDbStubReferenced);
  return OdDbObjectId(stub);
}

void Context::problem(OdResult code, const OdString& object, const OdString& text,
                      const OdString& fix) {
  if (!audit) {
    OdString message = text;
    if (!object.isEmpty()) message = object + u": " + text;
    throw OdError(code, message);
  }
  audit->addErrorsFound(1);
  if (audit->wantsErrorLines()) {
    if (m_lastProblemCodeText.isEmpty() || code != m_lastProblemCode) {
      m_lastProblemCode = code;
      m_lastProblemCodeText = odResultText(code);
    }
    audit->printError(object, text, m_lastProblemCodeText, fix);
  }
  audit->addErrorsFixed(1);
}

void Context::note(const OdString& object, const OdString& text, const OdString& fix) {
  if (audit) {
    if (!audit->wantsErrorLines()) return;
    audit->printInfo(object + u": " + text +
                     (fix.isEmpty() ? OdString() : OdString(u" (") + fix + u")"));
    return;
  }
  if (OdDbHostAppServices* host = db->appServices()) host->warning(object + u": " + text);
}

void Context::skip(const OdString& recordName, OdUInt64 where, bool entity, const OdChar* why) {
  notRead.emplace_back(recordName, entity);
  const std::size_t count = ++skipped[recordName];
  if (count > 1) return;
  OdString object(u"Record \"");
  object += recordName;
  object += u"\" at ";
  object += OdString(std::to_string(where));
  note(object, OdString(why), OdString(u"Skipped"));
}

OdUInt64 recordHandle(const OdDxfRecord& record) {
  const bool dimStyle = isText(record.type().view(), u"DIMSTYLE");
  // The handle mostly follows the group 0 at once.
  if (!dimStyle && record.groups.size() > 1 && record.groups[1].code == 5) [[likely]] {
    const auto* h = std::get_if<OdDbHandle>(&record.groups[1].value);
    return h ? h->value() : 0;
  }
  const OdDxfGroup* primary = record.find(dimStyle ? 105 : 5);
  const OdDxfGroup* group = primary ? primary : record.find(dimStyle ? 5 : 105);
  if (!group) return 0;
  if (const auto* h = std::get_if<OdDbHandle>(&group->value)) return h->value();
  return 0;
}

bool recordHasSubclassMarker(const OdDxfRecord& record) {
  for (const OdDxfGroup& g : record.groups)
    if (g.code == 100) return true;
  return false;
}

OdUInt64 recordOwnerHandle(const OdDxfRecord& record) {
  // Mostly the owner follows the handle at once, before any brace group.
  const std::vector<OdDxfGroup>& groups = record.groups;
  if (groups.size() > 2 && groups[1].code == 5 && groups[2].code == 330) [[likely]] {
    const auto* h = std::get_if<OdDbHandle>(&groups[2].value);
    return h ? h->value() : 0;
  }
  int depth = 0;
  for (const OdDxfGroup& g : record.groups) {
    if (g.code == 102) {
      const OdString& text = g.text();
      if (!text.isEmpty() && text[0] == u'{')
        ++depth;
      else if (!text.isEmpty() && text[0] == u'}' && depth > 0)
        --depth;
      continue;
    }
    if (g.code == 1001) break;  // extended data holds no owner
    if (g.code == 330 && depth == 0) {
      if (const auto* h = std::get_if<OdDbHandle>(&g.value)) return h->value();
      return 0;
    }
  }
  return 0;
}

OdInt64 recordInt(const OdDxfRecord& record, int code, OdInt64 fallback) {
  const OdDxfGroup* g = record.find(code);
  if (!g) return fallback;
  if (const auto* i = std::get_if<OdInt64>(&g->value)) return *i;
  if (const auto* b = std::get_if<bool>(&g->value)) return *b ? 1 : 0;
  return fallback;
}

OdString recordLabel(const OdDxfRecord& record) {
  OdString label = record.type();
  label += u" at ";
  label += OdString(std::to_string(record.where));
  if (const OdUInt64 handle = recordHandle(record)) {
    label += u" (handle ";
    label += OdDbHandle(handle).ascii();
    label += u")";
  }
  return label;
}

OdString normalisedBlockName(const OdString& name) {
  switch (odDxfBlockSpace(name)) {
    case OdDxfBlockSpace::kModelSpace:
      return OdString(u"*Model_Space");
    case OdDxfBlockSpace::kPaperSpace:
      return OdString(u"*Paper_Space");
    default:
      return name;
  }
}

}  // namespace OdDbDxfLoad
