// The file forms of a multiline: DWG fields and "AcDbMline" groups. A multiline read without a
// style takes the drawing's "Standard" style, in a DXF file once the whole file is read (the
// style may come after the entity).
#include <algorithm>
#include <cmath>
#include "db/core/database/OdDbDatabase.h"
#include "db/entities/OdDbDwgCount.h"
#include "db/entities/curves/OdDbMline.h"
#include "db/entities/blockrefs/OdDbReferenceFiler.h"
#include "db/symboltables/styles/OdDbMlineStyle.h"
#include "platform/dwg/OdDwgStreamForms.h"
#include "platform/dxf/OdDxfLoadResolver.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// Both formats store the directions, miters and element parameters beside the positions, so
// reading fills the record without recomputing it. DWG has a fixed field order in which the line
// count sets how many element records each vertex has. DXF is a run of tagged groups, where group
// 11 opens a vertex and group 74 an element of that vertex. A multiline without a style gets the
// default one, through a queued resolver when a DXF loader is at work. Both readers end by marking
// the cached reference offset as unknown.
const OdChar* const kMlineSubclass = u"AcDbMline";
constexpr int kMlineRealPrecision = 16;

OdUInt16 writtenFlags(const OdDbMlineImpl& impl) {
  // Only the closed and the two suppress bits are written as stored. The lowest bit is derived
  // from the vertex list, and kExplodeBare stays in memory: 0x8002 with vertices is written as 3,
  // without them as 2.
  return OdUInt16((impl.m_flags & 0xE) | (impl.m_vertices.empty() ? 0 : 1));
}

// Gives the multiline the drawing's default style and takes its element count.
void assignDefaultStyle(OdDbMlineImpl& impl, OdDbDatabase* db) {
  impl.m_styleId = odDbDefaultMlineStyleId(db);
  OdDbMlineStylePtr style = OdDbMlineStyle::cast(impl.m_styleId.openObject(OdDb::kForRead));
  // A default style that does not open leaves the line count as it was.
  if (!style.isNull()) impl.m_lineCount = OdUInt8(style->numElements() % 256);
  impl.m_referenceOffset = OdDbMlineImpl::kUnknownOffset;
}

// Waits in the DXF loader's queue for one multiline that was read without a style. It keeps the
// object's id and not a pointer, and opens the object again when it runs.
class MlStyleDxfLoadResolver : public DxfLoadResolver {
 public:
  ODRX_DECLARE_MEMBERS(MlStyleDxfLoadResolver);
  OdDbObjectId m_mlineId;

  void resolve(OdDbDxfFiler* /*filer*/) override {
    if (m_mlineId.isNullOrErased()) return;
    OdDbMlinePtr mline = OdDbMline::cast(m_mlineId.openObject(OdDb::kForWrite));
    // A style assigned in the meantime is left alone.
    if (mline.isNull() || !mline->mlineImpl()->m_styleId.isNull()) return;
    assignDefaultStyle(*mline->mlineImpl(), mline->hostDatabase());
  }
};
ODRX_NO_CONS_DEFINE_MEMBERS(MlStyleDxfLoadResolver, DxfLoadResolver)

// A count of reals read from DXF, each one group; bounded by what a real file can hold.
std::vector<double> readDxfReals(OdDbDxfFiler* filer) {
  const int count = filer->rdInt16();
  std::vector<double> values;
  // A zero or negative count gives an empty list, and the end of the object stops a count larger
  // than the data.
  for (int i = 0; i < count && !filer->atEndOfObject(); ++i) {
    filer->nextItem();
    values.push_back(filer->rdDouble());
  }
  return values;
}

}  // namespace

