// The implementation record of every database object: the reference count, the id and database,
// the undo marks, the status flags with the open state, the extension dictionary, the reactors,
// the extended data and the graphics node. Derived classes keep their fields in records derived
// from this one; the public object holds only a pointer to its record.
#pragma once

#include <atomic>
#include <memory>
#include <vector>
#include "db/core/object/OdDbObjectReactor.h"
#include "db/core/xdata/OdResBuf.h"
#include "gs/OdGsCache.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/filers/OdDbStub.h"
#include "platform/kernel/OdArray.h"
#include "platform/kernel/OdRecordPool.h"

class OdDbAuditInfo;
class OdDbDatabase;
class OdDbDatabaseLink;
class OdDbDxfFiler;
class OdDbDwgFiler;
class OdDbObject;
class OdDbXData;
class OdEntityContainer;
class OdGsCache;

using OdDbObjectIdArray = OdArray<OdDbObjectId>;

// Status flag bits of the record.
namespace OdDbStatus {
constexpr OdUInt32 kBit1 = 0x1;
constexpr OdUInt32 kBit2 = 0x2;  // owned references are not re-pointed at an id swap
constexpr OdUInt32 kConstruction8 = 0x8;
constexpr OdUInt32 kPersistent20 = 0x20;  // carried in DWG files of version 30 and above
constexpr OdUInt32 kReportsClassVersion = 0x40;
constexpr OdUInt32 kGraphicsModified = 0x80;
constexpr OdUInt32 kXDataModified = 0x100;
constexpr OdUInt32 kNewObject = 0x200;
constexpr OdUInt32 kOpenForNotify = 0x400;
constexpr OdUInt32 kNotifying = 0x800;
constexpr OdUInt32 kOpen = 0x1000;
constexpr OdUInt32 kOpenForUndo = 0x2000;
constexpr OdUInt32 kOpenForWrite = 0x4000;
constexpr OdUInt32 kErasedAtOpen = 0x8000;
constexpr OdUInt32 kUndoRecorded = 0x10000;
constexpr OdUInt32 kModified = 0x20000;
constexpr OdUInt32 kAppendState = 0x40000;
constexpr OdUInt32 kOpenMask = 0x7ff80;      // every bit of one open, cleared at close
constexpr OdUInt32 kConstruction = 0x25208;  // new, modified, open for read and write
constexpr OdUInt32 kDropClear = 0x5adf7;     // bits an immediately dropped object loses
}  // namespace OdDbStatus

// Work that an implementation leaves for the close hook.
class OdDbCloseWork {
 public:
  virtual ~OdDbCloseWork() = default;
  virtual void run(OdDbObject* object) = 0;
};

// The fields most objects of a drawing never use: extension dictionary, fields, reactors and
// extended data. A record holds them apart, made when one is first set, so that the million
// plain entities of a large drawing do not each carry them.
struct OdDbObjectRareFields {
  // Made and dropped often while a drawing is read (a database is set before the stub that
  // names it): from the record pool, as the records are.
  ODRX_POOLED_RECORD_ALLOCATION

  OdDbObjectRareFields();
  ~OdDbObjectRareFields();
  OdDbObjectRareFields(const OdDbObjectRareFields&) = delete;
  OdDbObjectRareFields& operator=(const OdDbObjectRareFields&) = delete;

  // With an id: the extension dictionary's id. Without one: an in-memory dictionary of fields.
  OdDbObjectId m_xDictionaryId;
  OdRxObjectPtr m_pFieldsDictionary;
  OdDbObjectIdArray m_persistentReactors;
  OdArray<OdDbObjectReactorPtr> m_transientReactors;
  std::unique_ptr<OdDbXData> m_xdata;
  // The database of a record whose stub does not name it (a free-standing object given
  // database defaults, or one whose stub belongs to no database or another one).
  OdDbDatabase* m_database = nullptr;
  bool m_databaseApart = false;

  // Whether every field is at its default, so that the record can do without the part.
  bool holdsNothing() const;
};

class OdDbObjectImpl {
 public:
  // The records of every object of a drawing come from the record pool.
  ODRX_POOLED_RECORD_ALLOCATION

  OdDbObjectImpl();
  virtual ~OdDbObjectImpl();
  OdDbObjectImpl(const OdDbObjectImpl&) = delete;
  OdDbObjectImpl& operator=(const OdDbObjectImpl&) = delete;

  static OdDbObjectImpl* getImpl(const OdDbObject* object);

