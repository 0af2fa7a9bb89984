// The file forms of a block reference: DWG fields, DXF fields and the R12 DXF form.
#include <algorithm>
#include <cmath>
#include <iterator>
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntityExplode.h"
#include "db/core/object/OdDbResidentObject.h"
#include "db/entities/blockrefs/OdDbBlockRefBlockRecord.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/blockrefs/OdDbBlockReferenceLoad.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/dxf/OdDbDxfInFiler.h"
#include "platform/filers/OdDbDwgBitForms.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/filers/OdDbNameIdMemo.h"
#include "platform/filers/OdDbPendingBlockReferences.h"
#include "platform/kernel/OdCachedCrossCast.h"
#include "platform/kernel/OdError.h"

namespace {
bool isFile(const OdDbFiler* filer) { return filer->filerType() == OdDb::kFileFiler; }

// The memo's record of the name while it stands: live, still of that name and still in the
// block table (a table holds one live record of a name). Null otherwise. A drawing inserts its
// blocks thousands of times: a record in memory is asked as it stands, without an open; one that
// is not (read on demand) is opened. The record and its name lie far apart in memory: the memo
// keeps their addresses with the answer so that they are fetched together, and they are renewed
// here when the record's have moved.
OdDbObjectId notedBlock(const OdDbNameIdMemo& memo, OdDbDatabase* db, const OdString& name) {
  OdDbNameIdMemo::Hints* hints = nullptr;
  const OdDbObjectId id = memo.find(name, &hints);
  if (id.isNull() || id.isErased() || !id.isLoadedOrLoadable() ||
      id.stub()->owner() != db->idOfBlockTable())
    return OdDbObjectId();
  OdDbObjectPtr opened;
  // A record of the block record class itself (nearly every one) is told by its class alone,
  // without the walk that asks whether it is a database object at all.
  const OdRxObject* resident = odStubResidentObject(id.stub());
  const OdDbObject* record = resident && resident->isA() == OdDbBlockTableRecord::desc()
                                 ? static_cast<const OdDbObject*>(resident)
                                 : odDbResidentObject(id.stub());
  if (!record) {
    opened = id.openObject(OdDb::kForRead);
    record = opened.get();
  }
  // Only a block record has a name here: the name's test is the record's test too.
  if (!OdDbBlockRefRecord::hasName(record, name)) return OdDbObjectId();
  // Only a record that stays in memory is worth the addresses.
  if (hints && opened.isNull()) {
    const void* now[OdDbNameIdMemo::Hints::kCount];
    OdDbBlockRefRecord::nameAddresses(record, now);
    if (!std::equal(std::begin(now), std::end(now), hints->at))
      std::copy(std::begin(now), std::end(now), hints->at);
  }
  return id;
}

// Notes the records the table gained since the memo last looked, each opened once.
void noteNewBlocks(OdDbNameIdMemo& memo, const OdDbRecordTable& records) {
  // Only the records added since: a file whose blocks insert blocks defined after them asks the
  // table at each such insert, and a walk of the whole table each time grew with the square of
  // the blocks.
  for (const OdDbObjectId& id : records.recordIdsFrom(memo.recordsTaken())) {
    OdDbObjectPtr record = id.openObject(OdDb::kForRead);
    if (OdDbBlockRefRecord::isBlockRecord(record.get()))
      memo.noteRecord(OdDbBlockRefRecord::name(record.get()), id);
  }
}

// The block table record of a name as the block table answers it; the memo, if any, takes the
// records the table gained and the answer.
[[gnu::noinline]] OdDbObjectId blockOfTable(OdDbDatabase* db, OdDbNameIdMemo* memo,
                                            const OdString& name) {
  OdDbObjectPtr table = db->idOfBlockTable().openObject(OdDb::kForRead);
  OdDbRecordTable* records = odDbRecordTable(table.get());
  if (!records) return OdDbObjectId();
  if (memo) {
    noteNewBlocks(*memo, *records);
    if (const OdDbObjectId id = notedBlock(*memo, db, name); !id.isNull()) return id;
  }
  const OdDbObjectId id = records->recordId(name);
  if (memo && !id.isNull()) memo->note(name, id);
  return id;
}

// The block table record of a name in the filer's database, or the null id. A read keeps a
// memo of the block table by name (see OdDbNameIdMemo.h); what the memo cannot answer is asked
// of the table.
OdDbObjectId findBlockByName(OdDbFiler* filer, const OdString& name) {
  OdDbDatabase* db = filer->database();
  if (!db || name.isEmpty()) return OdDbObjectId();
  OdDbFilerController* controller = filer->controller();
  OdDbNameIdMemo* memo = controller ? controller->blockNameMemo() : nullptr;
  if (memo) {
    if (const OdDbObjectId id = notedBlock(*memo, db, name); !id.isNull()) [[likely]]
      return id;
  }
  return blockOfTable(db, memo, name);
}

// Binds the reference to the block its read found. Under a load that registers references at
// its end the reference is only noted for the block; otherwise, or when the reference had a
// block of its own before the read, the block is told now.
void bindReadBlock(OdDbBlockReference* ref, OdDbBlockReferenceImpl* impl, OdDbFiler* filer,
                   const OdDbObjectId& id) {
  OdDbFilerController* controller = filer->controller();
  OdDbPendingBlockReferences* pending = controller ? controller->pendingBlockReferences() : nullptr;
  if (pending && !id.isNull() && ref->isInDatabase()) {
    // A second name in the same record replaces the block the first one noted.
    const bool noted =
        impl->m_blockId.isNull() || (impl->m_registered && pending->rebindLast(ref->selfId(), id));
    if (noted) {
      if (impl->m_blockId.isNull()) pending->add(id, ref->selfId());
      impl->m_blockId = id;
      // The end of the load puts it on the block's list (and says so again if it cannot).
      impl->m_registered = true;
      return;
    }
  }
  impl->setBlockRecordId(ref, id);
}

OdString blockName(const OdDbBlockReferenceImpl* impl) {
  OdDbObjectPtr record = impl->openBlockRecord();
  return record.isNull() ? OdString() : OdDbBlockRefRecord::name(record.get());
}

// Writing a reference without a block name into a file would make an unreadable INSERT.
void checkNameForFile(const OdDbFiler* filer, const OdString& name, const OdDbObject* ref) {
  if (name.isEmpty() && isFile(filer)) odErrorWithObjectId(eEmptyRecordName, ref->selfId());
}

// What every read finishes with: scale repair, angle normalization, OCS to world.
void finishRead(OdDbBlockReference* ref, OdDbBlockReferenceImpl* impl, OdDbFiler* filer,
                const OdGePoint3d& ocsPosition) {
  // Most references are unscaled and unrotated: such factors and angle need no repair.
  const OdGeScale3d& scale = impl->m_scale;
  if (scale.sx != 1.0 || scale.sy != 1.0 || scale.sz != 1.0) [[unlikely]]
    impl->fixScaleFactors(ref, filer->auditInfo(), true, filer->database());
  if (impl->m_rotation != 0.0) impl->m_rotation = odDbBlockRefNormalizedAngle(impl->m_rotation);
  impl->setPositionFromOcs(ocsPosition);
}

// Groups of the entity part met among the reference's own go to the entity base; graphics
// chunks that come this way are not kept.
void readEntityGroup(OdDbBlockReference* ref, OdDbDxfFiler* filer, int code) {
  std::vector<OdUInt8> graphics;
  ref->refImpl()->readDxfGroup(ref, filer, code, graphics);
}

// The groups both DXF forms write after the entity's own: the attributes' flag, the block's
// name, the position, the scale and rotation that differ from the default, the array (a
// multiple insert's, or the bag filer's placeholders) and a normal other than Z. A bag filer
// writes every group, defaults too; the R12 form is never a bag's.
void writeReferenceGroups(const OdDbBlockReference* ref, const OdDbBlockReferenceImpl* impl,
                          OdDbDxfFiler* filer, bool bag, bool r12) {
  if (impl->m_attributes.hasContents()) filer->wrInt16(66, 1);
  const OdString name = blockName(impl);
  checkNameForFile(filer, name, ref);
  filer->wrName(2, name);
  filer->wrPoint3d(10, impl->positionInOcs());
  const OdGeScale3d& s = impl->m_scale;
  if (bag || s.sx != 1.0) filer->wrDouble(41, s.sx);
  if (bag || s.sy != 1.0) filer->wrDouble(42, s.sy);
  if (bag || s.sz != 1.0) filer->wrDouble(43, s.sz);
  if (bag || impl->m_rotation != 0.0) filer->wrDouble(50, impl->m_rotation * 180.0 / M_PI);
  impl->writeDxfArray(filer, bag, r12);
  if (bag || impl->m_normal != OdGeVector3d::kZAxis) filer->wrVector3d(210, impl->m_normal);
}

// The groups both DXF forms read alike: the scale factors, the rotation (degrees in the file)
// and the array's counts and spacings, which only a multiple insert keeps. False, and nothing
// read, for any other group.
template <class Filer>
bool readScaleRotationOrArrayGroup(OdDbBlockReferenceImpl* impl, Filer* filer, int code,
                                   OdGeScale3d& scale, double& rotation) {
  switch (code) {
    case 41:
      scale.sx = filer->rdDouble();
      return true;
    case 42:
      scale.sy = filer->rdDouble();
      return true;
    case 43:
      scale.sz = filer->rdDouble();
      return true;
    case 50:
      rotation = filer->rdDouble() * M_PI / 180.0;
      return true;
    case 44:
      impl->setColumnSpacingR12(filer->rdDouble());
      return true;
    case 45:
      impl->setRowSpacingR12(filer->rdDouble());
      return true;
    case 70:
      impl->setColumnCountR12(filer->rdInt16());
      return true;
    case 71:
      impl->setRowCountR12(filer->rdInt16());
      return true;
    default:
      return false;
  }
}
}  // namespace

