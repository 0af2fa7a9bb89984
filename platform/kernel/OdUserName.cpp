/*
 * Looks up the effective user's account first, then the environment.
 */
#include "platform/kernel/OdUserName.h"
#include <pwd.h>
#include <unistd.h>
#include <cstdlib>
#include <vector>

OdString odProcessUserName() {
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf returns -1 when it has no figure to suggest.
  if (size <= 0 || size > 65536) size = 16384;
  std::vector<char> buffer(static_cast<std::size_t>(size));
  passwd entry{};
  passwd* found = nullptr;
  // A user without an entry also returns 0, with found left null.
  if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_name && *found->pw_name)
    return OdString::fromUtf8(found->pw_name);
  for (const char* variable : {"LOGNAME", "USER"})
    if (const char* value = std::getenv(variable); value && *value)
      return OdString::fromUtf8(value);
  return OdString();
}
