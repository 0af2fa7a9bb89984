// The object part of every object's DWG and DXF fields (owner, persistent reactors, extension
// dictionary), whole-object input and output, copies between objects and the replay of the
// object part's partial-undo records.
#include <type_traits>
#include "db/core/database/OdDbDatabaseLink.h"
#include "db/core/object/OdDbIdMap.h"
#include "db/core/object/OdDbIdsKept.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectFileFields.h"
#include "db/core/xdata/OdDbXData.h"
#include "platform/dwg/OdDwgFileStream.h"
#include "platform/dxf/OdDbDxfInFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/filers/OdDbMemoryDwgFiler.h"
#include "platform/kernel/OdCachedCrossCast.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMessageTable.h"

using namespace OdDbStatus;

namespace {
constexpr OdUInt32 kReactorBatch = 0xFFFF;

bool isDimStyleRecord(const OdDbObject* object) {
  OdRxClassPtr dimStyle = odrxFindClass(OdString(u"AcDbDimStyleTableRecord"));
  return dimStyle && object->isA() && object->isA()->isDerivedFrom(dimStyle.get());
}

bool isBlockBoundary(const OdDbObject* object) {
  const OdString name = object->isA() ? object->isA()->name() : OdString();
  return name == OdString(u"AcDbBlockBegin") || name == OdString(u"AcDbBlockEnd") ||
         name == OdString(u"AcDbSequenceEnd");
}

template <class Filer>
bool atObjectPartBoundary(Filer* filer) {
  const int code = filer->peekGroupCode();
  return code == -1 || code == 0 || code == 100 || code == 101 || code == 1001;
}

// Reads up to the "}" that closes a 102 group opened just before, handing every other item to
// `onItem`. Braces nest: a 102 string starting with "{" opens a level, one with "}" closes one.
template <class Filer, class OnItem>
void readBraceGroup(Filer* filer, OnItem onItem) {
  int depth = 1;
  while (depth > 0) {
    const int code = filer->nextItem();
    if (code == -1) return;
    if (code == 102) {
      const OdString text = filer->rdString();
      if (!text.isEmpty() && text.getAt(0) == u'{') ++depth;
      else if (!text.isEmpty() && text.getAt(0) == u'}') --depth;
      continue;
    }
    onItem(code);
  }
}
}  // namespace

// ---- DWG ----------------------------------------------------------------------------------------

void OdDbObject::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  const OdDbObjectImpl* impl = m_pImpl;
  const OdDb::FilerType kind = filer->filerType();
  const OdDbObjectId owner = impl->m_pStub ? impl->m_pStub->owner() : OdDbObjectId();
  switch (kind) {
    case OdDb::kUndoFiler: {
      OdUInt8 state = 0;
      if (impl->isErasedById()) state |= 1;
      if (impl->isSet(kAppendState)) state |= 2;
      filer->wrUInt8(state);
      filer->wrSoftPointerId(owner);
      break;
    }
    case OdDb::kWblockCloneFiler: filer->wrHardPointerId(owner); break;
    case OdDb::kCopyFiler: break;
    default: filer->wrSoftPointerId(owner); break;
  }

  const OdDbObjectIdArray& reactors = impl->rare().m_persistentReactors;
  if (kind != OdDb::kFileFiler) {
    filer->wrInt32(OdInt32(reactors.length()));
    for (const OdDbObjectId& id : reactors) filer->wrSoftPointerId(id);
  } else {
    // A file keeps only reactors that exist. The count goes first here: this filer keeps no
    // separate reference stream, and the reader meets the count before the ids either way.
    std::vector<OdDbObjectId> kept;
    for (const OdDbObjectId& id : reactors)
      if (!id.isNullOrErased()) kept.push_back(id);
    filer->wrInt32(OdInt32(kept.size()));
    for (const OdDbObjectId& id : kept) filer->wrSoftPointerId(id);
  }

  const OdDbObjectId xdict = impl->m_pStub ? impl->rare().m_xDictionaryId : OdDbObjectId();
  const int version = filer->dwgVersion();
  if (version < OdDb::vAC1018Pre) {
    filer->wrHardOwnershipId(xdict);
  } else {
    const bool none = xdict.isNullOrErased();
    filer->wrBool(none);
    if (!none) filer->wrHardOwnershipId(xdict);
  }
  if (version >= OdDb::vAC27First) filer->wrBool(impl->isSet(kPersistent20));
}