void OdDbBlockReferenceImpl::writeDxfArray(OdDbDxfFiler* filer, bool bag, bool r12) const {
  if (!bag || r12) return;
  filer->wrInt16(70, 1);
  filer->wrInt16(71, 1);
  filer->wrDouble(44, 0.0);
  filer->wrDouble(45, 0.0);
}

// ---- DWG ----

void OdDbBlockReference::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  const OdDbBlockReferenceImpl* impl = refImpl();
  filer->wrPoint3d(impl->positionInOcs());

  const OdGeScale3d& s = impl->m_scale;
  if (!isFile(filer) || filer->dwgVersion() < OdDb::vAC150) {
    filer->wrScale3d(s);
  } else {
    // Two bits say which factors follow: (1, 1, 1) costs two bits, a uniform scale one raw
    // double, anything else X and then Y and Z relative to X.
    bool sameAsX;
    if (s.sx != 1.0) {
      sameAsX = s.sy == s.sx && s.sz == s.sx;
      filer->wrBool(sameAsX);
      filer->wrBool(false);
      odDwgWrRawDouble(filer, s.sx);
    } else {
      sameAsX = s.sy == 1.0 && s.sz == 1.0;
      filer->wrBool(sameAsX);
      filer->wrBool(true);
    }
    if (!sameAsX) {
      odDwgWrDoubleWithDefault(filer, s.sy, s.sx);
      odDwgWrDoubleWithDefault(filer, s.sz, s.sx);
    }
  }
  filer->wrDouble(impl->m_rotation);
  odDwgWrNormal(filer, impl->m_normal);
  filer->wrHardPointerId(impl->m_blockId);
  const bool hasAttributes = impl->m_attributes.hasContents();
  filer->wrBool(hasAttributes);
  if (hasAttributes) impl->m_attributes.writeDwgIds(filer);
}

