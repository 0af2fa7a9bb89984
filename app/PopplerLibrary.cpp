/*
 * Resolves poppler and GLib functions by name at run time into one table, which callers reach
 * through popplerLibrary.
 */
#include "app/PopplerLibrary.h"
#include "platform/startup/OdSystemLibrary.h"

namespace {

OdLoadedLibraryApi<PopplerApi> loadPoppler() {
  return odLoadLibraryApi<PopplerApi>(
      KX_POPPLER_LIBRARY, "the PDF library", [](OdSystemLibrary& library, PopplerApi& api) {
        // The compiler cannot check a name against its field's type, so each string must name the
        // very function the field is declared from.
        library.resolve("poppler_document_new_from_bytes", api.documentNewFromBytes);
        library.resolve("poppler_document_get_n_pages", api.documentPageCount);
        library.resolve("poppler_document_get_page", api.documentPage);
        library.resolve("poppler_page_get_size", api.pageSize);
        library.resolve("poppler_page_render", api.pageRender);
        library.resolve("poppler_error_quark", api.errorQuark);
        // GLib's, found among the libraries poppler needs.
        library.resolve("g_object_unref", api.objectUnref);
        library.resolve("g_bytes_new", api.bytesNew);
        library.resolve("g_bytes_unref", api.bytesUnref);
        library.resolve("g_error_free", api.errorFree);
      });
}

}  // namespace

const PopplerApi* popplerLibrary(std::string* failure) {
  // Initialised once even when several threads call first; a recorded failure is kept too, so
  // later calls do not retry.
  static const OdLoadedLibraryApi<PopplerApi> loaded = loadPoppler();
  if (failure != nullptr) *failure = loaded.failure;
  return loaded.usable();
}
