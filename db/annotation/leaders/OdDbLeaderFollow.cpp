// A leader following its note: the last vertex recomputed from where the bound block
// reference, tolerance frame or multiline text now stands, and the side of the hookline with
// it. A note that does not lie in the leader's plane is not followed.
#include <algorithm>
#include <cmath>
#include "db/annotation/dimensions/OdDbFcf.h"
#include "db/annotation/leaders/OdDbLeader.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePlane.h"
#include "platform/kernel/OdError.h"

namespace {
// Lengths and scales up to this size count as zero when following a text.
constexpr double kLeaderFollowZero = 1e-10;

// Whether a note of that normal and place lies in the leader's plane.
bool leaderNoteInPlane(const OdDbLeaderImpl& leader, const OdGeVector3d& normal,
                       const OdGePoint3d& at) {
  // Both tests are needed: a note can be parallel to the leader's plane and still lie above it.
  if (!normal.isParallelTo(leader.m_normal)) return false;
  const OdGePlane plane(leader.m_planePoint, leader.m_normal);
  return plane.isOn(at);
}

// `point` in the frame of origin `origin` and axes x, normal × x, normal.
OdGePoint3d leaderLocalPoint(const OdGePoint3d& point, const OdGePoint3d& origin,
                             const OdGeVector3d& xAxis, const OdGeVector3d& normal) {
  // The matrix leads from the frame to the world, so its inverse gives local coordinates. With
  // origin (1, 1, 0), x axis X and normal Z, the point (4, 3, 0) becomes (3, 2, 0).
  OdGeMatrix3d frame;
  frame.setCoordSystem(origin, xAxis, normal.crossProduct(xAxis), normal);
  return frame.inverse() * point;
}

OdResult followBlockReference(OdDbLeaderImpl& leader, const OdDbObject* note) {
  const OdDbBlockReference* reference = OdDbBlockReference::cast(note);
  if (!reference) return eNotApplicable;
  OdDbLeaderGeometry& geometry = leader.m_geometry;
  if (geometry.vertices.empty()) return eDegenerateGeometry;
  leader.m_boxHeight = leader.m_boxWidth = 0.0;
  // Adds the offset measured at binding to the block's present position, and then the user's
  // shift. Position (20, 0, 0) with offsets (2, 0, 0) and (0, 1, 0) puts the end at (22, 1, 0).
  geometry.vertices.back() = reference->position() + geometry.blockShift + geometry.annotationShift;
  return eOk;
}

// Ends the leader at the side of the frame that faces it. Every check comes before the first
// change, so a failure leaves the leader as it was.
OdResult followFcf(OdDbLeaderImpl& leader, const OdDbObject* note) {
  OdDbLeaderGeometry& geometry = leader.m_geometry;
  if (geometry.vertices.size() < 2) return eDegenerateGeometry;
  const OdDbFcf* frame = OdDbFcf::cast(note);
  if (!frame) return eNotApplicable;
  if (!leaderNoteInPlane(leader, frame->normal(), frame->location())) return eNotApplicable;
  std::vector<OdGePoint3d> corners;
  frame->boxCorners(nullptr, corners);
  if (corners.size() != 4) return eNotApplicable;
  OdGeVector3d axis = frame->direction();
  if (axis.isZeroLength()) return eNotApplicable;
  axis.normalize();
  geometry.annotationAxis = axis;
  const OdGePoint3d& beforeLast = geometry.vertices[geometry.vertices.size() - 2];
  OdGePoint3d local = leaderLocalPoint(frame->location(), beforeLast, axis, leader.m_normal);
  const double width = corners[0].distanceTo(corners[1]);
  leader.m_boxHeight = width;
  // Moves from the frame's location to the middle of its width, so the side is judged by the
  // middle and not by one edge.
  local.x += width / 2.0;
  leader.m_boxWidth = corners[0].distanceTo(corners[3]);
  OdGePoint3d end = frame->location() + geometry.annotationShift;
  // With a width of 4 and the location at -6, the middle is at -4, behind the vertex before the
  // last, so the end moves 4 along the axis to the far edge. With the location at -1 the middle is
  // at 1 and the end stays at the location.
  geometry.hookAlongAxis = !(local.x > 0.0);
  if (geometry.hookAlongAxis) end += axis * width;
  geometry.vertices.back() = end;
  return eOk;
}

// The attachment of the same row in another column (0 left, 1 centre, 2 right).
int leaderAttachmentInColumn(int attachment, int column) {
  // The division finds the row and the rest picks the column. Attachment 5 in column 2 gives 4 / 3
  // * 3 + 1 + 2 = 6.
  return (attachment - 1) / 3 * 3 + 1 + column;
}

// Finds which side of the text faces the leader, changes the text's attachment to suit if the side
// has switched, and puts the last vertex a gap away from the text. The checks that can fail all
// come before the leader or the text is changed.
OdResult followMText(OdDbLeader* self, OdDbLeaderImpl& leader, OdDbObject* note) {
  OdDbMText* text = OdDbMText::cast(note);
  if (!text) return eNotApplicable;
  if (!leaderNoteInPlane(leader, text->normal(), text->location())) return eNotApplicable;
  const OdDimensionInfo vars = self->effectiveDimensionVariables();
  // A dimscale of zero would wipe out the gap, so 1 is used for it.
  const double scale = std::fabs(vars.dimscale) <= kLeaderFollowZero ? 1.0 : vars.dimscale;
  // Only the size of dimgap matters here: -0.09 at a scale of 2 gives a gap of 0.18.
  const double gap = std::fabs(vars.dimgap) * scale;
  OdDbLeaderGeometry& geometry = leader.m_geometry;
  if (geometry.vertices.size() < 2) return eDegenerateGeometry;
  OdGeVector3d axis = text->direction();
  if (axis.isZeroLength()) return eNotApplicable;
  axis.normalize();
  const double laidWidth = text->actualWidth(), laidHeight = text->actualHeight();
  if (std::fabs(laidWidth) <= kLeaderFollowZero && std::fabs(laidHeight) <= kLeaderFollowZero)
    return eNotApplicable;
  geometry.annotationAxis = axis;
  const OdGePoint3d& beforeLast = geometry.vertices[geometry.vertices.size() - 2];
  OdGePoint3d local = leaderLocalPoint(text->location(), beforeLast, axis, leader.m_normal);
  // The wider of the set width and the laid-out width counts, so text that overruns its set width
  // is still cleared.
  double extent = std::max(text->width(), laidWidth);
  leader.m_boxHeight = laidHeight;
  leader.m_boxWidth = laidWidth;
  int attachment = text->attachment();
  // A value outside 1 to 9 would break the row and column arithmetic, so it is taken as 1, top
  // left.
  if (attachment < 1 || attachment > 9) attachment = 1;
  bool hook = geometry.hookAlongAxis;
  const int column = (attachment - 1) % 3;
  auto moveAttachment = [&](int toColumn) {
    // The local copy is updated along with the text, because the row test further down reads it.
    attachment = leaderAttachmentInColumn(attachment, toColumn);
    text->setAttachmentKeepPosition(attachment);
  };
  if (column == 0) {
    // From the left edge to the middle of the text. With the edge at 2 and an extent of 6 the
    // middle is at 5, ahead of the leader, so the end stops one gap before the left edge.
    local.x += extent / 2.0;
    if (!(local.x < 0.0)) {
      extent = 0.0;
      hook = false;
    } else if (!hook) {
      moveAttachment(2);
      hook = true;
    }
  } else if (column == 1) {
    // The location is already the middle here, and half the width remains to be cleared to reach
    // an edge.
    extent /= 2.0;
    if (local.x > 0.0) {
      if (hook) moveAttachment(0);
      hook = false;
    } else {
      if (!hook) moveAttachment(2);
      hook = true;
    }
  } else {
    local.x -= extent / 2.0;
    if (local.x > 0.0) {
      if (hook) moveAttachment(0);
      hook = false;
    } else {
      // The location is at the right edge, which faces the leader when the text lies behind it, so
      // only the gap is left to add.
      extent = 0.0;
      hook = true;
    }
  }
  geometry.hookAlongAxis = hook;
  OdGePoint3d end = text->location() + geometry.annotationShift;
  const double shift = gap + (hook ? 0.0 : extent);
  // Text behind the leader gets its end further along the axis, and text ahead gets it further
  // back. Centred text 6 wide and ahead, with the side unchanged and a gap of 0.18, ends 3.18
  // before its location.
  end += axis * (local.x < 0.0 ? shift : -shift);
  if (vars.dimtad != 0) {
    // The distance from the location down to the bottom of the text: the full height for the top
    // row, half for the middle row, nothing for the bottom row.
    const double lower = attachment <= 3   ? leader.m_boxHeight
                         : attachment <= 6 ? leader.m_boxHeight / 2.0
                                           : 0.0;
    // Axis × normal points down the text; X × Z is -Y. Attachment 5 with a height of 2 and a gap
    // of 0.18 moves the end 1.18 down.
    end += axis.crossProduct(leader.m_normal).normal() * (lower + gap);
  }
  geometry.vertices.back() = end;
  return eOk;
}
}  // namespace

