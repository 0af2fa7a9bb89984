#include "DbDump.h"
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include "db/core/OdDbContainers.h"
#include "db/core/OdDimensionInfo.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/database/OdDbDatabaseModule.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/header/OdDbHeaderVariables.h"
#include "db/io/OdDbConvertForSave.h"
#include "db/io/OdDbIoModule.h"
#include "db/objects/OdDbObjectsModule.h"
#include "db/objects/proxies/OdDbProxyObject.h"
#include "platform/dxf/OdDbDxfOutFiler.h"
#include "platform/dxf/OdDxfVersion.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdMemoryStream.h"
#include "platform/kernel/OdRxModule.h"

namespace kxdump {

namespace {

const OdStaticModuleEntry kModules[] = {
    {kOdDbModuleName, &odDbCreateDatabaseModule},
    ODRX_END_STATIC_MODULE_MAP(),
};

std::string hex(OdUInt64 value) {
  char text[24];
  std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(value));
  return text;
}

std::string number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string className(const OdDbObject* object) {
  return object && object->isA() ? object->isA()->name().toUtf8() : std::string("?");
}

std::string groupValue(const OdDbDxfGroup::Value& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return "(none)"; }
    std::string operator()(const OdString& s) const { return "\"" + s.toUtf8() + "\""; }
    std::string operator()(bool b) const { return b ? "true" : "false"; }
    std::string operator()(OdInt64 i) const { return std::to_string(i); }
    std::string operator()(double d) const { return number(d); }
    std::string operator()(const OdGePoint3d& p) const {
      return "(" + number(p.x) + "," + number(p.y) + "," + number(p.z) + ")";
    }
    std::string operator()(const OdDbObjectId& id) const { return "#" + hex(id.handle()); }
    std::string operator()(const OdDbHandle& h) const { return "#" + hex(h.value()); }
    std::string operator()(const std::vector<OdUInt8>& bytes) const {
      std::string text = "[" + std::to_string(bytes.size()) + " bytes]";
      return text;
    }
  };
  return std::visit(Visitor{}, value);
}

// The objects in handle order, with the children of every owner.
struct Inventory {
  std::vector<OdDbObjectId> ids;
  std::map<OdUInt64, std::vector<OdDbObjectId>> children;  // owner handle -> owned, handle order

  explicit Inventory(OdDbDatabase* db) {
    for (OdDbStub* stub : OdDbDatabaseImpl::getImpl(db)->m_idMap->stubsInHandleOrder()) {
      if (!stub->objectRaw()) continue;
      const OdDbObjectId id(stub);
      ids.push_back(id);
      children[stub->owner().handle()].push_back(id);
    }
  }
};

bool isClass(const OdDbObject* object, const char16_t* name) {
  return object && object->isA() && object->isA()->name() == OdString(name);
}

// True when the object's class is the named one or descends from it.
bool isOfKind(const OdDbObject* object, const char16_t* name) {
  for (const OdRxClass* c = object ? object->isA() : nullptr; c; c = c->parent())
    if (c->name() == OdString(name)) return true;
  return false;
}

}  // namespace

void CollectingAudit::printError(const OdString& name, const OdString& value,
                                 const OdString& validation, const OdString& defaultValue) {
  lines.push_back(name.toUtf8() + " | " + value.toUtf8() + " | " + validation.toUtf8() + " | " +
                  defaultValue.toUtf8());
}

void CollectingAudit::printInfo(const OdString& info) { lines.push_back(info.toUtf8()); }

Kernel::Kernel() {
  odInitialize(&m_services);
  odrxInitStaticModuleMap(kModules);
  if (odrxLoadModule(kOdDbModuleName, false).isNull()) throw OdError(eNotInitializedYet);
}

Kernel::~Kernel() {
  odrxUnloadModule(kOdDbModuleName);
  odUninitialize();
}

ReadResult readBytes(Kernel& kernel, const std::string& bytes) {
  ReadResult result;
  auto open = [&bytes]() {
    auto stream = OdMemoryStream::createNew();
    if (!bytes.empty()) stream->putBytes(bytes.data(), OdUInt32(bytes.size()));
    stream->rewind();
    return stream;
  };
  try {
    auto stream = open();
    result.db = kernel.host().readDrawingStream(stream.get());
    return result;
  } catch (const OdError& e) {
    result.normalError = e.description().toUtf8();
  }
  result.recovered = true;
  CollectingAudit audit;
  try {
    auto stream = open();
    result.db = kernel.host().salvageDrawingFile(stream.get(), &audit);
  } catch (const OdError& e) {
    result.recoverError = e.description().toUtf8();
  }
  result.auditLines = audit.lines;
  return result;
}

