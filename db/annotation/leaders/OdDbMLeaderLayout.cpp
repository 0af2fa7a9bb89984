// The multileader's layout: edits only mark the entity, and when it is closed after a change the
// layout runs once per context: leader lines that ended up on the wrong side of the content are
// regrouped under a root of their side, leaders that crossed the content are turned, and every
// root's connection point is set against the text box (by the attachment kinds) or against the
// edge of what the block draws. The drawing then only reads the results.
#include <algorithm>
#include <cmath>
#include "db/annotation/leaders/OdDbMLeader.h"
#include "db/annotation/leaders/OdDbMLeaderContentHit.h"
#include "db/annotation/leaders/OdDbMLeaderContextRecord.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/entities/blockrefs/OdDbBlockReference.h"
#include "db/symboltables/styles/OdDbMLeaderStyle.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/kernel/OdError.h"

namespace {

constexpr double kLayoutZero = 1e-10;

// The fallback is returned as it is, so it has to be a unit vector already. It keeps zero
// directions in stored data from reaching normal().
OdGeVector3d unitOr(const OdGeVector3d& v, const OdGeVector3d& fallback) {
  return v.isZeroLength() ? fallback : v.normal();
}

// A line taken out of its root, with where it is to go.
struct TurnedLine {
  OdMLeaderLine line;
  // The direction is already reversed. The connection is used only if a new root has to be
  // appended; an existing root keeps its own.
  OdGeVector3d direction;
  OdGePoint3d connection;
};

// The content's frame as the turning test sees it.
struct ContentFrame {
  // Stays false when the block cannot be opened or has no usable extents, or when there is neither
  // content nor a root; turnCrossedLeaders then changes nothing.
  bool valid = false;
  OdGePoint3d centre;
  // The axis along which sides are told apart: the reversed plane X axis for a block or no
  // content, and for a text its direction or its up direction.
  OdGeVector3d reference;
  OdDbEntityPtr blockReference;
  OdGePoint3d corners[4];  // text: top left, top right, bottom right, bottom left
};

// The argument must be a block reference, as the cast below does not check it. Without valid
// extents the box shrinks to the insertion point, so its middle is still usable as an anchor.
OdGeExtents3d layoutBlockExtents(const OdDbEntity* reference) {
  OdGeExtents3d extents;
  if (reference->geometricExtents(extents) != eOk || !extents.isValidExtents()) {
    const OdGePoint3d at = static_cast<const OdDbBlockReference*>(reference)->position();
    extents = OdGeExtents3d(at, at);
  }
  return extents;
}

OdGePoint3d middleOf(const OdGePoint3d& a, const OdGePoint3d& b) { return a + (b - a) * 0.5; }

// The first root that `matches`, or a new one (`appended` says which).
template <class Matches>
OdMLeaderRoot& firstRootOrAppended(const OdDbMLeaderImpl& m, OdMLeaderContext& context,
                                   Matches matches, bool& appended) {
  // The returned reference points into context.roots, and appending can move that vector, so
  // references taken earlier must not be used afterwards.
  const auto root = std::find_if(context.roots.begin(), context.roots.end(), matches);
  appended = root == context.roots.end();
  if (!appended) return *root;
  int index = 0;
  return m.appendRoot(context, index);
}

void removeEmptyRoots(OdMLeaderContext& context) {
  // The remaining roots keep their order and their indexes; only their positions in the vector
  // change.
  context.roots.erase(std::remove_if(context.roots.begin(), context.roots.end(),
                                     [](const OdMLeaderRoot& root) { return root.lines.empty(); }),
                      context.roots.end());
}

}  // namespace