namespace {
// The owner a file names; an object read without owner is settled later by the loader's
// controller.
template <class Filer>
void readObjectFileOwner(OdDbObjectImpl* impl, Filer* filer) {
  // The loader's stream keeps the last owner: a block's entities and a table's records name the
  // same one, one after another.
  OdDbObjectId owner;
  if constexpr (std::is_same_v<Filer, OdDwgFileStream>)
    owner = filer->readRepeatedId(OdDb::kSoftPointerRef, OdDwgFileStream::kOwnerField);
  else
    owner = filer->rdSoftPointerId();
  if (impl->m_pStub && !owner.isNull()) impl->m_pStub->setOwner(owner);
}

// The persistent reactors, the extension dictionary and the last flag. Templates over the
// filer: the loader's filer is passed as itself, so that its reads are inline.
template <class Filer>
void readObjectReactorsAndXDictionaryInFull(OdDbObjectImpl* impl, OdDb::FilerType kind,
                                            Filer* filer);

template <class Filer>
[[gnu::always_inline]] inline void readObjectReactorsAndXDictionary(OdDbObjectImpl* impl,
                                                                    OdDb::FilerType kind,
                                                                    Filer* filer) {
  // Nearly every object of a drawing from AC1018 on has neither reactors nor an extension
  // dictionary: a count of 0 in its two-bit form and the flag of no dictionary, then from
  // AC1027 on the last flag. The loader's stream takes them from one word, in line: the whole
  // read's set-up cost that common case twice its bits.
  if constexpr (std::is_same_v<Filer, OdDwgFileStream>) {
    const int version = filer->dwgVersion();
    const unsigned width = version >= OdDb::vAC27First ? 4 : 3;
    OdUInt64 bits = 0;
    if (version >= OdDb::vAC1018Pre && filer->main().peekBits(width, bits) &&
        (bits >> (width - 2)) == 2 && ((bits >> (width - 3)) & 1) != 0) {
      filer->main().skipBits(width);
      if (OdDbObjectRareFields* rare = impl->rareIfAny()) rare->m_persistentReactors.clear();
      if (width == 4) impl->setFlags(kPersistent20, (bits & 1) != 0);
      return;
    }
  }
  readObjectReactorsAndXDictionaryInFull(impl, kind, filer);
}

template <class Filer>
[[gnu::noinline]] void readObjectReactorsAndXDictionaryInFull(OdDbObjectImpl* impl,
                                                              OdDb::FilerType kind, Filer* filer) {
  const OdInt32 count = filer->rdInt32();
  if (count < 0) throw OdError(eDwgObjectImproperlyRead);
  // Most objects have no reactors: their rare fields are made only when reactors come.
  if (OdDbObjectRareFields* rare = impl->rareIfAny()) rare->m_persistentReactors.clear();
  // Reactors are read in batches, growing the array only as far as ids have actually arrived:
  // a damaged count never forces one huge allocation.
  // (The memo of the ids kept is made only for an object that has reactors.)
  if (count > 0) {
    OdUInt32 remaining = OdUInt32(count);
    OdDbIdsKept kept;
    while (remaining > 0) {
      const OdUInt32 batch = remaining < kReactorBatch ? remaining : kReactorBatch;
      OdDbObjectIdArray& reactors = impl->rareForWrite().m_persistentReactors;
      reactors.reserve(reactors.length() + batch);
      for (OdUInt32 i = 0; i < batch; ++i) {
        const OdDbObjectId id = filer->rdSoftPointerId();
        if (kind == OdDb::kFileFiler) {
          // A file keeps each existing reactor once.
          if (id.isNull() || kept.contains(reactors, id)) continue;
        }
        reactors.append(id);
      }
      remaining -= batch;
    }
  }

  const int version = filer->dwgVersion();
  bool readId = true;
  if (version >= OdDb::vAC1018Pre) readId = !filer->rdBool();
  if (readId) {
    const OdDbObjectId xdict = filer->rdHardOwnershipId();
    if (impl->m_pStub) impl->storeXDictionaryId(xdict);
  }
  if (version >= OdDb::vAC27First) impl->setFlags(kPersistent20, filer->rdBool());
}
}  // namespace

