// Identity hand-over and id swap between objects, with the filer that re-points the owner of
// every object an object owns.
#include "db/core/database/OdDbDatabaseLink.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/xdata/OdDbXData.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/kernel/OdError.h"

using namespace OdDbStatus;

namespace {
// A DWG filer that keeps nothing: every owned id handed to it gets the filer's owner.
class OwnerIdUpdateFiler : public OdDbDwgFiler {
 public:
  void init(const OdDbObjectId& owner, OdDbDatabase* database) {
    m_owner = owner;
    m_database = database;
  }
  OdDb::FilerType filerType() const override { return OdDb::kIdFiler; }
  OdDbDatabase* database() const override { return m_database; }

  bool rdBool() override { return refuse<bool>(); }
  OdInt8 rdInt8() override { return refuse<OdInt8>(); }
  OdUInt8 rdUInt8() override { return refuse<OdUInt8>(); }
  OdInt16 rdInt16() override { return refuse<OdInt16>(); }
  OdInt32 rdInt32() override { return refuse<OdInt32>(); }
  OdInt64 rdInt64() override { return refuse<OdInt64>(); }
  double rdDouble() override { return refuse<double>(); }
  OdString rdString() override { return refuse<OdString>(); }
  void rdBytes(void*, OdUInt32) override { refuse<int>(); }
  OdDbHandle rdDbHandle() override { return refuse<OdDbHandle>(); }
  OdDbObjectId rdSoftOwnershipId() override { return refuse<OdDbObjectId>(); }
  OdDbObjectId rdHardOwnershipId() override { return refuse<OdDbObjectId>(); }
  OdDbObjectId rdHardPointerId() override { return refuse<OdDbObjectId>(); }
  OdDbObjectId rdSoftPointerId() override { return refuse<OdDbObjectId>(); }
  OdGePoint2d rdPoint2d() override { return refuse<OdGePoint2d>(); }
  OdGePoint3d rdPoint3d() override { return refuse<OdGePoint3d>(); }
  OdGeVector2d rdVector2d() override { return refuse<OdGeVector2d>(); }
  OdGeVector3d rdVector3d() override { return refuse<OdGeVector3d>(); }
  OdGeScale3d rdScale3d() override { return refuse<OdGeScale3d>(); }

  void wrBool(bool) override {}
  void wrInt8(OdInt8) override {}
  void wrUInt8(OdUInt8) override {}
  void wrInt16(OdInt16) override {}
  void wrInt32(OdInt32) override {}
  void wrInt64(OdInt64) override {}
  void wrDouble(double) override {}
  void wrString(const OdString&) override {}
  void wrBytes(const void*, OdUInt32) override {}
  void wrDbHandle(const OdDbHandle&) override {}
  void wrSoftOwnershipId(const OdDbObjectId& id) override { setOwnerOf(id); }
  void wrHardOwnershipId(const OdDbObjectId& id) override { setOwnerOf(id); }
  void wrHardPointerId(const OdDbObjectId&) override {}
  void wrSoftPointerId(const OdDbObjectId&) override {}
  void wrPoint2d(const OdGePoint2d&) override {}
  void wrPoint3d(const OdGePoint3d&) override {}
  void wrVector2d(const OdGeVector2d&) override {}
  void wrVector3d(const OdGeVector3d&) override {}
  void wrScale3d(const OdGeScale3d&) override {}
  void wrClass(const OdRxClass*) override {}

 private:
  template <class T>
  T refuse() {
    throw OdError(eNotApplicable);
  }
  void setOwnerOf(const OdDbObjectId& id) {
    OdDbStub* stub = id.stub();
    if (!stub) return;
    // An owned object behind a placeholder is brought into memory first.
    if (stub->hasFlag(OdDbStubFlags::kPlaceholderMask)) id.openObject(OdDb::kForRead);
    stub->setOwner(m_owner);
  }

  OdDbObjectId m_owner;
  OdDbDatabase* m_database = nullptr;
};

void repointOwnedReferences(const OdDbObject* object, const OdDbObjectId& owner) {
  OdStaticRxObject<OwnerIdUpdateFiler> filer;
  filer.init(owner, object->impl()->database());
  object->writeDwgFields(&filer);
}
}  // namespace

