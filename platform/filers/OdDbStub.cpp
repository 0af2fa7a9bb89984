#include "platform/filers/OdDbStub.h"

#include <utility>

#include "platform/kernel/OdRxObject.h"

using namespace OdDbStubFlags;

OdDbStub::~OdDbStub() {
  freeExtensions();
  if (m_object) std::exchange(m_object, nullptr)->release();
}

void OdDbStub::setObjectRaw(OdRxObject* object) {
  if (object == m_object) return;
  if (object) object->addRef();
  OdRxObject* old = std::exchange(m_object, object);
  if (old) old->release();
}

OdRxObject* OdDbStub::detachObjectRaw() { return std::exchange(m_object, nullptr); }

void* OdDbStub::extension(OdUInt32 kindBit) const {
  if (!(m_flags & kindBit)) return nullptr;
  if (m_flags & kSingleExt) return m_extLink;
  // One node per set kind bit, in ascending bit order.
  const ExtNode* node = static_cast<const ExtNode*>(m_extLink);
  for (OdUInt32 bit = kExtFirstKind; bit <= kExtRedirect && node; bit <<= 1) {
    if (!(m_flags & bit)) continue;
    if (bit == kindBit) return node->value;
    node = node->next;
  }
  return nullptr;
}

void OdDbStub::setExtension(OdUInt32 kindBit, void* value) {
  // Collect the present values, change the one asked, and rebuild the storage.
  void* values[2] = {extension(kExtFirstKind), extension(kExtRedirect)};
  bool present[2] = {hasFlag(kExtFirstKind), hasFlag(kExtRedirect)};
  const int index = kindBit == kExtFirstKind ? 0 : 1;
  values[index] = value;
  present[index] = value != nullptr;
  freeExtensions();
  m_flags &= ~(kExtFirstKind | kExtRedirect | kSingleExt);
  const int count = int(present[0]) + int(present[1]);
  if (count == 1) {
    m_flags |= kSingleExt | (present[0] ? kExtFirstKind : kExtRedirect);
    m_extLink = present[0] ? values[0] : values[1];
  } else if (count == 2) {
    m_flags |= kExtFirstKind | kExtRedirect;
    auto* second = new ExtNode{values[1], nullptr};
    m_extLink = new ExtNode{values[0], second};
  }
}

void OdDbStub::freeExtensions() {
  if (!(m_flags & kSingleExt)) {
    auto* node = static_cast<ExtNode*>(m_extLink);
    while (node) delete std::exchange(node, node->next);
  }
  m_extLink = nullptr;
}

OdDbStub* OdDbStub::redirectTarget() const { return static_cast<OdDbStub*>(extension(kExtRedirect)); }

void OdDbStub::setRedirectTarget(OdDbStub* target) {
  setExtension(kExtRedirect, target);
  setFlags(kRedirected, target != nullptr);
}
