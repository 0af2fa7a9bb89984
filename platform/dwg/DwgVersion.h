// Identifying a DWG file by the six-character version string at its start.
#pragma once

#include <cstddef>
#include <string>

#include "platform/filers/OdDbFiler.h"
#include "platform/kernel/OdTypes.h"

// The file layouts, each read by its own loader.
enum class DwgLayout {
  kUnknown,     // not a DWG version string
  kPreR13,      // "AC1.40" ... "AC1009": the old entity-section format (dwgReadPreR13)
  kR13,         // "AC1012", "AC1014", "AC1015": section locators in a plain file header
  kR2004,       // "AC1018", "AC1024", "AC1027", "AC1032": masked header, page and section maps
  kR2007        // "AC1021": Reed-Solomon coded pages, 64-bit maps
};

struct DwgVersionInfo {
  std::string code;        // the version string as stored ("AC1015")
  DwgLayout layout = DwgLayout::kUnknown;
  int version = 0;         // the kernel's format number (OdDb::DwgVersion), 0 for the old ones
  int maintenance = 0;     // maintenance release byte of the file header
};

// Reads the version string from the first bytes. Never throws: unknown text gives kUnknown.
DwgVersionInfo dwgIdentify(const OdUInt8* data, std::size_t size);
// The kernel's format number of a version string; 0 when the string has none.
int dwgVersionNumber(const std::string& code);
