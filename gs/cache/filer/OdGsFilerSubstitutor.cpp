/*
 * Maps pointer identities read from a file to the objects that now stand for them, whichever of
 * the two becomes known first. Values and waiting requests sit in two maps, keyed by identity size
 * and then by identity bytes. A request whose value is known can be filled at once; otherwise its
 * location waits until setReference or runSubstitutions applies it. Applying alone removes
 * nothing, so entries stay until they are forgotten or cleared, and a waiting location must stay
 * valid until then.
 */
#include "gs/cache/filer/OdGsFilerSubstitutor.h"
#include <algorithm>
#include <cstring>
#include "platform/kernel/OdRxObjectImpl.h"

// Drops waiting requests without applying them, so their locations are not written during
// destruction.
OdGsFiler_SubstitutorImpl::~OdGsFiler_SubstitutorImpl() { clearSubstitutions(nullptr, 0); }

OdGsFiler_SubstitutorImplPtr OdGsFiler_SubstitutorImpl::createObject() {
  return OdRxObjectImpl<OdGsFiler_SubstitutorImpl>::createObject();
}

void OdGsFiler_SubstitutorImpl::OdRxObjectSubstitutionActuator::substitute(void* location,
                                                                           void* value) const {
  // The reference is added after the store, on what the field now holds; a null value adds none.
  // The value must have been passed as an OdRxObject pointer, since the cast from void does no
  // conversion.
  SubstitutionActuator::substitute(location, value);
  if (auto* object = *static_cast<OdRxObject**>(location)) object->addRef();
}

const OdGsFiler::SubstitutionActuator& OdGsFiler_SubstitutorImpl::plainActuator() {
  static const OdGsFiler::SubstitutionActuator plain;
  return plain;
}

const OdGsFiler::SubstitutionActuator& OdGsFiler_SubstitutorImpl::objectActuator() {
  static const OdRxObjectSubstitutionActuator counted;
  return counted;
}

OdGsFiler_SubstitutorImpl::Key OdGsFiler_SubstitutorImpl::makeKey(const void* key, OdUInt32 size) {
  // Bytes past size stay zero, so equal identities give equal keys.
  Key made{};
  std::memcpy(made.data(), key, size);
  return made;
}

void OdGsFiler_SubstitutorImpl::apply(const std::vector<Request>& requests, void* value) {
  // A copy: an actuator may not touch the registry, but the list must not move under it either.
  const std::vector<Request> pending = requests;
  for (const Request& request : pending) request.actuator->substitute(request.location, value);
}

void OdGsFiler_SubstitutorImpl::setReference(const void* key, void* value, OdUInt32 size,
                                             bool store, bool now) {
  if (!validSize(size)) return;
  // A null value is stored too, and a later run then writes null to the waiting locations.
  if (store && key) m_values[size][makeKey(key, size)] = value;
  if (!now) return;
  auto requests = m_requests.find(size);
  if (requests == m_requests.end()) return;
  if (key) {
    const Key k = makeKey(key, size);
    auto list = requests->second.find(k);
    if (list == requests->second.end()) return;
    // The value given wins even when store is false; a null one falls back to the value stored for
    // the key.
    if (value) {
      apply(list->second, value);
      return;
    }
    auto values = m_values.find(size);
    if (values == m_values.end()) return;
    auto found = values->second.find(k);
    if (found != values->second.end()) apply(list->second, found->second);
    return;
  }
  auto values = m_values.find(size);
  if (values == m_values.end()) return;
  // Without a key, the value argument is not used: each stored value goes to the requests waiting
  // for its own key.
  for (const auto& [k, v] : values->second) {
    auto list = requests->second.find(k);
    if (list != requests->second.end()) apply(list->second, v);
  }
}

void OdGsFiler_SubstitutorImpl::requestSubstitution(void* location,
                                                    const OdGsFiler::SubstitutionActuator* actuator,
                                                    const void* key, OdUInt32 size,
                                                    bool registerRequest, bool now) {
  if (!validSize(size) || !location || !key) return;
  if (!actuator) actuator = &plainActuator();
  const Key k = makeKey(key, size);
  // A known value is written at once and nothing is listed; without one, the location waits only
  // if registerRequest is set.
  if (now) {
    auto values = m_values.find(size);
    if (values != m_values.end()) {
      auto found = values->second.find(k);
      if (found != values->second.end()) {
        actuator->substitute(location, found->second);
        return;
      }
    }
  }
  if (!registerRequest) return;
  std::vector<Request>& list = m_requests[size][k];
  // A location is listed once per key, so one run does not count a reference twice for it; the
  // first actuator stays.
  const bool listed = std::any_of(list.begin(), list.end(),
                                  [&](const Request& r) { return r.location == location; });
  if (!listed) list.push_back({location, actuator});
}