void odDbReadObjectFileFieldsAfterCheck(OdDbObject* object, OdDwgFileStream* filer, bool plain) {
  OdDbObjectImpl* impl = object->impl();
  if (!plain && !impl->writeCheckWouldChangeNothing()) {
    object->OdDbObject::readDwgFields(filer);
    return;
  }
  readObjectFileOwner(impl, filer);
  readObjectReactorsAndXDictionary(impl, OdDb::kFileFiler, filer);
}

OdResult OdDbObject::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteAndRecordUndo(this, true, true);
  OdDbObjectImpl* impl = m_pImpl;
  const OdDb::FilerType kind = filer->filerType();
  if (kind == OdDb::kFileFiler) {
    if (OdDwgFileStream* stream = odCachedCrossCast<OdDwgFileStream>(filer)) {
      readObjectFileOwner(impl, stream);
      readObjectReactorsAndXDictionary(impl, kind, stream);
      return eOk;
    }
  }
  switch (kind) {
    case OdDb::kFileFiler:
      readObjectFileOwner(impl, filer);
      break;
    case OdDb::kUndoFiler: {
      const OdUInt8 state = filer->rdUInt8();
      setErasedState((state & 1) != 0);
      if (state & 2) impl->setFlags(kAppendState, true);
      const OdDbObjectId owner = filer->rdSoftPointerId();
      if (impl->m_pStub) impl->m_pStub->setOwner(owner);
      break;
    }
    case OdDb::kWblockCloneFiler: {
      const OdDbObjectId owner = filer->rdHardPointerId();
      if (impl->m_pStub) impl->m_pStub->setOwner(owner);
      break;
    }
    case OdDb::kCopyFiler: break;
    default: {
      const OdDbObjectId owner = filer->rdSoftPointerId();
      if (impl->m_pStub) impl->m_pStub->setOwner(owner);
      break;
    }
  }

  readObjectReactorsAndXDictionary(impl, kind, filer);
  return eOk;
}

namespace {
// Reports the objects that extended data refers to: for purge and count filers every 1003 and
// 1005 handle (a viewport's "ACAD" groups excepted), for wblock-clone filers the registered
// application of every group and every 1003 layer.
void reportXDataReferences(const OdDbObject* object, OdDbDwgFiler* filer) {
  const OdDbObjectImpl* impl = object->impl();
  const OdDbXData* xdata = impl->xdata();
  OdDbDatabaseLink* link = impl->link();
  if (!xdata || !link || !link->idMap()) return;
  const bool purge = filer->filerType() == OdDb::kPurgeFiler;
  const bool viewport = object->isA() && object->isA()->name() == OdString(u"AcDbViewport");
  std::size_t position = 0;
  OdDbXData::Group group;
  while (xdata->nextGroup(position, group)) {
    const OdString appName = xdata->groupName(group, link);
    if (!purge) filer->addReference(xdata->groupAppId(group, link), OdDb::kHardPointerRef);
    if (purge && viewport && appName.iCompare(OdString(u"ACAD")) == 0) continue;
    for (OdResBufPtr rb = xdata->itemsToChain(xdata->bytes().data() + group.dataStart, group.size); rb;
         rb = rb->next()) {
      const int code = rb->restype();
      if (code != 1003 && !(purge && code == 1005)) continue;
      if (OdDbStub* stub = link->idMap()->find(rb->getHandle().value()))
        filer->addReference(OdDbObjectId(stub), OdDb::kHardPointerRef);
    }
  }
}
}  // namespace

