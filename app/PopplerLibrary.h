// The PDF library (poppler, on Cairo), opened when the first PDF underlay is read: linked into
// the program it brought some fifty libraries (GIO, NSS, ...) into every start.
#pragma once

#include <poppler.h>
#include <string>

struct PopplerApi {
  decltype(&::poppler_document_new_from_bytes) documentNewFromBytes;
  decltype(&::poppler_document_get_n_pages) documentPageCount;
  decltype(&::poppler_document_get_page) documentPage;
  decltype(&::poppler_page_get_size) pageSize;
  decltype(&::poppler_page_render) pageRender;
  decltype(&::poppler_error_quark) errorQuark;
  decltype(&::g_object_unref) objectUnref;
  decltype(&::g_bytes_new) bytesNew;
  decltype(&::g_bytes_unref) bytesUnref;
  decltype(&::g_error_free) errorFree;
};

// The program's PDF library, opened once per process on first use; null when it cannot be
// (its failure in `failure`).
const PopplerApi* popplerLibrary(std::string* failure = nullptr);
