// The registry that turns the identities a cache file holds for its objects back into the
// objects a load made: each loaded object says which identity it now stands for, each link
// asks to be filled with the object of an identity, and every request is applied as soon as its
// value is known or when the load runs the waiting ones.
#pragma once

#include <array>
#include <map>
#include <vector>
#include "gs/cache/filer/OdGsFiler.h"

class OdGsFiler_SubstitutorImpl : public OdRxObject, public OdGsFiler::Substitutor {
 public:
  OdGsFiler_SubstitutorImpl() = default;
  // Forgets everything without applying it.
  ~OdGsFiler_SubstitutorImpl() override;

  static OdSmartPtr<OdGsFiler_SubstitutorImpl> createObject();

  // Adds a reference to the OdRxObject now stored in the location.
  class OdRxObjectSubstitutionActuator : public OdGsFiler::SubstitutionActuator {
   public:
    void substitute(void* location, void* value) const override;
  };
  static const OdGsFiler::SubstitutionActuator& plainActuator();
  static const OdGsFiler::SubstitutionActuator& objectActuator();

  void setReference(const void* key, void* value, OdUInt32 size, bool store, bool now) override;
  void requestSubstitution(void* location, const OdGsFiler::SubstitutionActuator* actuator,
                           const void* key, OdUInt32 size, bool registerRequest, bool now) override;
  void requestObjectSubstitution(void* location, const void* key, bool registerRequest,
                                 bool now) override;
  void requestPlainSubstitution(void* location, const void* key, OdUInt32 size,
                                bool registerRequest, bool now) override;
  void clearSubstitutions(const void* key, OdUInt32 size) override;
  void runSubstitutions(const void* key, OdUInt32 size, bool forget) override;

  // What the registry holds of a size (for those who check that a load left nothing behind).
  std::size_t valueCount(OdUInt32 size) const;
  std::size_t requestCount(OdUInt32 size) const;

 private:
  // Keys compare byte by byte, first byte first; a 4-byte key uses the first four.
  using Key = std::array<OdUInt8, 8>;
  struct Request {
    void* location;
    const OdGsFiler::SubstitutionActuator* actuator;
  };
  using ValueTable = std::map<Key, void*>;
  using RequestTable = std::map<Key, std::vector<Request>>;

  static bool validSize(OdUInt32 size) { return size == 4 || size == 8; }
  static Key makeKey(const void* key, OdUInt32 size);
  static void apply(const std::vector<Request>& requests, void* value);
  void runSize(const void* key, OdUInt32 size, bool forget);
  void clearSize(const void* key, OdUInt32 size);

  std::map<OdUInt32, ValueTable> m_values;
  std::map<OdUInt32, RequestTable> m_requests;
};
using OdGsFiler_SubstitutorImplPtr = OdSmartPtr<OdGsFiler_SubstitutorImpl>;

// Holds the counted object of a location of type T* the way a counted pointer does: a null value
// leaves the location alone; otherwise the new object gains a reference, the former one loses
// one, and the location takes the new address.
template <class T>
class TPtrSubstitutionActuator : public OdGsFiler::SubstitutionActuator {
 public:
  void substitute(void* location, void* value) const override {
    T* made = static_cast<T*>(value);
    if (!made) return;
    T*& slot = *static_cast<T**>(location);
    made->addRef();
    if (slot) slot->release();
    slot = made;
  }
};