void OdDbObject::writeDwgRecord(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  writeDwgFields(filer);
  switch (filer->filerType()) {
    case OdDb::kIdXlateFiler: return;
    case OdDb::kPurgeFiler:
      writeXDataDwg(filer);
      reportXDataReferences(this, filer);
      return;
    case OdDb::kWblockCloneFiler:
      if (filer->usesReferences()) reportXDataReferences(this, filer);
      writeXDataDwg(filer);
      return;
    default:
      // The id filer's chain of result buffers needs a result-buffer channel in the filer
      // interface; until the clone machinery brings one, it gets the DWG form as well.
      writeXDataDwg(filer);
      return;
  }
}

OdResult OdDbObject::readDwgRecord(OdDbDwgFiler* filer) {
  assertWriteAndRecordUndo(this, true, true);
  const OdResult result = readDwgFields(filer);
  if (result != eOk) return result;
  if (filer->filerType() == OdDb::kIdXlateFiler) return eOk;
  readXDataDwg(filer);
  return eOk;
}

// ---- DXF ----------------------------------------------------------------------------------------

void OdDbObject::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  const OdDbObjectImpl* impl = m_pImpl;
  if (!impl->m_pStub) return;
  filer->wrHandle(isDimStyleRecord(this) ? 105 : 5, OdDbHandle(impl->m_pStub->handle()));
  const bool file = filer->filerType() == OdDb::kFileFiler;
  if (!impl->rare().m_persistentReactors.isEmpty()) {
    filer->wrString(102, OdString(u"{ACAD_REACTORS"));
    for (const OdDbObjectId& id : impl->rare().m_persistentReactors) {
      if (file && id.isNullOrErased()) continue;
      filer->wrObjectId(330, id);
    }
    filer->wrString(102, OdString(u"}"));
  }
  if (!impl->rare().m_xDictionaryId.isNullOrErased()) {
    filer->wrString(102, OdString(u"{ACAD_XDICTIONARY"));
    filer->wrObjectId(360, impl->rare().m_xDictionaryId);
    filer->wrString(102, OdString(u"}"));
  }
  filer->wrObjectId(330, impl->m_pStub->owner());
}

OdResult OdDbObject::readDxfFields(OdDbDxfFiler* filer) {
  OdDbObjectImpl* impl = m_pImpl;
  const OdDbDatabaseLink* link = impl->link();
  const bool undoRecorder = link && link->undoFiler();
  // readDxfRecord checked just before.
  if (!impl->writeCheckWouldChangeNothing()) assertWriteAndRecordUndo(this, true, true);
  if (OdDbObjectRareFields* rare = impl->rareIfAny()) rare->m_persistentReactors.clear();
  const OdDb::FilerType kind = filer->filerType();
  const bool file = kind == OdDb::kFileFiler;
  const bool bag = kind == OdDb::kBagFiler;
  // The loader's own filer (every object of a DXF load) is read without a virtual call per
  // group.
  const auto readGroups = [&](auto* filer) {
    while (!atObjectPartBoundary(filer)) {
      const int code = filer->nextItem();
      switch (code) {
        case 5:
        case 105:
          break;  // the loader has read the handle
        case 102:
          [[unlikely]] {
            const OdString text = filer->rdString();
            if (text.view() == u"{ACAD_REACTORS") {  // compared in place, nothing made
              OdDbIdsKept kept;
              readBraceGroup(filer, [&](int inner) {
                if (inner != 330) return;
                const OdDbObjectId id = filer->rdObjectId();
                if (file && id.isNull()) return;
                OdDbObjectIdArray& reactors = impl->rareForWrite().m_persistentReactors;
                if (file && kept.contains(reactors, id)) return;
                reactors.append(id);
              });
            } else if (text.view() == u"{ACAD_XDICTIONARY") {
              readBraceGroup(filer, [&](int inner) {
                if (inner != 360) return;
                const OdDbObjectId id = filer->rdObjectId();
                if (bag && id != impl->rare().m_xDictionaryId) {
                  if (OdDbObjectPtr dictionary = id.openObject(OdDb::kForWrite))
                    dictionary->assignOwner(impl->objectId());
                }
                impl->storeXDictionaryId(id);
              });
            }
            break;
          }
        case 330: {
          const OdDbObjectId owner = filer->rdObjectId();
          // The write check at the top covers this change of the same open: without an undo
          // recorder, which would take the state once more, the stub takes the owner at once.
          if (impl->m_pStub && !undoRecorder)
            impl->m_pStub->setOwner(owner);
          else
            assignOwner(owner);
          break;
        }
        default:
          [[unlikely]] impl->dxfInUnknownGroup(filer, code);
          break;
      }
    }
  };
  if (OdDbDxfInFiler* in = odCachedCrossCast<OdDbDxfInFiler>(filer))
    readGroups(in);
  else
    readGroups(filer);
  return eOk;
}