ReadResult readFile(Kernel& kernel, const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return readBytes(kernel, text.str());
}

std::string dump(OdDbDatabase* db, bool fields) {
  // Every object is listed as the read leaves it: the steps it left for a first open finish
  // before anything is looked at, whatever the order of the opens below.
  db->finishStepsLeftForFirstOpen();
  std::ostringstream out;
  out << "version " << db->fileVersion() << " fromDxf " << db->loadedFromDxf() << "\n";
  for (int i = 0; fields && i < odDbHeaderVarCount(); ++i) {
    const OdDbHeaderVarDesc& var = odDbHeaderVarAt(i);
    // Variables that carry the file's own version and save time change with every write.
    const OdString name(var.name);
    if (name == OdString(u"ACADVER") || name == OdString(u"ACADMAINTVER") ||
        name == OdString(u"TDUPDATE") || name == OdString(u"TDUUPDATE") ||
        name == OdString(u"HANDSEED"))
      continue;
    out << "$" << name.toUtf8() << " " << odDbHeaderVarText(db, i).toUtf8() << "\n";
  }
  const Inventory inv(db);
  for (const OdDbObjectId& id : inv.ids) {
    OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
    if (object.isNull()) {
      out << hex(id.handle()) << " (cannot open)\n";
      continue;
    }
    out << hex(id.handle()) << " " << className(object.get()) << " owner "
        << hex(id.stub()->owner().handle());
    if (object->isMarkedErased()) out << " erased";
    out << "\n";
    if (!fields) continue;
    auto filer = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::kDHL_CURRENT, db);
    try {
      object->writeDxfFields(filer.get());
    } catch (const OdError& e) {
      out << "  (fields fail: " << e.description().toUtf8() << ")\n";
    }
    for (const OdDbDxfGroup& g : filer->groups())
      out << "  " << g.code << " " << groupValue(g.value) << "\n";
  }
  for (const char* table :
       {"LAYER", "LTYPE", "STYLE", "BLOCK_RECORD", "DIMSTYLE", "APPID", "VPORT", "VIEW", "UCS"}) {
    out << "table " << table << ":";
    for (const std::string& name : tableRecordNames(db, table)) out << " \"" << name << "\"";
    out << "\n";
  }
  for (const OdDbObjectId& id : inv.ids) {
    OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
    if (!isClass(object.get(), u"AcDbBlockTableRecord")) continue;
    auto found = inv.children.find(id.handle());
    const std::size_t count = found == inv.children.end() ? 0 : found->second.size();
    OdDbNamedRecord* named = odDbNamedRecord(object.get());
    out << "block \"" << (named ? named->recordName().toUtf8() : std::string()) << "\" owns "
        << count << "\n";
  }
  return out.str();
}

std::vector<std::string> tableRecordNames(OdDbDatabase* db, const std::string& table) {
  OdDbObjectId tableId;
  if (table == "LAYER")
    tableId = db->idOfLayerTable();
  else if (table == "LTYPE")
    tableId = db->idOfLinetypeTable();
  else if (table == "STYLE")
    tableId = db->idOfTextStyleTable();
  else if (table == "BLOCK_RECORD")
    tableId = db->idOfBlockTable();
  else if (table == "DIMSTYLE")
    tableId = db->idOfDimStyleTable();
  else if (table == "APPID")
    tableId = db->idOfRegAppTable();
  else if (table == "VPORT")
    tableId = db->idOfViewportTable();
  else if (table == "VIEW")
    tableId = db->idOfViewTable();
  else if (table == "UCS")
    tableId = db->idOfUCSTable();
  std::vector<std::string> names;
  OdDbObjectPtr object = tableId.openObject(OdDb::kForRead);
  OdDbRecordTable* records = odDbRecordTable(object.get());
  if (!records) return names;
  std::vector<OdDbObjectId> ids = records->recordIds(true);
  for (auto which : {OdDbRecordTable::kModelSpace, OdDbRecordTable::kPaperSpace,
                     OdDbRecordTable::kByLayer, OdDbRecordTable::kByBlock}) {
    const OdDbObjectId special = records->specialRecordId(which);
    bool listed = special.isNull();
    for (const OdDbObjectId& id : ids) listed = listed || id == special;
    if (!listed) ids.push_back(special);
  }
  for (const OdDbObjectId& id : ids) {
    OdDbObjectPtr record = id.openObject(OdDb::kForRead);
    OdDbNamedRecord* named = odDbNamedRecord(record.get());
    if (named) names.push_back(named->recordName().toUtf8());
  }
  return names;
}

