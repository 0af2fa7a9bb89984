// A system library opened when a drawing first needs it rather than when the program starts:
// each library linked into the program is loaded (with everything it needs) and relocated at
// every start, which for the PDF, zip and XML libraries, used by few drawings, cost more than a
// whole conversion of a small drawing. With the piece "lazy-libraries" of the start-up switch
// off (OdStartupSwitch.h) the program opens every such library as it starts instead
// (app/OpenLibrariesAtStart.h), as a program linked with them would.
#pragma once

#include <string>

// A library's table of functions (a struct of function pointers) as its loader made it, with why
// the library cannot serve (empty when it can). Each is made once per process, on first use.
template <class Api>
struct OdLoadedLibraryApi {
  Api api{};
  std::string failure;

  const Api* usable() const { return failure.empty() ? &api : nullptr; }
};

class OdSystemLibrary;

// The table `Api` of the library `fileName`, each function found by `resolveAll(library, api)`
// (which calls library.resolve("name", api.member) for each), with why the library cannot serve:
// the one way every such table is made. Its caller keeps it in a function's static, so that it
// is made once per process, on first use.
template <class Api, class ResolveAll>
OdLoadedLibraryApi<Api> odLoadLibraryApi(const char* fileName, const char* purpose,
                                         const ResolveAll& resolveAll,
                                         bool ownSymbolsFirst = false);

class OdSystemLibrary {
 public:
  // Opens `fileName` (a library name the loader searches for, e.g. "libz.so.1") with every
  // symbol bound now; `purpose` names it in the failure ("the PDF library"). The library stays
  // loaded until the process ends, whatever becomes of this object.
  // `ownSymbolsFirst` binds the library's calls to its own functions and its dependencies' before
  // those the program already has, for a library whose function names another library of the
  // process also defines (libwmf's and libuemf's "wmf_free", say). Its allocations then come
  // from the C library's heap, not the program's: what it allocates it must free itself. The
  // sanitizer builds bind as usual (their run-time refuses it).
  OdSystemLibrary(const char* fileName, const char* purpose, bool ownSymbolsFirst = false);

  // The function of that name in the library or the libraries it needs; null when there is
  // none, which failure() then names.
  template <typename Function>
  void resolve(const char* name, Function& function) {
    function = reinterpret_cast<Function>(symbol(name));
  }
  void* symbol(const char* name);
  // The same for a function the library may lack: null then, which failure() does not name.
  void* optionalSymbol(const char* name);

  // Empty when the library opened and every symbol asked for was found; otherwise why not
  // ("cannot load the PDF library (<loader's reason>)", "the PDF library <file> lacks f, g").
  std::string failure() const;

 private:
  void* m_handle = nullptr;
  std::string m_fileName;
  std::string m_purpose;
  std::string m_openError;
  std::string m_missing;
};

template <class Api, class ResolveAll>
OdLoadedLibraryApi<Api> odLoadLibraryApi(const char* fileName, const char* purpose,
                                         const ResolveAll& resolveAll, bool ownSymbolsFirst) {
  OdLoadedLibraryApi<Api> loaded;
  OdSystemLibrary library(fileName, purpose, ownSymbolsFirst);
  resolveAll(library, loaded.api);
  loaded.failure = library.failure();
  return loaded;
}
