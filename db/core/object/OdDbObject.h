// OdDbObject: the base of every object kept in a drawing database. The object holds only a
// pointer to its implementation record (OdDbObjectImpl), which holds the reference count, the id,
// the status flags with the open state, the reactors and the extended data. Getters run the read
// check (61 "Not opened for read"), setters assertWriteAndRecordUndo (62 "Not opened for write").
#pragma once

#include "db/core/object/OdDbObjectImpl.h"
#include "db/core/object/OdDbObjectReactor.h"
#include "db/core/xdata/OdResBuf.h"
#include "gi/OdGiDrawable.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdArray.h"
#include "platform/kernel/OdRecordPool.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObject.h"

class OdDbAuditInfo;
class OdDbDatabase;
class OdDbDwgFiler;
class OdDbDxfFiler;
class OdDbFiler;
class OdDbUndoFiler;
class OdDbXrecord;

class OdDbObject : public OdGiDrawable {
 public:
  ODRX_DECLARE_MEMBERS(OdDbObject);
  static OdRxClass* classDescriptor() { return desc(); }
  // A drawing holds objects by the million: they come from the record pool.
  ODRX_POOLED_RECORD_ALLOCATION

  // A free-standing object with a plain record.
  OdDbObject();
  ~OdDbObject() override;

  // ---- reference counting (the count lives in the record) ----
  void addRef() override;
  void release() override { dropReference(); }
  long numRefs() const override;
  // Releases one reference: the last user of a resident object closes it; the very last
  // reference says goodbye to the transient reactors and deletes the object.
  virtual void dropReference();

  // ---- identity (read check) ----
  OdDbObjectId selfId() const {
    assertReadEnabled();
    return m_pImpl->objectId();
  }
  OdDbDatabase* hostDatabase() const;
  bool isInDatabase() const {
    assertReadEnabled();
    return m_pImpl->m_pStub != nullptr;
  }
  OdDbObjectId owningObjectId() const;
  OdUInt64 handleRef() const;
  // The extension dictionary; null without id or when it is erased.
  OdDbObjectId xdictionaryId() const;
  bool isMarkedErased() const;
  // The erase state differs from the state at open.
  bool eraseStatusToggled() const;
  OdDbObjectIdArray persistentReactorIds() const;
  bool hasPersistentReactor(const OdDbObjectId& id) const;
  OdArray<OdDbObjectReactorPtr> transientReactors() const;

  // ---- state without checks ----
  bool isOpenForWriteFlag() const;
  bool isModified() const;
  bool isNewObject() const;
  bool isGraphicsModified() const;
  bool isXDataModified() const;
  bool isUndoing() const;
  bool isNotifying() const;
  bool statusBit1() const;
  bool statusBit2() const;
  // 1 write (also notify), 0 read, 2 notify only, -1 closed.
  int currentOpenMode() const;

  // ---- checks ----
  // 61 "Not opened for read" unless open. In line: every query and field read asks first.
  void assertReadEnabled() const {
    if (!m_pImpl->isSet(OdDbStatus::kOpen)) [[unlikely]]
      failNotOpenForRead();
  }
  // 62 unless open for write (OdError_WithId with the id and the class name; the null id for a
  // null object). For a resident object it marks the object modified (first-modification events
  // on the first change of an open) and records undo as the database asks.
  static void assertWriteAndRecordUndo(OdDbObject* object, bool autoUndo = true, bool modified = true);
  void assertWriteEnabled(bool autoUndo = true, bool modified = true) { assertWriteAndRecordUndo(this, autoUndo, modified); }
  // 12 "Invalid open state" unless open for notify.
  void assertIsNotifying() const;

  void suppressUndoRecording(bool suppress);
  // The database's undo filer for records of this object; null without database or while
  // recording is suppressed. 62 / 61 unless open for write.
  OdDbUndoFiler* undoRecorderForWrite();

  // ---- open-state changes ----
  void upgradeToWrite();
  void downgradeToRead();
  // Erase (true) or un-erase: 122 without id, the hook's refusal, or 0.
  OdResult setErasedState(bool erasing = true);
  // Sends the close notifications of a modified object.
  virtual void flushCloseNotifications();
  // Lets go of the reference a drawing's reader holds on an object it has just opened for
  // write and filled, while the database is being loaded. Nobody can hear of the object yet: no
  // reactor, no database reactor, no undo, and an owner does not follow a sub-object before
  // the load is over. The close then keeps what the object observably needs (its close hook,
  // its flags as an ordinary close leaves them) and skips the rest. Anything else (a listener,
  // an undo filer, another reference, a database not being loaded) is an ordinary release.
  void releaseAfterRead();

