/*
 * Takes a snapshot of a view and compares two snapshots property by property, giving a mask with
 * one bit per group that differs. The caller's accumulated `changed` word is neither filled nor
 * compared here.
 */
#include "gs/cache/ViewportPropsRecord.h"
#include <limits>
#include "gs/OdGsViewImpl.h"

ViewportPropsRecord ViewportPropsRecord::of(const OdGsViewImpl& view) {
  ViewportPropsRecord record;
  record.viewportObject = view.viewportObjectId();
  record.valid = 1;
  record.worldToEye = view.worldToEyeMatrix();
  record.position = view.position();
  record.target = view.target();
  record.upVector = view.upVector();
  record.direction = view.position() - view.target();
  // The field is centred on zero: a width of 20 and a height of 10 give (-10, -5) to (10, 5).
  const double halfWidth = view.fieldWidth() / 2.0;
  const double halfHeight = view.fieldHeight() / 2.0;
  record.fieldMin = OdGePoint2d(-halfWidth, -halfHeight);
  record.fieldMax = OdGePoint2d(halfWidth, halfHeight);
  // A disabled clip is stored as the largest double, so switching clipping on or off shows as a
  // change while two disabled clips compare equal.
  constexpr double kNoClip = std::numeric_limits<double>::max();
  record.frontClip = view.isFrontClipEnabled() ? view.frontClip() : kNoClip;
  record.backClip = view.isBackClipEnabled() ? view.backClip() : kNoClip;
  record.frozenLayers = view.frozenLayers();
  record.lineweightScale = view.lineweightToDcScale();
  record.renderMode = static_cast<OdUInt32>(view.renderMode());
  record.perspective = view.isPerspective() ? 1 : 0;
  return record;
}

OdUInt32 ViewportPropsRecord::changesFrom(const ViewportPropsRecord& other) const {
  // An empty record has nothing to compare. The mask returned leaves out kLayerChanged, which lies
  // above it.
  if (!isValid() || !other.isValid()) return kEverything;
  OdUInt32 changes = 0;
  if (viewportObject != other.viewportObject) changes |= kViewportObject;
  if (!worldToEye.isEqualTo(other.worldToEye)) changes |= kWorldToEye;
  // Moving position and target by the same vector sets 0x800 and 0x1000 but leaves the direction
  // bit 0x4000 clear.
  if (!position.isEqualTo(other.position)) changes |= kPosition;
  if (!target.isEqualTo(other.target)) changes |= kTarget;
  if (!upVector.isEqualTo(other.upVector)) changes |= kUpVector;
  if (!direction.isEqualTo(other.direction)) changes |= kDirection;
  if (!fieldMin.isEqualTo(other.fieldMin) || !fieldMax.isEqualTo(other.fieldMax)) changes |= kField;
  if (frontClip != other.frontClip || backClip != other.backClip) changes |= kClipping;
  // The order counts too: the same layers listed differently are a change.
  if (frozenLayers != other.frozenLayers) changes |= kFrozenLayers;
  if (lineweightScale != other.lineweightScale) changes |= kLineweightScale;
  if (renderMode != other.renderMode) changes |= kRenderMode;
  if (perspective != other.perspective) changes |= kPerspective;
  return changes;
}