std::string recordNameOf(const OdDbObject* object) {
  OdProxyStuff* proxy = odDbProxyStuff(const_cast<OdDbObject*>(object));
  if (proxy && !proxy->m_readFromProxyRecord && !proxy->m_realClass.isNull())
    return proxy->m_realClass->dxfName().toUtf8();
  OdRxClass* cls = object->saveAsClass(object->isA());
  return cls ? cls->dxfName().toUtf8() : std::string("?");
}

std::vector<std::pair<std::string, std::size_t>> modelSpaceCounts(OdDbDatabase* db) {
  std::map<std::string, std::size_t> counts;
  const OdDbObjectId model = db->idOfModelSpaceBlock();
  const Inventory inv(db);
  auto found = inv.children.find(model.handle());
  if (!model.isNull() && found != inv.children.end()) {
    for (const OdDbObjectId& id : found->second) {
      OdDbObjectPtr object = id.openObject(OdDb::kForRead);
      if (object.isNull() || !dynamic_cast<OdDbEntity*>(object.get())) continue;
      ++counts[recordNameOf(object.get())];
    }
  }
  return {counts.begin(), counts.end()};
}

// ---- the DXF writer ----

namespace {

class Writer {
 public:
  Writer(OdDbDatabase* db, int version) : m_db(db), m_inv(db), m_version(version) {
    m_stream = OdMemoryStream::createNew();
    // Files before AC1021 hold their text in the code page their header names.
    const int codePage = odDxfVersionUsesUtf8(version) ? CP_ANSI_1252 : int(db->getDWGCODEPAGE());
    m_out = OdDbDxfOutFiler::createObject(m_stream.get(), false, version, codePage, db);
  }

