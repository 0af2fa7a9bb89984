// What a proxy keeps of an object whose class this program does not implement, so that the
// object is written back as it came: its real class, the file version its data was written for,
// the data as the real class wrote it (bits of the DWG record, with the strings apart from
// AC1021 on, or the DXF items of the record), and the ids the data refers to. Proxy objects and
// proxy entities derive their implementation records from it.
#pragma once

#include <cstdint>
#include <vector>
#include "platform/dxf/OdDxfGroup.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdResult.h"
#include "platform/kernel/OdRxClass.h"

class OdDbDatabase;
class OdDbDwgFiler;
class OdDbDxfFiler;
class OdDbEntityImpl;
class OdDbFiler;

// How the data refers to an object; the DXF group of each is (kind + 33) * 10.
enum OdProxyReferenceKind : OdInt32 {
  kOdProxySoftPointer = 0,
  kOdProxyHardPointer = 1,
  kOdProxySoftOwner = 2,
  kOdProxyHardOwner = 3,
};

struct OdProxyReference {
  OdDbObjectId id;
  OdInt32 kind = kOdProxySoftPointer;
  friend bool operator==(const OdProxyReference& a, const OdProxyReference& b) {
    return a.id == b.id && a.kind == b.kind;
  }
};

class OdProxyStuff {
 public:
  // The DWG object types of proxies in files.
  static constexpr OdInt32 kProxyEntityType = 498;
  static constexpr OdInt32 kProxyObjectType = 499;

  OdProxyStuff() = default;
  virtual ~OdProxyStuff() = default;
  OdProxyStuff(const OdProxyStuff&) = delete;
  OdProxyStuff& operator=(const OdProxyStuff&) = delete;

  // The record that keeps the proxy graphics: the entity's, null for a proxy object.
  virtual OdDbEntityImpl* graphicsHolder() { return nullptr; }

  // ---- file fields ----
  void writeDwgData(OdDbDwgFiler* filer);
  OdResult readDwgData(OdDbDwgFiler* filer);
  void writeDxfData(OdDbDxfFiler* filer);
  // At the proxy subclass marker: the proxy groups; 289 when they name no class the file or
  // the database knows.
  OdResult readDxfData(OdDbDxfFiler* filer);
  // Keeps the rest of the current record (up to its extended data or its end) as the data, in
  // DXF form: how a record of a class this program does not implement is kept.
  OdResult keepForeignDxfItems(OdDbDxfFiler* filer);
  // Before a write: whether the record goes out as the real class's (a file filer of the kind
  // and version the data came from).
  void decideSaveAsRealClass(OdDbFiler* filer);
  OdRxClass* classForSave(OdRxClass* proxyClass) const;
  // 498 when the real class is an entity class, else 499.
  OdInt32 proxyTypeNumber() const;
  // The proxy flags and the names of the real class (0 and empty texts without one).
  OdUInt32 realClassProxyFlags() const;
  OdString realClassName() const;
  OdString realClassDxfName() const;
  OdString realClassAppName() const;
  // Whether the proxy may be erased (or un-erased): the real class's flag 0x1 allows it; while
  // its drawing is being read it is always allowed, since the read repairs by erasing.
  OdResult eraseVerdict(OdDbDatabase* db, bool erasing) const;

  // ---- fields ----
  bool m_saveAsRealClass = false;
  bool m_dataIsDxfForm = false;
  bool m_createdAsWrapper = false;
  bool m_createdAsDxfZombie = false;
  // The file held the object as a proxy record (not as a record of its class).
  bool m_readFromProxyRecord = false;
  OdRxClassPtr m_realClass;
  OdInt16 m_dataVersion = 0;
  OdInt32 m_dataMaintenanceVersion = 0;
  std::vector<OdUInt8> m_data;
  OdUInt64 m_dataBitCount = 0;
  std::vector<OdUInt8> m_stringData;
  OdUInt64 m_stringDataBitCount = 0;
  std::vector<OdProxyReference> m_references;
  // The DXF form of the data: the items of the real class's record after the object (and
  // entity) part, kept as read.
  std::vector<OdDxfGroup> m_dxfItems;

 private:
  OdRxClass* classOfNumber(OdDbFiler* filer, OdInt32 number) const;
  void writeDxfItems(OdDbDxfFiler* filer) const;
};

// The class the database's class list holds under `name`, or null.
OdRxClass* odDbProxyClassByName(OdDbDatabase* db, const OdString& name);
