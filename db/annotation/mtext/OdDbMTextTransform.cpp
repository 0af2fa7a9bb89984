// Moving, rotating, scaling and mirroring multiline text. A mirror either negates the normal
// (MIRRTEXT on: mirror writing) or keeps the text readable: a left-right mirror turns the
// direction round and swaps the attachment's left and right, an up-down mirror swaps its top and
// bottom rows.
#include <cmath>
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/text/OdDbTextContextData.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdError.h"

namespace {
OdGeVector3d unitOr(const OdGeVector3d& v, const OdGeVector3d& fallback) {
  const double length = v.length();
  if (!std::isfinite(length) || length <= OdGeDefaultTol) return fallback;
  return std::fabs(length - 1.0) > OdGeDefaultTol ? v / length : v;
}

// Whether a mirror that took the old direction `before` (in its old plane) to `after` (in its
// new plane) is best undone by turning the text round rather than upside down.
bool leftRightMirror(const OdGeVector3d& before, const OdGeVector3d& after) {
  const double rx = before.x, ry = before.y, ux = after.x, uy = after.y;
  const bool rxPositive = rx > OdGeDefaultTol, rxNegative = rx < -OdGeDefaultTol, rxZero = !rxPositive && !rxNegative;
  const bool uxZero = std::fabs(ux) <= OdGeDefaultTol;
  return (rxPositive && (ux < -OdGeDefaultTol || (uxZero && uy < -OdGeDefaultTol))) || (rxNegative && ux > OdGeDefaultTol) ||
         (rxNegative && uxZero && uy > OdGeDefaultTol) || (rxZero && ry > OdGeDefaultTol && ux < -OdGeDefaultTol) ||
         (rxZero && ry < -OdGeDefaultTol && ux > OdGeDefaultTol) ||
         (std::fabs(ux - rx) <= OdGeDefaultTol && std::fabs(std::fabs(ry) + std::fabs(uy) - 2.0) <= OdGeDefaultTol &&
          std::fabs(ry + uy) <= OdGeDefaultTol);
}

int swapLeftRight(int attachment) {
  const int across = (attachment - 1) % 3;
  return across == 0 ? attachment + 2 : across == 2 ? attachment - 2 : attachment;
}
int swapTopBottom(int attachment) {
  const int row = (attachment - 1) / 3;
  return row == 0 ? attachment + 6 : row == 2 ? attachment - 6 : attachment;
}
}  // namespace

void OdDbMTextImpl::transformData(const OdGeMatrix3d& xform, bool mirrorText) {
  m_location.transformBy(xform);
  const OdGeVector3d oldDirection = m_direction, oldNormal = m_normal;
  const OdGeVector3d oldUp = m_normal.crossProduct(m_direction);
  m_direction = unitOr(xform * m_direction, m_direction);
  m_normal = unitOr(xform * m_normal, m_normal);
  const double scale = (xform * OdGeVector3d::kXAxis).length();
  if (std::isfinite(scale) && scale > OdGeDefaultTol) {
    m_textHeight *= scale;
    m_width *= scale;
    if (m_columnType != 0) m_columnWidth *= scale;
  }
  const OdGeVector3d newDirection = xform * oldDirection;
  const bool mirrored = newDirection.crossProduct(xform * oldUp).dotProduct(m_normal) < 0.0;
  m_cachedLayout.clear();
  if (!mirrored) return;
  if (mirrorText) {
    m_normal = -m_normal;
    return;
  }
  const OdGeVector3d after = OdGeMatrix3d::worldToPlane(m_normal) * newDirection;
  const OdGeVector3d before = OdGeMatrix3d::worldToPlane(oldNormal) * oldDirection;
  const int attachment = m_attachment >= 1 && m_attachment <= 9 ? m_attachment : 1;
  if (leftRightMirror(before, after)) {
    m_direction = -m_direction;
    m_attachment = OdUInt8(swapLeftRight(attachment));
  } else {
    m_attachment = OdUInt8(swapTopBottom(attachment));
  }
}

OdResult OdDbMText::transformByDefault(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  OdDbDatabase* db = hostDatabase();
  if (!db) throw OdError(eNoDatabase);
  const bool mirrorText = OdDbDatabaseImpl::getImpl(db)->m_header.mirrtext;
  OdDbMTextImpl* record = static_cast<OdDbMTextImpl*>(impl());
  record->transformData(xform, mirrorText);
  transformScaleRecords(xform);
  transformXdataByMatrix(xform);
  return eOk;
}

void OdDbMText::transformScaleRecords(const OdGeMatrix3d& xform) {
  OdDbMTextImpl* record = OdDbMTextImpl::getImpl(this);
  odDbTakeFiledScaleRecords(this, record->m_scaleRecordsTaken);
  const OdDbContextDataSet::Contexts* records = record->annotationScaleRecords();
  if (!records) return;
  // Each scale's place and direction move with the text; its box grows as the text does.
  for (const OdDbObjectContextDataPtr& each : *records) {
    auto* scaled = dynamic_cast<OdDbMTextObjectContextData*>(each.get());
    if (!scaled) continue;
    scaled->m_location.transformBy(xform);
    OdGeVector3d direction = scaled->m_xDirection;
    direction.transformBy(xform);
    const double factor = direction.length();
    if (factor > OdGeDefaultTol) {
      scaled->m_xDirection = direction / factor;
      scaled->m_definedWidth *= factor;
      scaled->m_definedHeight *= factor;
      scaled->m_actualWidth *= factor;
      scaled->m_actualHeight *= factor;
    }
  }
}