OdResult OdDbBlockReference::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbBlockReferenceImpl* impl = refImpl();
  const OdGePoint3d ocsPosition = filer->rdPoint3d();

  if (!isFile(filer) || filer->dwgVersion() < OdDb::vAC150) {
    impl->m_scale = filer->rdScale3d();
  } else {
    const bool first = filer->rdBool();
    const bool second = filer->rdBool();
    OdGeScale3d& s = impl->m_scale;
    if (first && second) {
      s.set(1.0, 1.0, 1.0);
    } else if (second) {
      s.sx = 1.0;
      s.sy = odDwgRdDoubleWithDefault(filer, 1.0);
      s.sz = odDwgRdDoubleWithDefault(filer, 1.0);
    } else if (first) {
      s.sx = odDwgRdRawDouble(filer);
      s.sy = s.sz = s.sx;
    } else {
      s.sx = odDwgRdRawDouble(filer);
      s.sy = odDwgRdDoubleWithDefault(filer, s.sx);
      s.sz = odDwgRdDoubleWithDefault(filer, s.sx);
    }
  }
  impl->m_rotation = filer->rdDouble();
  const OdGeVector3d normal = odDwgRdNormal(filer);
  impl->m_normal = isFile(filer) ? odCheckNormal(normal, filer->auditInfo(), this) : normal;

  const OdDbObjectId blockId = filer->rdHardPointerId();
  if (blockId != impl->m_blockId) {
    switch (filer->filerType()) {
      case OdDb::kFileFiler:
        break;
      case OdDb::kCopyFiler:
      case OdDb::kDeepCloneFiler:
        impl->m_registered = false;
        break;
      case OdDb::kIdXlateFiler: {
        OdDbObjectPtr record = blockId.openObject(OdDb::kForRead);
        impl->m_registered =
            !record.isNull() && OdDbBlockRefRecord::hasReferenceId(record.get(), selfId());
        break;
      }
      default:
        impl->m_registered = isInDatabase();
        break;
    }
  }
  impl->m_blockId = blockId;

  impl->m_attributes.clear();
  if (filer->rdBool()) impl->m_attributes.readDwgIds(filer);

  // The scale check reports through the audit information of a recover read.
  finishRead(this, impl, filer, ocsPosition);
  return eOk;
}

// ---- DXF ----