OdResult OdDbMline::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbEntity::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbMlineImpl* impl = mlineImpl();
  // A reference filer gets just the style id, further down; the geometry holds no ids. The writer
  // makes the same distinction, and the two must agree.
  if (!odDbIsReferenceFiler(filer)) {
    impl->m_scale = filer->rdDouble();
    impl->m_justification = filer->rdUInt8();
    impl->m_basePoint = filer->rdPoint3d();
    impl->m_normal = odDwgReadNormal(filer);
    impl->m_flags = OdUInt16(filer->rdInt16());
    // Read before the vertex count, because it sets the least size a vertex can have: 18 plus 4
    // per line, so 26 for two lines. The vertex count is checked against that.
    impl->m_lineCount = filer->rdUInt8();
    // A vertex holds at least three bit-coded triples and a count per element.
    const unsigned count =
        odDbCheckedDwgCount(filer, filer->rdInt32(), 18 + 4u * impl->m_lineCount);
    // Grown as the vertices are read: a filer that cannot tell its size left is not trusted
    // with the count.
    impl->m_vertices.clear();
    // Reserves room for at most 1024 vertices up front; more are still read, with the vector
    // growing as needed.
    impl->m_vertices.reserve(std::min(count, 1024u));
    for (unsigned i = 0; i < count; ++i) {
      OdDbMlineVertex& v = impl->m_vertices.emplace_back();
      v.position = filer->rdPoint3d();
      v.direction = filer->rdVector3d();
      v.miter = filer->rdVector3d();
      v.elements.resize(impl->m_lineCount);
      for (OdDbMlineElementParams& e : v.elements) {
        // Counts are stored as signed 16-bit numbers and taken back as unsigned: 40000 is stored
        // as -25536 and reads as 40000 again.
        const unsigned segments = odDbCheckedDwgCount(filer, OdUInt16(filer->rdInt16()), 2);
        for (unsigned i = 0; i < segments; ++i) e.segment.push_back(filer->rdDouble());
        const unsigned fills = odDbCheckedDwgCount(filer, OdUInt16(filer->rdInt16()), 2);
        for (unsigned i = 0; i < fills; ++i) e.areaFill.push_back(filer->rdDouble());
      }
    }
  }
  impl->m_styleId = filer->rdHardPointerId();
  if (impl->m_styleId.isNull() && !odDbIsReferenceFiler(filer)) {
    // The line count from the file is put back after the default style is assigned, since the
    // records just read were sized by it. drawInWorldImpl later compares it with the style and
    // recomputes if they differ.
    const unsigned lines = impl->m_lineCount;
    assignDefaultStyle(*impl, filer->database());
    impl->m_lineCount = OdUInt8(lines);
  }
  impl->m_referenceOffset = OdDbMlineImpl::kUnknownOffset;
  return eOk;
}

void OdDbMline::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbEntity::writeDwgFields(filer);
  const OdDbMlineImpl* impl = mlineImpl();
  if (!odDbIsReferenceFiler(filer)) {
    filer->wrDouble(impl->m_scale);
    filer->wrUInt8(impl->m_justification);
    filer->wrPoint3d(impl->m_basePoint);
    odDwgWriteNormal(filer, impl->m_normal);
    filer->wrInt16(OdInt16(writtenFlags(*impl)));
    filer->wrUInt8(impl->m_lineCount);
    filer->wrInt32(OdInt32(impl->m_vertices.size()));
    for (const OdDbMlineVertex& v : impl->m_vertices) {
      filer->wrPoint3d(v.position);
      filer->wrVector3d(v.direction);
      filer->wrVector3d(v.miter);
      // The reader takes as many records as the line count: write exactly that many.
      for (size_t k = 0; k < impl->m_lineCount; ++k) {
        // A vertex with too few records is filled up with empty ones, each written as two zero
        // counts. Surplus records are left out.
        static const OdDbMlineElementParams kNone;
        const OdDbMlineElementParams& e = k < v.elements.size() ? v.elements[k] : kNone;
        filer->wrInt16(OdInt16(e.segment.size() & 0xFFFF));
        for (double p : e.segment) filer->wrDouble(p);
        filer->wrInt16(OdInt16(e.areaFill.size() & 0xFFFF));
        for (double p : e.areaFill) filer->wrDouble(p);
      }
    }
  }
  // Written for each kind of filer, as the reader expects it.
  filer->wrHardPointerId(impl->m_styleId);
}