// Builds a fresh text from the record whenever it is called, so measurements follow the stored
// values. The result is null without a text record, which the callers here rule out first.
OdDbMTextPtr OdDbMLeaderImpl::makeContentMText(const OdDbObject* /*entity*/,
                                               const OdMLeaderContext& context) const {
  if (!context.hasText || !context.text) return OdDbMTextPtr();
  const OdMLeaderTextContent& record = *context.text;
  OdDbMTextPtr text = OdDbMText::createObject();
  OdDbDatabase* db = database();
  if (db) text->applyDatabaseCurrentProperties(db);
  // The record's own style comes first, then the multileader's.
  OdDbObjectId styleId = record.textStyleId.isNull() ? m_textStyleId : record.textStyleId;
  if (!styleId.isNull()) text->setTextStyle(styleId);
  text->setNormal(unitOr(record.normal, OdGeVector3d::kZAxis));
  text->setDirection(unitOr(record.direction, OdGeVector3d::kXAxis));
  text->setLocation(record.location);
  if (context.textHeight > kLayoutZero) text->setTextHeight(context.textHeight);
  if (std::fabs(record.boundaryWidth) > kLayoutZero)
    text->setWidth(std::fabs(record.boundaryWidth));
  // The text hangs from its location: the top row, in the column of its alignment.
  const int column = record.alignment >= 1 && record.alignment <= 3 ? record.alignment - 1 : 0;
  text->setAttachment(1 + column);
  // A factor outside 0.25 to 4.0 is not passed on, and the new text keeps the spacing it has.
  if (record.lineSpacingFactor >= 0.25 && record.lineSpacingFactor <= 4.0)
    text->setLineSpacingFactor(record.lineSpacingFactor);
  text->setLineSpacingStyle(record.lineSpacingStyle == 2 ? 2 : 1);
  text->setContents(record.contents);
  return text;
}

// This is the width to which odMLeaderTextBoxCorners trims the bounding box.
double odMLeaderTextLaidOutWidth(const OdDbMText* text) {
  OdGePoint3d laidOut[4];
  text->boxCorners(laidOut, 0.0, 0.0);
  return laidOut[0].distanceTo(laidOut[1]);
}

// Trims the bounding box to the laid-out width, on the side away from the text's alignment. With a
// box 30 wide and a layout of 24, the excess is 6: a left text loses 6 on the right, a centred one
// 3 on either side, a right one 6 on the left. The result runs round the box, whereas
// boundingPoints gives the bottom left before the bottom right.
void odMLeaderTextBoxCorners(const OdDbMText* text, OdGePoint3d corners[4]) {
  OdGePoint3d box[4];  // top left, top right, bottom left, bottom right
  text->boundingPoints(box);
  const double top = box[0].distanceTo(box[1]);
  OdGePoint3d laidOut[4];
  text->boxCorners(laidOut, 0.0, 0.0);
  const double s = top - laidOut[0].distanceTo(laidOut[1]);
  OdGeVector3d along = box[1] - box[0];
  // A box without width has no direction of its own, so the text's is used.
  along = along.isZeroLength() ? text->direction() : along.normal();
  // Attachments run three to a row, so the remainder is the column: 5 gives (5 - 1) % 3 = 1, the
  // middle one.
  switch ((text->attachment() - 1) % 3) {
    case 0:  // left: the right-hand corners come in
      box[1] -= along * s;
      box[3] -= along * s;
      break;
    case 1:
      box[0] += along * (s / 2.0);
      box[2] += along * (s / 2.0);
      box[1] -= along * (s / 2.0);
      box[3] -= along * (s / 2.0);
      break;
    default:
      box[0] += along * s;
      box[2] += along * s;
      break;
  }
  corners[0] = box[0];
  corners[1] = box[1];
  corners[2] = box[3];
  corners[3] = box[2];
}

// Moves the point down from the level of the box's top by a distance that the attachment kind
// selects, so the caller has to pass a point at that level. An unlisted kind leaves it at the top.
OdGePoint3d odMLeaderAttachmentOffset(const OdGePoint3d& point, const OdGeVector3d& up, int type,
                                      const OdDbMText* text) {
  const double h = text->textHeight();
  OdGePoint3d box[4];
  text->boundingPoints(box);
  const double H = box[0].distanceTo(box[2]);
  // What the first line stands above the text height; the layout sets a line's baseline at the
  // text height below its top.
  const double g = 0.0;
  double b = 0.0;
  // With a text height of 2.5 and a box height of 10, kind 1 drops 1.25, kind 2 drops 5, kind 3
  // drops 8.75, kind 4 drops 10, kind 5 drops 10.5, kinds 6 and 8 drop 3 and kind 7 drops 2.5.
  switch (type) {
    case 1:
      b = (g + h) / 2.0;
      break;
    case 2:
      b = H / 2.0;
      break;
    case 3:
      b = H - (g + h) / 2.0;
      break;
    case 4:
      b = H;
      break;
    case 5:
      b = H + (0.2 * h - g) > H ? H + (0.2 * h - g) : H;
      break;
    case 6:
    case 8:
      b = g < 0.2 * h ? h + 0.2 * h : h + g;
      break;
    case 7:
      b = g + h;
      break;
    default:
      b = 0.0;
      break;
  }
  return point - unitOr(up, OdGeVector3d::kYAxis) * b;
}

