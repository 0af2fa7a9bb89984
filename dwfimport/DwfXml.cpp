// Reading the XML of a package.
#include "dwfimport/DwfXml.h"
#include <algorithm>
#include <cstring>
#include <locale>
#include <sstream>
#include <string_view>
#include "dwfimport/DwfMemoryAccount.h"
#include "dwfimport/DwfPackage.h"
#include "dwfimport/DwfSystemLibraries.h"

namespace TD_DWF_IMPORT {

DwfXmlDocument::DwfXmlDocument(const std::vector<std::uint8_t>& bytes, const std::string& what) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (text.find("<!DOCTYPE") != std::string_view::npos ||
      text.find("<!ENTITY") != std::string_view::npos)
    throw DwfPackageError(what + " declares a document type");
  if (bytes.size() > static_cast<std::size_t>(INT32_MAX))
    throw DwfPackageError(what + " is too large");
  m_held = dwfClaimMemory(treeBytes(bytes));
  const DwfXmlApi& xml = dwfXmlLibrary();
  // Without XML_PARSE_HUGE the parser refuses a document read from memory once it has read
  // ten megabytes past its start and needs more text ("Huge input lookup"): a large page, or
  // one that ends in a long path, would read as not well-formed. Its other limits (text nodes,
  // depth) guard against nothing here: the text is an entry of bounded size whose tree the
  // budget has granted, walked without recursion.
  m_doc = xml.readMemory(
      reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()), what.c_str(),
      nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE);
  if (!m_doc || !xml.rootElement(m_doc)) {
    if (m_doc) xml.freeDoc(m_doc);
    m_doc = nullptr;
    throw DwfPackageError(what + " is not well-formed XML");
  }
}

std::uint64_t DwfXmlDocument::treeBytes(const std::vector<std::uint8_t>& bytes) {
  // Measured on libxml2's tree: a node costs 136 bytes with its allocation, an attribute with
  // the text node of its value 250 and its text; a page of small paths takes nine times its
  // text.
  constexpr std::uint64_t kBytesPerNode = 2 * 136, kBytesPerAttribute = 256;
  const std::uint64_t nodes =
      static_cast<std::uint64_t>(std::count(bytes.begin(), bytes.end(), '<'));
  const std::uint64_t attributes =
      static_cast<std::uint64_t>(std::count(bytes.begin(), bytes.end(), '='));
  return bytes.size() + nodes * kBytesPerNode + attributes * kBytesPerAttribute;
}

DwfXmlDocument::~DwfXmlDocument() {
  if (m_doc) dwfXmlLibrary().freeDoc(m_doc);
}

xmlNode* DwfXmlDocument::root() const { return dwfXmlLibrary().rootElement(m_doc); }

std::string dwfXmlAttribute(const xmlNode* node, const char* name) {
  for (xmlAttr* a = node->properties; a; a = a->next) {
    if (std::strcmp(reinterpret_cast<const char*>(a->name), name) != 0) continue;
    std::string value;
    for (xmlNode* t = a->children; t; t = t->next)
      if (t->type == XML_TEXT_NODE && t->content)
        value += reinterpret_cast<const char*>(t->content);
    return value;
  }
  return {};
}

bool dwfXmlHasAttribute(const xmlNode* node, const char* name) {
  for (xmlAttr* a = node->properties; a; a = a->next)
    if (std::strcmp(reinterpret_cast<const char*>(a->name), name) == 0) return true;
  return false;
}

bool dwfXmlNodeIs(const xmlNode* node, const char* name) {
  return node->type == XML_ELEMENT_NODE &&
         std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

std::vector<double> dwfXmlNumbers(const std::string& text) {
  std::string spaced = text;
  std::replace(spaced.begin(), spaced.end(), ',', ' ');
  std::vector<double> numbers;
  std::istringstream in(spaced);
  in.imbue(std::locale::classic());
  double v = 0;
  while (numbers.size() < 32 && in >> v) numbers.push_back(v);
  return numbers;
}

}  // namespace TD_DWF_IMPORT
