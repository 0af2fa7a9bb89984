// Where a multi-line attribute taken back from a split file stands: its justification follows
// the attachment of its multiline text, and its single-line points follow the multiline text's
// location, unless an older program moved the single line, which then wins.
#include <algorithm>
#include <cmath>
#include "db/annotation/text/OdDbAttribute.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/mtext/OdMTextLineCollector.h"
#include "db/core/entity/OdDbPlanarPart.h"
#include "platform/ge/OdGeMatrix3d.h"

namespace {
// The point moved up by `distance` in the text's own plane.
OdGePoint3d raisedInPlane(const OdGePoint3d& point, const OdGeVector3d& normal, double distance) {
  const bool world = odDbIsWorldNormal(normal);
  OdGePoint3d raised = point;
  if (!world) raised.transformBy(OdGeMatrix3d::worldToPlane(normal));
  raised.y += distance;
  if (!world) raised.transformBy(OdGeMatrix3d::planeToWorld(normal));
  return raised;
}
}  // namespace

void OdDbAttributeImpl::placeFromMText(OdDbEntity* self, int loadKind, const OdString& firstLine,
                                       const OdMTextLineCollector& lines) {
  OdDbMText* text = mtext();
  auto* textRecord = static_cast<OdDbMTextImpl*>(OdDbObjectImpl::getImpl(text));
  auto* single = static_cast<OdDbText*>(self);
  OdDbDatabase* db = self->hostDatabase();
  // The contents are settled by now; keeping the multiline text in step below must not put a
  // line's field in their place.
  const OdString contents = textRecord->m_contents;

  textRecord->m_styleId = m_styleId;
  m_rotation = text->rotation();
  // A save in an older version again puts the single line where this file had it.
  m_restoredPosition = m_position;
  m_restored = true;
  const OdInt16 h = OdDbMText::horizontalModeFromAttachment(textRecord->m_attachment);
  const OdInt16 v = OdDbMText::verticalModeFromAttachment(textRecord->m_attachment);
  const OdGePoint3d p = positionWcs();
  m_horizontalMode = h;
  m_verticalMode = v;
  const OdGePoint3d location = textRecord->m_location;

  if (h == 0 && v == 1) {
    setAlignmentPointWcs(loadKind == 0 ? location : raisedInPlane(p, m_normal, m_height / 3.0));
    single->recomputeAlignmentPoints(db);
  } else if (h == 0 && (v < 1 || v > 3)) {
    return;
  } else {
    // The single line is placed by what it says itself: the first line.
    struct Restore {
      OdString& text;
      OdString kept;
      ~Restore() { text = kept; }
    } restore{m_text, m_text};
    m_text = firstLine;
    // How near the file's single line must be to the first stretch to count as not moved: the
    // coordinates' own size sets the scale, and TrueType stretches stand less exactly.
    const OdGePoint3d first = lines.firstLocation;
    double tolerance = std::max(std::fabs(first.x), std::fabs(first.y)) / 10000.0;
    if (lines.trueType) tolerance *= 10.0;
    if (p.distanceTo(first) <= tolerance || (v != 1 && v != 2)) {
      setAlignmentPointWcs(location);
      single->recomputeAlignmentPoints(db);
    } else {
      setAlignmentPointWcs(loadKind != 0 ? p : location);
      single->recomputeAlignmentPoints(db);
      const OdGePoint3d q = positionWcs();
      setAlignmentPointWcs(p + (p - q));
    }
  }
  syncMText(self, nullptr);
  textRecord->m_contents = contents;
}
