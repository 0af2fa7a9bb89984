// The XML of a package (manifests, descriptors, DWFx relationships, pages and their extension
// streams), read with libxml2 as a stranger's: a document that declares a document type (and
// so could declare entities) is refused, nothing is fetched from the network, and elements are
// visited without recursion. The tree a document becomes takes many times its text (a node
// and its attributes some hundreds of bytes, for tens of characters): it is asked of the
// conversion's memory budget before it is parsed, and held from it while the document lives.
#pragma once

#include <libxml/tree.h>
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>
#include "platform/kernel/OdMemoryBudget.h"

namespace TD_DWF_IMPORT {

class DwfXmlDocument {
 public:
  // Throws DwfPackageError naming `what` when the bytes are not well-formed XML or declare a
  // document type, DwfMemoryBudgetError when the budget has no room for their tree.
  DwfXmlDocument(const std::vector<std::uint8_t>& bytes, const std::string& what);
  ~DwfXmlDocument();
  DwfXmlDocument(const DwfXmlDocument&) = delete;
  DwfXmlDocument& operator=(const DwfXmlDocument&) = delete;

  xmlNode* root() const;

  // The memory the tree of `bytes` may take, at most: the text, and for each "<" (an element
  // or the text before it) a node, for each "=" an attribute with the text node of its value.
  static std::uint64_t treeBytes(const std::vector<std::uint8_t>& bytes);

 private:
  OdMemoryClaim m_held;
  xmlDoc* m_doc = nullptr;
};

// The text of an attribute (empty when absent).
std::string dwfXmlAttribute(const xmlNode* node, const char* name);
bool dwfXmlHasAttribute(const xmlNode* node, const char* name);
// An element of this local name (the namespace prefix is not looked at).
bool dwfXmlNodeIs(const xmlNode* node, const char* name);
// Up to 32 numbers of a text, separated by white space or commas.
std::vector<double> dwfXmlNumbers(const std::string& text);

// Visits every element below and including `node`, in document order.
template <class Visit>
void dwfXmlWalk(xmlNode* node, Visit&& visit) {
  std::vector<xmlNode*> stack{node};
  while (!stack.empty()) {
    xmlNode* n = stack.back();
    stack.pop_back();
    if (n->type == XML_ELEMENT_NODE) visit(n);
    const std::size_t at = stack.size();
    for (xmlNode* c = n->children; c; c = c->next) stack.push_back(c);
    std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(at), stack.end());
  }
}

}  // namespace TD_DWF_IMPORT
