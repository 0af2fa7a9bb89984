// The zip side (libzip) and the XML side (libxml2) of a DWF 6 package.
#include "dwfimport/DwfPackage.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>
#include <algorithm>
#include <cstring>
#include <sstream>

namespace TD_DWF_IMPORT {

struct DwfPackage::Archive {
  zip_t* zip = nullptr;
  ~Archive() {
    if (zip) zip_discard(zip);
  }
};

namespace {

std::string dwfPackageAttribute(xmlNode* node, const char* name) {
  for (xmlAttr* a = node->properties; a; a = a->next) {
    if (std::strcmp(reinterpret_cast<const char*>(a->name), name) != 0) continue;
    std::string value;
    for (xmlNode* t = a->children; t; t = t->next)
      if (t->type == XML_TEXT_NODE && t->content) value += reinterpret_cast<const char*>(t->content);
    return value;
  }
  return {};
}

bool dwfPackageNodeIs(xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE &&
         std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// Visits every element below `node` (iteratively: a deep document cannot exhaust the stack).
template <class Visit>
void dwfPackageWalk(xmlNode* node, Visit&& visit) {
  std::vector<xmlNode*> stack{node};
  while (!stack.empty()) {
    xmlNode* n = stack.back();
    stack.pop_back();
    if (n->type == XML_ELEMENT_NODE) visit(n);
    std::vector<xmlNode*> children;
    for (xmlNode* c = n->children; c; c = c->next) children.push_back(c);
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
}

struct DwfPackageXml {
  xmlDoc* doc = nullptr;
  ~DwfPackageXml() {
    if (doc) xmlFreeDoc(doc);
  }
};

void dwfPackageParse(DwfPackageXml& xml, const std::vector<std::uint8_t>& bytes, const char* what) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (text.find("<!DOCTYPE") != std::string_view::npos || text.find("<!ENTITY") != std::string_view::npos)
    throw DwfPackageError(std::string(what) + " declares a document type");
  xml.doc = xmlReadMemory(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()),
                          what, nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!xml.doc || !xmlDocGetRootElement(xml.doc))
    throw DwfPackageError(std::string(what) + " is not well-formed XML");
}

std::vector<double> dwfPackageNumbers(const std::string& text) {
  std::vector<double> numbers;
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  double v = 0;
  while (numbers.size() < 32 && in >> v) numbers.push_back(v);
  return numbers;
}

}  // namespace

const DwfProperty* DwfSection::property(const std::string& name, const std::string& category) const {
  for (const DwfProperty& p : properties)
    if (p.name == name && p.category == category) return &p;
  return nullptr;
}

std::string DwfPackage::normalizedEntryName(const std::string& name) {
  std::string n = name;
  std::replace(n.begin(), n.end(), '\\', '/');
  if (n.empty() || n.front() == '/') return {};
  if (n.size() >= 2 && n[1] == ':') return {};
  std::size_t start = 0;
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
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) {
    zip_error_fini(&error);
    throw DwfPackageError("the package cannot be read");
  }
  m_archive->zip = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (!m_archive->zip) {
    zip_source_free(source);
    const std::string why = zip_error_strerror(&error);
    zip_error_fini(&error);
    throw DwfPackageError("the package is not a readable zip archive (" + why + ")");
  }
  zip_error_fini(&error);
  if (!password.empty()) zip_set_default_password(m_archive->zip, password.c_str());
  const zip_int64_t count = zip_get_num_entries(m_archive->zip, 0);
  if (count < 0 || static_cast<std::uint64_t>(count) > m_limits.maxEntries)
    throw DwfPackageError("the package has too many entries");
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(m_archive->zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (!name) continue;
    const std::string clean = normalizedEntryName(name);
    if (clean.empty()) throw DwfPackageError(std::string("the package holds a refused entry name: ") + name);
    m_entries.emplace(clean, static_cast<std::uint64_t>(i));
  }
  readManifest();
}

DwfPackage::~DwfPackage() = default;

std::vector<std::uint8_t> DwfPackage::extract(const std::string& href) {
  const std::string name = normalizedEntryName(href);
  const auto entry = m_entries.find(name);
  if (name.empty() || entry == m_entries.end())
    throw DwfPackageError("the package has no entry " + href);
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat_index(m_archive->zip, entry->second, 0, &stat) != 0 ||
      !(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_COMP_SIZE))
    throw DwfPackageError("the entry " + href + " cannot be read");
  if (stat.size > m_limits.maxEntrySize || stat.size > m_limits.maxTotalSize - m_extracted)
    throw DwfPackageError("the entry " + href + " is too large");
  if (stat.size > (std::uint64_t{1} << 20) && stat.size / std::max<std::uint64_t>(stat.comp_size, 1) > m_limits.maxRatio)
    throw DwfPackageError("the entry " + href + " inflates too far (a zip bomb)");
  const bool encrypted = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE;
  zip_file_t* file = zip_fopen_index(m_archive->zip, entry->second, 0);
  if (!file) {
    const int code = zip_error_code_zip(zip_get_error(m_archive->zip));
    zip_error_clear(m_archive->zip);
    if (code == ZIP_ER_NOPASSWD) throw DwfPackageError("the package is protected by a password");
    if (code == ZIP_ER_WRONGPASSWD) throw DwfPackageError("the password of the package is wrong");
    throw DwfPackageError("the entry " + href + " cannot be opened");
  }
  std::vector<std::uint8_t> data(static_cast<std::size_t>(stat.size));
  // One byte more than the stated size is asked for: an entry that inflates beyond its stated
  // size is refused rather than read on.
  std::uint8_t extra = 0;
  const zip_int64_t got = data.empty() ? 0 : zip_fread(file, data.data(), data.size());
  const zip_int64_t more = zip_fread(file, &extra, 1);
  zip_fclose(file);
  if (got < 0 || static_cast<std::uint64_t>(got) != stat.size || more > 0) {
    if (encrypted) throw DwfPackageError("the password of the package is wrong");
    throw DwfPackageError("the entry " + href + " is damaged");
  }
  m_extracted += stat.size;
  return data;
}