  // ---- virtual operations of the record ----
  // true sets 0x20000; false clears 0x20000 and 0x100.
  virtual void setModified(bool modified);
  // DXF output of the extended-data groups.
  virtual void dxfOutXdata(OdDbDxfFiler* filer);
  virtual bool hasXdataForVersion(int version) const;
  // Records of containers answer their entity list.
  virtual OdEntityContainer* entityContainer() { return nullptr; }
  // False keeps an erased object in memory when no undo is recorded.
  virtual bool permitsImmediateDrop() const { return true; }
  virtual void beforeDxfOut(OdDbDxfFiler* /*filer*/) {}
  // The class the object is saved as (a proxy answers the class it stands for).
  virtual OdRxClass* saveAsClass(OdRxClass* cls) const { return cls; }
  virtual void auditObjectHeader(OdDbAuditInfo* auditInfo);
  virtual void auditXdata(OdDbAuditInfo* auditInfo);
  // The chain of one application's extended data, or of all in buffer order for an empty name.
  virtual OdResBufPtr buildXdataChain(const OdString& appName) const;
  // Replaces the groups named in the chain and sets 0x100 (68 for a chain not starting with an
  // application).
  virtual void setXdataFromChain(const OdResBuf* chain, bool keepRawLayerHandles,
                                 OdUInt32 sizeLimit, bool allow5006);
  // Records of owners react to a change of an owned object.
  virtual void subObjectModified(OdDbObject* /*object*/, const OdDbObject* /*subObject*/) {}
  virtual OdDbCloseWork* pendingCloseWork() { return nullptr; }
  // Group codes of the object part that the object part itself does not know; the base ignores.
  virtual OdResult dxfInUnknownGroup(OdDbDxfFiler* /*filer*/, int /*groupCode*/) { return eOk; }
  // The object's after-load step, run once by the file loaders right after it has read its
  // fields (format 0 DWG, any other DXF; the file's version; the recover read's audit report or
  // null).
  virtual void composeForLoad(OdDbObject* /*object*/, int /*format*/, int /*version*/,
                              OdDbAuditInfo* /*audit*/) {}
  // The object's once-per-load conversion, run by the read's closing steps once every object of
  // the file is in the database: data an older version keeps elsewhere (extension-dictionary
  // xrecords, parked objects) comes back into the object's own fields. Format 0 is DWG, any
  // other DXF. Damaged data throws; the caller reports it and the read goes on.
  virtual void convertAfterLoad(OdDbObject* /*object*/, int /*format*/, int /*version*/) {}
  // The object's part of the load conversion of extension dictionaries (run by
  // odDbConvertExtDictsAfterLoad once per load for every object that has one, once the drawing
  // is whole and the dictionary has converted): data an older version keeps in the dictionary
  // comes back, and the object may give its identity over to another that stands for it.
  virtual void restoreFromExtDictAfterLoad(OdDbObject* /*object*/, int /*format*/,
                                           int /*version*/) {}
  // Whether the object, whose own closing step of the read waits for its first open, takes the
  // extension dictionaries' step for it then, after its own (it keeps `format` and `version`);
  // odDbConvertExtDictsAfterLoad passes it by.
  virtual bool leavesExtDictStepForFirstOpen(OdDbObject* /*object*/, int /*format*/,
                                             int /*version*/) {
    return false;
  }

  // Creates the extension dictionary of a resident object (un-erases an erased one).
  void createExtensionDictionary(OdDbObject* object);
  // The extension dictionary's part of the load conversion: after a file newer than R12 is read
  // (and only once the database holds it whole), a dangling or wrong extension dictionary id is
  // forgotten, and a dictionary runs its own load conversion (format 0 DWG, else DXF).
  void convertExtDictForVersion(OdDbObject* object, int format, int version);
  // The extension dictionary's part of the save conversion: for targets up to R2000 without
  // round-trip saving its "ACAD_FIELD" entry goes; then every xrecord held in it, at any depth,
  // runs its own save conversion. Mutates the drawing: for the save path only (a block runs it
  // for each entity before the entity's own conversion).
  void convertExtDictForSave(OdDbObject* object, int format, int version, bool saveRoundTrip);
  // Makes the object the owner of its extension dictionary; a wrong owner is reported (audit
  // line, else host warning 187) and repaired. Answers the dictionary's id (null without one).
  OdDbObjectId fixExtDictionaryOwner(OdDbObject* object, OdDbAuditInfo* audit);
  // True when the "AcadAnnotative" (or "AcadAnnotativeDecomposition") extended data says 1.
  bool annotativeDataRead(const OdDbObject* object) const;
  // Sets or clears the erased flag of the stub alone: no notification, no undo.
  void setErasedBit(bool erased);
  // Fields kept in the in-memory dictionary move into the extension dictionary once the object
  // is resident; the database's addObjectWithOwner calls it.
  void moveFieldsIntoDatabase(OdDbObject* object);