void OdDbObject::handOverIdentityAndGsNode(OdDbObject* receiver, bool keepXdata, bool keepXdict) {
  if (!receiver) throw OdError(eIllegalReplacement);
  assertReadEnabled();
  receiver->assertReadEnabled();
  OdDbObjectImpl* giver = m_pImpl;
  OdDbObjectImpl* taker = receiver->m_pImpl;
  if (!giver->m_pStub || taker->m_pStub) throw OdError(eIllegalReplacement);

  assertWriteAndRecordUndo(this, true, true);
  if (OdDbUndoFiler* undo = undoRecorderForWrite()) {
    undo->wrClass(OdDbObject::desc());
    undo->wrInt16(4);
    undo->wrClass(isA());
    writeDwgRecord(undo);
    // Two words of stored-copy state close the record; no object keeps any, so they are zeros.
    undo->wrInt64(0);
    undo->wrInt64(0);
  }
  handOverHook(receiver);
  if (keepXdata) taker->rareForWrite().m_xdata = std::move(giver->rareForWrite().m_xdata);
  const OdDbObjectId oldXdict = giver->rare().m_xDictionaryId;
  if (OdDbObjectRareFields* rare = giver->rareIfAny()) rare->m_xDictionaryId.setNull();
  taker->rareForWrite().m_persistentReactors = giver->rareForWrite().m_persistentReactors;
  taker->rareForWrite().m_transientReactors = giver->rareForWrite().m_transientReactors;
  if (OdDbObjectRareFields* rare = giver->rareIfAny()) rare->m_persistentReactors.clear();
  if (OdDbObjectRareFields* rare = giver->rareIfAny()) rare->m_transientReactors.clear();

  OdDbStub* stub = giver->m_pStub;
  taker->setDatabase(giver->database());
  repointOwnedReferences(this, OdDbObjectId());
  taker->setStub(stub);
  giver->setStub(nullptr);
  giver->setDatabase(nullptr);
  OdDbObjectPtr keepGiver(this);
  stub->replaceObject(receiver);

  const OdUInt32 carried = kNewObject | kOpenForUndo | kErasedAtOpen;
  taker->m_flags = (taker->m_flags & ~carried) | (giver->m_flags & carried);
  assertWriteAndRecordUndo(receiver, true, true);
  taker->m_fullUndoMark = giver->m_fullUndoMark;
  taker->m_partialUndoMark = giver->m_partialUndoMark;
  giver->setFlags(kUndoRecorded, false);
  giver->setFlags(kNewObject, true);
  giver->m_fullUndoMark = 0;
  giver->m_partialUndoMark = 0;

  if (keepXdict) {
    if (OdDbObjectRareFields* rare = taker->rareIfAny()) rare->m_pFieldsDictionary.release();
    taker->storeXDictionaryId(oldXdict);
    if (OdDbCloseWork* work = taker->pendingCloseWork()) work->run(receiver);
  } else {
    taker->moveFieldsIntoDatabase(receiver);
  }
  repointOwnedReferences(receiver, OdDbObjectId(stub));

  if (giver->m_pGsNode) {
    taker->m_pGsNode = giver->m_pGsNode;
    giver->m_pGsNode = nullptr;
  }
}

OdResult OdDbObject::swapIdWith(const OdDbObjectId& otherId, bool swapXdata, bool swapXdict) {
  OdDbObjectPtr other = otherId.openObject(OdDb::kForWrite, true);
  if (!other) return eNoDatabase;
  assertReadEnabled();
  OdDbObjectImpl* mine = m_pImpl;
  OdDbObjectImpl* theirs = other->m_pImpl;
  if (!mine->m_pStub || !theirs->m_pStub) return eNoDatabase;
  if (mine->m_pStub->database() != theirs->m_pStub->database() || mine->link() != theirs->link())
    return eWrongDatabase;
  if (other.get() == this) return eOk;

  assertWriteAndRecordUndo(this, true, false);
  swapHook(otherId, swapXdata, swapXdict);
  assertWriteAndRecordUndo(this, true, true);
  if (OdDbUndoFiler* undo = undoRecorderForWrite()) {
    undo->wrClass(OdDbObject::desc());
    undo->wrInt16(OdInt16(5 + (swapXdata ? 1 : 0) + (swapXdict ? 2 : 0)));
    undo->wrSoftPointerId(otherId);
  }
  assertWriteAndRecordUndo(other.get(), true, true);
  if (swapXdata) std::swap(mine->rareForWrite().m_xdata, theirs->rareForWrite().m_xdata);
  if (swapXdict) std::swap(mine->rareForWrite().m_xDictionaryId, theirs->rareForWrite().m_xDictionaryId);

  OdDbStub* myStub = mine->m_pStub;
  OdDbStub* theirStub = theirs->m_pStub;
  OdDbObjectPtr keepMe(this);
  mine->setStub(theirStub);
  theirs->setStub(myStub);
  myStub->replaceObject(other.get());
  theirStub->replaceObject(this);
  if (!mine->isSet(kBit2)) repointOwnedReferences(this, OdDbObjectId(theirStub));
  if (!theirs->isSet(kBit2)) repointOwnedReferences(other.get(), OdDbObjectId(myStub));
  return eOk;
}