// Hands the lines to the first root whose dog-leg points against the given vector, or to a new
// one, and empties the list. The root's connection point is not computed here; recomputeLayout
// sets it afterwards.
void OdDbMLeaderImpl::attachLinesToRoot(OdMLeaderContext& context,
                                        std::vector<OdMLeaderLine>& lines,
                                        const OdGeVector3d& a) const {
  // Leaving early keeps an empty side from getting a root of its own.
  if (lines.empty()) return;
  bool appended = false;
  OdMLeaderRoot* target = &firstRootOrAppended(
      *this, context,
      [&](const OdMLeaderRoot& each) { return a.dotProduct(each.doglegDirection) < 0.0; },
      appended);
  for (OdMLeaderLine& line : lines) {
    // The line carries its root's index as well, so both have to change together.
    line.rootIndex = target->index;
    target->lines.push_back(std::move(line));
  }
  lines.clear();
  target->connectionSet = true;
  target->doglegDirection = -a;
}

bool OdDbMLeaderImpl::regroupLinesBySide(OdMLeaderContext& context, const OdGeVector3d& reference,
                                         const OdGePoint3d& centre, bool verticalText) const {
  std::vector<OdMLeaderLine> first, second;
  for (OdMLeaderRoot& root : context.roots) {
    const double side = reference.dotProduct(root.doglegDirection);
    for (auto line = root.lines.begin(); line != root.lines.end();) {
      // A line without stored vertices has no side to judge by and stays with its root.
      if (line->vertices.empty()) {
        ++line;
        continue;
      }
      // The last stored vertex decides the side. With the centre at 0 and the reference along +X,
      // a line ending at -8 under a root pointing along -X is taken out, while under a root
      // pointing along +X it stays.
      const double at = (line->vertices.back() - centre).dotProduct(reference);
      if (at <= 0.0 && side < 0.0) {
        first.push_back(std::move(*line));
        line = root.lines.erase(line);
      } else if (at > 0.0 && side > 0.0) {
        second.push_back(std::move(*line));
        line = root.lines.erase(line);
      } else {
        ++line;
      }
    }
  }
  // Read before attaching, which empties both lists. The lines are attached only after the loop
  // because a new root would move the vector being walked.
  const bool moved = !first.empty() || !second.empty();
  attachLinesToRoot(context, first, verticalText ? reference : -reference);
  attachLinesToRoot(context, second, verticalText ? -reference : reference);
  removeEmptyRoots(context);
  // A single remaining leader is renumbered to root 0; the line's own index stays as it was.
  if (context.roots.size() == 1 && context.roots[0].lines.size() == 1) {
    context.roots[0].index = 0;
    context.roots[0].lines[0].rootIndex = 0;
  }
  return moved;
}

namespace {

ContentFrame gatherContentFrame(const OdDbMLeaderImpl& m, const OdDbObject* entity,
                                OdMLeaderContext& context) {
  ContentFrame frame;
  const OdGeVector3d xAxis = unitOr(context.planeXAxis, OdGeVector3d::kXAxis);
  if (context.hasBlock && context.block) {
    OdDbObjectPtr block;
    // The same check as in recomputeLayout: if the block does not open there, nothing has been
    // turned here either.
    if (context.block->blockId.isNull() ||
        context.block->blockId.tryOpenReferenced(block, OdDb::kForRead, false) != eOk)
      return frame;
    frame.blockReference = m.makeContentBlockReference(entity, context, nullptr);
    OdGeExtents3d extents;
    if (frame.blockReference->geometricExtents(extents) != eOk || !extents.isValidExtents())
      return frame;
    frame.centre = middleOf(extents.minPoint(), extents.maxPoint());
    frame.reference = -xAxis;
  } else if (context.hasText && context.text) {
    const OdDbMTextPtr text = m.makeContentMText(entity, context);
    odMLeaderTextBoxCorners(text.get(), frame.corners);
    frame.centre = middleOf(frame.corners[0], frame.corners[2]);
    const OdGeVector3d d = unitOr(context.text->direction, OdGeVector3d::kXAxis);
    frame.reference = m.m_textAttachmentDirection != 0
                          ? unitOr(text->normal().crossProduct(d), OdGeVector3d::kYAxis)
                          : d;
  } else {
    if (context.roots.empty()) return frame;
    const OdMLeaderRoot& root = context.roots.front();
    frame.centre = root.connection;
    // Without content the dog-leg's far end stands in for the centre, or the connection point
    // itself when the dog-leg is off.
    if (m.m_doglegEnabled)
      frame.centre += unitOr(root.doglegDirection, OdGeVector3d::kXAxis) * root.doglegLength;
    frame.reference = -xAxis;
  }
  frame.valid = true;
  return frame;
}

}  // namespace