  // ---- open modes ----
  // Sets a mode's flags cumulatively (0 read, 1 write, 2 notify); -1 closes. In line, as the
  // next one: every open and close of an object asks. Opening an object already open in that
  // mode writes nothing: while several threads draw, the others open again an object one of
  // them holds open, as they read it.
  void applyOpenMode(int mode) {
    const auto addFlags = [this](OdUInt32 bits) {
      if ((m_flags & bits) != bits) m_flags |= bits;
    };
    switch (mode) {
      case 0: addFlags(OdDbStatus::kOpen); break;
      case 1: addFlags(OdDbStatus::kOpenForWrite | OdDbStatus::kOpen); break;
      case 2: addFlags(OdDbStatus::kOpenForNotify | OdDbStatus::kOpenForWrite | OdDbStatus::kOpen); break;
      case -1:
        m_flags &= ~OdDbStatus::kOpenMask;
        m_fullUndoMark = -1;
        m_partialUndoMark = -1;
        // Nearly always 0 already: the store is a locked exchange, which waits for every store
        // before it (the fields an object's read has just written) to reach the cache.
        if (m_undoSuppression.load(std::memory_order_relaxed) != 0) m_undoSuppression.store(0);
        break;
      default: break;
    }
  }
  // 1 write (also for notify), 0 read, 2 notify only, -1 closed.
  int currentOpenMode() const {
    if (m_flags & OdDbStatus::kOpenForWrite) return 1;
    if (m_flags & OdDbStatus::kOpen) return 0;
    if (m_flags & OdDbStatus::kOpenForNotify) return 2;
    return -1;
  }

  bool isSet(OdUInt32 bits) const { return (m_flags & bits) != 0; }
  // Whether the write check (OdDbObject::assertWriteAndRecordUndo, modifying) would change
  // nothing now: open for write and modified already, no undo recorder to take the state and
  // the current undo step marked. A field read that follows the check asks, as every class of
  // the object's chain reads its part.
  bool writeCheckWouldChangeNothing() const;
  void setFlags(OdUInt32 bits, bool on) { m_flags = on ? (m_flags | bits) : (m_flags & ~bits); }

  OdDbObjectId objectId() const { return OdDbObjectId(m_pStub); }
  OdDbStub* stub() const { return m_pStub; }
  // The database the record belongs to: its stub's, unless one was set apart from it.
  OdDbDatabase* database() const {
    if (m_rare && m_rare->m_databaseApart) return m_rare->m_database;
    return m_pStub ? m_pStub->database() : nullptr;
  }
  void setDatabase(OdDbDatabase* database);
  // Takes another stub (or none) and keeps the database the record had.
  void setStub(OdDbStub* stub) {
    OdDbDatabase* const kept = database();
    m_pStub = stub;
    setDatabase(kept);
  }
  // Takes `stub` (or none) and its database, as a record bound to an id does. Made in one step,
  // so that a new record, whose database is none, does not keep that none apart from the stub
  // for a moment.
  void bindStub(OdDbStub* stub) {
    m_pStub = stub;
    setDatabase(stub ? stub->database() : nullptr);
  }
  // The link to the database's services (through the stub); null without one.
  OdDbDatabaseLink* link() const { return m_pStub ? m_pStub->link() : nullptr; }
  bool isErasedById() const;

  // The rare fields to read; a shared empty set for a record that has none.
  const OdDbObjectRareFields& rare() const { return m_rare ? *m_rare : noRareFields(); }
  // The rare fields to change, made on first use.
  OdDbObjectRareFields& rareForWrite();
  // The rare fields when the record has them; null otherwise.
  OdDbObjectRareFields* rareIfAny() const { return m_rare.get(); }

  // Stores the extension dictionary's id; the null id into a record without rare fields makes
  // none.
  void storeXDictionaryId(const OdDbObjectId& id) {
    if (m_rare || !id.isNull()) rareForWrite().m_xDictionaryId = id;
  }

  OdDbXData* xdata() const { return rare().m_xdata.get(); }
  OdDbXData& xdataForWrite();
  void dropXdata();

  // ---- fields ----
  std::atomic<OdInt32> m_nRefCounter;
  OdUInt32 m_flags = OdDbStatus::kConstruction;  // beside the count: no padding in the record
  // Set through setStub, which keeps the record's database.
  OdDbStub* m_pStub = nullptr;
  // No database pointer of its own: nearly every record's is its stub's (database()).
  OdGsCache* m_pGsNode = nullptr;

 private:
  static const OdDbObjectRareFields& noRareFields();
  std::unique_ptr<OdDbObjectRareFields> m_rare;

 public:
  OdInt32 m_fullUndoMark = 0;
  OdInt32 m_partialUndoMark = 0;
  // Last: a derived record's first 4-byte field takes the padding after it.
  std::atomic<OdInt32> m_undoSuppression{0};
};

// The load conversion of the extension dictionaries of every object of a database that holds
// its file whole (format 0 DWG, else DXF; the file's version). A dangling id is dropped; one
// object's failure leaves the rest to convert. The objects are taken in handle order; with
// `among`, stubs that hold every object with an extension dictionary (a read that noted them as
// it looked at its objects), only those, until a conversion adds an object (which may give a
// later one its dictionary): the objects after it are then all looked at.
void odDbConvertExtDictsAfterLoad(OdDbDatabase* db, int format, int version,
                                  const std::vector<OdDbStub*>* among = nullptr);
