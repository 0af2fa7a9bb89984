// Saving a hatch for a file version before R14: the hatch stands in the file as a block
// reference to a new anonymous block of its pieces; the reference's "ACAD" extended data keeps
// the hatch (built by buildHatchXdata) and the objects bounding an associative hatch keep a
// back-reference to it in an "ASC_BOUNDS" group of theirs.
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/header/OdDbSaveSettings.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/entities/hatches/OdDbHatch.h"
#include "db/symboltables/blocks/OdDbBlockTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/filers/OdDbFiler.h"
#include "platform/kernel/OdError.h"

namespace {

constexpr int kLastHatchlessVersion = OdDb::vAC13;
constexpr int kFirstGradientVersion = OdDb::vAC1018Pre + 1;

const OdChar* const kHatchBlockApp = u"ACAD";

bool isTextIgnoringCase(const OdResBuf* item, int code, const OdChar* text) {
  return item && item->restype() == code && item->getString().iCompare(text) == 0;
}

OdResBufPtr handleItem(const OdDbObjectId& id) {
  return OdResBuf::newRb(1005, OdDbHandle(id.isNull() ? 0 : id.handle()));
}

// Puts the hatch's handle into the "ASC_BOUNDS" group of the boundary object's "ACAD" data,
// before the group's "}", or appends a whole group when there is none (or it never closes).
void addBackReference(OdDbObject* boundary, const OdDbObjectId& hatch) {
  OdResBufPtr head = boundary->xdataForApplication(kHatchBlockApp);
  if (head.isNull()) head = OdResBuf::newRb(1001, OdString(kHatchBlockApp));
  OdResBuf* group = head.get();
  while (group && !isTextIgnoringCase(group, 1000, u"ASC_BOUNDS")) group = group->next();
  if (group) {
    for (OdResBuf* before = group; before->next(); before = before->next()) {
      if (!isTextIgnoringCase(before->next(), 1002, u"}")) continue;
      OdResBufPtr item = handleItem(hatch);
      item->setNext(before->next());
      before->setNext(item.get());
      boundary->setXData(head.get());
      return;
    }
  }
  OdResBuf* last = head->last();
  last = last->setNext(OdResBuf::newRb(1000, OdString(u"ASC_BOUNDS")).get());
  last = last->setNext(OdResBuf::newRb(1002, OdString(u"{")).get());
  last = last->setNext(OdResBuf::newRb(1070, OdInt64(19)).get());
  last = last->setNext(handleItem(hatch).get());
  last->setNext(OdResBuf::newRb(1002, OdString(u"}")).get());
  boundary->setXData(head.get());
}

// Opens a boundary object for write; null when it cannot be opened (the save goes on).
OdDbObjectPtr openBoundary(const OdDbObjectId& id) {
  try {
    return id.openObject(OdDb::kForWrite);
  } catch (const OdError&) {
    return OdDbObjectPtr();
  }
}

}  // namespace

OdDbObjectPtr OdDbHatchImpl::buildRoundTripData(OdDbHatch* hatch, int version) {
  const bool roundTrip = odDbSaveRoundTrip(hatch);
  if (version < kFirstGradientVersion && m_gradient && roundTrip) writeGradientRoundTrip(hatch);
  if (version > kLastHatchlessVersion) return OdDbObjectPtr();

  OdDbDatabase* db = hatch->hostDatabase();
  if (!db) throw OdError(eNoDatabase);
  const OdDbObjectId self = hatch->selfId();
  OdResBufPtr data;
  if (roundTrip) {
    data = buildHatchXdata(hatch);
    // Boundary objects learn which hatches they bound; the saved hatch no longer listens to
    // them (the rebuilt one attaches itself again).
    for (const OdDbHatchLoop& loop : m_loops) {
      for (const OdDbObjectId& id : loop.sources) {
        OdDbObjectPtr boundary = openBoundary(id);
        if (boundary.isNull()) continue;
        if (m_associative && !m_solidFill && dynamic_cast<OdDbEntity*>(boundary.get()))
          addBackReference(boundary.get(), self);
        boundary->detachPersistentReactorId(self);
      }
    }
  }

  OdDbBlockTablePtr table =
      OdDbBlockTable::cast(db->idOfBlockTable().openObject(OdDb::kForWrite).get());
  if (table.isNull()) throw OdError_NotThatKindOfClass();
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(OdString(m_solidFill ? u"*U" : u"*X"));
  const OdDbObjectId blockId = table->add(block.get());
  hatch->explodeIntoOwner(block.get());

  OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
  reference->setPropertiesFrom(hatch, true);
  reference->setBlockTableRecord(blockId);
  if (!data.isNull()) {
    reference->setXData(data.get());
    // Extended data too large for a file is dropped whole; the reference still stands for the
    // hatch, only without the data to rebuild it.
    if (reference->xdataForApplication(kHatchBlockApp).isNull())
      if (OdDbHostAppServices* host = db->appServices()) host->warnCode(124);
  }
  return OdDbObjectPtr(reference.get());
}

OdDbObjectPtr OdDbHatch::replacementForVersion(int version, OdDbObjectId& replacementId,
                                               bool& exchangeXData) {
  exchangeXData = false;
  replacementId = OdDbObjectId();
  if (version > kLastHatchlessVersion) {
    if (version < kFirstGradientVersion && hatchImpl()->m_gradient) {
      assertWriteEnabled();
      hatchImpl()->buildRoundTripData(this, version);
    }
    return OdDbObjectPtr();
  }
  assertWriteEnabled();
  return hatchImpl()->buildRoundTripData(this, version);
}