// Finds lines whose end lies on the side that their dog-leg points to, and reverses them. With
// askOnly it returns at the first such line, before anything in the context has been changed.
bool OdDbMLeaderImpl::turnCrossedLeaders(const OdDbObject* entity, OdMLeaderContext& context,
                                         bool askOnly) const {
  // Measured once, before the loop starts to move the text, so all lines are tested against the
  // same centre.
  ContentFrame frame = gatherContentFrame(*this, entity, context);
  if (!frame.valid) return false;
  const OdGeVector3d R = frame.reference;
  std::vector<TurnedLine> kept;
  bool turned = false;
  for (std::size_t r = 0; r < context.roots.size(); ++r) {
    for (std::size_t l = 0; l < context.roots[r].lines.size();) {
      OdMLeaderRoot& root = context.roots[r];
      OdMLeaderLine& line = root.lines[l];
      OdGeVector3d D = unitOr(root.doglegDirection, OdGeVector3d::kXAxis);
      // For a text attached vertically the reference is its up direction, so a dog-leg along X
      // would give a product of zero for a level text; (1,0,0) is read as (0,1,0) instead.
      if (m_textAttachmentDirection != 0 && D.isParallelTo(OdGeVector3d::kXAxis))
        D = OdGeVector3d(D.y, D.x, D.z);
      // With the centre at 0 and both the reference and the dog-leg along +X, a line ending at -8
      // is in order, while one ending at 8 is crossed.
      const bool crossed =
          !line.vertices.empty() &&
          (((line.vertices.back() - frame.centre).dotProduct(R) <= 0.0) == (R.dotProduct(D) < 0.0));
      if (!crossed) {
        ++l;
        continue;
      }
      if (askOnly) return true;
      turned = true;
      OdGeVector3d shift;
      if (context.hasBlock && context.block) {
        const OdGePoint3d p1 = odMLeaderRayContentHit(frame.blockReference.get(), frame.centre, R);
        const OdGePoint3d p2 = odMLeaderRayContentHit(frame.blockReference.get(), frame.centre, -R);
        shift = (p1 - p2) + D * (2.0 * root.doglegLength);
      } else if (context.hasText && context.text) {
        // The switch of alignment also limits the shift: a second crossed line with the same
        // direction finds the new value, matches neither case and moves the text by zero.
        if (context.textAlignment == 0 && R.dotProduct(D) >= 0.0) {
          context.textAlignment = 2;
          shift = frame.corners[1] - frame.corners[0];
        } else if (context.textAlignment == 2 && R.dotProduct(D) < 0.0) {
          context.textAlignment = 0;
          shift = frame.corners[0] - frame.corners[1];
        } else if (context.textAlignment == 1) {
          // With alignment 1 the line stays in place here; regroupLinesBySide can still move it
          // later in the layout.
          ++l;
          continue;
        }
        context.text->location += shift;
      } else {
        // Twice the length keeps the dog-leg's far end in place: a connection at x = 10 with
        // length 3 along +X moves to 16, and the reversed dog-leg ends at 13 again.
        shift = D * (2.0 * root.doglegLength);
      }
      if (context.roots.size() > 1 || root.lines.size() > 1) {
        // The line is set aside rather than attached at once, because a new root could move the
        // vector in use and the line would be tested again. The counter stays, since the next line
        // slides into this position.
        kept.push_back({std::move(line), -D, root.connection + shift});
        root.lines.erase(root.lines.begin() + std::ptrdiff_t(l));
      } else {
        // A lone leader has no others to part from, so its root is turned in place and keeps its
        // index.
        root.connection += shift;
        root.doglegDirection = -D;
        ++l;
      }
    }
  }
  removeEmptyRoots(context);
  // The turned lines join a root of their new direction, or one of their own.
  for (TurnedLine& each : kept) {
    bool appended = false;
    OdMLeaderRoot* target = &firstRootOrAppended(
        *this, context,
        [&](const OdMLeaderRoot& r) { return r.doglegDirection.isEqualTo(each.direction); },
        appended);
    // An existing root already has a connection point that its other lines share, so only a new
    // one takes the line's.
    if (appended) {
      target->connectionSet = true;
      target->doglegDirection = each.direction;
      target->connection = each.connection;
    }
    each.line.rootIndex = target->index;
    target->lines.push_back(std::move(each.line));
  }
  return turned;
}

