#include "db/entities/blockrefs/OdDbBlockBegin.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbBlockBegin, OdDbEntity, OdDbBlockBeginImpl, u"AcDbBlockBegin")

namespace {
const OdChar* const kBlockBeginSubclass = u"AcDbBlockBegin";
// The marker as a view whose length the compiler counts: every block asks for it.
constexpr std::u16string_view kBlockBeginMarker = u"AcDbBlockBegin";

using Record = OdDbBlockTableRecordImpl;
constexpr OdUInt8 kDependent = 0x10;
constexpr OdUInt8 kResolved = 0x20;
constexpr OdUInt8 kReferenced = 0x40;

// The owning record, or null when the marker has none yet. An owner of another class is
// damage the caller cannot repair: the class error.
OdDbBlockTableRecordPtr ownerRecord(const OdDbBlockBegin* marker, OdDb::OpenMode mode,
                                    const OdDbFiler* filer) {
  const bool openErased = filer->filerType() == OdDb::kBagFiler;
  OdDbObjectPtr owner = marker->owningObjectId().openObject(mode, openErased);
  if (owner.isNull()) return OdDbBlockTableRecordPtr();
  OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::cast(owner.get());
  if (record.isNull()) throw OdError(eNotThatKindOfClass);
  return record;
}

bool isSpace(const OdDbBlockTableRecord* record) {
  OdDbDatabase* db = record->hostDatabase();
  return db && (record->selfId() == db->idOfModelSpaceBlock() ||
                record->selfId() == db->idOfPaperSpaceBlock());
}

// What a BLOCK record gives its block table record, with the name it gives in both forms.
struct BlockHeader : OdDbBlockBeginHeader {
  OdString name;
};

// The groups both DXF forms carry alike; false for any other group.
bool readSharedGroup(OdDbDxfFiler* filer, int code, BlockHeader& header) {
  switch (code) {
    case 1:
      header.path = filer->rdString();
      return true;
    case 2:
      header.name = filer->rdString();
      return true;
    case 70:
      header.flags = filer->rdInt16();
      return true;
    default:
      return false;
  }
}

// Flags under `mask` come from the file; the others stay as the record has them.
void applyHeader(OdDbBlockTableRecord* record, const OdDbBlockBeginHeader& header, OdUInt8 mask) {
  Record* impl = Record::getImpl(record);
  OdUInt8 flags = OdUInt8(header.flags);
  // An overlay is an external reference: some writers mark one by the overlay bit alone, and
  // name its drawing all the same.
  if ((flags & 0x08) && !(flags & 0x04) && !header.path.isEmpty()) flags |= 0x04;
  impl->setFlags(OdUInt8((impl->flags() & ~mask) | (flags & mask)));
  // Some writers put the block's name into the path group of ordinary blocks: a path is taken
  // only for an external reference, so that no ordinary block is ever looked for on disk.
  const OdString path = (flags & 0x04) ? header.path : OdString();
  if (record->pathName() != path) record->setPathName(path);
  record->setOrigin(header.origin);
}
}  // namespace

// ---- DWG ----

void OdDbBlockBegin::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  if (filer->filerType() != OdDb::kFileFiler) return;
  OdDbBlockTableRecordPtr record;
  try {
    record = ownerRecord(this, OdDb::kForRead, filer);
  } catch (const OdError&) {
  }
  filer->wrString(record.isNull() ? OdString() : record->getName());
}

OdResult OdDbBlockBegin::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  if (filer->filerType() != OdDb::kFileFiler) return eOk;
  // Only an anonymous block's name means anything here; the record has its own name already,
  // so the name waits for the step that numbers anonymous blocks.
  const OdString name = filer->rdString();
  if (!name.isEmpty() && name.c_str()[0] == u'*')
    static_cast<OdDbBlockBeginImpl*>(impl())->m_pendingName = name;
  return eOk;
}

// ---- DXF ----