void DwfPackage::readManifest() {
  if (m_entries.find("manifest.xml") == m_entries.end())
    throw DwfPackageError("the package has no manifest");
  const std::vector<std::uint8_t> bytes = extract("manifest.xml");
  if (bytes.size() > m_limits.maxXmlSize) throw DwfPackageError("the manifest is too large");
  DwfPackageXml xml;
  dwfPackageParse(xml, bytes, "the manifest");
  std::vector<std::pair<std::size_t, std::string>> descriptors;
  dwfPackageWalk(xmlDocGetRootElement(xml.doc), [&](xmlNode* node) {
    if (dwfPackageNodeIs(node, "Section")) {
      DwfSection section;
      section.type = dwfPackageAttribute(node, "type");
      section.name = dwfPackageAttribute(node, "name");
      section.title = dwfPackageAttribute(node, "title");
      m_sections.push_back(std::move(section));
    } else if (dwfPackageNodeIs(node, "Resource") && !m_sections.empty()) {
      DwfResource resource;
      resource.role = dwfPackageAttribute(node, "role");
      resource.mime = dwfPackageAttribute(node, "mime");
      resource.href = dwfPackageAttribute(node, "href");
      if (resource.role == "descriptor") descriptors.emplace_back(m_sections.size() - 1, resource.href);
      else m_sections.back().resources.push_back(std::move(resource));
    }
  });
  for (const auto& [index, href] : descriptors) {
    try {
      readDescriptor(m_sections[index], href);
    } catch (const DwfPackageError& e) {
      // A password or a limit ends the package; a descriptor that cannot be read leaves the
      // section with what the manifest gave.
      const std::string what = e.what();
      if (what.find("password") != std::string::npos || what.find("zip bomb") != std::string::npos)
        throw;
    }
  }
}

void DwfPackage::readDescriptor(DwfSection& section, const std::string& href) {
  const std::vector<std::uint8_t> bytes = extract(href);
  if (bytes.size() > m_limits.maxXmlSize) throw DwfPackageError("a descriptor is too large");
  DwfPackageXml xml;
  dwfPackageParse(xml, bytes, "a descriptor");
  dwfPackageWalk(xmlDocGetRootElement(xml.doc), [&](xmlNode* node) {
    if (dwfPackageNodeIs(node, "Paper")) {
      const std::vector<double> width = dwfPackageNumbers(dwfPackageAttribute(node, "width"));
      const std::vector<double> height = dwfPackageNumbers(dwfPackageAttribute(node, "height"));
      if (width.size() == 1 && height.size() == 1 && width[0] > 0 && height[0] > 0) {
        section.hasPaper = true;
        section.paperWidth = width[0];
        section.paperHeight = height[0];
        section.paperMillimetres = dwfPackageAttribute(node, "units") != "in";
        const std::vector<double> rgb = dwfPackageNumbers(dwfPackageAttribute(node, "color"));
        if (rgb.size() == 3) {
          const auto byte = [](double v) { return static_cast<std::uint32_t>(std::clamp(v, 0.0, 255.0)); };
          section.paperColor = byte(rgb[0]) << 16 | byte(rgb[1]) << 8 | byte(rgb[2]);
        }
      }
    } else if (dwfPackageNodeIs(node, "Property")) {
      section.properties.push_back({dwfPackageAttribute(node, "name"), dwfPackageAttribute(node, "value"),
                                    dwfPackageAttribute(node, "category")});
    } else if (dwfPackageNodeIs(node, "Resource") || dwfPackageNodeIs(node, "GraphicResource") ||
               dwfPackageNodeIs(node, "ImageResource")) {
      const std::string resourceHref = dwfPackageAttribute(node, "href");
      const std::vector<double> numbers = dwfPackageNumbers(dwfPackageAttribute(node, "transform"));
      for (DwfResource& r : section.resources) {
        if (r.href != resourceHref || numbers.size() != 16) continue;
        std::array<double, 16> t{};
        std::copy(numbers.begin(), numbers.end(), t.begin());
        r.transform = t;
      }
    }
  });
}

}  // namespace TD_DWF_IMPORT
