// The drawing side's answers about inserts and attributes for graphics cache tests: the
// objects in `inserts` are plain block references, those in `minserts` multiple inserts, those
// in `attributes` attributes; every insert shows no block and sits at the identity.
#pragma once

#include <set>
#include "gs/OdDbBaseDatabasePE.h"
#include "platform/kernel/OdRxObjectImpl.h"

class KxTestBlockRefs : public OdStaticRxObject<OdDbBaseBlockRefPE> {
 public:
  std::set<const OdRxObject*> inserts, minserts, attributes;
  OdDbStub* insertedBlockId(const OdRxObject*) const override { return nullptr; }
  void insertionTransform(OdGeMatrix3d& xform, const OdRxObject*) const override {
    xform = OdGeMatrix3d();
  }
  bool isAttribute(const OdRxObject* object) const override { return attributes.count(object); }
  bool isBlockReference(const OdRxObject* object) const override {
    return inserts.count(object) || minserts.count(object);
  }
  bool isMInsert(const OdRxObject* object) const override { return minserts.count(object); }
  bool isPlainBlockReference(const OdRxObject* object) const override {
    return inserts.count(object);
  }
  OdRxIteratorPtr makeAttributeIterator(const OdRxObject*, bool) const override {
    return OdRxIteratorPtr();
  }
};