void OdDbBlockBegin::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbEntity::writeDxfFields(filer);
  filer->wrSubclassMarker(kBlockBeginSubclass);
  OdDbBlockTableRecordPtr record = ownerRecord(this, OdDb::kForRead, filer);
  if (record.isNull()) return;
  const OdUInt8 flags = Record::getImpl(record.get())->flags();
  OdInt16 written = OdInt16(flags & (0x01 | 0x02 | kDependent));
  if (flags & 0x04) written |= OdInt16(flags & (0x04 | 0x08 | kResolved | kReferenced));
  const OdString name = record->getName();
  filer->wrName(2, name);
  filer->wrInt16(70, written);
  if (record->secondFlags() & Record::kXrefUnloaded) filer->wrInt16(71, 1);
  filer->wrPoint3d(10, record->origin());
  filer->wrString(3, name);
  const bool spaceWithoutPath = filer->dwgVersion() < OdDb::vAC150 && isSpace(record.get());
  filer->wrString(1, spaceWithoutPath ? OdString() : record->pathName());
  if (!record->comments().isEmpty()) filer->wrString(4, record->comments());
}

OdResult OdDbBlockBegin::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassNamed(kBlockBeginMarker)) return eOk;
  BlockHeader header;
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    if (readSharedGroup(filer, code, header)) continue;
    if (code == 4) header.description = filer->rdString();
    if (code == 10) header.origin = filer->rdPoint3d();
    if (code == 71) header.unloaded = filer->rdInt16();
  }
  OdDbBlockTableRecordPtr record = ownerRecord(this, OdDb::kForWrite, filer);
  if (record.isNull()) return eOk;
  odDbBlockBeginTakeHeader(record.get(), header);
  return eOk;
}

void odDbBlockBeginTakeHeader(OdDbBlockTableRecord* record, const OdDbBlockBeginHeader& header) {
  // "Has attribute definitions" and "referenced" follow the block's contents, not the file.
  applyHeader(record, header, 0x01 | 0x04 | 0x08 | kDependent | kResolved);
  Record::getImpl(record)->setFlag(kResolved, false);
  if (record->comments() != header.description) record->setComments(header.description);
  Record::getImpl(record)->setSecondFlag(Record::kXrefUnloaded, (header.unloaded & 1) != 0);
}

void OdDbBlockBegin::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  OdDbBlockTableRecordPtr record = ownerRecord(this, OdDb::kForRead, filer);
  const int version = filer->dwgVersion();
  if (!record.isNull() && record->hostDatabase() &&
      record->selfId() == record->hostDatabase()->idOfPaperSpaceBlock())
    filer->wrInt16(67, 1);
  filer->wrName(8, layerName());
  if (record.isNull()) return;
  const OdString name = record->getName();
  filer->wrName(2, name);
  const OdUInt8 flags = Record::getImpl(record.get())->flags();
  OdInt16 written = OdInt16(flags & (0x01 | 0x02));
  if (flags & 0x04) written |= OdInt16(flags & (0x04 | kResolved | kReferenced));
  if (version > 13) written |= OdInt16(flags & kDependent);
  filer->wrInt16(70, written);
  const OdGePoint3d origin = record->origin();
  if (version < 12)
    filer->wrPoint2d(10, OdGePoint2d(origin.x, origin.y));
  else
    filer->wrPoint3d(10, origin);
  if (version > 13) {
    filer->wrString(3, name);
    filer->wrString(1, isSpace(record.get()) ? OdString() : record->pathName());
  }
}

OdResult OdDbBlockBegin::readDxfR12Fields(OdDbDxfFiler* filer) {
  BlockHeader header;
  std::vector<OdUInt8> graphics;
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    if (readSharedGroup(filer, code, header)) continue;
    switch (code) {
      case 3:
      case 67:
        break;
      case 10:
        header.origin.x = filer->rdDouble();
        break;
      case 20:
        header.origin.y = filer->rdDouble();
        break;
      case 30:
        header.origin.z = filer->rdDouble();
        break;
      default:
        static_cast<OdDbEntityImpl*>(impl())->readDxfGroup(this, filer, code, graphics);
        break;
    }
  }
  OdDbBlockTableRecordPtr record = ownerRecord(this, OdDb::kForWrite, filer);
  if (record.isNull()) return eOk;
  applyHeader(record.get(), header, 0x01 | 0x04 | 0x08 | kDependent | kResolved | kReferenced);
  // An external reference is resolved once its drawing is loaded, not by the file's word: one
  // read as resolved would never load.
  Record* impl = Record::getImpl(record.get());
  if (impl->flags() & 0x04) impl->setFlag(kResolved, false);
  return eOk;
}
