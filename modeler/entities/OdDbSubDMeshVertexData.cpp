// The per-vertex texture coordinates, normals and colours of a mesh travel in files as three
// xrecords of its extension dictionary (copies and undo carry them in the mesh's own fields).
#include "db/core/OdDbXrecord.h"
#include "db/core/OdResBuf.h"
#include "db/symboltables/OdDbDictionary.h"
#include "modeler/entities/OdDbSubDMesh.h"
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
  if (!m_vertexTexCoords.empty()) {
    OdResBufPtr head;
    OdResBuf* tail = nullptr;
    for (const OdGePoint3d& point : m_vertexTexCoords) {
      append(head, tail, OdResBuf::newRb(43, point.x));
      append(head, tail, OdResBuf::newRb(44, point.y));
      append(head, tail, OdResBuf::newRb(45, point.z));
    }
    storeXrecord(object, kTexCoordsName, head);
  }
  if (!m_vertexNormals.empty()) {
    OdResBufPtr head;
    OdResBuf* tail = nullptr;
    for (const OdGeVector3d& normal : m_vertexNormals) {
      append(head, tail, OdResBuf::newRb(40, normal.x));
      append(head, tail, OdResBuf::newRb(41, normal.y));
      append(head, tail, OdResBuf::newRb(42, normal.z));
    }
    storeXrecord(object, kNormalsName, head);
  }
  if (!m_vertexColors.empty()) {
    OdResBufPtr head;
    OdResBuf* tail = nullptr;
    for (const OdCmEntityColor& color : m_vertexColors) {
      append(head, tail, OdResBuf::newRb(70, OdInt64(color.red())));
      append(head, tail, OdResBuf::newRb(71, OdInt64(color.green())));
      append(head, tail, OdResBuf::newRb(72, OdInt64(color.blue())));
    }
    storeXrecord(object, kColorsName, head);
  }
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
