// A multileader moved, turned, scaled or mirrored: every context takes the matrix; a mirrored
// block turns its text alignment round, mirrored text keeps reading forward unless MIRRTEXT
// asks for mirrored text, and text is laid out again against its first leader.
#include <cmath>
#include "db/annotation/leaders/OdDbMLeader.h"
#include "db/annotation/leaders/OdDbMLeaderContextRecord.h"
#include "db/annotation/mtext/OdDbMText.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/symboltables/styles/OdDbMLeaderStyle.h"
#include "platform/kernel/OdError.h"

namespace {

constexpr double kTransformZero = 1e-10;

// The side of `column` (0 left, 1 centre, 2 right) a text's location stands on, as a share of
// its width along its direction: mirrored, the location is on the other side.
double mirroredLocationShare(int column) { return column == 0 ? 1.0 : column == 2 ? -1.0 : 0.0; }

}  // namespace

void OdDbMLeaderImpl::adjustTextOnlyPlacement(OdMLeaderContext& context) const {
  if (m_styleId.isNull() || (m_overrideFlags & kOverrideLandingGap) || !context.roots.empty() ||
      !context.hasText || !context.text)
    return;
  OdDbObjectPtr object;
  if (m_styleId.tryOpenReferenced(object, OdDb::kForRead, false) != eOk) return;
  const OdDbMLeaderStyle* style = OdDbMLeaderStyle::cast(object.get());
  if (!style) return;
  OdMLeaderTextContent& text = *context.text;
  const OdGeVector3d across = text.normal.crossProduct(text.direction);
  if (across.isZeroLength()) return;
  text.location += across.normal() * (0.5 * (context.textHeight - style->fetchTextHeight()));
}

void OdDbMLeaderImpl::transformContext(const OdDbObject* entity, OdMLeaderContext& context,
                                       const OdGeMatrix3d& xform, bool ownContext) {
  const OdDbDatabase* db = database();
  const OdGeVector3d ucsX = db ? db->getUCSXDIR() : OdGeVector3d::kXAxis;
  const OdGeVector3d ucsY = db ? db->getUCSYDIR() : OdGeVector3d::kYAxis;
  const bool xBefore = context.planeXAxis.dotProduct(ucsX) < 0.0;
  const OdGeVector3d oldTextDirection =
      context.text ? context.text->direction : OdGeVector3d::kXAxis;
  const OdGeVector3d lastRootDirection =
      context.roots.empty() ? OdGeVector3d() : context.roots.back().doglegDirection;

  context.transformBy(xform);
  const bool xAfter = context.planeXAxis.dotProduct(ucsX) < 0.0;
  const bool yAfter = context.planeYAxis.dotProduct(ucsY) < 0.0;
  const bool mirrors = xform.det() < 0.0;

  if (context.hasBlock && context.block) {
    OdMLeaderBlockContent& block = *context.block;
    // A mirror shows as a negative X scale of the block's placement.
    const bool wasMirrored = block.scale.sx < 0.0;
    const bool isMirrored = block.transform.det() < 0.0;
    if (wasMirrored != isMirrored) {
      block.scale.sx = -block.scale.sx;
      if (context.textAlignment == 0)
        context.textAlignment = 2;
      else if (context.textAlignment == 2)
        context.textAlignment = 0;
      m_overrideFlags |= kOverrideTextAlignment;
    }
    if (!block.blockId.isNull()) placeBlockContent(entity, context, block.location);
    if (yAfter != xAfter) {
      if (xAfter == xBefore) {
        context.planeYAxis = -context.planeYAxis;
      } else {
        context.planeXAxis = -context.planeXAxis;
        // The entity's flag goes with its own context, once.
        if (ownContext) m_textDirectionNegative = !m_textDirectionNegative;
      }
    }
  }

  if (!context.hasText || !context.text || !mirrors) return;
  // Mirrored: with MIRRTEXT (or outside a drawing) the text is mirrored with the rest, its
  // normal turned over; otherwise it is turned back to read forward.
  OdMLeaderTextContent& text = *context.text;
  bool alignmentFlipped = false;
  if (!db || OdDbDatabaseImpl::getImpl(db)->m_header.mirrtext) {
    text.normal = -text.normal;
  } else {
    const OdDbMTextPtr shown = makeContentMText(entity, context);
    const double width = shown.isNull() ? 0.0 : odMLeaderTextLaidOutWidth(shown.get());
    if (xAfter != xBefore) {
      text.direction = -text.direction;
      const bool rootOnLeft = lastRootDirection.dotProduct(oldTextDirection) >= 0.0;
      if (!context.roots.empty() && context.textAlignment == 0 && rootOnLeft) {
        context.textAlignment = 2;
        alignmentFlipped = true;
      } else if (!context.roots.empty() && context.textAlignment == 2 && !rootOnLeft) {
        context.textAlignment = 0;
        alignmentFlipped = true;
      }
      if (alignmentFlipped)
        context.contentBasePoint -= text.direction * (width + 2.0 * context.landingGap);
      // The location stood on one side of the text; mirrored it stands on the other.
      const int column = text.alignment >= 1 && text.alignment <= 3 ? text.alignment - 1 : 0;
      text.location -= text.direction * (width * mirroredLocationShare(column));
    }
  }
  if (alignmentFlipped) return;
  adjustTextOnlyPlacement(context);
  if (!context.roots.empty()) {
    const OdMLeaderRoot& first = context.roots.front();
    layoutContentAtRoot(entity, context, first.connection, first.doglegDirection);
  }
}

OdResult OdDbMLeader::transformByDefault(const OdGeMatrix3d& xform) {
  if (!xform.isUniScaledOrtho()) return eCannotScaleNonUniformly;
  assertWriteEnabled();
  OdDbMLeaderImpl& m = *OdDbMLeaderImpl::getImpl(this);
  const double factor = xform.scale();
  if (std::fabs(factor - 1.0) > kTransformZero) {
    m.m_overrideFlags |= OdDbMLeaderImpl::kOverrideScaleFactor;
    m.m_doglegLength *= factor;
  }
  m.transformContext(this, m.m_context, xform, true);
  // Every scale's context moves with the multileader.
  odDbTakeFiledScaleRecords(this, m.m_scaleRecordsTaken);
  if (OdDbContextDataSet::Contexts* records = m.annotationScaleRecords()) {
    for (const OdDbObjectContextDataPtr& each : *records)
      if (auto* scaled = dynamic_cast<OdDbMLeaderObjectContextData*>(each.get()))
        m.transformContext(this, scaled->context, xform, false);
  }
  transformXdataByMatrix(xform);
  return eOk;
}

OdResult OdDbMLeader::getTransformedCopyDefault(const OdGeMatrix3d& xform,
                                                OdDbEntityPtr& copy) const {
  if (!xform.isUniScaledOrtho()) return eExplodeBeforeTransform;
  return OdDbEntity::getTransformedCopyDefault(xform, copy);
}