  std::string run() {
    writeHeader();

    // The classes of the drawing's class list: a proxy names its real class by it.
    section("CLASSES");
    for (int i = 0; i < m_db->numClasses(); ++i) {
      OdRxClass* cls = m_db->classAt(i);
      if (!cls || cls->dxfName().isEmpty()) continue;
      m_out->wrString(0, OdString(u"CLASS"));
      m_out->wrString(1, cls->dxfName());
      m_out->wrString(2, cls->name());
      m_out->wrString(3, cls->appName());
      m_out->wrInt32(90, OdInt32(cls->proxyFlags()));
      m_out->wrInt32(91, 0);
      m_out->wrInt16(280, 0);
      m_out->wrInt16(281, OdDbEntity::desc() && cls->isDerivedFrom(OdDbEntity::desc()) ? 1 : 0);
    }
    endSection();

    section("TABLES");
    const std::pair<const char16_t*, OdDbObjectId> tables[] = {
        {u"VPORT", m_db->idOfViewportTable()},     {u"LTYPE", m_db->idOfLinetypeTable()},
        {u"LAYER", m_db->idOfLayerTable()},        {u"STYLE", m_db->idOfTextStyleTable()},
        {u"VIEW", m_db->idOfViewTable()},          {u"UCS", m_db->idOfUCSTable()},
        {u"APPID", m_db->idOfRegAppTable()},       {u"DIMSTYLE", m_db->idOfDimStyleTable()},
        {u"BLOCK_RECORD", m_db->idOfBlockTable()},
        // No VX table: the version written keeps none (a save to it erases the table).
    };
    for (const auto& [name, id] : tables) {
      OdDbObjectPtr table = id.openObject(OdDb::kForRead);
      if (table.isNull()) continue;
      record(table.get(), OdString());
      // Records in table order (the order the table keeps is part of what is compared), then
      // those it holds apart, then anything else it owns.
      std::vector<OdDbObjectId> order;
      if (OdDbRecordTable* records = odDbRecordTable(table.get())) {
        order = records->recordIds(false);
        for (auto which : {OdDbRecordTable::kModelSpace, OdDbRecordTable::kPaperSpace,
                           OdDbRecordTable::kByLayer, OdDbRecordTable::kByBlock})
          order.push_back(records->specialRecordId(which));
      }
      for (const OdDbObjectId& child : ownedBy(id)) order.push_back(child);
      for (const OdDbObjectId& child : order) {
        if (child.isNull()) continue;
        OdDbObjectPtr rec = child.openObject(OdDb::kForRead);
        OdDbNamedRecord* named = odDbNamedRecord(rec.get());
        if (named) record(rec.get(), named->recordName());
      }
      m_out->wrString(0, OdString(u"ENDTAB"));
    }
    endSection();

    section("BLOCKS");
    const OdDbObjectId model = m_db->idOfModelSpaceBlock();
    const OdDbObjectId paper = m_db->idOfPaperSpaceBlock();
    for (const OdDbObjectId& blockId : ownedBy(m_db->idOfBlockTable())) {
      OdDbObjectPtr block = blockId.openObject(OdDb::kForRead);
      OdDbNamedRecord* named = odDbNamedRecord(block.get());
      if (!named) continue;
      const OdString name = named->recordName();
      OdDbObjectPtr begin, end;
      std::vector<OdDbObjectId> entities;
      for (const OdDbObjectId& child : ownedBy(blockId)) {
        OdDbObjectPtr object = child.openObject(OdDb::kForRead);
        if (isClass(object.get(), u"AcDbBlockBegin"))
          begin = object;
        else if (isClass(object.get(), u"AcDbBlockEnd"))
          end = object;
        else
          entities.push_back(child);
      }
      // Blocks the loader made for a file that had none (R12 spaces) have nothing to write.
      // Blocks the loader made for a file that had none (R12 spaces) have no BLOCK to write; the
      // space blocks' entities go to ENTITIES.
      const bool space = blockId == model || blockId == paper;
      if (begin.isNull() && end.isNull() && (entities.empty() || space)) continue;
      if (!begin.isNull()) {
        record(begin.get(), name);
      } else {
        m_out->wrString(0, OdString(u"BLOCK"));
        m_out->wrObjectId(330, blockId);
        m_out->wrString(2, name);
      }
      if (blockId != model && blockId != paper) writeEntities(entities);
      if (!end.isNull()) {
        record(end.get(), OdString());
      } else {
        m_out->wrString(0, OdString(u"ENDBLK"));
        m_out->wrObjectId(330, blockId);
      }
    }
    endSection();

    section("ENTITIES");
    writeEntities(ownedBy(model));
    if (!paper.isNull()) writeEntities(ownedBy(paper));
    endSection();

    section("OBJECTS");
    const OdDbObjectId root = m_db->idOfNamedObjectsDictionary();
    OdDbObjectPtr rootDict = root.openObject(OdDb::kForRead);
    if (!rootDict.isNull()) record(rootDict.get(), OdString());
    for (const OdDbObjectId& id : m_inv.ids) {
      if (m_written.count(id.handle())) continue;
      OdDbObjectPtr object = id.openObject(OdDb::kForRead);
      if (object.isNull() || isOfVXTable(object.get())) continue;
      // Entities go with their blocks; one that an object owns (a proxy entity kept in a
      // dictionary) goes here.
      if (dynamic_cast<OdDbEntity*>(object.get())) {
        OdDbObjectPtr owner = object->owningObjectId().openObject(OdDb::kForRead);
        if (owner.isNull() || dynamic_cast<OdDbEntity*>(owner.get()) ||
            isClass(owner.get(), u"AcDbBlockTableRecord"))
          continue;
      }
      record(object.get(), OdString());
    }
    endSection();
    writeDataStorage();
    m_out->wrString(0, OdString(u"EOF"));

    std::string bytes(m_stream->length(), '\0');
    m_stream->rewind();
    if (!bytes.empty()) m_stream->getBytes(bytes.data(), OdUInt32(bytes.size()));
    return bytes;
  }

