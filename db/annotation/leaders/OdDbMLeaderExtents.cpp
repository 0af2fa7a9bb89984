// The extents views and zooming ask of a multileader: its content and its leaders with their
// arrowheads, in the current context.
#include <cmath>
#include "db/annotation/leaders/OdDbMLeader.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/styles/OdDbMLeaderStyle.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/kernel/OdError.h"

namespace {

// An arrow size no further than this from zero adds no arrowhead to the extents.
constexpr double kExtentsZero = 1e-10;

// A null id and an object that fails to open both give a null pointer, so callers need to test
// only the result.
OdDbObjectPtr openForExtents(const OdDbObjectId& id) {
  OdDbObjectPtr object;
  if (id.isNull() || id.tryOpenReferenced(object, OdDb::kForRead, false) != eOk)
    return OdDbObjectPtr();
  return object;
}

// Both corners of `box` moved by plus and minus `v`: the box swept along `v` both ways.
void sweepExtents(OdGeExtents3d& extents, const OdGeExtents3d& box, const OdGeVector3d& v) {
  // Two opposite corners are enough for an axis-aligned box: (0,0) to (4,1) swept by (2,0) spans
  // (-2,0) to (6,1).
  for (const OdGePoint3d& corner : {box.minPoint(), box.maxPoint()}) {
    extents.addPoint(corner + v);
    extents.addPoint(corner - v);
  }
}

}  // namespace

OdDbObjectId OdDbMLeaderImpl::arrowheadForLine(int lineIndex,
                                               const OdDbObjectId& arrowheadId) const {
  if ((lineIndex != 0 && lineIndex != 1) || m_legacyArrowheads.empty()) return arrowheadId;
  const auto& first = m_legacyArrowheads.front();
  const auto& last = m_legacyArrowheads.back();
  const bool many = m_legacyArrowheads.size() > 1;
  // As the legacy records were filed: the first record's flag picks between the two lines.
  const bool firstFits = lineIndex == 0 ? first.first : !first.first;
  if (many) return firstFits ? first.second : last.second;
  return firstFits ? arrowheadId : first.second;
}

// A drawn dog-leg bridges the way to its far end itself, so lines stop at the connection.
// Otherwise they run on to that far end: connection (10,0), direction (1,0) and length 2 give
// (12,0).
OdGePoint3d OdDbMLeaderImpl::rootLinePoint(const OdMLeaderRoot& root) const {
  if (isDoglegDrawn(root)) return root.connection;
  return root.connection + root.doglegDirection * root.doglegLength;
}

void OdDbMLeaderImpl::leaderExtents(const OdMLeaderContext& context, OdGeExtents3d& extents,
                                    bool withArrowheads) const {
  const OdGeVector3d normal = context.planeNormal();
  const OdGeMatrix3d toPlane = OdGeMatrix3d::worldToPlane(normal);
  const double size = context.arrowSize;
  for (const OdMLeaderRoot& root : context.roots)
    for (const OdMLeaderLine& line : root.lines) {
      const OdGePoint3d end = rootLinePoint(root);
      extents.addPoint(end);
      for (const OdGePoint3d& vertex : line.vertices) extents.addPoint(vertex);
      if (!withArrowheads || std::fabs(size) <= kExtentsZero || line.vertices.empty()) continue;
      const OdGePoint3d tip = line.vertices[0];
      // A line with a single stored vertex takes its direction from the point where it meets the
      // root.
      const OdGePoint3d next = line.vertices.size() > 1 ? line.vertices[1] : end;
      const OdGeVector3d segment = tip - next;
      // A first segment shorter than two arrow sizes gets no arrowhead: at size 2.5, a length of
      // 4.9 adds none and 5.0 does.
      if (segment.length() < 2.0 * size) continue;
      const OdGeVector3d local = toPlane * segment;
      const double angle = std::atan2(local.y, local.x);
      const OdDbObjectId arrowheadId = arrowheadForLine(line.index, m_arrowheadId);
      const OdDbObjectPtr block = openForExtents(arrowheadId);
      // The triangle further down is only for an id that does not open as a block. A block whose
      // reference has no valid extents adds nothing.
      if (OdDbBlockTableRecord::cast(block.get())) {
        OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
        if (OdDbDatabase* db = database()) reference->applyDatabaseCurrentProperties(db);
        reference->setBlockTableRecord(arrowheadId);
        reference->setNormal(normal);
        reference->setPosition(tip);
        reference->setScaleFactors(OdGeScale3d(size));
        reference->setRotation(angle);
        OdGeExtents3d arrow;
        if (reference->geometricExtents(arrow) == eOk && arrow.isValidExtents())
          extents.addExt(arrow);
        continue;
      }
      // The factors apply from right to left: scale, turn within the plane, carry the plane into
      // world space, then move to the tip. Scaling or turning after the move would shift the
      // arrowhead off the tip.
      const OdGeMatrix3d place =
          OdGeMatrix3d::translation(tip.asVector()) * OdGeMatrix3d::planeToWorld(normal) *
          OdGeMatrix3d::rotation(angle, OdGeVector3d::kZAxis) * OdGeMatrix3d::scaling(size);
      // The built-in arrowhead has its tip at the origin, is one unit long and a third wide, so
      // size 3 gives a triangle 3 long and 1 wide.
      for (const OdGePoint3d& corner : {OdGePoint3d(-1.0, 1.0 / 6.0, 0.0), OdGePoint3d::kOrigin,
                                        OdGePoint3d(-1.0, -1.0 / 6.0, 0.0)})
        extents.addPoint(place * corner);
    }
}