OdResult OdDbMline::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbEntity::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(kMlineSubclass)) return eOk;
  OdDbMlineImpl* impl = mlineImpl();
  impl->m_vertices.clear();
  // Cleared so that a missing group 340 can be noticed after the loop.
  impl->m_styleId = OdDbObjectId();
  // These point into vectors that may move their contents when they grow, so each is set again
  // right after its vector gets a new entry.
  OdDbMlineVertex* vertex = nullptr;
  OdDbMlineElementParams* element = nullptr;
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    switch (filer->nextItem()) {
      case 10:
        impl->m_basePoint = filer->rdPoint3d();
        break;
      case 40:
        impl->m_scale = filer->rdDouble();
        break;
      case 70:
        impl->m_justification = OdUInt8(filer->rdInt16());
        break;
      case 71:
        impl->m_flags = OdUInt16(filer->rdInt16());
        break;
      case 73:
        impl->m_lineCount = OdUInt8(filer->rdInt16());
        break;
      case 11:
        // The vertices are counted by their group 11 entries; the count in group 72 is not used.
        impl->m_vertices.emplace_back();
        vertex = &impl->m_vertices.back();
        // Without this, a group 75 coming before any 74 would write into an element of the
        // previous vertex.
        element = nullptr;
        vertex->position = filer->rdPoint3d();
        break;
      case 12:
        if (vertex) vertex->direction = filer->rdVector3d();
        break;
      case 13:
        if (vertex) vertex->miter = filer->rdVector3d();
        break;
      case 74:
        // Element data before the first vertex has nowhere to go and is passed over.
        if (!vertex) break;
        vertex->elements.emplace_back();
        element = &vertex->elements.back();
        element->segment = readDxfReals(filer);
        break;
      case 75:
        if (element) element->areaFill = readDxfReals(filer);
        break;
      case 210: {
        const OdGeVector3d n = filer->rdVector3d();
        const double length = n.length();
        // The stored normal has length 1: (0,0,2) becomes (0,0,1). A zero, infinite or
        // not-a-number length gives the Z axis, which avoids a division without a usable result.
        impl->m_normal =
            length > 1e-10 && std::isfinite(length) ? n / length : OdGeVector3d::kZAxis;
        break;
      }
      case 340:
        impl->m_styleId = filer->rdObjectId();
        break;
      default:
        break;
    }
  }
  if (impl->m_styleId.isNull()) {
    // Attaching takes over the reference the new object is born with, so the smart pointer frees
    // it if the queue does not take it.
    OdSmartPtr<MlStyleDxfLoadResolver> resolver(new OdRxObjectImpl<MlStyleDxfLoadResolver>(),
                                                kOdRxObjAttach);
    resolver->m_mlineId = selfId();
    // Only a DXF loader has a queue that runs after the whole file is read. With any other
    // controller the default style is assigned right away.
    if (auto* loader = dynamic_cast<OdDxfLoaderController*>(filer->controller()))
      loader->queue(resolver.get());
    else
      assignDefaultStyle(*impl, filer->database());
  }
  impl->m_referenceOffset = OdDbMlineImpl::kUnknownOffset;
  return eOk;
}

void OdDbMline::writeDxfFields(OdDbDxfFiler* filer) const {
  // For versions before vAC10 nothing is written, not even the entity's common data.
  if (filer->dwgVersion() < OdDb::vAC10) return;
  OdDbEntity::writeDxfFields(filer);
  const OdDbMlineImpl* impl = mlineImpl();
  filer->wrSubclassMarker(kMlineSubclass);
  OdDbMlineStylePtr style = OdDbMlineStyle::cast(impl->m_styleId.openObject(OdDb::kForRead));
  // The style name is a required group here, so a multiline whose style does not open cannot be
  // written to DXF.
  if (style.isNull()) throw OdError(eInvalidMlineStyle);
  filer->wrString(2, style->name());
  filer->wrObjectId(340, impl->m_styleId);
  filer->wrDouble(40, impl->m_scale);
  filer->wrInt16(70, impl->m_justification);
  filer->wrInt16(71, OdInt16(writtenFlags(*impl)));
  filer->wrInt16(72, OdInt16(impl->m_vertices.size()));
  filer->wrInt16(73, impl->m_lineCount);
  filer->wrPoint3d(10, impl->m_basePoint, kMlineRealPrecision);
  filer->wrVector3d(210, impl->m_normal, kMlineRealPrecision);
  for (const OdDbMlineVertex& v : impl->m_vertices) {
    filer->wrPoint3d(11, v.position, kMlineRealPrecision);
    filer->wrVector3d(12, v.direction, kMlineRealPrecision);
    filer->wrVector3d(13, v.miter, kMlineRealPrecision);
    for (const OdDbMlineElementParams& e : v.elements) {
      // The count goes first, followed by that many groups of 41, then the same with 75 and 42.
      // readDxfReals relies on this order.
      filer->wrInt16(74, OdInt16(e.segment.size() & 0xFFFF));
      for (double p : e.segment) filer->wrDouble(41, p, kMlineRealPrecision);
      filer->wrInt16(75, OdInt16(e.areaFill.size() & 0xFFFF));
      for (double p : e.areaFill) filer->wrDouble(42, p);
    }
  }
}
