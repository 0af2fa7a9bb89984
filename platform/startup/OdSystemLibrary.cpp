/*
 * Opens a shared library at run time and looks up functions in it, gathering whatever went wrong
 * as text for failure() instead of throwing.
 */
#include "platform/startup/OdSystemLibrary.h"
#include <dlfcn.h>

OdSystemLibrary::OdSystemLibrary(const char* fileName, const char* purpose, bool ownSymbolsFirst)
    : m_fileName(fileName), m_purpose(purpose) {
#ifdef KESTRIX_SANITIZE
  // The sanitizers' run-time refuses deep binding (it must see every call to malloc); their
  // builds leave it out.
  ownSymbolsFirst = false;
#endif
  m_handle = ::dlopen(fileName, RTLD_NOW | RTLD_LOCAL | (ownSymbolsFirst ? RTLD_DEEPBIND : 0));
  if (m_handle == nullptr) {
    const char* error = ::dlerror();
    // The loader's message is copied at once, since a later dl call may overwrite it.
    m_openError = error != nullptr ? error : m_fileName;
  }
}

void* OdSystemLibrary::symbol(const char* name) {
  void* found = m_handle != nullptr ? ::dlsym(m_handle, name) : nullptr;
  // With no library open nothing is added, so failure() gives the open error alone; misses of f
  // and then g leave "f, g".
  if (found == nullptr && m_handle != nullptr)
    m_missing += std::string(m_missing.empty() ? "" : ", ") + name;
  return found;
}

void* OdSystemLibrary::optionalSymbol(const char* name) {
  return m_handle != nullptr ? ::dlsym(m_handle, name) : nullptr;
}

std::string OdSystemLibrary::failure() const {
  if (m_handle == nullptr) return "cannot load " + m_purpose + " (" + m_openError + ")";
  if (!m_missing.empty()) return m_purpose + " " + m_fileName + " lacks " + m_missing;
  return {};
}
