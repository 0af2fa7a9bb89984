// Fuzzes the package walk's reading side: a DWF 6 package from outside is opened (zip and
// manifest and descriptors), and every resource of every section is extracted under the
// package limits and read as a W2D page. A stranger's zip may fail; it must not crash, hang
// or inflate past the limits.
#include <cstddef>
#include <cstdint>
#include <vector>
#include "dwfimport/DwfPackage.h"
#include "dwfimport/W2dReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TD_DWF_IMPORT::DwfPackageLimits limits;
  limits.maxEntrySize = 16u << 20;
  limits.maxTotalSize = 64u << 20;
  try {
    TD_DWF_IMPORT::DwfPackage package(std::span<const std::uint8_t>(data, size), std::string(), limits);
    TD_DWF_IMPORT::W2dSink sink;
    for (const TD_DWF_IMPORT::DwfSection& section : package.sections())
      for (const TD_DWF_IMPORT::DwfResource& resource : section.resources) {
        try {
          const std::vector<std::uint8_t> page = package.extract(resource.href);
          TD_DWF_IMPORT::W2dReader(page, sink).read();
        } catch (const TD_DWF_IMPORT::DwfPackageError&) {
        } catch (const TD_DWF_IMPORT::W2dFormatError&) {
        }
      }
  } catch (const TD_DWF_IMPORT::DwfPackageError&) {
  }
  return 0;
}