void OdGsFiler_SubstitutorImpl::requestObjectSubstitution(void* location, const void* key,
                                                          bool registerRequest, bool now) {
  requestSubstitution(location, &objectActuator(), key, 4, registerRequest, now);
}

void OdGsFiler_SubstitutorImpl::requestPlainSubstitution(void* location, const void* key,
                                                         OdUInt32 size, bool registerRequest,
                                                         bool now) {
  requestSubstitution(location, &plainActuator(), key, size, registerRequest, now);
}

void OdGsFiler_SubstitutorImpl::runSize(const void* key, OdUInt32 size, bool forget) {
  auto values = m_values.find(size);
  auto requests = m_requests.find(size);
  if (key) {
    const Key k = makeKey(key, size);
    if (values != m_values.end() && requests != m_requests.end()) {
      auto value = values->second.find(k);
      auto list = requests->second.find(k);
      if (value != values->second.end() && list != requests->second.end())
        apply(list->second, value->second);
    }
    // Forgetting comes after applying and drops the key's entries even when a value or a request
    // was missing.
    if (forget) {
      if (values != m_values.end()) values->second.erase(k);
      if (requests != m_requests.end()) requests->second.erase(k);
    }
    return;
  }
  if (values != m_values.end() && requests != m_requests.end()) {
    for (const auto& [k, v] : values->second) {
      auto list = requests->second.find(k);
      if (list != requests->second.end()) apply(list->second, v);
    }
  }
  if (forget) {
    m_values.erase(size);
    m_requests.erase(size);
  }
}

void OdGsFiler_SubstitutorImpl::runSubstitutions(const void* key, OdUInt32 size, bool forget) {
  if (size == 0) {
    // The sizes are copied first, because runSize with forget erases entries of the map being
    // walked.
    std::vector<OdUInt32> sizes;
    for (const auto& entry : m_values) sizes.push_back(entry.first);
    for (OdUInt32 s : sizes) runSize(key, s, forget);
    if (forget) {
      // A second pass reaches sizes that have requests but no values: 8-byte requests with no
      // 8-byte value are dropped unapplied here.
      sizes.clear();
      for (const auto& entry : m_requests) sizes.push_back(entry.first);
      for (OdUInt32 s : sizes) runSize(key, s, forget);
    }
    return;
  }
  if (validSize(size)) runSize(key, size, forget);
}

void OdGsFiler_SubstitutorImpl::clearSize(const void* key, OdUInt32 size) {
  if (!key) {
    m_values.erase(size);
    m_requests.erase(size);
    return;
  }
  const Key k = makeKey(key, size);
  if (auto values = m_values.find(size); values != m_values.end()) values->second.erase(k);
  if (auto requests = m_requests.find(size); requests != m_requests.end())
    requests->second.erase(k);
}

void OdGsFiler_SubstitutorImpl::clearSubstitutions(const void* key, OdUInt32 size) {
  if (size == 0) {
    // A size present in both maps is listed twice; the second clear finds nothing left to erase.
    std::vector<OdUInt32> sizes;
    for (const auto& entry : m_values) sizes.push_back(entry.first);
    for (const auto& entry : m_requests) sizes.push_back(entry.first);
    for (OdUInt32 s : sizes) clearSize(key, s);
    return;
  }
  if (validSize(size)) clearSize(key, size);
}

std::size_t OdGsFiler_SubstitutorImpl::valueCount(OdUInt32 size) const {
  auto found = m_values.find(size);
  return found == m_values.end() ? 0 : found->second.size();
}

std::size_t OdGsFiler_SubstitutorImpl::requestCount(OdUInt32 size) const {
  auto found = m_requests.find(size);
  if (found == m_requests.end()) return 0;
  std::size_t count = 0;
  // Counts waiting locations, not keys: one key with 3 locations and another with 2 give 5.
  for (const auto& entry : found->second) count += entry.second.size();
  return count;
}
