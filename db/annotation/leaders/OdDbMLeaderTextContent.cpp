// Text content taken over from a multiline text, and content placed against a leader root: the
// text hangs beside the root's dog-leg (or above or below it when leaders attach vertically),
// block content meets the root with the edge of what it draws.
#include <cmath>
#include "db/annotation/leaders/OdDbMLeader.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "platform/ge/OdGePlane.h"
#include "platform/kernel/OdError.h"

namespace {

// Differences in scale and distances up to this size count as none.
constexpr double kTextContentZero = 1e-10;

// A zero vector has no direction to normalise, so the caller names the axis to use in its place.
OdGeVector3d unitOrAxis(const OdGeVector3d& v, const OdGeVector3d& fallback) {
  return v.isZeroLength() ? fallback : v.normal();
}

// 0 left, 1 centre, 2 right: the column of a multiline text's attachment.
int horizontalColumnOf(const OdDbMText* text) { return (text->attachment() - 1) % 3; }

}  // namespace

// The step from a text's location to its content base point. With gap 2, width 10 and direction +X
// it is -2 along X for a left column, -7 for centre and -12 for right, before the left attachment
// moves it along the text's up direction. It reads direction and normal from the context, so those
// have to be current first.
OdGeVector3d odMLeaderTextContentOffset(const OdMLeaderContext& context, const OdDbMText* text) {
  if (!context.hasText || !context.text) return OdGeVector3d();
  const OdGeVector3d d = unitOrAxis(context.text->direction, OdGeVector3d::kXAxis);
  const OdGeVector3d u = unitOrAxis(context.text->normal.crossProduct(d), OdGeVector3d::kYAxis);
  OdGeVector3d offset = -d * context.landingGap;
  const int column = horizontalColumnOf(text);
  if (column == 1) offset -= d * (text->actualWidth() / 2.0);
  if (column == 2) offset -= d * text->actualWidth();
  const OdGePoint3d moved =
      odMLeaderAttachmentOffset(OdGePoint3d::kOrigin + offset, u, context.textLeftAttachment, text);
  return moved.asVector();
}

void OdDbMLeaderImpl::setTextContent(const OdDbObject* entity, OdMLeaderContext& context,
                                     const OdDbMText* text, const OdMLeaderContext* from) {
  // Remembered before content may be made below: text that was already there keeps its leaders'
  // layout, while new text is laid out at the end.
  const bool hadText = context.hasText && context.text;
  if (!hadText && m_contentType == 2 && !context.hasText) ensureContent(context, 2);
  if (!context.hasText || !context.text) throw OdError(eNotApplicable);
  OdMLeaderTextContent& record = *context.text;

  // Kept before the record is overwritten, as the dog-legs are turned further down only when the
  // direction really changed.
  const OdGeVector3d oldDirection = record.direction;
  record.normal = text->normal();
  record.direction = text->direction();
  record.textStyleId = text->textStyle();
  m_textStyleId = record.textStyleId;
  record.color = text->color();
  m_textColor = record.color;
  // The same column is kept in two countings: attachment 6 is column 2, stored as 3 here and as 2
  // in `context.textAlignment`.
  record.alignment = OdInt16(horizontalColumnOf(text) + 1);
  record.lineSpacingStyle = OdInt16(text->lineSpacingStyle());
  record.lineSpacingFactor = text->lineSpacingFactor();
  record.contents = text->contents();
  record.backgroundFill = text->backgroundFillOn();
  record.backgroundColor = text->backgroundFillColor();
  record.backgroundScale = text->backgroundScaleFactor();
  record.useBackgroundColor = text->useBackgroundColorOn();
  record.columnType = OdInt16(text->columnType());
  record.columnWidth = text->columnWidth();
  record.columnGutter = text->columnGutterWidth();
  record.columnAutoHeight = text->columnAutoHeight();
  // Cleared in every case, so that heights of an earlier text do not stay behind when the new one
  // has none of its own.
  record.columnHeights.clear();
  if (record.columnType == 2 && !record.columnAutoHeight)
    for (int i = 0; i < text->columnCount(); ++i)
      record.columnHeights.push_back(text->columnHeight(i));
  context.textAlignment = OdInt16(horizontalColumnOf(text));

  context.textHeight = text->textHeight();
  // Text taken from a context of another scale only has its height converted: 2.5 at scale 50
  // becomes 5 at scale 100. The return leaves this context's location and base point alone. The
  // old scale is tested against zero because it divides.
  if (from && std::fabs(from->scale - context.scale) > kTextContentZero &&
      !static_cast<const OdDbEntityImpl*>(OdDbObjectImpl::getImpl(text))->isAnnotative(text) &&
      std::fabs(from->scale) > kTextContentZero) {
    context.textHeight *= context.scale / from->scale;
    return;
  }

  const OdGeVector3d normal = context.planeNormal();
  // The text may stand off the context's plane, so its location is dropped onto it along the
  // normal.
  OdGePoint3d P = text->location().orthoProject(OdGePlane(context.planeOrigin, normal));
  const OdGeVector3d O = odMLeaderTextContentOffset(context, text);
  if (!record.direction.isEqualTo(oldDirection) && !context.roots.empty()) {
    record.rotation = text->rotation();
    m_pendingUpdate = kPendingLayout;
    const OdGeVector3d d = unitOrAxis(record.direction, OdGeVector3d::kXAxis);
    std::vector<OdGeVector3d> oldDirections;
    for (OdMLeaderRoot& root : context.roots) {
      oldDirections.push_back(root.doglegDirection);
      root.doglegDirection = d;
    }
    if (context.textAlignment == 0) {
      const OdMLeaderRoot& first = context.roots.front();
      // Left-aligned text is placed from the first root instead of its own location: taking `O`
      // off here makes `P + O` below land on the end of the dog-leg.
      P = first.connection + (m_doglegEnabled ? d * first.doglegLength : OdGeVector3d()) - O;
      for (std::size_t i = 1; i < context.roots.size(); ++i) {
        // Roots that pointed the same way as the first stay on its side; the others face it from
        // across the text.
        if (oldDirections[i].isEqualTo(oldDirections[0])) continue;
        OdMLeaderRoot& root = context.roots[i];
        root.doglegDirection = -root.doglegDirection;
        const double apart = root.connection.distanceTo(first.connection);
        // Keeps the old distance along the new direction. With the first root at the origin, +X as
        // direction and a distance of 20, this root goes to (20,0,0) and its dog-leg points back
        // along -X.
        if (apart > kTextContentZero)
          root.connection = first.connection - root.doglegDirection * apart;
      }
    }
  }
  record.location = P;
  context.contentBasePoint = P + O;
  if (hadText || context.roots.empty()) return;

  OdMLeaderRoot& first = context.roots.front();
  if (first.attachmentDirection == 1) first.doglegLength = 0.0;
  const OdGePoint3d before = first.connection;
  // The layout may move the connection or change the roots, so the root is fetched again
  // afterwards and the text is shifted by the difference from `before`.
  recomputeLayout(entity, context, kLayoutKeepLines);
  if (context.roots.empty()) return;
  const OdMLeaderRoot& laidOut = context.roots.front();
  record.location += before - laidOut.connection;
  context.contentBasePoint = record.location + O - laidOut.doglegDirection * context.landingGap;
  if (laidOut.attachmentDirection == 1 && context.textAlignment == 1) {
    const OdGeVector3d d = unitOrAxis(record.direction, OdGeVector3d::kXAxis);
    context.contentBasePoint +=
        unitOrAxis(record.normal.crossProduct(d), OdGeVector3d::kYAxis) * context.textHeight;
  }
}