// Block content wins over text, and either branch returns even when it could add nothing. The
// dog-leg end at the bottom is thus reached only when there is neither a block with an id nor
// text.
void OdDbMLeaderImpl::contentExtents(const OdDbObject* entity, const OdMLeaderContext& context,
                                     OdGeExtents3d& extents) const {
  if (context.hasBlock && context.block && !context.block->blockId.isNull()) {
    const OdDbObjectPtr style = openForExtents(m_styleId);
    const OdDbEntityPtr reference = makeContentBlockReference(
        entity, context, OdDbMLeaderStyle::cast(style.get()) ? style.get() : nullptr);
    OdGeExtents3d box;
    if (!reference.isNull() && reference->geometricExtents(box) == eOk && box.isValidExtents())
      extents.addExt(box);
    return;
  }
  if (context.hasText && context.text) {
    const OdDbMTextPtr text = makeContentMText(entity, context);
    if (text.isNull()) return;
    // Empty text without columns counts for nothing only when there are no roots; with roots its
    // box and landing gap are still added.
    if (text->contents().isEmpty() && context.text->columnType == 0 && context.roots.empty())
      return;
    OdGeExtents3d box;
    if (text->geometricExtents(box) != eOk || !box.isValidExtents()) return;
    extents.addExt(box);
    const OdGeVector3d d =
        text->direction().isZeroLength() ? OdGeVector3d::kXAxis : text->direction().normal();
    sweepExtents(extents, box, d * context.landingGap);
    // The gap beside the text is covered above; a nonzero attachment direction adds the same gap
    // across the text direction, above and below it.
    if (m_textAttachmentDirection != 0) {
      const OdGeVector3d up = text->normal().crossProduct(d);
      if (!up.isZeroLength()) sweepExtents(extents, box, up.normal() * context.landingGap);
    }
    return;
  }
  if (!context.roots.empty()) {
    const OdMLeaderRoot& first = context.roots.front();
    extents.addPoint(first.connection + first.doglegDirection * first.doglegLength);
  }
}

// Gathers into a local box, so the caller's extents stay untouched when neither content nor
// leaders add a point.
OdResult OdDbMLeader::computeGeometricExtents(OdGeExtents3d& extents) const {
  assertReadEnabled();
  const OdDbMLeaderImpl& m = *OdDbMLeaderImpl::getImpl(this);
  const OdMLeaderContext& context = m.currentContext(this);
  OdGeExtents3d found;
  m.contentExtents(this, context, found);
  m.leaderExtents(context, found, true);
  if (!found.isValidExtents()) return eInvalidExtents;
  extents = found;
  return eOk;
}