 private:
  // The HEADER section: every variable the database keeps, under the names and with the groups
  // the file gives them, after the version word of the version written.
  void writeHeader() {
    section("HEADER");
    m_out->wrString(9, OdString(u"$ACADVER"));
    m_out->wrString(1, odDxfAcadVerOfVersion(m_version));
    m_out->wrString(9, OdString(u"$ACADMAINTVER"));
    m_out->wrInt32(90, m_db->maintenanceReleaseVersion());
    m_out->wrString(9, OdString(u"$HANDSEED"));
    m_out->wrHandle(5, OdDbHandle(m_db->nextFreeHandle()));
    for (int i = 0; i < odDbHeaderVarCount(); ++i) {
      const OdDbHeaderVarDesc& var = odDbHeaderVarAt(i);
      const OdString name(var.name);
      if (var.dxfCode == 0 || name == OdString(u"ACADVER") || name == OdString(u"HANDSEED"))
        continue;
      // The local creation and update times go before the universal ones they come from.
      if (name == OdString(u"TDUCREATE")) variable(u"TDCREATE");
      if (name == OdString(u"TDUUPDATE")) variable(u"TDUPDATE");
      // The colour and linetype of obscured lines go by shorter names in a file.
      if (name == OdString(u"OBSCUREDCOLOR"))
        variable(u"OBSCOLOR");
      else if (name == OdString(u"OBSCUREDLTYPE"))
        variable(u"OBSLTYPE");
      else
        variable(var.name);
      if (name == OdString(u"DWGCODEPAGE")) {
        m_out->wrString(9, OdString(u"$LASTSAVEDBY"));
        m_out->wrString(1, m_db->summaryInfo().getLastSavedBy());
      }
      if (name == OdString(u"UCSNAME")) variable(u"UCSORTHOREF");
      if (name == OdString(u"PUCSNAME")) variable(u"PUCSORTHOREF");
      if (name == OdString(u"DIMSTYLE")) writeDimensionVariables();
    }
    endSection();
  }

  // The dimension variables of the drawing, after $DIMSTYLE. The zero suppression of the
  // sub-units (DIMMZF, DIMMZS and their alternate-unit twins) lives in the dimension styles
  // alone: the file's header has no place for it.
  void writeDimensionVariables() {
    for (int i = 0; i < odDimVarCount(); ++i) {
      const std::u16string_view name(odDimVarAt(i).name);
      if (name.find(u"MZF") != name.npos || name.find(u"MZS") != name.npos) continue;
      variable(odDimVarAt(i).name);
    }
  }

  // One variable: "9 $NAME" and its groups; a colour as its index alone, as the section holds
  // it (other readers take no true-colour or colour-name group there).
  void variable(const OdChar* name) {
    const std::vector<OdDxfGroup> groups = odDbHeaderVariableToDxf(m_db, OdString(name));
    if (groups.empty()) return;
    m_out->wrString(9, OdString(u"$") + name);
    for (const OdDxfGroup& g : groups)
      if (g.code != 420 && g.code != 430) m_out->writeGroup(g);
  }

  static bool isOfVXTable(const OdDbObject* object) {
    return isClass(object, u"AcDbVXTable") || isClass(object, u"AcDbVXTableRecord");
  }

  // The models the solids, regions, bodies and surfaces (each kind of surface, and the bodies
  // of surface-modelling objects) left in the data storage as they were written (files from
  // AC1027 on keep them there), each as an ACDSRECORD of its entity's handle.
  void writeDataStorage() {
    OdDbDatabaseImpl* impl = OdDbDatabaseImpl::getImpl(m_db);
    std::vector<std::pair<OdUInt64, std::vector<OdUInt8>>> models;
    for (const OdDbObjectId& id : m_inv.ids) {
      OdDbObjectPtr object = id.openObject(OdDb::kForRead);
      if (object.isNull() ||
          !(isOfKind(object.get(), u"AcDb3dSolid") || isOfKind(object.get(), u"AcDbRegion") ||
            isOfKind(object.get(), u"AcDbBody") || isOfKind(object.get(), u"AcDbSurface")))
        continue;
      std::vector<OdUInt8> bytes = impl->dataRecord(id.handle());
      if (!bytes.empty()) models.emplace_back(id.handle(), std::move(bytes));
    }
    if (models.empty()) return;
    section("ACDSDATA");
    m_out->wrInt16(70, 2);
    m_out->wrInt16(71, 2);
    for (const auto& [handle, bytes] : models) {
      m_out->wrString(0, OdString(u"ACDSRECORD"));
      m_out->wrInt32(90, 1);
      m_out->wrString(2, OdString(u"AcDbDs::ID"));
      m_out->wrInt16(280, 10);
      m_out->wrHandle(320, OdDbHandle(handle));
      m_out->wrString(2, OdString(u"ASM_Data"));
      m_out->wrInt16(280, 15);
      m_out->wrInt32(94, OdInt32(bytes.size()));
      for (std::size_t at = 0; at < bytes.size(); at += 127)
        m_out->wrBinaryChunk(310, bytes.data() + at,
                             OdUInt32(std::min<std::size_t>(127, bytes.size() - at)));
    }
    endSection();
  }