// Opens the bound note and hands it to the routine for its kind. A leader without a note, or one
// whose note cannot be opened, gives eNotApplicable and stays as it is.
OdResult OdDbLeader::followAnnotation() {
  assertWriteEnabled();
  OdDbLeaderImpl& leader = *OdDbLeaderImpl::getImpl(this);
  if (leader.m_annotationKind == OdDbLeaderImpl::kNoAnnotation || leader.m_annotationId.isNull())
    return eNotApplicable;
  OdDbObjectPtr note;
  try {
    // The text's attachment may change sides with the leader.
    note = leader.m_annotationId.openObject(
        leader.m_annotationKind == OdDbLeaderImpl::kMText ? OdDb::kForWrite : OdDb::kForRead);
  } catch (const OdError&) {
    return eNotApplicable;
  }
  if (note.isNull()) return eNotApplicable;
  OdResult result = eOk;
  switch (leader.m_annotationKind) {
    case OdDbLeaderImpl::kBlockRef:
      result = followBlockReference(leader, note.get());
      break;
    case OdDbLeaderImpl::kFcf:
      result = followFcf(leader, note.get());
      break;
    case OdDbLeaderImpl::kMText:
      result = followMText(this, leader, note.get());
      break;
    default:
      break;
  }
  // Runs only after the last vertex and the side are final, since the hookline depends on them.
  if (result == eOk) leader.refreshHookline();
  return result;
}
