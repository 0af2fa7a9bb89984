// Where a multiline text's box stands: its corners in the world (with and without margins),
// moving its attachment point without moving the text, and its plane.
#include <cmath>
#include "db/annotation/mtext/OdDbMText.h"
#include "db/annotation/mtext/OdMTextBackground.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "gi/OdGiTextServices.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePlane.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
bool isSet(double v) { return std::fabs(v) > OdGeDefaultTol; }

const OdDbMTextImpl& mtextFields(const OdDbMText* text) {
  return *static_cast<const OdDbMTextImpl*>(text->impl());
}

// Lays the text out as it draws, measured with the drawing's fonts when the font services are
// there and estimated otherwise.
OdMTextLayout measured(const OdDbMText* text) {
  const OdDbMTextImpl& record = mtextFields(text);
  OdDbDatabase* db = text->hostDatabase();
  OdStaticRxObject<OdGiContextForDbDatabase> context;
  const bool fonts = db && !odGiTextServices().isNull();
  if (fonts) context.bindDatabase(db, false);
  OdMTextLayout layout;
  OdMTextLayoutParams params = record.layoutParams(db);
  const OdString contents = record.shownContents(text, params.hasTextField);
  odLayOutMText(fonts ? &context : nullptr, contents, params, layout);
  if (fonts) context.bindDatabase(nullptr, false);
  return layout;
}

// The width and height of the text box: the reference width and defined height where set, else
// what the layout measured.
void boxSize(const OdDbMTextImpl& record, const OdMTextLayout& layout, double& width,
             double& height) {
  if (isSet(record.m_width)) {
    height = isSet(record.m_definedHeight) ? record.m_definedHeight
             : isSet(layout.actualHeight)  ? layout.actualHeight
                                           : record.m_textHeight;
  } else {
    height = std::max(record.m_definedHeight, layout.actualHeight);
    if (!isSet(height)) height = record.m_textHeight;
  }
  width = isSet(record.m_width) && record.m_columnType == 0 ? record.m_width : layout.actualWidth;
}

OdGeVector3d yAxisOf(const OdDbMTextImpl& record) {
  return record.m_normal.crossProduct(record.m_direction).normal();
}
}  // namespace

void OdDbMText::boundingPoints(OdGePoint3d points[4]) const {
  assertReadEnabled();
  const OdDbMTextImpl& record = mtextFields(this);
  double width = 0.0, height = 0.0;
  boxSize(record, measured(this), width, height);
  OdGePoint3d corners[4];
  odMTextBoxCornersAtAttachment(width, height, record.m_attachment, corners);
  const OdGeVector3d y = yAxisOf(record);
  for (int i = 0; i < 4; ++i)
    points[i] = record.m_location + record.m_direction * corners[i].x + y * corners[i].y;
}

void OdDbMText::laidOutSize(double& width, double& height) const {
  assertReadEnabled();
  const OdMTextLayout layout = measured(this);
  width = layout.actualWidth;
  height = layout.actualHeight;
}

void OdDbMText::boxCorners(OdGePoint3d points[4], double xMargin, double yMargin) const {
  assertReadEnabled();
  OdGePoint3d q[4];
  boundingPoints(q);
  const OdMTextLayout layout = measured(this);
  const double w = layout.actualWidth, h = layout.actualHeight;
  OdGeVector3d right = q[1] - q[0], up = q[0] - q[2];
  const double boxWidth = right.length(), boxHeight = up.length();
  right = boxWidth > 1e-300 ? right / boxWidth : mtextFields(this).m_direction;
  up = boxHeight > 1e-300 ? up / boxHeight : yAxisOf(mtextFields(this));
  // The measured text sits in the box by the attachment.
  OdGePoint3d start = q[2];
  const int attachment = mtextFields(this).m_attachment;
  const int across = (attachment - 1) % 3, row = (attachment - 1) / 3;
  if (across == 1) start += right * ((boxWidth - w) / 2.0);
  if (across == 2) start += right * (boxWidth - w);
  if (row == 0) start += up * (boxHeight - h);
  if (row == 1) start += up * ((boxHeight - h) / 2.0);
  points[0] = start + up * (h + yMargin) - right * xMargin;
  points[1] = start + up * (h + yMargin) + right * (w + xMargin);
  points[2] = start - right * xMargin - up * yMargin;
  points[3] = start + right * (w + xMargin) - up * yMargin;
}

OdResult OdDbMText::setAttachmentKeepPosition(int attachment) {
  if (attachment < 1 || attachment > 9) return eInvalidInput;
  assertWriteEnabled();
  OdDbMTextImpl& record = *static_cast<OdDbMTextImpl*>(impl());
  const int old = record.m_attachment >= 1 && record.m_attachment <= 9 ? record.m_attachment : 1;
  if (old == attachment) return eOk;
  const OdMTextLayout layout = measured(this);
  const double height = isSet(record.m_definedHeight) ? record.m_definedHeight
                        : isSet(layout.actualHeight)  ? layout.actualHeight
                                                      : record.m_textHeight;
  const double width =
      !isSet(record.m_width) || layout.lastColumn > 0 ? layout.actualWidth : record.m_width;
  // From the old point to the top left corner, then to the new point, in the text's axes.
  const auto offset = [&](int a, double& dx, double& dy) {
    const int across = (a - 1) % 3, row = (a - 1) / 3;
    dx = across == 1 ? width / 2.0 : across == 2 ? width : 0.0;
    dy = row == 1 ? height / 2.0 : row == 2 ? height : 0.0;
  };
  double oldX, oldY, newX, newY;
  offset(old, oldX, oldY);
  offset(attachment, newX, newY);
  const double dx = newX - oldX, dy = oldY - newY;
  // Along the text's own axes, so a text in a tilted plane stays in it.
  record.m_location += record.m_direction * dx + yAxisOf(record) * dy;
  record.m_attachment = OdUInt8(attachment);
  record.m_cachedLayout.clear();
  return eOk;
}

OdResult OdDbMText::planeOf(OdGePlane& plane) const {
  assertReadEnabled();
  const OdDbMTextImpl& record = mtextFields(this);
  plane.set(record.m_location, record.m_direction, yAxisOf(record));
  return eOk;
}

void OdDbMText::objectCoordinateSystem(OdGeMatrix3d& xform) const {
  assertReadEnabled();
  xform = OdGeMatrix3d::planeToWorld(mtextFields(this).m_normal);
}
