// The passwords of protected drawings that the host services remember for the rest of the
// process, so that a drawing opened again (or an external reference protected by the same
// password) need not ask the user twice.
//
// Passwords stay in this object's memory only: they are never logged, written to a file or
// passed to a message. Each is wiped (overwritten with zeros) when it is dropped and when the
// cache is destroyed. A password handed to a caller's check is a view of the cached text, not a
// copy; whatever the caller copies from it is the caller's to wipe.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel/OdMutex.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"
#include "platform/kernel/OdString.h"

class OdDbPasswordCache : public OdRxObject {
 public:
  OdDbPasswordCache() = default;
  ~OdDbPasswordCache() override;

  // Remembers a password; an empty one, or one already kept, is not added again.
  void add(const OdString& password);
  // The number of passwords kept.
  int numPasswords() const;
  // Offers the kept passwords to `check`, oldest first, until it accepts one: true then. The
  // check must not change the cache.
  bool tryEach(const std::function<bool(std::u16string_view password)>& check) const;
  // Wipes and drops every password.
  void clear();

 private:
  mutable OdMutex m_lock;
  // Each password lives in its own allocation, so growing the list never leaves an unwiped
  // copy of a short (in-place) string behind.
  std::vector<std::unique_ptr<std::u16string>> m_passwords;
};
using OdDbPasswordCachePtr = OdSmartPtr<OdDbPasswordCache>;

// Overwrites the text's characters with zeros through volatile writes, so the compiler cannot
// drop the stores of a string about to be freed.
void odWipeText(std::u16string& text) noexcept;
