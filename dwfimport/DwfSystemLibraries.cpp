/*
 * Opens the zip and XML libraries at run time and fills a table of function pointers for each, so
 * the package reader calls through a table and not through linked symbols. Each accessor at the
 * end keeps its load result in a function-local static, which C++ initialises once even when
 * several threads arrive together. A failure reported in that result is kept too: later calls do
 * not try the load again but throw DwfPackageError with the same text.
 */
#include "dwfimport/DwfSystemLibraries.h"
#include <string>
#include "dwfimport/DwfPackage.h"
#include "platform/startup/OdSystemLibrary.h"

namespace TD_DWF_IMPORT {
namespace {

OdLoadedLibraryApi<DwfZipApi> loadZipLibrary() {
  return odLoadLibraryApi<DwfZipApi>(
      KX_LIBZIP_LIBRARY, "the zip library", [](OdSystemLibrary& library, DwfZipApi& api) {
        library.resolve("zip_error_init", api.errorInit);
        library.resolve("zip_error_fini", api.errorFini);
        library.resolve("zip_error_strerror", api.errorText);
        library.resolve("zip_error_code_zip", api.errorCode);
        library.resolve("zip_error_clear", api.clearError);
        library.resolve("zip_get_error", api.archiveError);
        library.resolve("zip_source_buffer_create", api.sourceFromBuffer);
        library.resolve("zip_source_free", api.sourceFree);
        library.resolve("zip_open_from_source", api.openFromSource);
        library.resolve("zip_discard", api.discard);
        library.resolve("zip_set_default_password", api.setDefaultPassword);
        library.resolve("zip_get_num_entries", api.entryCount);
        library.resolve("zip_get_name", api.entryName);
        library.resolve("zip_stat_init", api.statInit);
        library.resolve("zip_stat_index", api.statIndex);
        library.resolve("zip_fopen_index", api.openIndex);
        library.resolve("zip_fread", api.read);
        library.resolve("zip_fclose", api.close);
      });
}

OdLoadedLibraryApi<DwfXmlApi> loadXmlLibrary() {
  // A local and not a field of DwfXmlApi: it is called once, below, and only if the load left no
  // failure, since otherwise the pointer may still be null.
  void (*initParser)() = nullptr;
  OdLoadedLibraryApi<DwfXmlApi> loaded = odLoadLibraryApi<DwfXmlApi>(
      KX_LIBXML2_LIBRARY, "the XML library", [&](OdSystemLibrary& library, DwfXmlApi& api) {
        library.resolve("xmlReadMemory", api.readMemory);
        library.resolve("xmlDocGetRootElement", api.rootElement);
        library.resolve("xmlFreeDoc", api.freeDoc);
        library.resolve("xmlInitParser", initParser);
      });
  // Set up here, once, under the guard of the first use: the parser's first call would
  // otherwise do it, perhaps on two batch threads at once.
  if (loaded.failure.empty()) initParser();
  return loaded;
}

// Hands out a reference, so `loaded` has to outlive every user of the table; both callers pass a
// static.
template <class Api>
const Api& usableDwfLibrary(const OdLoadedLibraryApi<Api>& loaded) {
  if (const Api* api = loaded.usable()) return *api;
  throw DwfPackageError(loaded.failure);
}

}  // namespace

const DwfZipApi& dwfZipLibrary() {
  static const OdLoadedLibraryApi<DwfZipApi> loaded = loadZipLibrary();
  return usableDwfLibrary(loaded);
}

const DwfXmlApi& dwfXmlLibrary() {
  static const OdLoadedLibraryApi<DwfXmlApi> loaded = loadXmlLibrary();
  return usableDwfLibrary(loaded);
}

}  // namespace TD_DWF_IMPORT
