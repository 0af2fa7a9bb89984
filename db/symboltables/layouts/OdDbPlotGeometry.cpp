// What follows from a page setup: the scale when it asks to scale to fit, the paper image origin
// and the plot origin that centres the plot on the printable area. The view that is plotted is
// read through its OdAbstractViewPE, so any object that carries a view serves.
#include <algorithm>
#include <cmath>
#include <optional>
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/layouts/OdDbPaperGeometry.h"
#include "db/symboltables/layouts/OdDbPlotSettings.h"
#include "db/symboltables/layouts/OdDbPlotSettingsValidator.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "gs/OdDbBaseDatabasePE.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

namespace {
// The plotted view: its object, the reference point the paper image origin is measured from.
struct PlottedView {
  OdDbObjectPtr object;
  OdGePoint3d reference;
};

// Eye coordinates of a parallel view: origin at the target, x to the right, y up, z towards
// the viewer.
class EyeTransform {
 public:
  EyeTransform(const OdGePoint3d& target, const OdGeVector3d& direction, const OdGeVector3d& up)
      : m_target(target) {
    m_z = direction.isZeroLength() ? OdGeVector3d::kZAxis : direction.normal();
    OdGeVector3d y = up - m_z * up.dotProduct(m_z);
    if (y.isZeroLength()) y = m_z.perpVector();
    m_y = y.normal();
    m_x = m_y.crossProduct(m_z);
  }
  OdGePoint3d toEye(const OdGePoint3d& point) const {
    const OdGeVector3d v = point - m_target;
    return OdGePoint3d(v.dotProduct(m_x), v.dotProduct(m_y), v.dotProduct(m_z));
  }

