// Writing an entity's "DSTYLE" overrides back into its "ACAD" extended data: one override put
// or removed, or the whole group written anew as the differences between the values wanted and
// the style's. Every change reads the chain, changes it in memory and stores it whole.
#include "db/annotation/dimensions/OdDbDimStyleOverrides.h"
#include "db/core/object/OdDbObject.h"
#include "platform/kernel/OdError.h"

namespace {
const OdChar kDstyleApp[] = u"ACAD";
const OdChar kDstyleLabel[] = u"DSTYLE";

OdResBufPtr dstyleChainOf(const OdDbObject* entity) {
  OdResBufPtr chain = entity->xdataForApplication(OdString(kDstyleApp));
  if (chain.isNull()) chain = OdResBuf::newRb(1001, OdString(kDstyleApp));
  return chain;
}

bool isDstyleGroupEnd(const OdResBuf* item) {
  return item->restype() == 1002 && item->getString() == OdString(u"}");
}

// The "{" item of the group, made after the application item when there is none.
OdResBuf* ensureDstyleGroup(OdResBuf* chain) {
  if (const OdResBuf* start = odFindDstyleGroupStart(chain)) return const_cast<OdResBuf*>(start);
  OdResBufPtr label = OdResBuf::newRb(1000, OdString(kDstyleLabel));
  OdResBufPtr open = OdResBuf::newRb(1002, OdString(u"{"));
  OdResBufPtr close = OdResBuf::newRb(1002, OdString(u"}"));
  OdResBufPtr rest(chain->next());
  chain->setNext(label.get());
  label->setNext(open.get());
  open->setNext(close.get());
  close->setNext(rest.get());
  return open.get();
}
}  // namespace

void odPutDstyleOverride(OdDbObject* entity, int code, const OdResBuf& value) {
  if (!entity) throw OdError(eNullObjectPointer);
  OdResBufPtr chain = dstyleChainOf(entity);
  OdResBuf* start = ensureDstyleGroup(chain.get());
  // An override of the code already there takes the new value in its place.
  for (OdResBuf* key = start->next(); key && key->restype() == 1070; key = key->next()->next()) {
    OdResBuf* old = key->next();
    if (!old) break;
    if (key->getInt16() != code) continue;
    OdResBufPtr item = value.copyItem();
    item->setNext(old->next());
    key->setNext(item.get());
    entity->setXData(chain.get());
    return;
  }
  OdResBufPtr key = OdResBuf::newRb(1070, OdInt64(code));
  OdResBufPtr item = value.copyItem();
  OdResBufPtr rest(start->next());
  start->setNext(key.get());
  key->setNext(item.get());
  item->setNext(rest.get());
  entity->setXData(chain.get());
}

void odRemoveDstyleOverride(OdDbObject* entity, int code) {
  if (!entity) throw OdError(eNullObjectPointer);
  OdResBufPtr chain = entity->xdataForApplication(OdString(kDstyleApp));
  if (chain.isNull()) return;
  OdResBuf* before = const_cast<OdResBuf*>(odFindDstyleGroupStart(chain.get()));
  if (!before) return;
  for (OdResBuf* key = before->next(); key && !isDstyleGroupEnd(key); key = before->next()) {
    if (key->restype() != 1070) throw OdError(eBadDxfSequence);
    OdResBuf* value = key->next();
    if (!value) return;
    if (key->getInt16() == code) {
      before->setNext(value->next());
      entity->setXData(chain.get());
      return;
    }
    before = value;
  }
}

void odWriteDstyleOverrides(OdDbObject* entity, const OdDimensionInfo& style,
                            const OdDimensionInfo& wanted) {
  if (!entity) throw OdError(eNullObjectPointer);
  OdResBufPtr chain = entity->xdataForApplication(OdString(kDstyleApp));
  bool removed = false;
  if (!chain.isNull()) {
    // The old group: from its label up to its "}" (or the chain's end).
    OdResBuf* before = chain.get();
    while (before->next() && !(before->next()->restype() == 1000 &&
                               before->next()->getString() == OdString(kDstyleLabel)))
      before = before->next();
    if (OdResBuf* label = before->next()) {
      OdResBuf* end = label;
      while (end && !isDstyleGroupEnd(end)) end = end->next();
      before->setNext(end ? end->next() : nullptr);
      removed = true;
    }
  }
  OdResBufPtr label = OdResBuf::newRb(1000, OdString(kDstyleLabel));
  OdResBuf* tail = label->setNext(OdResBuf::newRb(1002, OdString(u"{")).get());
  int pairs = 0;
  for (int index = 0; index < odDimVarCount(); ++index) {
    if (odDimVarEquals(style, wanted, index)) continue;
    const int code = odDimVarAt(index).dxfCode;
    OdResBufPtr value = odDimVarResBuf(wanted, code);
    if (value.isNull()) continue;
    tail = tail->setNext(OdResBuf::newRb(1070, OdInt64(code)).get());
    tail = tail->setNext(value.get());
    ++pairs;
  }
  tail = tail->setNext(OdResBuf::newRb(1002, OdString(u"}")).get());
  if (pairs == 0) {
    if (removed) entity->setXData(chain.get());
    return;
  }
  if (chain.isNull()) chain = OdResBuf::newRb(1001, OdString(kDstyleApp));
  OdResBufPtr rest(chain->next());
  chain->setNext(label.get());
  tail->setNext(rest.get());
  entity->setXData(chain.get());
}