  // ---- identity ----
  // Exchanges ids (and, when asked, extended data and extension dictionaries) with another
  // object of the same database: 122 without database or when the other cannot be opened,
  // 40 for another database.
  OdResult swapIdWith(const OdDbObjectId& otherId, bool swapXdata = false, bool swapXdict = false);
  // Gives this object's id, reactors (and, when asked, extended data and extension dictionary)
  // to a free-standing receiver; this object becomes a new free-standing object. 44 "Illegal
  // replacement" unless this object has an id and the receiver none.
  void handOverIdentityAndGsNode(OdDbObject* receiver, bool keepXdata = true, bool keepXdict = true);

  // ---- extension dictionary ----
  void createExtensionDictionary();
  // True when there is no dictionary any more (none, erased, or empty and now erased).
  bool eraseEmptyExtensionDictionary();
  // The xrecord stored under `name` in the extension dictionary, opened for write; created
  // (with the dictionary when missing) when absent. An existing one takes the merge style.
  void xdictEntryForWrite(OdSmartPtr<OdDbXrecord>& out, const OdString& name, OdInt16 mergeStyle = 1);

  // ---- fields: OdDbField objects stored by name ----
  // With an id they live in the dictionary "ACAD_FIELD" of the extension dictionary; without
  // one in memory, until the object becomes resident. Getters make the read check, setters the
  // write check.
  OdDbObjectId fieldDictionaryId() const;
  OdDbObjectPtr openFieldDictionary(OdDb::OpenMode mode = OdDb::kForRead) const;
  bool ownsFieldDictionary() const;
  // The field stored under the name; the null id (null object) when absent.
  OdDbObjectId fieldByName(const OdString& name) const;
  OdDbObjectPtr openFieldByName(const OdString& name, OdDb::OpenMode mode = OdDb::kForRead) const;
  // Stores the field under the name and answers its id (null while neither has an id): 122
  // "No Database" without database, 5 "Invalid input" for a null field (thrown).
  OdDbObjectId setField(const OdString& name, OdDbObject* field);
  // Removes the field of that name and answers its id (null when absent).
  OdDbObjectId removeField(const OdString& name);
  // 5 for the null id, else 0.
  OdResult removeField(const OdDbObjectId& fieldId);

  // ---- reactors ----
  void addTransientReactor(OdDbObjectReactor* reactor);
  void removeTransientReactor(OdDbObjectReactor* reactor);
  virtual bool attachPersistentReactorId(const OdDbObjectId& id);
  virtual bool detachPersistentReactorId(const OdDbObjectId& id);

  // ---- hooks and overridable operations ----
  // Stores the owner in the stub (138 without one); the graphics-modified bit is kept.
  virtual void assignOwner(const OdDbObjectId& ownerId);
  // 0 accepts the open; any other value refuses it.
  virtual OdResult openHook(OdDb::OpenMode mode);
  // Carries out the record's pending close work.
  virtual void closeHook();
  // 0 accepts the change of erase state.
  virtual OdResult eraseHook(bool erasing);
  virtual void handOverHook(OdDbObject* receiver);
  virtual void swapHook(const OdDbObjectId& otherId, bool swapXdata, bool swapXdict);
  virtual void subObjectModified(const OdDbObject* subObject);
  // 35 "Invalid extents" for objects that are not entities.
  OdResult geometricExtents(OdGeExtents3d& extents) const override;
  // The extents geometricExtents gives, read from the fields of the object as it lies closed,
  // for a walk that measures every entity of many blocks (odDbExtentsInPlace decides when that
  // may be done). False where the class has no such reading: the walk then opens the object.
  virtual bool extentsWhileClosed(OdGeExtents3d& extents) const;
  // Those extents united into `box` (the same box as adding them with addExt), where a class
  // can unite them without making its own box first: a walk over tens of thousands of lines.
  virtual bool addExtentsWhileClosed(OdGeExtents3d& box) const;
  // The same for a picture's measure, which leaves out what its display draws nothing of: also
  // false for an entity set invisible (the walk then opens it and passes it over).
  virtual bool addVisibleExtentsWhileClosed(OdGeExtents3d& box) const;
  // The ends and normal of the one polyline the object's world drawing draws and nothing else,
  // read from its fields as it lies closed, for a block walk that hands its lines down as runs
  // (odDbNestedLineInPlace decides when that may be done). False where the class draws more
  // than that or otherwise: the walk then opens the object and draws it.
  virtual bool lineWhileClosed(OdGePoint3d ends[2], OdGeVector3d& normal) const;