void OdDbBlockReference::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfFields(filer);
  const OdDbBlockReferenceImpl* impl = refImpl();
  filer->wrSubclassMarker(OdString(impl->dxfSubclass()));
  writeReferenceGroups(this, impl, filer, filer->filerType() == OdDb::kBagFiler, false);
}

namespace {
template <class Filer>
OdResult readDxfReferenceFields(OdDbBlockReference* ref, OdDbBlockReferenceImpl* impl,
                                Filer* filer) {
  if (!filer->atSubclassNamed(impl->dxfSubclass())) return eOk;
  OdGePoint3d ocsPosition;
  OdGeScale3d scale(1.0, 1.0, 1.0);
  double rotation = 0.0;
  const bool upToNextSubclass = impl->readsUpToNextSubclass();
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    if (upToNextSubclass && filer->peekGroupCode() == 100) break;
    const int code = filer->nextItem();
    switch (code) {
      case 2:
        bindReadBlock(ref, impl, filer, findBlockByName(filer, filer->rdString()));
        break;
      case 10:
        ocsPosition = filer->rdPoint3d();
        break;
      case 210:
        impl->m_normal = odCheckNormal(filer->rdVector3d(), filer->auditInfo(), ref);
        break;
      case 66:
        break;
      default:
        if (!readScaleRotationOrArrayGroup(impl, filer, code, scale, rotation))
          readEntityGroup(ref, filer, code);
        break;
    }
  }
  impl->m_scale = scale;
  impl->m_rotation = rotation;
  finishRead(ref, impl, filer, ocsPosition);
  return eOk;
}
}  // namespace

OdResult OdDbBlockReference::readDxfFields(OdDbDxfFiler* filer) {
  // The loader's own filer (every INSERT of a DXF load) is read without a virtual call per
  // group.
  OdDbDxfInFiler* const in = odCachedCrossCast<OdDbDxfInFiler>(filer);
  // The block's name lies ahead among the record's groups: the memo's slot for it is fetched
  // now and comes while the entity's own groups are read, not when the name is.
  if (in) {
    OdDbFilerController* controller = in->controller();
    if (const OdDbNameIdMemo* memo = controller ? controller->blockNameMemo() : nullptr)
      if (const OdString* name = in->textAhead(2)) memo->fetch(*name);
  }
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  OdDbBlockReferenceImpl* impl = refImpl();
  return in ? readDxfReferenceFields(this, impl, in) : readDxfReferenceFields(this, impl, filer);
}

// ---- R12 DXF ----

void OdDbBlockReference::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfR12Fields(filer);
  writeReferenceGroups(this, refImpl(), filer, false, true);
}

OdResult OdDbBlockReference::readDxfR12Fields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  OdDbBlockReferenceImpl* impl = refImpl();
  OdGePoint3d ocsPosition;
  OdGeVector3d normal(0.0, 0.0, 0.0);
  OdGeScale3d scale(1.0, 1.0, 1.0);
  double rotation = 0.0;
  double elevation = 0.0;
  bool zRead = false;
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    switch (code) {
      case 2: {
        const OdString name = filer->rdString();
        const OdDbObjectId id = findBlockByName(filer, name);
        bindReadBlock(this, impl, filer, id);
        // A block defined later in an R12 file (or never) is bound at the end of the load. A
        // later file read in this form (a record without subclass markers) names every block in
        // its table before its entities: a block not found there is missing, as it is for the
        // record with markers.
        if (id.isNull() && filer->dwgVersion() <= OdDb::vAC09)
          odDbBlockRefDeferNameResolution(filer, this, name);
        break;
      }
      case 10:
        ocsPosition.x = filer->rdDouble();
        break;
      case 20:
        ocsPosition.y = filer->rdDouble();
        break;
      case 30:
        ocsPosition.z = filer->rdDouble();
        zRead = true;
        break;
      case 38:
        elevation = filer->rdDouble();
        break;
      case 210:
        normal.x = filer->rdDouble();
        break;
      case 220:
        normal.y = filer->rdDouble();
        break;
      case 230:
        normal.z = filer->rdDouble();
        break;
      default:
        if (!readScaleRotationOrArrayGroup(impl, filer, code, scale, rotation))
          readEntityGroup(this, filer, code);
        break;
    }
  }
  if (normal != OdGeVector3d(0.0, 0.0, 0.0))
    impl->m_normal = odCheckNormal(normal, filer->auditInfo(), this);
  // Old files give the height as an elevation; an explicit Z wins over it.
  if (std::fabs(elevation) > 1e-10 && !zRead) ocsPosition.z = elevation;
  impl->m_scale = scale;
  impl->m_rotation = rotation;
  finishRead(this, impl, filer, ocsPosition);
  return eOk;
}
