// Test-only helpers for looking at a database read from a file: a started kernel with the
// drawing-database module, reading through the host services (normally or in recover mode), a
// text dump of every object in handle order, and a DXF writer for round trips. Not part of the
// program.
#pragma once

#include <memory>
#include <string>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/database/OdDbReadOmissionReport.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbFiler.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

namespace kxdump {

// Host services that keep warnings instead of printing them, and the objects a drawing names
// but lacks ("arrow block 1F").
class QuietHost : public OdDbHostAppServices, public OdDbReadOmissionReport {
 public:
  void warning(const OdString& message) const override { m_warnings.push_back(message.toUtf8()); }
  OdDbReadOmissionReport* readOmissionReport() override { return this; }
  void objectNotRead(const OdString&, bool) override {}
  void referenceNotFound(const OdString& kind, const OdString& name) override {
    m_referencesNotFound.push_back(kind.toUtf8() + " " + name.toUtf8());
  }
  void readRecovered(const OdString& reason) override {
    m_readsRecovered.push_back(reason.toUtf8());
  }
  mutable std::vector<std::string> m_warnings;
  std::vector<std::string> m_referencesNotFound;
  std::vector<std::string> m_readsRecovered;  // the reasons told, in turn
};

// Audit information that keeps every line.
class CollectingAudit : public OdDbAuditInfo {
 public:
  using OdDbAuditInfo::printError;
  void printError(const OdString& name, const OdString& value, const OdString& validation,
                  const OdString& defaultValue) override;
  void printInfo(const OdString& info) override;
  std::vector<std::string> lines;
};

// The kernel with the drawing-database module, for the life of the object (one at a time).
class Kernel {
 public:
  Kernel();
  ~Kernel();
  Kernel(const Kernel&) = delete;
  Kernel& operator=(const Kernel&) = delete;
  QuietHost& host() { return m_host; }

 private:
  OdStaticRxObject<OdPlainSystemServices> m_services;
  OdStaticRxObject<QuietHost> m_host;
};

// The outcome of reading one file: a normal read first, recover mode when it fails.
struct ReadResult {
  OdDbDatabasePtr db;
  bool recovered = false;
  std::string normalError;   // why the normal read failed
  std::string recoverError;  // why recover failed too (db null)
  std::vector<std::string> auditLines;
};
ReadResult readFile(Kernel& kernel, const std::string& path);
// The record name a file gives the object: its class's, except that a proxy counts as the proxy
// record the file held it in, or as the record of the class it stands for.
std::string recordNameOf(const OdDbObject* object);
ReadResult readBytes(Kernel& kernel, const std::string& bytes);

// Every object in handle order: handle, class, owner, erased mark, and the groups its DXF
// fields write (ids as handles). Then the symbol tables with their record names in table order
// and the entity count of every block (by owner).
// `fields` false leaves out the groups and the header: what the loader itself decides (objects,
// classes, owners, tables, blocks).
std::string dump(OdDbDatabase* db, bool fields = true);

// Writes the database as an ASCII DXF file of `version` (the current one by default, or an older
// one from R13 on): HEADER (every variable that version keeps there), CLASSES, TABLES (not the
// VX table, which the current version does not keep), BLOCKS (block entities with their BLOCK
// and ENDBLK), ENTITIES (model and paper space), OBJECTS. At an older version the database is
// first converted for it (odConvertDatabaseForSave): it is changed, as a save changes it.
std::string writeDxf(OdDbDatabase* db, int version = OdDb::kDHL_CURRENT);

// Names of the records of a table ("LAYER", "LTYPE", "STYLE", "BLOCK_RECORD") in table order.
std::vector<std::string> tableRecordNames(OdDbDatabase* db, const std::string& table);
// Count of entities owned by the model-space block, per DXF record name.
std::vector<std::pair<std::string, std::size_t>> modelSpaceCounts(OdDbDatabase* db);

}  // namespace kxdump
