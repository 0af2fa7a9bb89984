/*
 * Answers queries about an id from its stub alone, without opening the object. Some look at the
 * id's own stub, others first pass through finalStub, which follows a redirection to another stub.
 */
#include "platform/filers/OdDbObjectId.h"

#include <functional>

#include "platform/filers/OdDbStub.h"

using namespace OdDbStubFlags;

const OdDbObjectId OdDbObjectId::kNull;

namespace {

// One redirection step; a stub without redirection is its own target.
OdDbStub* finalStub(OdDbStub* stub) {
  // A single step: a target that is itself redirected is returned as it is.
  if (stub && stub->hasFlag(kRedirected)) return stub->redirectTarget();
  return stub;
}
}  // namespace

bool OdDbObjectId::isUnloaded() const { return m_id && m_id->hasFlag(kUnloaded); }

OdDbDatabase* OdDbObjectId::databaseOfStub() const { return m_id ? m_id->database() : nullptr; }

OdDbDatabase* OdDbObjectId::owningDatabase() const {
  OdDbStub* target = finalStub(m_id);
  return target ? target->database() : nullptr;
}

OdUInt64 OdDbObjectId::handleRef() const {
  OdDbStub* target = finalStub(m_id);
  return target ? target->handle() : 0;
}

OdUInt64 OdDbObjectId::ownHandleRef() const { return m_id ? m_id->handle() : 0; }

void OdDbObjectId::resolveRedirect() { m_id = finalStub(m_id); }

bool OdDbObjectId::sameTargetAcrossStubs(const OdDbObjectId& other) const {
  // sameTarget has ruled out null on both sides. Different stubs of one database are unequal even
  // if one redirects to the other.
  if (m_id->sharesOriginWith(*other.m_id) || m_id->database() == other.m_id->database())
    return false;
  return finalStub(m_id) == finalStub(other.m_id);
}

bool OdDbObjectId::lessThan(const OdDbObjectId& other) const {
  OdDbStub* a = m_id;
  OdDbStub* b = other.m_id;
  // The same condition as in sameTargetAcrossStubs, so ids that compare equal there are not
  // ordered before one another.
  if (a && b && !a->sharesOriginWith(*b) && a->database() != b->database()) {
    a = finalStub(a);
    b = finalStub(b);
  }
  return std::less<const OdDbStub*>()(a, b);
}

bool OdDbObjectId::isNullOrErased() const { return odDbStubIsNullOrErased(m_id); }
