// The multileader context as a value: deep copies (per-scale records start as copies of the
// entity's own context) and the transform every copy of it takes with the entity.
#include <cmath>
#include "db/annotation/leaders/OdDbMLeader.h"

// Gives the context its value behaviour: copying, moving with a matrix and changing scale.
// Assignment clones the text and block records, since each context owns its own through a unique
// pointer, and a null one in the source clears the target's. transformBy carries points,
// directions and lengths through the matrix, while rescale alters lengths alone. A field added to
// the context must be copied in the assignment, and treated by the other two as well if it is a
// point, a direction or a length.
OdMLeaderContext& OdMLeaderContext::operator=(const OdMLeaderContext& other) {
  if (this == &other) return *this;
  roots = other.roots;
  scale = other.scale;
  contentBasePoint = other.contentBasePoint;
  textHeight = other.textHeight;
  arrowSize = other.arrowSize;
  landingGap = other.landingGap;
  textLeftAttachment = other.textLeftAttachment;
  textRightAttachment = other.textRightAttachment;
  textAlignment = other.textAlignment;
  blockConnection = other.blockConnection;
  hasText = other.hasText;
  hasBlock = other.hasBlock;
  planeOrigin = other.planeOrigin;
  planeXAxis = other.planeXAxis;
  planeYAxis = other.planeYAxis;
  normalReversed = other.normalReversed;
  textTopAttachment = other.textTopAttachment;
  textBottomAttachment = other.textBottomAttachment;
  text = other.text ? std::make_unique<OdMLeaderTextContent>(*other.text) : nullptr;
  block = other.block ? std::make_unique<OdMLeaderBlockContent>(*other.block) : nullptr;
  return *this;
}

void OdMLeaderContext::transformBy(const OdGeMatrix3d& xform) {
  const double factor = xform.scale();
  for (OdMLeaderRoot& root : roots) {
    root.connection.transformBy(xform);
    root.doglegDirection.transformBy(xform);
    // Directions come back to unit length, so the matrix's scale acts through the lengths alone; a
    // zero direction stays zero, as it cannot be normalized.
    if (!root.doglegDirection.isZeroLength()) root.doglegDirection.normalize();
    for (auto& [start, end] : root.doglegBreaks) {
      start.transformBy(xform);
      end.transformBy(xform);
    }
    root.doglegLength *= factor;
    for (OdMLeaderLine& line : root.lines) {
      for (OdGePoint3d& point : line.vertices) point.transformBy(xform);
      for (OdMLeaderBreak& gap : line.breaks)
        for (auto& [start, end] : gap.gaps) {
          start.transformBy(xform);
          end.transformBy(xform);
        }
      line.arrowSize *= factor;
    }
  }
  contentBasePoint.transformBy(xform);
  planeOrigin.transformBy(xform);
  planeXAxis.transformBy(xform);
  planeYAxis.transformBy(xform);
  if (!planeXAxis.isZeroLength()) planeXAxis.normalize();
  if (!planeYAxis.isZeroLength()) planeYAxis.normalize();
  textHeight *= factor;
  arrowSize *= factor;
  landingGap *= factor;
  if (text) {
    text->location.transformBy(xform);
    text->direction.transformBy(xform);
    if (!text->direction.isZeroLength()) text->direction.normalize();
    text->normal.transformBy(xform);
    if (!text->normal.isZeroLength()) text->normal.normalize();
    text->boundaryWidth *= factor;
    text->boundaryHeight *= factor;
  }
  if (block) {
    block->location.transformBy(xform);
    block->normal.transformBy(xform);
    if (!block->normal.isZeroLength()) block->normal.normalize();
    // The matrix goes on the left, so it acts after the placement already held and the placement
    // keeps step with the location moved above.
    block->transform = xform * block->transform;
    block->scale =
        OdGeScale3d(block->scale.sx * factor, block->scale.sy * factor, block->scale.sz * factor);
  }
}

// Only sizes change here; no point is moved. Going from scale 2 to 5 multiplies them by 2.5. A
// scale near zero on either side leaves the context untouched, which avoids the division by zero
// and sizes collapsing to nothing.
void OdMLeaderContext::rescale(double newScale) {
  if (std::fabs(scale) <= 1e-10 || std::fabs(newScale) <= 1e-10) return;
  const double factor = newScale / scale;
  textHeight *= factor;
  arrowSize *= factor;
  landingGap *= factor;
  for (OdMLeaderRoot& root : roots) root.doglegLength *= factor;
  scale = newScale;
}
