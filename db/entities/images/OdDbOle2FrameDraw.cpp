// Drawing an OLE frame: the object's picture (when its handler has one) stretched over the
// frame's rectangle, then the rectangle's outline as OLEFRAME asks. OLEHIDE hides the object of
// one space or of both; the outline stays.
#include <algorithm>
#include <cstdlib>
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/entities/images/OdDbOle2Frame.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiGeometry.h"
#include "gi/OdGiOmissionReport.h"

namespace {

// LL, UL, UR, LR, LL.
std::array<OdGePoint3d, 5> oleFrameOutline(const std::array<OdGePoint3d, 4>& position) {
  const auto& [ul, ur, ll, lr] = position;
  return {ll, ul, ur, lr, ll};
}

bool oleObjectShown(const OdDbOle2Frame& frame, const OdGiCommonDraw& draw) {
  if (draw.draggingNow()) return false;
  OdDbDatabase* db = frame.hostDatabase();
  if (!db || !db->appServices()) return true;
  const OdDbObjectId owner = frame.owningObjectId();
  switch (db->appServices()->getOLEHIDE()) {
    case 1:
      return owner == db->idOfPaperSpaceBlock();
    case 2:
      return owner == db->idOfModelSpaceBlock();
    case 3:
      return false;
    default:
      return true;
  }
}

bool oleOutlineShown(const OdDbOle2Frame& frame, const OdGiCommonDraw& draw) {
  const OdString text = odDbVariableDictionaryText(frame.hostDatabase(), u"OLEFRAME");
  const int setting = text.isEmpty() ? 2 : std::atoi(text.toUtf8().c_str());
  if (setting == 0) return false;
  if (setting == 1) return true;
  const OdGiContext* context = draw.drawContext();
  return !(context && context->plotOutputActive());
}

}  // namespace

bool OdDbOle2Frame::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  // The extents are the rectangle's; every other drawing goes on per viewport.
  if (worldDraw->regenerationKind() != kOdGiForExtents) return false;
  assertReadEnabled();
  const std::array<OdGePoint3d, 5> outline = oleFrameOutline(positionValue());
  worldDraw->worldGeometry().drawPolyline(5, outline.data());
  return true;
}

void OdDbOle2Frame::drawInViewportImpl(OdGiViewportDraw* viewportDraw) const {
  assertReadEnabled();
  const std::array<OdGePoint3d, 4> position = positionValue();
  const auto& [ul, ur, ll, lr] = position;
  if (oleObjectShown(*this, *viewportDraw)) {
    const OdGiRasterImagePtr picture = itemHandler()->picture();
    if (!picture.isNull() && picture->widthInPixels() > 0 && picture->heightInPixels() > 0) {
      // One pixel's step along a row and up a column.
      const OdGeVector3d u = (lr - ll) / double(picture->widthInPixels());
      const OdGeVector3d v = (ul - ll) / double(picture->heightInPixels());
      viewportDraw->viewportGeometry().drawRasterImageDc(ll, u, v, picture.get(), nullptr, 0);
    } else {
      // An object whose picture cannot be shown keeps its outline only: counted, and why when
      // its picture was refused.
      const OdString refusal = itemHandler()->pictureRefusal();
      if (refusal.isEmpty())
        odGiReportNotDrawn(viewportDraw->drawContext(), *this);
      else {
        OdString reason(u"OLE object not drawn: ");
        reason += refusal;
        odGiReportNotDrawnBecause(viewportDraw->drawContext(), *this, reason);
      }
    }
  }
  if (!oleOutlineShown(*this, *viewportDraw)) return;
  const std::array<OdGePoint3d, 5> outline = oleFrameOutline(position);
  viewportDraw->viewportGeometry().drawPolyline(5, outline.data());
}
