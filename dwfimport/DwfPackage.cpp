// The zip side (libzip) and the XML side (libxml2) of a DWF 6 package.
#include "dwfimport/DwfPackage.h"
#include <algorithm>
#include <cstring>
#include "dwfimport/DwfMemoryAccount.h"
#include "dwfimport/DwfSystemLibraries.h"
#include "dwfimport/DwfXml.h"

namespace TD_DWF_IMPORT {

// Opens a zip held in memory, indexes its entries by normalized name, and turns its XML parts into
// sections that list their resources. The constructor fills the entry index first and then calls
// readManifest, which walks manifest.xml and its descriptors, or goes to readFixedPages when there
// is only a relationship part. XML parts are read through extractHeld, which looks names up in
// that index, applies the size and ratio limits and adds to one running total. Names found inside
// relationship and page parts are resolved against the folder of the part that gives them before
// they are looked up.
struct DwfPackage::Archive {
  zip_t* zip = nullptr;
  ~Archive() {
    if (zip) dwfZipLibrary().discard(zip);
  }
};

// Both strings must match exactly, case included, and the first match wins when a descriptor
// repeats a property. The pointer leads into `properties`, so it holds only until that vector
// changes; null means no such property.
const DwfProperty* DwfSection::property(const std::string& name,
                                        const std::string& category) const {
  for (const DwfProperty& p : properties)
    if (p.name == name && p.category == category) return &p;
  return nullptr;
}

// Returns the key form used by m_entries, or an empty string for a refused name. "." parts and
// letter case are left as they are: "Sheets\A.w2d" becomes "Sheets/A.w2d", while "a/../b" and
// "C:/b" come back empty.
std::string DwfPackage::normalizedEntryName(const std::string& name) {
  std::string n = name;
  std::replace(n.begin(), n.end(), '\\', '/');
  if (n.empty() || n.front() == '/') return {};
  if (n.size() >= 2 && n[1] == ':') return {};
  std::size_t start = 0;
  // The loop runs while start equals the size too, so the piece after the last "/" is tested like
  // the others. For "a/.." the pieces are 0 to 1 and 2 to 4, and the second one refuses the name.
  while (start <= n.size()) {
    const std::size_t end = std::min(n.find('/', start), n.size());
    if (n.compare(start, end - start, "..") == 0 && end - start == 2) return {};
    start = end + 1;
  }
  return n;
}

DwfPackage::DwfPackage(std::span<const std::uint8_t> bytes, const std::string& password,
                       DwfPackageLimits limits)
    : m_archive(std::make_unique<Archive>()), m_limits(limits) {
  const DwfZipApi& zip = dwfZipLibrary();
  zip_error_t error;
  zip.errorInit(&error);
  // The zero tells libzip not to free the buffer: the source reads from the caller's bytes for as
  // long as the archive is open.
  zip_source_t* source = zip.sourceFromBuffer(bytes.data(), bytes.size(), 0, &error);
  if (!source) {
    zip.errorFini(&error);
    throw DwfPackageError("the package cannot be read");
  }
  m_archive->zip = zip.openFromSource(source, ZIP_RDONLY, &error);
  if (!m_archive->zip) {
    // A failed open leaves the source with the caller, so it is freed here; after a successful
    // open the archive owns it. The error text is copied before errorFini releases it.
    zip.sourceFree(source);
    const std::string why = zip.errorText(&error);
    zip.errorFini(&error);
    throw DwfPackageError("the package is not a readable zip archive (" + why + ")");
  }
  zip.errorFini(&error);
  // Set before any entry is opened, because readManifest below already extracts entries that may
  // be encrypted.
  if (!password.empty()) zip.setDefaultPassword(m_archive->zip, password.c_str());
  const zip_int64_t count = zip.entryCount(m_archive->zip, 0);
  // A negative count is tested first, so the cast to unsigned never sees one. From here on a throw
  // still closes the zip, since m_archive is a finished member and its destructor discards it.
  if (count < 0 || static_cast<std::uint64_t>(count) > m_limits.maxEntries)
    throw DwfPackageError("the package has too many entries");
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip.entryName(m_archive->zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (!name) continue;
    const std::string clean = normalizedEntryName(name);
    // One refused name ends the whole package, rather than that entry alone being skipped.
    if (clean.empty())
      throw DwfPackageError(std::string("the package holds a refused entry name: ") + name);
    // emplace keeps the first index when two names normalize alike, so a later "a\b" does not
    // replace an earlier "a/b".
    m_entries.emplace(clean, static_cast<std::uint64_t>(i));
  }
  // Must come last: the extraction it starts looks names up in m_entries and uses the open archive
  // and its password.
  readManifest();
}

// Defined here because the unique_ptr needs the complete Archive type to destroy it, and the
// header only declares that type.
DwfPackage::~DwfPackage() = default;

// The checks run from cheap to costly: name, stated sizes, ratio, memory budget, and only then
// opening and inflating. Extracting the same entry twice counts twice against the total.
DwfEntryBytes DwfPackage::extractHeld(const std::string& href) {
  const std::string name = normalizedEntryName(href);
  const auto entry = m_entries.find(name);
  if (name.empty() || entry == m_entries.end())
    throw DwfPackageError("the package has no entry " + href);
  const DwfZipApi& zip = dwfZipLibrary();
  zip_stat_t stat;
  zip.statInit(&stat);
  // Both sizes must be known, since the limits below are judged on them before a byte is inflated.
  if (zip.statIndex(m_archive->zip, entry->second, 0, &stat) != 0 ||
      !(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_COMP_SIZE))
    throw DwfPackageError("the entry " + href + " cannot be read");
  // The subtraction cannot wrap: m_extracted grows only by sizes that passed this test, so it
  // stays at or below maxTotalSize.
  if (stat.size > m_limits.maxEntrySize || stat.size > m_limits.maxTotalSize - m_extracted)
    throw DwfPackageError("the entry " + href + " is too large");
  // Every entry above the floor, small ones too: thousands of small entries of a high ratio
  // are a zip bomb as one large one is.
  if (stat.size > m_limits.ratioFloor &&
      stat.size / std::max<std::uint64_t>(stat.comp_size, 1) > m_limits.maxRatio)
    throw DwfPackageError("the entry " + href + " inflates too far (a zip bomb)");
  const bool encrypted =
      (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
  // The claim is made before the resize below and travels with the bytes. If a later step throws,
  // its destruction gives the memory back.
  DwfEntryBytes entryBytes{{}, dwfClaimMemory(stat.size)};
  zip_file_t* file = zip.openIndex(m_archive->zip, entry->second, 0);
  if (!file) {
    // The code is copied out before the archive's error is cleared; clearing it keeps this failure
    // from being taken for that of a later entry.
    const int code = zip.errorCode(zip.archiveError(m_archive->zip));
    zip.clearError(m_archive->zip);
    if (code == ZIP_ER_NOPASSWD) throw DwfPackageError("the package is protected by a password");
    if (code == ZIP_ER_WRONGPASSWD) throw DwfPackageError("the password of the package is wrong");
    throw DwfPackageError("the entry " + href + " cannot be opened");
  }
  std::vector<std::uint8_t>& data = entryBytes.bytes;
  data.resize(static_cast<std::size_t>(stat.size));
  // One byte more than the stated size is asked for: an entry that inflates beyond its stated
  // size is refused rather than read on.
  std::uint8_t extra = 0;
  // An empty entry skips this read but not the one-byte probe after it, so an entry stated as
  // empty that still yields a byte is refused.
  const zip_int64_t got = data.empty() ? 0 : zip.read(file, data.data(), data.size());
  const zip_int64_t more = zip.read(file, &extra, 1);
  zip.close(file);
  if (got < 0 || static_cast<std::uint64_t>(got) != stat.size || more > 0) {
    // The check made when an encrypted entry is opened can let a wrong password through, and the
    // bytes then decrypt to nonsense. A failed read of an encrypted entry is therefore reported as
    // a password fault.
    if (encrypted) throw DwfPackageError("the password of the package is wrong");
    throw DwfPackageError("the entry " + href + " is damaged");
  }
  m_extracted += stat.size;
  return entryBytes;
}

namespace {

// A part name a relationship or a reference gives, from the folder of the part that gives it.
// "." and ".." parts are resolved; a name that climbs above the package is refused (empty).
std::string dwfPackagePartName(const std::string& folder, const std::string& target) {
  // A leading "/" means the package root, so the folder is left out. From folder "Documents/1/",
  // the target "../Pages/1.fpage" gives "Documents/Pages/1.fpage", and "/Pages/1.fpage" gives
  // "Pages/1.fpage".
  const std::string joined =
      !target.empty() && target.front() == '/' ? target.substr(1) : folder + target;
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= joined.size()) {
    const std::size_t end = std::min(joined.find('/', start), joined.size());
    const std::string part = joined.substr(start, end - start);
    if (part == "..") {
      // Nothing is left to step out of, so the name would climb above the package root.
      if (parts.empty()) return {};
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string name;
  for (const std::string& part : parts) name += (name.empty() ? "" : "/") + part;
  return name;
}

// The "/" stays on the result so that a target can be appended directly: "a/b.xml" gives "a/", and
// a part at the root gives an empty string.
std::string dwfPackageFolderOf(const std::string& part) {
  const std::size_t slash = part.rfind('/');
  return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

bool dwfPackageEndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::string DwfPackage::referencedEntryName(const std::string& part, const std::string& target) {
  return normalizedEntryName(
      dwfPackagePartName(dwfPackageFolderOf(normalizedEntryName(part)), target));
}

// A part without a relationship part gives an empty list, not an error. A matching relationship
// whose target is refused still adds an empty string, so callers test each name before using it.
std::vector<std::string> DwfPackage::relationshipTargets(const std::string& part,
                                                         const std::string& typeTail) {
  const std::string folder = dwfPackageFolderOf(part);
  // The relationship part sits in a "_rels" folder beside its part: "Pages/1.fpage" gives
  // "Pages/_rels/1.fpage.rels", and the empty name of the package itself gives "_rels/.rels".
  const std::string rels = folder + "_rels/" + part.substr(folder.size()) + ".rels";
  std::vector<std::string> targets;
  if (m_entries.find(rels) == m_entries.end()) return targets;
  const DwfEntryBytes bytes = extractHeld(rels);
  if (bytes.bytes.size() > m_limits.maxXmlSize)
    throw DwfPackageError("a relationship part is too large");
  const DwfXmlDocument xml(bytes.bytes, "a relationship part");
  dwfXmlWalk(xml.root(), [&](xmlNode* node) {
    if (dwfXmlNodeIs(node, "Relationship") &&
        dwfPackageEndsWith(dwfXmlAttribute(node, "Type"), typeTail))
      targets.push_back(
          normalizedEntryName(dwfPackagePartName(folder, dwfXmlAttribute(node, "Target"))));
  });
  return targets;
}

// An empty or unknown part yields no references, which lets readFixedPages pass on names it has
// not checked. Refused sources stay in the list as empty strings.
std::vector<std::string> DwfPackage::partReferences(const std::string& part, const char* element) {
  std::vector<std::string> sources;
  if (part.empty() || m_entries.find(part) == m_entries.end()) return sources;
  const DwfEntryBytes bytes = extractHeld(part);
  if (bytes.bytes.size() > m_limits.maxXmlSize)
    throw DwfPackageError("a document part is too large");
  const DwfXmlDocument xml(bytes.bytes, "a document part");
  const std::string folder = dwfPackageFolderOf(part);
  dwfXmlWalk(xml.root(), [&](xmlNode* node) {
    if (dwfXmlNodeIs(node, element) && sources.size() < m_limits.maxEntries)
      sources.push_back(
          normalizedEntryName(dwfPackagePartName(folder, dwfXmlAttribute(node, "Source"))));
  });
  return sources;
}

// Follows the chain from the package to its first fixed document sequence, then to each document
// and each page. Every page found in the package becomes one section, in reading order; a page
// referenced twice becomes two.
void DwfPackage::readFixedPages() {
  m_isDwfx = true;
  const std::vector<std::string> sequences = relationshipTargets("", "/fixedrepresentation");
  if (sequences.empty()) throw DwfPackageError("the package has no fixed pages");
  for (const std::string& document : partReferences(sequences.front(), "DocumentReference")) {
    for (const std::string& page : partReferences(document, "PageContent")) {
      if (page.empty() || m_entries.find(page) == m_entries.end()) {
        // A refused page name arrives here as an empty string and is listed like a page the
        // package lacks.
        if (m_missingPages.size() < m_limits.maxEntries) m_missingPages.push_back(page);
        continue;
      }
      if (m_sections.size() >= m_limits.maxEntries) return;
      DwfSection section;
      section.type = "com.autodesk.dwf.ePlot";
      const std::string file = page.substr(dwfPackageFolderOf(page).size());
      // "Pages/1.fpage" gives the name "1". Without a dot, rfind returns npos and substr keeps the
      // whole file name.
      section.name = section.title = file.substr(0, file.rfind('.'));
      // Gives the page the property that a DWF 6 descriptor would supply, so code that looks up
      // "Layout Name" with an empty category works for both kinds.
      section.properties.push_back({"Layout Name", section.name, ""});
      section.resources.push_back({"2d streaming graphics", kDwfxPageMime, page, {}, {}, {}});
      const std::vector<std::string> extensions =
          relationshipTargets(page, "dwfx/2007/relationships/graphics2dextensionresource");
      if (!extensions.empty() && !extensions.front().empty())
        section.resources.push_back(
            {"2d extension", "application/x-w2x", extensions.front(), {}, {}, {}});
      m_sections.push_back(std::move(section));
    }
  }
}

void DwfPackage::readManifest() {
  // manifest.xml takes precedence: the relationships are followed only when it is absent.
  if (m_entries.find("manifest.xml") == m_entries.end()) {
    if (m_entries.find("_rels/.rels") != m_entries.end()) return readFixedPages();
    throw DwfPackageError("the package has no manifest");
  }
  const DwfEntryBytes bytes = extractHeld("manifest.xml");
  if (bytes.bytes.size() > m_limits.maxXmlSize) throw DwfPackageError("the manifest is too large");
  const DwfXmlDocument xml(bytes.bytes, "the manifest");
  // Holds indexes rather than pointers, because m_sections may reallocate while the walk adds
  // sections. The descriptors are read after the walk, when each section has all its resources for
  // readDescriptor to match.
  std::vector<std::pair<std::size_t, std::string>> descriptors;
  dwfXmlWalk(xml.root(), [&](xmlNode* node) {
    if (dwfXmlNodeIs(node, "Section")) {
      DwfSection section;
      section.type = dwfXmlAttribute(node, "type");
      section.name = dwfXmlAttribute(node, "name");
      section.title = dwfXmlAttribute(node, "title");
      m_sections.push_back(std::move(section));
    } else if (dwfXmlNodeIs(node, "Resource") && !m_sections.empty()) {
      DwfResource resource;
      resource.role = dwfXmlAttribute(node, "role");
      resource.mime = dwfXmlAttribute(node, "mime");
      resource.href = dwfXmlAttribute(node, "href");
      resource.logfontName = dwfXmlAttribute(node, "logfontName");
      if (resource.role == "descriptor")
        descriptors.emplace_back(m_sections.size() - 1, resource.href);
      else
        m_sections.back().resources.push_back(std::move(resource));
    }
  });
  for (const auto& [index, href] : descriptors) {
    try {
      readDescriptor(m_sections[index], href);
    } catch (const DwfPackageError& e) {
      // A password or a limit ends the package; a descriptor that cannot be read leaves the
      // section with what the manifest gave.
      const std::string what = e.what();
      // The test is on the message text, so rewording the password or ratio messages in
      // extractHeld changes which failures end the package.
      if (what.find("password") != std::string::npos || what.find("zip bomb") != std::string::npos)
        throw;
    }
  }
}

void DwfPackage::readDescriptor(DwfSection& section, const std::string& href) {
  const DwfEntryBytes bytes = extractHeld(href);
  if (bytes.bytes.size() > m_limits.maxXmlSize) throw DwfPackageError("a descriptor is too large");
  const DwfXmlDocument xml(bytes.bytes, "a descriptor");
  dwfXmlWalk(xml.root(), [&](xmlNode* node) {
    if (dwfXmlNodeIs(node, "Paper")) {
      const std::vector<double> width = dwfXmlNumbers(dwfXmlAttribute(node, "width"));
      const std::vector<double> height = dwfXmlNumbers(dwfXmlAttribute(node, "height"));
      // Both sizes must be single positive numbers; otherwise the section keeps its default paper
      // and hasPaper stays false.
      if (width.size() == 1 && height.size() == 1 && width[0] > 0 && height[0] > 0) {
        section.hasPaper = true;
        section.paperWidth = width[0];
        section.paperHeight = height[0];
        // Any units value other than "in" counts as millimetres.
        section.paperMillimetres = dwfXmlAttribute(node, "units") != "in";
        const std::vector<double> rgb = dwfXmlNumbers(dwfXmlAttribute(node, "color"));
        if (rgb.size() == 3) {
          // Clamping comes before the cast because converting a double outside the target's range
          // is undefined. A colour of "300 128 0" becomes 0xFF8000.
          const auto byte = [](double v) {
            return static_cast<std::uint32_t>(std::clamp(v, 0.0, 255.0));
          };
          section.paperColor = byte(rgb[0]) << 16 | byte(rgb[1]) << 8 | byte(rgb[2]);
        }
      }
    } else if (dwfXmlNodeIs(node, "Property")) {
      section.properties.push_back({dwfXmlAttribute(node, "name"), dwfXmlAttribute(node, "value"),
                                    dwfXmlAttribute(node, "category")});
    } else if (dwfXmlNodeIs(node, "Resource") || dwfXmlNodeIs(node, "GraphicResource") ||
               dwfXmlNodeIs(node, "ImageResource") || dwfXmlNodeIs(node, "FontResource")) {
      const std::string resourceHref = dwfXmlAttribute(node, "href");
      const std::vector<double> numbers = dwfXmlNumbers(dwfXmlAttribute(node, "transform"));
      const std::vector<double> extents = dwfXmlNumbers(dwfXmlAttribute(node, "extents"));
      const bool image = dwfXmlNodeIs(node, "ImageResource");
      // Adds to resources the manifest already listed and creates none. The hrefs are compared as
      // written, without normalizing, and every resource with the same href is updated.
      for (DwfResource& r : section.resources) {
        if (r.href != resourceHref) continue;
        if (numbers.size() == 16) {
          std::array<double, 16> t{};
          std::copy(numbers.begin(), numbers.end(), t.begin());
          r.transform = t;
        }
        if (image && extents.size() == 4) r.imageExtents = {extents[0], extents[1], extents[2], extents[3]};
        // An absent or empty name leaves the one the manifest gave.
        if (const std::string logfont = dwfXmlAttribute(node, "logfontName"); !logfont.empty())
          r.logfontName = logfont;
      }
    }
  });
}

}  // namespace TD_DWF_IMPORT
