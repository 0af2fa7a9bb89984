/*
 * Keeps a mutex-guarded list of distinct passwords, compared character by character, and
 * overwrites each one before its memory is released.
 */
#include "db/core/database/OdDbPasswordCache.h"

#include <mutex>

void odWipeText(std::u16string& text) noexcept {
  volatile char16_t* chars = text.data();
  for (std::size_t i = 0; i < text.size(); ++i) chars[i] = 0;
  text.clear();
}

OdDbPasswordCache::~OdDbPasswordCache() { clear(); }

void OdDbPasswordCache::add(const OdString& password) {
  if (password.isEmpty()) return;
  const std::u16string_view given = password.view();
  std::lock_guard<OdMutex> lock(m_lock);
  for (const auto& kept : m_passwords)
    if (std::u16string_view(*kept) == given) return;
  m_passwords.push_back(std::make_unique<std::u16string>(given));
}

int OdDbPasswordCache::numPasswords() const {
  std::lock_guard<OdMutex> lock(m_lock);
  return int(m_passwords.size());
}

bool OdDbPasswordCache::tryEach(const std::function<bool(std::u16string_view password)>& check) const {
  // The lock stays held while each check runs, so another thread's add or clear waits and the view
  // handed out stays valid until that check returns.
  std::lock_guard<OdMutex> lock(m_lock);
  for (const auto& kept : m_passwords)
    if (check(std::u16string_view(*kept))) return true;
  return false;
}

void OdDbPasswordCache::clear() {
  std::lock_guard<OdMutex> lock(m_lock);
  // Must come before the list is emptied, since freeing a string does not overwrite its
  // characters.
  for (auto& kept : m_passwords) odWipeText(*kept);
  m_passwords.clear();
}
