// The zip (libzip) and XML (libxml2) libraries of the package reader, opened when the first
// package is read: linked into the program they, and the Unicode library libxml2 needs (ICU,
// some 30 MB), were loaded at every start, though few drawings are DWF packages.
#pragma once

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

namespace TD_DWF_IMPORT {

struct DwfZipApi {
  decltype(&::zip_error_init) errorInit;
  decltype(&::zip_error_fini) errorFini;
  decltype(&::zip_error_strerror) errorText;
  decltype(&::zip_error_code_zip) errorCode;
  decltype(&::zip_error_clear) clearError;
  decltype(&::zip_get_error) archiveError;
  decltype(&::zip_source_buffer_create) sourceFromBuffer;
  decltype(&::zip_source_free) sourceFree;
  decltype(&::zip_open_from_source) openFromSource;
  decltype(&::zip_discard) discard;
  decltype(&::zip_set_default_password) setDefaultPassword;
  decltype(&::zip_get_num_entries) entryCount;
  decltype(&::zip_get_name) entryName;
  decltype(&::zip_stat_init) statInit;
  decltype(&::zip_stat_index) statIndex;
  decltype(&::zip_fopen_index) openIndex;
  decltype(&::zip_fread) read;
  decltype(&::zip_fclose) close;
};

struct DwfXmlApi {
  decltype(&::xmlReadMemory) readMemory;
  decltype(&::xmlDocGetRootElement) rootElement;
  decltype(&::xmlFreeDoc) freeDoc;
};

// Each library opened once per process, on first use; throws DwfPackageError when it cannot be
// ("cannot load the zip library (...)").
const DwfZipApi& dwfZipLibrary();
const DwfXmlApi& dwfXmlLibrary();

}  // namespace TD_DWF_IMPORT