  void section(const char* name) {
    m_out->wrString(0, OdString(u"SECTION"));
    m_out->wrString(2, OdString(name));
  }
  void endSection() { m_out->wrString(0, OdString(u"ENDSEC")); }

  std::vector<OdDbObjectId> ownedBy(const OdDbObjectId& owner) const {
    auto found = m_inv.children.find(owner.handle());
    return owner.isNull() || found == m_inv.children.end() ? std::vector<OdDbObjectId>()
                                                           : found->second;
  }

  // Entities in handle order, each followed by what it owns (vertices and attributes, then its
  // SEQEND).
  void writeEntities(const std::vector<OdDbObjectId>& ids) {
    for (const OdDbObjectId& id : ids) {
      OdDbObjectPtr entity = id.openObject(OdDb::kForRead);
      if (entity.isNull() || !dynamic_cast<OdDbEntity*>(entity.get())) continue;
      record(entity.get(), OdString());
      OdDbObjectPtr seqEnd;
      for (const OdDbObjectId& child : ownedBy(id)) {
        OdDbObjectPtr sub = child.openObject(OdDb::kForRead);
        if (sub.isNull() || !dynamic_cast<OdDbEntity*>(sub.get())) continue;
        if (isClass(sub.get(), u"AcDbSequenceEnd"))
          seqEnd = sub;
        else
          record(sub.get(), OdString());
      }
      if (!seqEnd.isNull()) record(seqEnd.get(), OdString());
    }
  }

  // One record: group 0, the name as group 2 when the class's own fields leave it out (so the
  // loader can place the record), the fields, the extended data.
  // A table writes its name as its first group itself: the loader places the table by it.
  void record(OdDbObject* object, const OdString& name) {
    if (!m_written.insert(object->selfId().handle()).second) return;
    // The object decides how it goes out (a proxy as its real class or as a proxy).
    object->impl()->beforeDxfOut(m_out.get());
    OdRxClass* cls = object->saveAsClass(object->isA());
    m_out->wrString(0, cls ? cls->dxfName() : OdString());
    if (!name.isEmpty()) {
      auto probe = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, m_version, m_db);
      bool hasName = false;
      try {
        object->writeDxfFields(probe.get());
        for (const OdDbDxfGroup& g : probe->groups()) hasName = hasName || g.code == 2;
      } catch (const OdError&) {
      }
      if (!hasName) m_out->wrString(2, name);
    }
    try {
      object->writeDxfFields(m_out.get());
      OdDbObjectImpl* impl = object->impl();
      if (impl->hasXdataForVersion(m_version)) {
        m_out->wrXDataStart();
        impl->dxfOutXdata(m_out.get());
      }
    } catch (const OdError&) {
      // A class whose writer fails leaves what it wrote; the reader reports the rest.
    }
  }

  OdDbDatabase* m_db;
  Inventory m_inv;
  int m_version;
  OdSmartPtr<OdMemoryStream> m_stream;
  OdDbDxfOutFilerPtr m_out;
  std::set<OdUInt64> m_written;
};

}  // namespace

std::string writeDxf(OdDbDatabase* db, int version) {
  db->finishStepsLeftForFirstOpen();
  // A save to an older version converts the drawing for it first, as any save does.
  odConvertDatabaseForSave(db, 1, version);
  return Writer(db, version).run();
}

}  // namespace kxdump
