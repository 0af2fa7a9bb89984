// Fuzzes the package walk's reading side: a DWF 6 or DWFx package from outside is opened (zip,
// manifest and descriptors, or the relationships, documents and pages of a DWFx package), and
// every resource of every section is extracted under the package limits and read as what it
// is: a DWFx page (with its W2X extension and the pictures it names), a W3D model, or a W2D
// page. A stranger's zip may fail; it must not crash, hang or inflate past the limits.
#include <cstddef>
#include <cstdint>
#include <vector>
#include "dwfimport/DwfPackage.h"
#include "dwfimport/W2dReader.h"
#include "dwfimport/W3dReader.h"
#include "dwfimport/XamlPageReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TD_DWF_IMPORT::DwfPackageLimits limits;
  limits.maxEntrySize = 16u << 20;
  limits.maxTotalSize = 64u << 20;
  try {
    TD_DWF_IMPORT::DwfPackage package(std::span<const std::uint8_t>(data, size), std::string(),
                                      limits);
    TD_DWF_IMPORT::W2dSink sink;
    TD_DWF_IMPORT::W3dSink modelSink;
    for (const TD_DWF_IMPORT::DwfSection& section : package.sections())
      for (const TD_DWF_IMPORT::DwfResource& resource : section.resources) {
        try {
          const std::vector<std::uint8_t> page = package.extract(resource.href);
          if (resource.mime == TD_DWF_IMPORT::kDwfxPageMime) {
            std::vector<std::uint8_t> extension;
            for (const TD_DWF_IMPORT::DwfResource& r : section.resources)
              if (r.role == "2d extension") extension = package.extract(r.href);
            // The pictures its image brushes name, from the same package.
            const auto picture = [&](const std::string& source) {
              try {
                const std::string entry =
                    TD_DWF_IMPORT::DwfPackage::referencedEntryName(resource.href, source);
                if (!entry.empty()) return package.extract(entry);
              } catch (const TD_DWF_IMPORT::DwfPackageError&) {
              }
              return std::vector<std::uint8_t>{};
            };
            TD_DWF_IMPORT::XamlPageReader(page, extension, sink, picture).read();
          } else if (resource.role == "3d streaming graphics") {
            TD_DWF_IMPORT::W3dReader(page, modelSink).read();
          } else {
            TD_DWF_IMPORT::W2dReader(page, sink).read();
          }
        } catch (const TD_DWF_IMPORT::DwfPackageError&) {
        } catch (const TD_DWF_IMPORT::W2dFormatError&) {
        } catch (const TD_DWF_IMPORT::W3dFormatError&) {
        }
      }
  } catch (const TD_DWF_IMPORT::DwfPackageError&) {
  }
  return 0;
}
