// The per-vertex texture coordinates, normals and colours of a mesh travel in files as three
// xrecords of its extension dictionary (copies and undo carry them in the mesh's own fields).
#include <tuple>
#include <vector>
#include "db/core/xdata/OdDbXrecord.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/symboltables/OdDbDictionary.h"
#include "modeler/entities/meshes/OdDbSubDMesh.h"
#include "platform/kernel/OdError.h"

namespace {

const OdChar* const kTexCoordsName = u"ADSK_XREC_SUBDVERTEXTEXCOORDS";
const OdChar* const kNormalsName = u"ADSK_XREC_SUBDVERTEXNORMALS";
const OdChar* const kColorsName = u"ADSK_XREC_SUBDVERTEXCOLORS";
// The last version that knows no mesh: saving for it replaces the mesh, so nothing is kept.
constexpr int kLastVersionWithoutMeshes = 16;

void append(OdResBufPtr& head, OdResBuf*& tail, OdResBufPtr item) {
  OdResBuf* added = item.get();
  if (tail)
    tail->setNext(item.get());
  else
    head = item;
  tail = added;
}

void storeXrecord(OdDbObject* mesh, const OdChar* name, const OdResBufPtr& items) {
  OdDbXrecordPtr xrecord;
  mesh->xdictEntryForWrite(xrecord, OdString(name));
  if (xrecord) xrecord->setFromRbChain(items.get());
}

// Each element's three values under the codes first, first + 1 and first + 2, in one xrecord.
template <class Element, class Values>
void storeTriples(OdDbObject* mesh, const OdChar* name, const std::vector<Element>& elements,
                  int first, Values values) {
  if (elements.empty()) return;
  OdResBufPtr head;
  OdResBuf* tail = nullptr;
  for (const Element& element : elements) {
    const auto [a, b, c] = values(element);
    append(head, tail, OdResBuf::newRb(first, a));
    append(head, tail, OdResBuf::newRb(first + 1, b));
    append(head, tail, OdResBuf::newRb(first + 2, c));
  }
  storeXrecord(mesh, name, head);
}

// Three values under the codes first, first + 1, first + 2 as one element; anything else in the
// data is passed over.
template <class Take>
void readTriples(const OdDbObject* mesh, const OdChar* name, int first, Take take) {
  const OdDbObjectId dictionaryId = mesh->xdictionaryId();
  if (dictionaryId.isNullOrErased()) return;
  OdDbObjectPtr dictionaryObject = dictionaryId.openObject();
  const OdDbDictionary* dictionary = OdDbDictionary::cast(dictionaryObject.get()).get();
  if (!dictionary) return;
  const OdDbObjectId id = dictionary->getAt(OdString(name));
  if (id.isNullOrErased()) return;
  OdDbObjectPtr opened = id.openObject();
  const OdDbXrecord* xrecord = OdDbXrecord::cast(opened.get()).get();
  if (!xrecord) return;
  const OdResBufPtr chain = xrecord->rbChain();
  for (const OdResBuf* item = chain.get(); item; item = item->next()) {
    if (item->restype() != first) continue;
    const OdResBuf* second = item->next();
    const OdResBuf* third = second ? second->next() : nullptr;
    if (!third || second->restype() != first + 1 || third->restype() != first + 2) continue;
    try {
      take(*item, *second, *third);
    } catch (const OdError&) {
      // A value of another type than its code says is no element.
    }
    item = third;
  }
}

}  // namespace

void OdDbSubDMeshImpl::convertForSaveVersion(OdDbObject* object, int format, int version,
                                             bool saveRoundTrip) {
  OdDbEntityImpl::convertForSaveVersion(object, format, version, saveRoundTrip);
  if (objectId().isNull() || version <= kLastVersionWithoutMeshes) return;
  const auto xyz = [](const auto& v) { return std::tuple(v.x, v.y, v.z); };
  storeTriples(object, kTexCoordsName, m_vertexTexCoords, 43, xyz);
  storeTriples(object, kNormalsName, m_vertexNormals, 40, xyz);
  storeTriples(object, kColorsName, m_vertexColors, 70, [](const OdCmEntityColor& color) {
    return std::tuple(OdInt64(color.red()), OdInt64(color.green()), OdInt64(color.blue()));
  });
}

void OdDbSubDMeshImpl::restoreFromExtDictAfterLoad(OdDbObject* object, int format, int version) {
  OdDbEntityImpl::restoreFromExtDictAfterLoad(object, format, version);
  // Taken afresh, so that a second restore does not add the elements twice.
  m_vertexTexCoords.clear();
  m_vertexNormals.clear();
  m_vertexColors.clear();
  readTriples(object, kTexCoordsName, 43,
              [&](const OdResBuf& x, const OdResBuf& y, const OdResBuf& z) {
                m_vertexTexCoords.emplace_back(x.getDouble(), y.getDouble(), z.getDouble());
              });
  readTriples(object, kNormalsName, 40,
              [&](const OdResBuf& x, const OdResBuf& y, const OdResBuf& z) {
                m_vertexNormals.emplace_back(x.getDouble(), y.getDouble(), z.getDouble());
              });
  readTriples(object, kColorsName, 70,
              [&](const OdResBuf& red, const OdResBuf& green, const OdResBuf& blue) {
                m_vertexColors.emplace_back(OdUInt8(red.getInt64()), OdUInt8(green.getInt64()),
                                            OdUInt8(blue.getInt64()));
              });
}