// Turning comes first, then regrouping, and the connection points last, because they depend on the
// direction that a root ends up with. If the stored type and the context's content do not agree,
// no connection point is set here.
void OdDbMLeaderImpl::recomputeLayout(const OdDbObject* entity, OdMLeaderContext& context,
                                      OdUInt32 flags) const {
  if (flags & kLayoutNothing) return;
  // With kLayoutKeepLines no line changes its root, and the caller's flag says whether lines were
  // turned before.
  bool turned = (flags & kLayoutKeepLines) ? (flags & kLayoutLinesTurned) != 0
                                           : turnCrossedLeaders(entity, context, false);
  const OdGeVector3d xAxis = unitOr(context.planeXAxis, OdGeVector3d::kXAxis);

  if (m_contentType == 1 && context.hasBlock && context.block) {
    OdDbObjectPtr block;
    if (context.block->blockId.isNull() ||
        context.block->blockId.tryOpenReferenced(block, OdDb::kForRead, false) != eOk)
      return;
    OdMLeaderBlockContent& record = *context.block;
    const OdDbEntityPtr reference = makeContentBlockReference(entity, context, nullptr);
    const OdGeExtents3d extents = layoutBlockExtents(reference.get());
    // A connection kind of 0 measures from the middle of the drawn extents, any other from the
    // block's location.
    const OdGePoint3d anchor = context.blockConnection != 0
                                   ? record.location
                                   : middleOf(extents.minPoint(), extents.maxPoint());
    if (!(flags & kLayoutKeepLines)) regroupLinesBySide(context, xAxis, anchor, false);
    removeEmptyRoots(context);
    for (OdMLeaderRoot& root : context.roots) {
      const OdGeVector3d D = unitOr(root.doglegDirection, OdGeVector3d::kXAxis);
      const OdGePoint3d edge = context.blockConnection != 1 || m_doglegEnabled
                                   ? odMLeaderRayContentHit(reference.get(), anchor, -D)
                                   : anchor;
      // The ray runs from the anchor back towards the leader. If it meets the edge at x = -5, with
      // direction +X and length 2, the connection is at -7 and the dog-leg ends on the edge.
      root.connection = edge - D * root.doglegLength;
    }
    const OdGeVector3d normal = unitOr(record.normal, OdGeVector3d::kZAxis);
    OdGeMatrix3d scaling;
    scaling.setToScaling(record.scale);
    // The rightmost factor acts first: rotation, then the plane's orientation, scale and location.
    // Rebuilding the matrix here keeps it in step with the record's fields.
    record.transform = OdGeMatrix3d::translation(record.location.asVector()) * scaling *
                       OdGeMatrix3d::planeToWorld(normal) *
                       OdGeMatrix3d::rotation(record.rotation, OdGeVector3d::kZAxis);
  } else if (m_contentType == 2 && context.hasText && context.text) {
    const OdDbMTextPtr text = makeContentMText(entity, context);
    const OdGeVector3d d = unitOr(text->direction(), OdGeVector3d::kXAxis);
    const OdGeVector3d u = unitOr(text->normal().crossProduct(d), OdGeVector3d::kYAxis);
    OdGePoint3d c[4];
    odMLeaderTextBoxCorners(text.get(), c);
    const bool vertical = m_textAttachmentDirection != 0;
    bool regrouped = false;
    if (!(flags & kLayoutKeepLines))
      regrouped = regroupLinesBySide(context, vertical ? u : d, middleOf(c[0], c[2]), vertical);
    removeEmptyRoots(context);
    for (std::size_t i = 0; i < context.roots.size(); ++i) {
      OdMLeaderRoot& root = context.roots[i];
      const OdGeVector3d D = unitOr(root.doglegDirection, d);
      if (vertical) {
        // A root above the text (its direction down towards it) meets the top side.
        root.connection = u.dotProduct(D) < 0.0 ? middleOf(c[0], c[1]) + u * context.landingGap
                                                : middleOf(c[2], c[3]) - u * context.landingGap;
        continue;
      }
      // The dog-leg points towards the text, so a root on the left has a direction along the
      // text's own.
      const bool left = d.dotProduct(D) >= 0.0;
      // When all of this holds, the first root keeps its stored connection point; a line turned or
      // regrouped in this run, or a scale of 1, makes it computed again.
      if (!left && isAnnotativeMLeader(entity) && std::fabs(context.scale - 1.0) > kLayoutZero &&
          !regrouped && !turned && i == 0 && context.textAlignment != 0)
        continue;
      // With the top left corner at (10,20), direction +X, gap 1 and length 4, this point is
      // (5,20). Attachment kind 1 with a text height of 2 lowers it to (5,19), and the dog-leg
      // ends at (9,19), one gap short of the text.
      const OdGePoint3d corner =
          (left ? c[0] : c[1]) - D * (context.landingGap + root.doglegLength);
      root.connection = odMLeaderAttachmentOffset(
          corner, u, left ? context.textLeftAttachment : context.textRightAttachment, text.get());
    }
  }
}