OdResult OdDbObject::readDxfR12Fields(OdDbDxfFiler*) { return eNotApplicable; }
void OdDbObject::writeDxfR12Fields(OdDbDxfFiler*) const {}

void OdDbObject::writeDxfRecord(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  const OdDbObjectImpl* impl = m_pImpl;
  if (filer->filerType() == OdDb::kFileFiler) {
    if (impl->isSet(kModified | kGraphicsModified))
      odErrorWithObjectId(eWasOpenForWrite, impl->objectId(), isA() ? isA()->name() : OdString());
    if (OdDbStub* stub = impl->m_pStub) {
      if (stub->hasFlag(OdDbStubFlags::kWrittenInPass)) {
        if (isBlockBoundary(this))
          odErrorWithObjectId(eDwgNeedsRecovery, impl->objectId(), isA() ? isA()->name() : OdString());
        if (OdDbDatabaseLink* link = impl->link())
          link->warning(odFormatMessage(840, OdDbHandle(stub->handle()).ascii().c_str()));
        return;
      }
      stub->setFlags(OdDbStubFlags::kWrittenInPass, true);
    }
  }
  const_cast<OdDbObjectImpl*>(impl)->beforeDxfOut(filer);
  OdRxClass* saveAs = saveAsClass(isA());
  filer->wrString(0, saveAs ? saveAs->dxfName() : OdString());
  const int version = filer->dwgVersion();
  if (version > OdDb::vAC09) writeDxfFields(filer);
  else writeDxfR12Fields(filer);
  if (impl->hasXdataForVersion(version)) {
    filer->wrXDataStart();
    const_cast<OdDbObjectImpl*>(impl)->dxfOutXdata(filer);
  }
}

OdResult OdDbObject::readDxfRecord(OdDbDxfFiler* filer) {
  return readDxfRecordInForm(filer, filer->dwgVersion() <= OdDb::vAC09);
}

OdResult OdDbObject::readDxfRecordWithoutSubclassMarkers(OdDbDxfFiler* filer) {
  return readDxfRecordInForm(filer, true);
}

OdResult OdDbObject::readDxfRecordInForm(OdDbDxfFiler* filer, bool r12Form) {
  // A load's new object was marked modified as it joined the database: the check would only
  // repeat what that did.
  if (!m_pImpl->writeCheckWouldChangeNothing()) assertWriteAndRecordUndo(this, true, true);
  const bool bag = filer->filerType() == OdDb::kBagFiler;
  if (bag) readXDataDxf(filer, true);
  const OdResult result = r12Form ? readDxfR12Fields(filer) : readDxfFields(filer);
  if (result != eOk) return result;
  // Most records of a load end without extended data: what readXDataDxf does then (the object
  // keeps none), without its call.
  if (OdDbDxfInFiler* in = odCachedCrossCast<OdDbDxfInFiler>(filer); in && in->atEndOfObject()) {
    if (m_pImpl->xdata()) m_pImpl->dropXdata();
    m_pImpl->m_flags |= kXDataModified | kModified;
    return eOk;
  }
  readXDataDxf(filer, !bag);
  return eOk;
}