void OdDbMLeaderImpl::layoutContentAtRoot(const OdDbObject* entity, OdMLeaderContext& context,
                                          const OdGePoint3d& point,
                                          const OdGeVector3d& rootDirection) const {
  const OdGeVector3d D = unitOrAxis(rootDirection, OdGeVector3d::kXAxis);
  if (context.hasText && context.text) {
    // The text is built as an entity first because its width and axes are needed to place it; only
    // the resulting location is written back.
    const OdDbMTextPtr text = makeContentMText(entity, context);
    const OdGeVector3d d = unitOrAxis(text->direction(), OdGeVector3d::kXAxis);
    const OdGeVector3d u = unitOrAxis(text->normal().crossProduct(d), OdGeVector3d::kYAxis);
    OdGePoint3d location;
    if (m_textAttachmentDirection != 0) {
      // With gap 2 and text height 3 the location goes 5 up from the point when the root direction
      // runs down the text, and 2 down from it otherwise.
      location = D.dotProduct(u) < 0.0 ? point + u * (context.landingGap + context.textHeight)
                                       : point - u * context.landingGap;
    } else {
      const double width = odMLeaderTextLaidOutWidth(text.get());
      const bool left = D.dotProduct(d) > 0.0;
      // With dog-leg 8, gap 2 and width 10, text along the root direction starts 10 past the
      // point. On the other side it starts 20 back and ends 10 back, leaving the same gap.
      location = left ? point + d * (m_doglegLength + context.landingGap)
                      : point - d * (width + m_doglegLength + context.landingGap);
      // So far the location is the text's left edge; centred and right-aligned text is located at
      // its middle or right edge, so it moves by half or all of the width.
      if (context.textAlignment == 1) location += d * (width / 2.0);
      if (context.textAlignment == 2) location += d * width;
      // Up by what the side's attachment moves a point down the text.
      const OdGePoint3d down = odMLeaderAttachmentOffset(
          location, u, left ? context.textLeftAttachment : context.textRightAttachment, text.get());
      location += location - down;
    }
    context.text->location = location;
  } else if (context.hasBlock && context.block && !context.block->blockId.isNull()) {
    placeBlockContent(entity, context, point);
  } else if (context.text) {
    // Content that is not fully set up, such as a block with no id, has nothing to measure and
    // simply takes the root's point.
    context.text->location = point;
  } else if (context.block) {
    context.block->location = point;
  }
}