void OdDbMLeaderImpl::runPendingUpdate(OdDbObject* entity) {
  // The flags are taken and cleared before the work, so a layout that throws does not leave them
  // set for the next close. Flags of zero still run the full layout.
  const OdUInt32 flags = m_pendingUpdate;
  m_pendingUpdate = 0;
  if (!isAnnotativeMLeader(entity)) {
    recomputeLayout(entity, m_context, flags);
    return;
  }
  odDbTakeFiledScaleRecords(entity, m_scaleRecordsTaken);
  const OdDbContextDataSet::Contexts* records = annotationScaleRecords();
  if (!records) return;
  for (const OdDbObjectContextDataPtr& each : *records) {
    // Records of another kind are passed over. The same flags apply to all the others, as each
    // scale has its own lines and connection points.
    auto* record = dynamic_cast<OdDbMLeaderObjectContextData*>(each.get());
    if (!record) continue;
    recomputeLayout(entity, record->context, flags);
    // The default scale's context stands for the multileader in its own fields too.
    if (record->fetchIsDefault()) m_context = record->context;
  }
}

void OdDbMLeader::closeHook() {
  OdDbMLeaderImpl* impl = OdDbMLeaderImpl::getImpl(this);
  const OdDbDatabase* db = impl->database();
  const bool loading = db && db->isBeingLoaded();
  // The style tells its multileaders of its changes: from the first close on, and while the
  // multileader is not erased.
  if (!loading && !isUndoing() && db && !impl->m_styleId.isNull() &&
      (isNewObject() || eraseStatusToggled())) {
    try {
      OdDbObjectPtr style = impl->m_styleId.openObject(OdDb::kForWrite);
      if (OdDbMLeaderStyle::cast(style.get())) {
        if (isMarkedErased())
          style->detachPersistentReactorId(selfId());
        else
          style->attachPersistentReactorId(selfId());
      }
    } catch (const OdError&) {
      // A style that cannot be opened for write tells nothing; the multileader keeps its values.
    }
  }
  // A modified multileader that is erased is not laid out, and neither is one being loaded or
  // undone, so the stored results stand. Without a database the layout still runs, but the breaks
  // are left alone.
  if (!loading && !isUndoing() && (isNewObject() || (isModified() && !isMarkedErased()))) {
    try {
      impl->runPendingUpdate(this);
      // The breaks come after the layout, so they are updated with the new connection points in
      // place; if the layout throws, they are skipped.
      if (db) updateBreaks();
    } catch (const OdError&) {
      // A layout that cannot be made (a content that does not open) keeps the stored one.
    }
  }
  OdDbEntity::closeHook();
}