// ---- versions and classes ------------------------------------------------------------------------

int OdDbObject::dwgVersionForFiler(const OdDbFiler* filer) const {
  const int version = filer->dwgVersion();
  if (m_pImpl->isSet(kReportsClassVersion) && isA()) {
    const int classVersion = isA()->getClassVersion();
    if (version < classVersion) return classVersion;
  }
  return version;
}

OdRxClass* OdDbObject::saveAsClass(OdRxClass* cls) const { return m_pImpl->saveAsClass(cls); }

// ---- copies ----------------------------------------------------------------------------------------

void OdDbObject::duplicateContentsFrom(const OdRxObject* sourceObject) {
  if (!sourceObject) throw OdError(eNullObjectPointer);
  const OdDbObject* source = dynamic_cast<const OdDbObject*>(sourceObject);
  if (!source) throw OdError_NotThatKindOfClass();
  if (source->isA() != isA()) throw OdError(eWrongObjectType);
  OdDbDatabase* sourceDb = source->impl()->database();
  OdDbDatabase* ownDb = m_pImpl->database();
  if (sourceDb && ownDb && sourceDb != ownDb) throw OdError(eWrongDatabase);
  if (sourceDb && !ownDb) m_pImpl->setDatabase(sourceDb);

  auto filer =
      OdDbMemoryDwgFiler::createObject(OdDb::kCopyFiler, OdDb::kDHL_CURRENT, m_pImpl->database());
  source->writeDwgRecord(filer.get());
  filer->rewind();
  const OdDbObjectIdArray ownReactors = m_pImpl->rare().m_persistentReactors;
  readDwgRecord(filer.get());
  m_pImpl->rareForWrite().m_persistentReactors = ownReactors;

  OdDbObject* target = this;
  const OdArray<OdDbObjectReactorPtr> transient = source->impl()->rare().m_transientReactors;
  for (const OdDbObjectReactorPtr& reactor : transient) reactor->copied(source, target);
  const OdDbObjectIdArray persistent = source->impl()->rare().m_persistentReactors;
  for (const OdDbObjectId& id : persistent) {
    OdDbObjectPtr listener;
    if (id.tryOpenReferenced(listener, OdDb::kForNotify, true) != eOk || !listener) continue;
    listener->copied(source, target);
    listener->impl()->setFlags(kOpenForNotify, false);
  }
}

// ---- partial undo ------------------------------------------------------------------------------------

OdResult OdDbObject::applyPartialUndo(OdDbDwgFiler* filer, OdRxClass* cls) {
  if (cls != OdDbObject::desc()) return eNotThatKindOfClass;
  OdDbObjectImpl* impl = m_pImpl;
  const OdInt16 opcode = filer->rdInt16();
  switch (opcode) {
    case 0:
    case 1: {
      const OdInt32 position = filer->rdInt32();
      // Putting the object back at a position in its owner's entity list arrives with the
      // entity containers; the owner id is read so the record stays in step.
      if (position != -1) filer->rdHardPointerId();
      return setErasedState(opcode == 1);
    }
    case 2:
    case 3:
      impl->setFlags(kAppendState, true);
      return setErasedState(opcode == 2);
    case 9: {
      const OdInt32 partial = filer->rdInt32();
      const OdInt32 full = filer->rdInt32();
      impl->setFlags(kOpenForUndo, false);
      impl->m_partialUndoMark = partial;
      impl->m_fullUndoMark = full;
      return eOk;
    }
    case 12: {
      if (OdDbUndoFiler* redo = undoRecorderForWrite()) {
        redo->wrClass(OdDbObject::desc());
        redo->wrInt16(12);
        writeXDataDwg(redo);
      }
      readXDataDwg(filer);
      return eOk;
    }
    case 13: detachPersistentReactorId(filer->rdSoftPointerId()); return eOk;
    case 14: attachPersistentReactorId(filer->rdSoftPointerId()); return eOk;
    default: return OdResult(opcode);
  }
}