 private:
  OdGePoint3d m_target;
  OdGeVector3d m_x, m_y, m_z;
};

OdDbObjectPtr openOrThrow(const OdDbObjectId& id) {
  if (id.isNull()) throw OdError(eNullObjectId);
  return id.openReferencedOrThrow(OdDb::kForRead);
}

template <class T>
OdSmartPtr<T> openPlotObjectAs(const OdDbObjectId& id) {
  OdDbObjectPtr object = openOrThrow(id);
  if (!object->isKindOf(T::desc())) odThrowNotThatKindOfClass(object->isA(), T::desc());
  return OdSmartPtr<T>(static_cast<T*>(object.get()));
}

// The view the space plots, or nothing when the drawing has none for it yet: a file without
// tables (an R12 drawing of entities alone) has no active viewport, and its model layout is
// made before one is. That is an ordinary answer, not a fault, so it is no exception.
std::optional<PlottedView> spaceView(OdDbDatabase* db, bool modelType) {
  if (modelType) {
    const OdDbObjectId activeId =
        openPlotObjectAs<OdDbViewportTable>(db->idOfViewportTable())->activeRecordId();
    if (activeId.isNull()) return std::nullopt;
    OdSmartPtr<OdDbViewportTableRecord> record =
        openPlotObjectAs<OdDbViewportTableRecord>(activeId);
    return PlottedView{OdDbObjectPtr(record.get()), record->target()};
  }
  const OdDbObjectId blockId = db->idOfPaperSpaceBlock();
  if (blockId.isNull()) return std::nullopt;
  const OdDbObjectId layoutId = openPlotObjectAs<OdDbBlockTableRecord>(blockId)->getLayoutId();
  if (layoutId.isNull()) return std::nullopt;
  const OdDbObjectId overallId = openPlotObjectAs<OdDbLayout>(layoutId)->overallViewportId();
  if (overallId.isNull()) return std::nullopt;
  OdSmartPtr<OdDbViewport> viewport = openPlotObjectAs<OdDbViewport>(overallId);
  return PlottedView{OdDbObjectPtr(viewport.get()), viewport->viewTargetPoint()};
}

OdAbstractViewPEPtr viewExtensionOf(const OdRxObject* object) {
  OdAbstractViewPEPtr pe;
  if (OdAbstractViewPE::desc())
    pe = OdAbstractViewPEPtr(object->isA()->getX(OdAbstractViewPE::desc()));
  if (pe.isNull()) odThrowNotThatKindOfClass(object->isA(), OdAbstractViewPE::desc());
  return pe;
}

// The extents of what the view shows, as a rectangle of its eye coordinates.
bool eyeExtents(const OdAbstractViewPE& pe, const OdRxObject* view, const EyeTransform& eye,
                OdGePoint2d& min, OdGePoint2d& max) {
  OdGeExtents3d world;
  if (!pe.viewportObjectExtents(view, world, 0) || !world.isValidExtents()) return false;
  const OdGePoint3d& a = world.minPoint();
  const OdGePoint3d& b = world.maxPoint();
  OdGeExtents3d box;
  for (int corner = 0; corner < 8; ++corner)
    box.addPoint(eye.toEye(
        OdGePoint3d(corner & 1 ? b.x : a.x, corner & 2 ? b.y : a.y, corner & 4 ? b.z : a.z)));
  min = OdGePoint2d(box.minPoint().x, box.minPoint().y);
  max = OdGePoint2d(box.maxPoint().x, box.maxPoint().y);
  return true;
}

void ordered(const OdGePoint2d& a, const OdGePoint2d& b, OdGePoint2d& min, OdGePoint2d& max) {
  min = OdGePoint2d(std::min(a.x, b.x), std::min(a.y, b.y));
  max = OdGePoint2d(std::max(a.x, b.x), std::max(a.y, b.y));
}

bool looksStraightDown(const OdGeVector3d& direction) {
  if (direction.isZeroLength()) return false;
  const OdGeVector3d unit = direction.normal();
  return std::abs(unit.x) <= 1e-10 && std::abs(unit.y) <= 1e-10 && std::abs(unit.z - 1.0) <= 1e-10;
}

OdResult recompute(OdDbPlotSettings* settings) {
  OdDbPlotSettingsImpl* impl = odDbPlotSettingsForWrite(settings);
  OdDbDatabase* db = settings->hostDatabase();
  if (!db) return eNoDatabase;
  const bool modelType = impl->hasFlag(OdDbPlotSettingsImpl::kModelType);
  const bool useStandard = impl->hasFlag(OdDbPlotSettingsImpl::kUseStandardScale);
  const bool scaleToFit = useStandard && impl->m_standardScaleType == 0;
  const bool centred = impl->hasFlag(OdDbPlotSettingsImpl::kPlotCentered);
  const OdInt16 plotType = impl->m_plotType;

  std::optional<PlottedView> spaced = spaceView(db, modelType);
  if (!spaced) return eNullObjectId;
  PlottedView& plotted = *spaced;
  if (plotType == 3) {
    const OdDbObjectId viewId =
        openPlotObjectAs<OdDbSymbolTable>(db->idOfViewTable())->getAt(settings->plotViewName());
    plotted.object = openOrThrow(viewId);
    plotted.reference = viewExtensionOf(plotted.object.get())->target(plotted.object.get());
  }
  const OdRxObject* view = plotted.object.get();
  OdAbstractViewPEPtr pe = viewExtensionOf(view);
  const OdGePoint3d target = pe->target(view);
  const OdGeVector3d direction = pe->direction(view);
  const double fieldWidth = pe->fieldWidth(view), fieldHeight = pe->fieldHeight(view);
  const EyeTransform eye(target, direction, pe->upVector(view));

  const bool quarterTurn = OdDbPlotSettingsValidatorImpl::isQuarterTurn(impl->m_plotRotation);
  double printableWidth = 0.0, printableHeight = 0.0;
  odPlotPrintableSize(settings, printableWidth, printableHeight);
  double scale = odPlotScale(settings);

  OdGePoint2d min, max;
  OdGePoint3d origin;
  switch (plotType) {
    case 0:
    case 3:
      min = OdGePoint2d(-fieldWidth / 2, -fieldHeight / 2);
      max = OdGePoint2d(fieldWidth / 2, fieldHeight / 2);
      origin = plotted.reference;
      break;
    case 1:
    case 2:
      if (plotType == 2 && !modelType) break;
      if (plotType == 2 && looksStraightDown(direction)) {
        ordered(db->getLIMMIN(), db->getLIMMAX(), min, max);
        origin = plotted.reference;
      } else if (eyeExtents(*pe, view, eye, min, max)) {
        origin = plotted.reference;
      } else if (!modelType) {
        return eOk;  // a sheet with nothing on it keeps its placement
      } else {
        origin = plotted.reference;  // an empty model: the area stays empty where the view looks
      }
      break;
    case 4:
      ordered(impl->m_plotWindowLowerLeft, impl->m_plotWindowUpperRight, min, max);
      origin = modelType ? plotted.reference : target;
      break;
    default:
      if (!modelType) return eOk;  // the layout itself: nothing derives from a view
      break;
  }
  const OdGePoint3d eyeOrigin = eye.toEye(origin);
  const double toPaper = impl->m_plotPaperUnits == 0 ? 25.4 : 1.0;

  if (scaleToFit) {
    impl->setFlag(OdDbPlotSettingsImpl::kUseStandardScale, true);
    impl->m_customScaleNumerator = 1.0;
    impl->m_standardScaleType = 0;
    double denominator = 1.0;
    if (std::abs(printableWidth) > 1e-10 && std::abs(printableHeight) > 1e-10) {
      const double byWidth = std::abs(max.x - min.x) / printableWidth;
      const double byHeight = std::abs(max.y - min.y) / printableHeight;
      const double q = byWidth > byHeight ? byWidth : byHeight;
      if (std::abs(q) > 1e-10) denominator = impl->m_plotPaperUnits == 0 ? q * 25.4 : q;
    }
    impl->m_customScaleDenominator = denominator;
    impl->m_standardScaleFactor = 1.0 / denominator;
    scale = impl->m_standardScaleFactor;
  }
  impl->m_paperImageOrigin =
      OdGePoint2d((eyeOrigin.x - min.x) * toPaper, (eyeOrigin.y - min.y) * toPaper);
  if (centred) {
    const double k = scale * toPaper;
    const double x = (printableWidth - k * (max.x - min.x)) / 2;
    const double y = (printableHeight - k * (max.y - min.y)) / 2;
    impl->m_plotOrigin = quarterTurn ? OdGePoint2d(y, x) : OdGePoint2d(x, y);
  }
  return eOk;
}
}  // namespace

OdResult OdDbPlotSettingsValidatorImpl::recomputePlotGeometry(OdDbPlotSettings* settings) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (!settings) return eInvalidInput;
  try {
    return recompute(settings);
  } catch (const OdError& error) {
    return error.code();
  } catch (...) {
    return eInvalidInput;
  }
}
