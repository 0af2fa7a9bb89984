/*
 * Keeps a chain of result buffers in one named xrecord of an object's extension dictionary and
 * edits it there. Reading goes from the object to its dictionary, then to the xrecord's id and its
 * chain, and a missing link on that way ends in a null result. Writers hand the xrecord copies of
 * the caller's items, so the caller's chain is never linked into the stored one.
 */
#include "db/symboltables/styles/OdDbStyleRoundTrip.h"
#include <type_traits>
#include "db/core/header/OdDbSaveSettings.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/symboltables/OdDbDictionary.h"

namespace OdDbRoundTrip {
OdDbObjectId xrecordId(const OdDbObject* object) { return xrecordIdIn(object->xdictionaryId()); }

OdDbObjectId xrecordIdIn(const OdDbObjectId& dictionaryId) {
  if (dictionaryId.isNullOrErased()) return OdDbObjectId();
  OdDbObjectPtr opened = dictionaryId.openObject();
  OdDbDictionary* dictionary = OdDbDictionary::cast(opened.get()).get();
  return dictionary ? dictionary->getAt(kXrecordName) : OdDbObjectId();
}

bool openToTakeBack(const OdDbObject* object, const OdDbObjectId& id,
                    const OdDbObjectId& dictionaryId, OdDbObjectPtr& opened) {
  if (xrecordIdIn(dictionaryId).isNull()) return false;
  // Mode 1 means open for write. In that case opened is left untouched, so a true result does not
  // promise that it holds an object.
  if (object->currentOpenMode() == 1) return true;
  opened = id.openObject(OdDb::kForWrite);
  return !opened.isNull();
}

namespace {

OdResBufPtr copyChain(const OdResBuf* items) {
  OdResBufPtr head;
  for (const OdResBuf* item = items; item; item = item->next()) {
    append(head, item->copyItem());
  }
  return head;
}
}  // namespace

bool enabled(const OdDbObject* object) { return odDbSaveRoundTrip(object); }

OdResBuf* append(OdResBufPtr& head, const OdResBufPtr& item) {
  if (head.isNull()) {
    head = item;
    return head.get();
  }
  // last() walks to the end of the chain on each call, so the cost grows with the chain's length.
  return head->last()->setNext(item.get());
}

std::vector<OdResBufPtr> toList(const OdResBuf* chain) {
  std::vector<OdResBufPtr> items;
  for (const OdResBuf* item = chain; item; item = item->next()) items.push_back(item->copyItem());
  return items;
}

OdResBufPtr fromList(const std::vector<OdResBufPtr>& items) {
  OdResBufPtr head;
  for (const OdResBufPtr& item : items) {
    // Items may still carry links from an earlier chain. With A linked to B and the list {B, A},
    // skipping this cut would give B to A and back to B, a loop that last() could not leave.
    item->setNext(nullptr);
    append(head, item);
  }
  return head;
}

void appendItems(OdDbObject* object, const OdResBuf* items) {
  if (!items) return;
  OdDbXrecordPtr xrecord;
  object->xdictEntryForWrite(xrecord, kXrecordName);
  // Without an xrecord to write to, the items are dropped silently.
  if (!xrecord) return;
  OdResBufPtr data = xrecord->rbChain();
  OdResBufPtr added = copyChain(items);
  if (data.isNull())
    data = added;
  else
    data->last()->setNext(added.get());
  xrecord->setFromRbChain(data.get());
}

void replaceItems(OdDbObject* object, const OdResBuf* items) {
  OdDbXrecordPtr xrecord;
  object->xdictEntryForWrite(xrecord, kXrecordName);
  if (xrecord) xrecord->setFromRbChain(copyChain(items).get());
}

OdResBufPtr readItems(const OdDbObject* object) {
  const OdDbObjectId id = xrecordId(object);
  if (id.isNullOrErased()) return OdResBufPtr();
  OdDbObjectPtr opened = id.openObject();
  OdDbXrecord* xrecord = OdDbXrecord::cast(opened.get()).get();
  return xrecord ? xrecord->rbChain() : OdResBufPtr();
}

void storeOrErase(OdDbObject* object, const OdResBuf* items) {
  const OdDbObjectId id = xrecordId(object);
  if (id.isNullOrErased()) return;
  // Only an xrecord that already exists is rewritten; unlike appendItems, this makes none.
  if (items) {
    OdDbObjectPtr opened = id.openObject(OdDb::kForWrite);
    if (OdDbXrecord* xrecord = OdDbXrecord::cast(opened.get()).get())
      xrecord->setFromRbChain(copyChain(items).get());
    return;
  }
  {
    // The entry is removed first, then the xrecord is erased, and only then can the dictionary
    // count as empty. The block releases the dictionary pointer before those later steps.
    OdDbObjectPtr dictionaryObject = object->xdictionaryId().openObject(OdDb::kForWrite);
    if (OdDbDictionary* dictionary = OdDbDictionary::cast(dictionaryObject.get()).get())
      dictionary->remove(kXrecordName);
  }
  if (OdDbObjectPtr xrecord = id.openObject(OdDb::kForWrite)) xrecord->setErasedState(true);
  object->eraseEmptyExtensionDictionary();
}

void clearXdataOf(OdDbObject* object, const OdString& appName) {
  // Without this test, an object with no data for the application would be given a bare 1001
  // group.
  if (object->xdataForApplication(appName).isNull()) return;
  OdResBufPtr bare = OdResBuf::newRb(1001, appName);
  object->setXData(bare.get());
}
}  // namespace OdDbRoundTrip
