// The multiline's accessors, its database defaults, its style lookup and its transformation.
#include "db/entities/curves/OdDbMline.h"
#include <cmath>
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/entities/blockrefs/OdGiDrawObjectForExplode.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/styles/OdDbMlineStyle.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdError.h"

// Edits go through methods that change the impl record and then keep its derived data in step.
// Setting the style or appending a vertex recomputes everything at once, moving a vertex updates
// the joints it touches, and the generated setters only drop the cached reference offset and leave
// the rest to closeHook. The impl's own methods find the style, falling back on the database
// default, and pass it to recompute. The value kUnknownOffset marks the cached offset as stale.
ODDB_DEFINE_DRAWING_CLASS(OdDbMline, OdDbEntity, OdDbMlineImpl, u"AcDbMline")

OdDbObjectId odDbDefaultMlineStyleId(OdDbDatabase* db) {
  if (!db) return OdDbObjectId();
  const OdDbObjectId dictionaryId = db->idOfMlineStyleDictionary(true);
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(dictionaryId.openObject(OdDb::kForRead));
  if (dictionary.isNull()) return OdDbObjectId();
  // "Standard" wins wherever it stands in the dictionary. Without it the first entry the iterator
  // gives is taken, and an empty dictionary yields a null id.
  const OdDbObjectId standard = dictionary->getAt(OdString(u"Standard"));
  if (!standard.isNull()) return standard;
  OdDbDictionaryIteratorPtr it = dictionary->makeIterator();
  return it.isNull() || it->done() ? OdDbObjectId() : it->objectId();
}

// Has a side effect: a null style id is replaced by the default one and stays so. An id that is
// set but does not open is left alone, and the caller gets null.
OdDbMlineStylePtr OdDbMlineImpl::openStyle(OdDbDatabase* db) {
  if (m_styleId.isNull()) m_styleId = odDbDefaultMlineStyleId(db);
  if (m_styleId.isNull()) return OdDbMlineStylePtr();
  return OdDbMlineStyle::cast(m_styleId.openObject(OdDb::kForRead));
}

void OdDbMlineImpl::syncLineCount(const OdDbMlineStyle& style) {
  // The line count is held in one byte, so the element count is reduced to fit: 260 elements would
  // give 4.
  const OdUInt8 count = OdUInt8(style.numElements() % 256);
  if (count == m_lineCount) return;
  m_lineCount = count;
  // The offset was worked out for the old set of elements, so it is dropped before recompute can
  // use it.
  m_referenceOffset = kUnknownOffset;
  recompute(style);
}

unsigned OdDbMline::numVertices() const {
  assertReadEnabled();
  return unsigned(mlineImpl()->m_vertices.size());
}

OdGePoint3d OdDbMline::vertexAt(int index) const {
  assertReadEnabled();
  const auto& vertices = mlineImpl()->m_vertices;
  return index < 0 || size_t(index) >= vertices.size() ? OdGePoint3d::kOrigin
                                                       : vertices[size_t(index)].position;
}

// Each setter stores the value and forgets the cached reference offset, but recomputes no miters
// or element parameters. Those follow when the object is closed.
#define ODDB_MLINE_ACCESSORS(Type, Get, Set, member)                \
  Type OdDbMline::Get() const {                                     \
    assertReadEnabled();                                            \
    return mlineImpl()->member;                                     \
  }                                                                 \
  void OdDbMline::Set(Type value) {                                 \
    assertWriteEnabled();                                           \
    mlineImpl()->member = value;                                    \
    mlineImpl()->m_referenceOffset = OdDbMlineImpl::kUnknownOffset; \
  }
ODDB_MLINE_ACCESSORS(OdUInt8, justification, setJustification, m_justification)
ODDB_MLINE_ACCESSORS(double, scale, setScale, m_scale)
ODDB_MLINE_ACCESSORS(OdUInt16, flags, setFlags, m_flags)
#undef ODDB_MLINE_ACCESSORS

OdDbObjectId OdDbMline::style() const {
  assertReadEnabled();
  return mlineImpl()->m_styleId;
}

void OdDbMline::setStyle(const OdDbObjectId& styleId) {
  assertWriteEnabled();
  OdDbMlineImpl* impl = mlineImpl();
  // The id is kept even if it does not open as a multiline style. In that case the line count and
  // the vertices stay as they were.
  impl->m_styleId = styleId;
  impl->m_referenceOffset = OdDbMlineImpl::kUnknownOffset;
  OdDbMlineStylePtr style = OdDbMlineStyle::cast(styleId.openObject(OdDb::kForRead));
  if (style.isNull()) return;
  impl->m_lineCount = OdUInt8(style->numElements() % 256);
  // Clearing the records forces new default parameters. If the old and the new style both had
  // three elements, the records would still seem to match and would keep the old style's offsets.
  for (OdDbMlineVertex& v : impl->m_vertices) v.elements.clear();
  impl->recompute(*style);
}

OdGeVector3d OdDbMline::normal() const {
  assertReadEnabled();
  return mlineImpl()->m_normal;
}

void OdDbMline::setNormal(const OdGeVector3d& normal) {
  assertWriteEnabled();
  mlineImpl()->m_normal = normal;
}

void OdDbMline::appendVertex(const OdGePoint3d& position) {
  assertWriteEnabled();
  OdDbMlineImpl* impl = mlineImpl();
  // The vertex starts with no direction, miter or element records; recompute fills them in.
  // Without a style the bare position stays in the list.
  impl->m_vertices.push_back({position, {}, {}, {}, {}});
  OdDbMlineStylePtr style = impl->openStyle(hostDatabase());
  if (style.isNull()) return;
  impl->m_lineCount = OdUInt8(style->numElements() % 256);
  impl->recompute(*style);
}

