// DwfPackage: a DWF 6 package (a zip archive behind its "(DWF V06.00)" header) or a DWFx package
// (a bare zip in the XPS layout) read from memory. The manifest of a DWF 6 package names the
// sections with their resources; each section's descriptor adds the sheet's paper, its
// properties and the transforms of its resources. A DWFx package without that manifest is read
// through its relationships: the fixed document sequence, its documents and their pages, each
// page a sheet. The package is a
// stranger's zip: entry counts, sizes and compression ratios are checked before anything is
// inflated, entry names are read with "\" as "/", a name that climbs out ("..") or is absolute
// (or has a drive letter) is refused, and XML that declares a document type (and so could
// declare entities) is refused.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>
#include "platform/kernel/OdMemoryBudget.h"

namespace TD_DWF_IMPORT {

inline constexpr const char* kDwfxPageMime = "application/vnd.ms-package.xps-fixedpage+xml";

class DwfPackageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct DwfResource {
  std::string role;
  std::string mime;
  std::string href;  // as the package writes it ("\" kept)
  std::optional<std::array<double, 16>> transform;
  // An image resource's extents (min x, min y, max x, max y in sheet units), from its
  // descriptor; none for other resources.
  std::optional<std::array<double, 4>> imageExtents;
  // A font resource's "logfontName": the name the W2D font objects give the font.
  std::string logfontName;
};

struct DwfProperty {
  std::string name;
  std::string value;
  std::string category;
};

struct DwfSection {
  std::string type;
  std::string name;
  std::string title;
  std::vector<DwfResource> resources;
  // From the descriptor.
  bool hasPaper = false;
  double paperWidth = 215.89999389648;
  double paperHeight = 279.39999389648;
  std::uint32_t paperColor = 0xFFFFFF;  // 0x00RRGGBB
  bool paperMillimetres = true;
  std::vector<DwfProperty> properties;
  const DwfProperty* property(const std::string& name, const std::string& category) const;
};

// The inflated bytes of an entry, held from the conversion's memory budget while they live.
struct DwfEntryBytes {
  std::vector<std::uint8_t> bytes;
  OdMemoryClaim held;
};

struct DwfPackageLimits {
  std::size_t maxEntries = 100000;
  std::uint64_t maxEntrySize = std::uint64_t{1} << 30;  // uncompressed bytes of one entry
  // Uncompressed bytes extracted in all: a bound on the work of inflating (what is held at
  // once is bounded by the conversion's memory budget).
  std::uint64_t maxTotalSize = std::uint64_t{4} << 30;
  std::uint64_t maxRatio = 500;  // uncompressed / compressed, of every entry above the floor
  // An entry of at most this many bytes is not judged by its ratio: so few bytes may compress
  // far by the fixed costs of the methods alone (a run of one byte), and it inflates to no more
  // than the floor whatever its ratio.
  std::uint64_t ratioFloor = 4096;
  std::size_t maxXmlSize = 64u << 20;
};

class DwfPackage {
 public:
  // Opens the package over `bytes` (kept by reference: they must outlive the package) and reads
  // its manifest and descriptors. Throws DwfPackageError with the reason.
  DwfPackage(std::span<const std::uint8_t> bytes, const std::string& password,
             DwfPackageLimits limits = {});
  ~DwfPackage();
  DwfPackage(const DwfPackage&) = delete;
  DwfPackage& operator=(const DwfPackage&) = delete;

  const std::vector<DwfSection>& sections() const { return m_sections; }
  // A DWFx (XPS) package: each fixed page is an ePlot section of one page resource (kind
  // kDwfxPageMime) and, when the page names one, its W2X extension ("2d extension").
  bool isDwfx() const { return m_isDwfx; }
  // The part names of the DWFx pages a document names that the package does not hold.
  const std::vector<std::string>& missingPages() const { return m_missingPages; }
  // The bytes of the entry an href names, asked of the memory budget before they are inflated
  // and held from it while they live. Throws DwfPackageError, or DwfMemoryBudgetError when the
  // budget has no room for them.
  DwfEntryBytes extractHeld(const std::string& href);
  // The same bytes, no longer held from the budget once they are returned.
  std::vector<std::uint8_t> extract(const std::string& href) {
    return std::move(extractHeld(href).bytes);
  }

  // "\" read as "/"; empty when the name has a ".." part, is absolute or has a drive letter.
  static std::string normalizedEntryName(const std::string& name);
  // The entry a part refers to by `target` (absolute "/..." or relative to the part's folder),
  // normalized; empty when it climbs out of the package.
  static std::string referencedEntryName(const std::string& part, const std::string& target);

 private:
  void readManifest();
  void readFixedPages();
  // The normalized targets of the relationships of `part` ("" for the package) whose type ends
  // with `typeTail`, in order.
  std::vector<std::string> relationshipTargets(const std::string& part,
                                               const std::string& typeTail);
  // The normalized "Source" of every `element` of a part.
  std::vector<std::string> partReferences(const std::string& part, const char* element);
  void readDescriptor(DwfSection& section, const std::string& href);

  struct Archive;
  std::unique_ptr<Archive> m_archive;
  DwfPackageLimits m_limits;
  std::uint64_t m_extracted = 0;
  std::map<std::string, std::uint64_t> m_entries;  // normalized name to index
  std::vector<DwfSection> m_sections;
  std::vector<std::string> m_missingPages;
  bool m_isDwfx = false;
};

}  // namespace TD_DWF_IMPORT