  // ---- notifications heard as a persistent reactor (empty in the base) ----
  virtual void copied(const OdDbObject* object, const OdDbObject* newObject);
  virtual void erased(const OdDbObject* object, bool erasing);
  virtual void goodbye(const OdDbObject* object);
  virtual void openedForModify(const OdDbObject* object);
  virtual void modified(const OdDbObject* object);
  virtual void subObjModified(const OdDbObject* object, const OdDbObject* subObject);
  virtual void modifyUndone(const OdDbObject* object);
  virtual void modifiedXData(const OdDbObject* object);
  virtual void unappended(const OdDbObject* object);
  virtual void reappended(const OdDbObject* object);
  virtual void objectClosed(const OdDbObjectId& objectId);
  virtual void modifiedGraphics(const OdDbObject* object);

  // ---- graphics ----
  bool hasPersistentId() const;
  OdDbStub* persistentId() const;
  void attachGsNode(OdGsCache* node) override;
  OdGsCache* attachedGsNode() const override;

  // ---- filing ----
  virtual void auditObject(OdDbAuditInfo* auditInfo);
  virtual OdResult readDxfRecord(OdDbDxfFiler* filer);
  // A record of a file from R13 on that carries no subclass marker at all (some programs write
  // them so): its groups are read as an R12 file holds them, through readDxfR12Fields, since
  // the marked form would stop at the first marker it does not find and keep the defaults.
  OdResult readDxfRecordWithoutSubclassMarkers(OdDbDxfFiler* filer);
  virtual void writeDxfRecord(OdDbDxfFiler* filer) const;
  OdResult readDwgRecord(OdDbDwgFiler* filer);
  void writeDwgRecord(OdDbDwgFiler* filer) const;
  virtual OdResult readDwgFields(OdDbDwgFiler* filer);
  virtual void writeDwgFields(OdDbDwgFiler* filer) const;
  virtual OdResult readDxfFields(OdDbDxfFiler* filer);
  virtual void writeDxfFields(OdDbDxfFiler* filer) const;
  virtual OdResult readDxfR12Fields(OdDbDxfFiler* filer);
  virtual void writeDxfR12Fields(OdDbDxfFiler* filer) const;
  // The version to save in: the filer's, raised to the class's when status bit 0x40 is set.
  virtual int dwgVersionForFiler(const OdDbFiler* filer) const;
  virtual OdRxClass* saveAsClass(OdRxClass* cls) const;
  // Copies another object of the same class into this one through an in-memory copy filer
  // (20 null source, 39 another class, 40 another database).
  virtual void duplicateContentsFrom(const OdRxObject* source);
  void copyFrom(const OdRxObject* source) override { duplicateContentsFrom(source); }
  // Replays a partial-undo record of the object part (63 for another class tag).
  virtual OdResult applyPartialUndo(OdDbDwgFiler* undoFiler, OdRxClass* cls);

  // ---- extended data ----
  // One application's chain (1001 name, then its items), or all of them for an empty name.
  virtual OdResBufPtr xdataForApplication(const OdString& appName = OdString()) const;
  virtual void setXData(const OdResBuf* chain);
  void transformXdataByMatrix(const OdGeMatrix3d& xform);
  // Extended data through a DWG filer (the DWG loader calls readXDataDwg itself).
  void readXDataDwg(OdDbDwgFiler* filer);
  void writeXDataDwg(OdDbDwgFiler* filer) const;
  void readXDataDxf(OdDbDxfFiler* filer, bool discardFirst);

  // ---- drawable ----
  // Every object is a drawable: resident objects answer their id. The object base applies no
  // traits (flags 0), draws nothing in world (and is then complete) and nothing per viewport;
  // entities and the drawable records override these.
  bool residesInDatabase() const override;
  OdDbStub* objectIdOf() const override;
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override;
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  void drawInViewportImpl(OdGiViewportDraw* viewportDraw) const override;

  // The record (for the database and derived classes).
  OdDbObjectImpl* impl() const { return m_pImpl; }

 protected:
  // Takes ownership of a record of a derived class.
  explicit OdDbObject(OdDbObjectImpl* impl);

 private:
  friend class OdDbObjectImpl;
  friend struct OdDbObjectOpenWorker;
  void releaseReference();
  [[noreturn, gnu::cold]] static void failNotOpenForRead();
  void sendGoodbye();
  void runCloseHook();
  // The record's fields in the R12 form or the marked one, then its extended data.
  OdResult readDxfRecordInForm(OdDbDxfFiler* filer, bool r12Form);

  OdDbObjectImpl* m_pImpl;
};
using OdDbObjectPtr = OdSmartPtr<OdDbObject>;

// True when opening or releasing the object of `stub` takes its per-object lock: the database is
// in multi-threaded drawing mode, the stub is not exempt and more than one thread runs.
bool odDbNeedsObjectLock(const OdDbStub* stub);

// The text of an object for messages: its class name and handle.
OdString odDbGetObjectName(const OdDbObject* object);
// Raises OdError_WithId with the code, the id and a name text (empty stands for "object").
[[noreturn]] void odErrorWithObjectId(OdResult code, const OdDbObjectId& id, const OdString& name = OdString());