void OdDbMline::moveVertexAt(int index, const OdGePoint3d& position) {
  assertWriteEnabled();
  OdDbMlineImpl* impl = mlineImpl();
  if (impl->m_vertices.empty()) throw OdError(eNotApplicable);
  // The sign is tested first, because a negative index cast to size_t would become a huge number.
  if (index < 0 || std::size_t(index) >= impl->m_vertices.size()) throw OdError(eInvalidIndex);
  OdDbMlineStylePtr style = impl->openStyle(hostDatabase());
  if (style.isNull()) throw OdError(eInvalidInput);
  // The copy must be taken before the position is overwritten: updateVertex needs the old place to
  // tell how much the neighbouring segments grew or shrank and to shift their breaks.
  impl->saveVertex(std::size_t(index));
  impl->m_vertices[std::size_t(index)].position = position;
  impl->updateVertex(*style, std::size_t(index));
}

OdResult OdDbMline::explodeDefault(OdRxObjectPtrArray& pieces) const {
  assertReadEnabled();
  return odExplodeGeometry(this, pieces);
}

void OdDbMline::applyDatabaseDefaultsHook(OdDbDatabase* database, bool propagate) {
  OdDbEntity::applyDatabaseDefaultsHook(database, propagate);
  if (!database) return;
  OdDbMlineImpl* impl = mlineImpl();
  const auto& header = OdDbDatabaseImpl::getImpl(database)->m_header;
  // A field still at its initial value (null style, kZero, scale 1.0) counts as unset and takes
  // the drawing's current setting. A scale of 2.5 set beforehand is kept.
  if (impl->m_styleId.isNull()) impl->m_styleId = database->getCMLSTYLE();
  if (impl->m_justification == OdDbMlineImpl::kZero)
    impl->m_justification = OdUInt8(header.cmljust);
  if (impl->m_scale == 1.0) impl->m_scale = header.cmlscale;
  impl->m_referenceOffset = OdDbMlineImpl::kUnknownOffset;
}

OdResult OdDbMline::getTransformedCopyDefault(const OdGeMatrix3d& xform,
                                              OdDbEntityPtr& copy) const {
  // A stretched multiline is no multiline: its pieces can be stretched instead.
  if (!xform.isUniScaledOrtho()) return eExplodeBeforeTransform;
  return OdDbEntity::getTransformedCopyDefault(xform, copy);
}

void OdDbMlineImpl::recomputeFromStyle(OdDbDatabase* db) {
  // Noted before openStyle, which may assign the default style. Only a style assigned just now
  // brings its line count along; with an existing style the stored count stands.
  const bool hadStyle = !m_styleId.isNull();
  OdDbMlineStylePtr style = openStyle(db);
  if (style.isNull()) return;
  if (!hadStyle) m_lineCount = OdUInt8(style->numElements() % 256);
  recompute(*style);
}

namespace {
// Edits made while a multiline is open leave its joints to be recomputed; a read, an undo or an
// object on its way out keeps what it has.
bool wantsRecompute(const OdDbMline* mline) {
  if (!mline->isModified() || mline->statusBit2() || mline->isUndoing() || mline->isMarkedErased())
    return false;
  const OdDbDatabase* db = mline->hostDatabase();
  // A multiline outside any database is recomputed too. While a drawing loads, the parameters read
  // from the file are kept.
  return !db || !db->isBeingLoaded();
}
}  // namespace

void OdDbMline::closeHook() {
  OdDbEntity::closeHook();
  // This is where changes made by setters such as setScale reach the miters and element
  // parameters.
  if (wantsRecompute(this)) mlineImpl()->recomputeFromStyle(hostDatabase());
}

OdResult OdDbMline::transformByDefault(const OdGeMatrix3d& xform) {
  // With even scaling and right angles kept, one factor serves every stored length.
  if (!xform.isUniScaledOrtho()) return eCannotScaleNonUniformly;
  // Pending edits are worked in first, so that the loop below transforms current parameters and
  // not stale ones. It is asked before this method changes anything, so the answer concerns
  // earlier edits.
  if (wantsRecompute(this)) mlineImpl()->recomputeFromStyle(hostDatabase());
  assertWriteEnabled();
  OdDbMlineImpl* impl = mlineImpl();
  const OdGeVector3d x = xform.getCsXAxis(), y = xform.getCsYAxis(), z = xform.getCsZAxis();
  double factor = std::max({x.length(), y.length(), z.length()});
  if (x.dotProduct(y.crossProduct(z)) < 0) factor = -factor;
  impl->m_basePoint.transformBy(xform);
  impl->m_normal.transformBy(xform).normalize();
  impl->m_scale *= factor;
  for (OdDbMlineVertex& v : impl->m_vertices) {
    v.position.transformBy(xform);
    // Directions and miters stay unit vectors, and the lengths live in the parameters. Under a
    // doubling, an offset of 0.5 becomes 1.0 while the miter keeps length 1.
    v.direction.transformBy(xform).normalize();
    v.miter.transformBy(xform).normalize();
    for (OdDbMlineElementParams& e : v.elements) {
      for (double& p : e.segment) p *= factor;
      for (double& p : e.areaFill) p *= factor;
    }
  }
  impl->m_referenceOffset = OdDbMlineImpl::kUnknownOffset;
  return eOk;
}
