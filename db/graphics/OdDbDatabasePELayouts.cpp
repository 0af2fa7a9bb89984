// The database extension's layouts: palettes, zoom to extents, plot style tables, the layout of
// a viewport, making a layout current.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/database/OdGiContextForDbDatabase.h"
#include "db/graphics/OdDbAbstractViewPEImpl.h"
#include "db/graphics/OdDbGraphicsPE.h"
#include "db/graphics/OdDbGraphicsPEHelpers.h"
#include "db/graphics/OdDbLayoutPalette.h"
#include "db/graphics/OdGsLayoutHelperImpl.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/layouts/OdDbLayoutManager.h"
#include "db/symboltables/layouts/OdDbPaperGeometry.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportTable.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "gs/OdGsLayoutHelper.h"
#include "gs/OdGsView.h"
#include "platform/ge/OdGeMathUtil.h"
#include "platform/kernel/OdConsole.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxSystemServices.h"

namespace {
using namespace OdDbGraphicsPEHelpers;

// Prepares a graphics device to show, plot or zoom one layout of a drawing, and looks layouts up
// by name or viewport. The set-up methods wrap a plain device in a layout helper. Plotting and
// zooming need that helper: they ask it for its active view (model) or its overall view (paper),
// and throw when the device is neither kind. Both then open the database object that stores the
// view, read it through its view extension, and measure drawn content with the same function.
// Plotting computes the output rectangle from the layout's plot settings, whereas zooming receives
// it from the caller.
OdDbObjectId activeViewportRecordId(OdDbDatabase* db) {
  OdDbObjectPtr object = openForRead(db->idOfViewportTable());
  auto* table = dynamic_cast<OdDbViewportTable*>(object.get());
  return table ? table->activeRecordId() : OdDbObjectId();
}

// Gives a null id when the paper space layout cannot be opened or is not a layout. zoomToExtents
// turns that null into eNullObjectId before it opens anything.
OdDbObjectId overallViewportOfPaperLayout(OdDbDatabase* db) {
  OdDbObjectPtr object = openForRead(odDbPaperSpaceLayoutId(db));
  auto* layout = dynamic_cast<OdDbLayout*>(object.get());
  return layout ? layout->overallViewportId() : OdDbObjectId();
}
}  // namespace

namespace {
// A null context fails the cast too, so it throws the same error as a context of another class,
// with a null class reported. Callers can therefore use the result without testing it.
OdGiContextForDbDatabase* asDrawContext(OdGiContext* context) {
  auto* dbContext = dynamic_cast<OdGiContextForDbDatabase*>(context);
  if (!dbContext)
    odThrowNotThatKindOfClass(context ? context->isA() : nullptr, OdGiContextForDbDatabase::desc());
  return dbContext;
}
}  // namespace

OdSmartPtr<OdGsDevice> OdDbDatabasePE::setupActiveLayoutDevice(OdGsDevice* device,
                                                               OdGiContext* context) const {
  OdGsLayoutHelperPtr helper = odSetupLayoutViews(device, asDrawContext(context));
  // The device pointer is made while helper still holds its own reference, so the object outlives
  // this scope and passes to the caller.
  return OdSmartPtr<OdGsDevice>(helper.get());
}

OdSmartPtr<OdGsDevice> OdDbDatabasePE::setupLayoutDevice(OdGsDevice* device, OdGiContext* context,
                                                         OdDbStub* layoutId) const {
  OdGsLayoutHelperPtr helper =
      odSetupLayoutViewsForLayout(device, asDrawContext(context), layoutId);
  return OdSmartPtr<OdGsDevice>(helper.get());
}

bool OdDbDatabasePE::applyLayoutPalette(OdGsDevice* device, OdGiContext* context,
                                        OdDbStub* layoutId, OdUInt32 backgroundColor) const {
  // The context is handed on as it came, without the class check that asDrawContext makes in the
  // two set-up methods.
  return odSetupDevicePaletteForLayout(device, context, layoutId, backgroundColor);
}

namespace {
// Truncation drops the fraction and rounding goes to the nearest integer, halves away from zero:
// 10.7 gives 10 truncated and 11 rounded.
long toPixels(double value, bool truncate) {
  // Sizes from a damaged drawing may be anything: they never leave the 32-bit range.
  if (std::isnan(value)) return 0;
  // NaN must be gone by this point, because clamp would let it through and converting it to an
  // integer is undefined.
  const double clamped = std::clamp(value, double(INT32_MIN), double(INT32_MAX));
  return long(truncate ? std::trunc(clamped) : std::lround(clamped));
}

// The part of a drawing that a plot shows: its centre and size in drawing units.
struct PlotArea {
  OdGePoint3d center;
  double width = 0.0;
  double height = 0.0;
};

// An invalid box becomes a zero area at the origin. The caller then sees a negligible width and
// height, which its fit-to-paper step handles without dividing.
PlotArea areaOfBox(const OdGeExtents3d& box) {
  if (!box.isValidExtents()) return PlotArea();
  return PlotArea{box.center(), box.maxPoint().x - box.minPoint().x,
                  box.maxPoint().y - box.minPoint().y};
}

// What a layout's extents cover, for zooming and plotting alike: model space's drawing for the
// model layout; for a paper layout the sheet's drawing and the viewports that show something on
// it: a frame or a view (not the ones both hidden and switched off). Bit 0x2 of `options` asks for
// the extents without the viewport's own settings. Invalid when nothing was found.
OdGeExtents3d layoutContentExtents(const OdAbstractViewPE* viewportPE, const OdRxObject* viewport,
                                   bool model, OdUInt32 options) {
  OdGeExtents3d content;
  if (model) {
    // Bit 0x2 changes the last argument from 1 to 0. On failure the box is reset, so a partly
    // filled result cannot pass for real extents.
    if (!viewportPE->viewportObjectExtents(viewport, content, (options & 0x2) ? 0 : 1))
      content = OdGeExtents3d();
    return content;
  }
  OdGeBoundBlock3d sheet;
  bool measured = false;
  // The options play no part for a paper layout. When the call fails, content keeps its initial
  // state, and callers must test it with isValidExtents.
  if (viewportPE->viewExtentsWithViewports(viewport, sheet, false, measured, nullptr))
    content = sheet.extents();
  return content;
}
}  // namespace

// Works in stages: read the plot settings, choose the area in drawing units, scale and place it on
// the paper, aim the view at it, then fill the rectangle in pixels. Units differ between the
// variables: paperWidth and paperHeight become pixels early, while margins, origins and the
// printable size stay in millimetres until the rectangle is filled. Mixing the two before that
// point would misplace the plot.
void OdDbDatabasePE::setupPlotViews(OdGsDCRect& outputRect, OdGsDevice* device,
                                    OdRxObject* database, OdUInt32 flags,
                                    OdUInt32 dotsPerInch) const {
  OdDbDatabase* db = asDatabase(database);
  const double k = double(dotsPerInch) / 25.4;  // pixels per millimetre
  OdDbObjectPtr layoutObject = odDbPaperSpaceLayoutId(db).openReferencedOrThrow(OdDb::kForRead);
  auto* layout = dynamic_cast<OdDbLayout*>(layoutObject.get());
  if (!layout) odThrowNotThatKindOfClass(layoutObject->isA(), OdDbLayout::desc());
  OdGsView* view = nullptr;
  const bool model =
      OdGsModelLayoutHelper::desc() && device->isKindOf(OdGsModelLayoutHelper::desc());
  if (model) {
    view = static_cast<OdGsModelLayoutHelper*>(device)->activeView();
  } else {
    if (!OdGsPaperLayoutHelper::desc() || !device->isKindOf(OdGsPaperLayoutHelper::desc()))
      odThrowNotThatKindOfClass(device->isA(), OdGsPaperLayoutHelper::desc());
    view = static_cast<OdGsPaperLayoutHelper*>(device)->overallView();
  }

  // Fit to paper needs both the standard scale flag and scale type 0. Otherwise the value from
  // odPlotScale decides the size.
  bool scaleToFit = layout->hasStandardScaleFlag() && layout->stdScaleType() == 0;
  bool centered = layout->plotCentered();
  const bool inches = layout->plotPaperUnits() == 0;
  double paperWidth = 0.0, paperHeight = 0.0, originX = 0.0, originY = 0.0, imageX = 0.0,
         imageY = 0.0;
  double left = 0.0, bottom = 0.0, right = 0.0, top = 0.0;
  layout->paperSizeValues(paperWidth, paperHeight);
  paperWidth *= k;
  paperHeight *= k;
  layout->getPlotOrigin(originX, originY);
  layout->getPaperImageOrigin(imageX, imageY);
  layout->getPlotPaperMargins(left, bottom, right, top);
  const OdInt16 plotType = layout->plotType();
  const OdInt16 rotation = layout->plotRotation();
  if (rotation == 1 || rotation == 3) {
    // The old margins are saved because each one is overwritten while another still needs it. Left
    // 5, bottom 10, right 15, top 20 become left 20, bottom 5, right 10, top 15. The paper size
    // and the plot origin swap axes along with them.
    const double oldLeft = left, oldBottom = bottom, oldRight = right, oldTop = top;
    top = oldRight;
    right = oldBottom;
    bottom = oldLeft;
    left = oldTop;
    std::swap(paperWidth, paperHeight);
    std::swap(originX, originY);
  }
  double scale = odPlotScale(layout);
  // The sheet case below divides by the scale, so a zero must not get that far.
  if (OdGeMath::isNegligible(scale)) scale = 1.0;
  double printableWidth = 0.0, printableHeight = 0.0;
  odPlotPrintableSize(layout, printableWidth, printableHeight);

  // The viewport object whose view is plotted.
  OdDbObjectId viewportId = model ? activeViewportRecordId(db) : layout->overallViewportId();
  // Plot type 3 replaces the viewport with the layout's plot view. The null test comes after this
  // choice so that it covers every source of the id.
  if (plotType == 3) viewportId = layout->plotViewId();
  if (viewportId.isNull()) throw OdError(eNullObjectId);
  OdDbObjectPtr viewport = viewportId.openReferencedOrThrow(OdDb::kForRead);
  OdAbstractViewPEPtr viewportPE = odAbstractViewPEOf(viewport.get());
  if (viewportPE.isNull()) odThrowNotThatKindOfClass(viewport->isA(), OdAbstractViewPE::desc());
  const OdGeVector3d direction = viewportPE->direction(viewport.get());
  const OdGeVector3d up = viewportPE->upVector(viewport.get());
  // Kept as a lambda so that the content is measured only in the cases that ask for it.
  auto contentArea = [&] {
    return areaOfBox(layoutContentExtents(viewportPE.get(), viewport.get(), model, flags));
  };

  PlotArea area;
  switch (plotType) {
    case 0:
    case 3:
      area =
          PlotArea{viewportPE->viewCenter(viewport.get()), viewportPE->fieldWidth(viewport.get()),
                   viewportPE->fieldHeight(viewport.get())};
      break;
    case 1:
      area = contentArea();
      break;
    case 2: {
      const OdGeVector3d unit =
          direction.isZeroLength() ? OdGeVector3d::kZAxis : direction.normal();
      // The limits are a rectangle in the XY plane, so they describe the picture only when the
      // view direction is positive Z. A tilted view, or one from below where unit.z is -1, uses
      // the drawn content instead.
      if (OdGeMath::isNegligible(unit.x) && OdGeMath::isNegligible(unit.y) && OdGeMath::isNegligible(unit.z - 1.0)) {
        const OdGePoint2d min = model ? db->getLIMMIN() : db->getPLIMMIN(),
                          max = model ? db->getLIMMAX() : db->getPLIMMAX();
        area = areaOfBox(
            OdGeExtents3d(OdGePoint3d(min.x, min.y, 0.0), OdGePoint3d(max.x, max.y, 0.0)));
      } else {
        area = contentArea();
      }
      break;
    }
    case 4: {
      // The window is stored as two corners in the XY plane; an invalid box made from them ends as
      // a zero area through areaOfBox.
      double xMin = 0.0, yMin = 0.0, xMax = 0.0, yMax = 0.0;
      layout->getPlotWindowArea(xMin, yMin, xMax, yMax);
      area = areaOfBox(
          OdGeExtents3d().comparingSet(OdGePoint3d(xMin, yMin, 0.0), OdGePoint3d(xMax, yMax, 0.0)));
      break;
    }
    default: {  // 5: the layout's sheet
      // The area is worked back from the paper. A printable 200 by 100 at scale 0.5 covers 400 by
      // 200; with an X origin of 10 and no image offset, the centre's x is 400 / 2 - 10 / 0.5 =
      // 180.
      area.width = printableWidth / scale;
      area.height = printableHeight / scale;
      area.center = OdGePoint3d(area.width / 2 - imageX - originX / scale,
                                area.height / 2 - imageY - originY / scale, 0.0);
      if (inches) {
        area.center = OdGePoint3d(area.center.x / 25.4, area.center.y / 25.4, 0.0);
        area.width /= 25.4;
        area.height /= 25.4;
      }
      // The offsets are already part of the centre, so they are cleared to keep the placement
      // below from counting them twice. Fitting and centring are switched off for the same reason.
      originX = originY = imageX = imageY = 0.0;
      scaleToFit = centered = false;
      break;
    }
  }
  // Millimetres of paper per drawing unit: the scale counts paper units (inches or mm).
  double mmPerUnit = scale * (inches ? 25.4 : 1.0);
  // The smaller ratio wins so that the whole area fits: a printable 200 by 100 over an area of 50
  // by 50 gives min(4, 2) = 2 millimetres per unit. A negligible side gives 0, and with it a
  // placed size of zero, instead of a division by zero.
  if (scaleToFit)
    mmPerUnit = (OdGeMath::isNegligible(area.width) || OdGeMath::isNegligible(area.height))
                    ? 0.0
                    : std::min(printableWidth / area.width, printableHeight / area.height);
  // The placed area on the paper, in millimetres.
  const double placedWidth = plotType == 5 ? printableWidth : mmPerUnit * area.width;
  const double placedHeight = plotType == 5 ? printableHeight : mmPerUnit * area.height;
  // Centring overwrites the layout's own plot origin. In the fitted example the placed size is 100
  // by 100, so the origin becomes 50 across and 0 up.
  if (centered) {
    originX = (printableWidth - placedWidth) / 2;
    originY = (printableHeight - placedHeight) / 2;
  }
  double placedLeft = left + originX, placedBottom = bottom + originY;
  if (rotation == 2 || rotation == 3) {
    placedLeft = left + printableWidth + originX - placedWidth;
    placedBottom = bottom + printableHeight + originY - placedHeight;
  }

  if (plotType != 3) {
    // The centre moves along the view direction into the plane of the target.
    const OdGePoint3d target = viewportPE->target(viewport.get());
    const OdGeVector3d normal =
        direction.isZeroLength() ? OdGeVector3d::kZAxis : direction.normal();
    // With the target at the origin and the view along Z, a centre of (5, 3, 7) becomes (5, 3, 0).
    // The shift has no sideways part, so the picture stays framed as it was. Plot type 3 keeps the
    // centre its view gave.
    area.center -= normal * normal.dotProduct(area.center - target);
  }
  // Without a view only the aiming is skipped: the rectangle is still filled and the device still
  // sized.
  if (view) {
    OdAbstractViewPEPtr viewPE = odAbstractViewPEOf(view);
    if (viewPE.isNull()) odThrowNotThatKindOfClass(view->isA(), OdAbstractViewPE::desc());
    viewPE->setView(view, area.center,
                    direction.isZeroLength() ? OdGeVector3d::kZAxis : direction, up, area.width,
                    area.height, viewPE->isPerspective(view), OdGePoint2d(0.0, 0.0));
    viewPE->setViewport(view, OdGePoint2d(0.0, 0.0), OdGePoint2d(1.0, 1.0));
  }

  // The lower edges are truncated and the upper ones rounded. At 300 dots per inch k is about
  // 11.81, so a 5 mm left margin is 59.06 pixels and gives 59. paperWidth is already in pixels, so
  // only the margin is multiplied here.
  outputRect.left = toPixels(left * k, true);
  outputRect.bottom = toPixels(bottom * k, true);
  outputRect.right = toPixels(paperWidth - right * k, false);
  outputRect.top = toPixels(paperHeight - top * k, false);
  // Plot type 5 keeps the printable rectangle just computed; the other types replace it with the
  // placed area.
  if (plotType != 5) {
    outputRect.left = toPixels(placedLeft * k, true);
    outputRect.bottom = toPixels(placedBottom * k, true);
    outputRect.right = toPixels((placedLeft + placedWidth) * k, false);
    outputRect.top = toPixels((placedBottom + placedHeight) * k, false);
  }
  OdGsDCRect deviceRect = outputRect;
  // Device rectangles run from the top: a sheet turned upside down or clockwise starts at the
  // other corner.
  if (rotation == 2 || rotation == 3) std::swap(deviceRect.left, deviceRect.right);
  // Together the two swaps leave rotation 0 alone, flip the vertical pair for 1, both pairs for 2
  // and the horizontal pair for 3. Only the copy is changed, so the caller's outputRect keeps its
  // order.
  if (rotation == 1 || rotation == 2) std::swap(deviceRect.bottom, deviceRect.top);
  device->onSize(deviceRect);
}

// The order matters: the device is sized, the view takes over the stored camera, the content is
// measured, and only then does the view zoom. With no view the zoom is skipped, yet the extents
// are still returned. They come back invalid when nothing was found, so callers must check them.
void OdDbDatabasePE::zoomToExtents(const OdGsDCRect& outputRect, OdGsDevice* device,
                                   OdRxObject* database, OdGeExtents3d& extents,
                                   OdUInt32 options) const {
  OdDbDatabase* db = asDatabase(database);
  device->onSize(outputRect);
  OdGsView* view = nullptr;
  OdDbObjectId viewportId;
  const bool model =
      OdGsModelLayoutHelper::desc() && device->isKindOf(OdGsModelLayoutHelper::desc());
  if (model) {
    view = static_cast<OdGsModelLayoutHelper*>(device)->activeView();
    viewportId = activeViewportRecordId(db);
  } else {
    if (!OdGsPaperLayoutHelper::desc() || !device->isKindOf(OdGsPaperLayoutHelper::desc()))
      odThrowNotThatKindOfClass(device->isA(), OdGsPaperLayoutHelper::desc());
    view = static_cast<OdGsPaperLayoutHelper*>(device)->overallView();
    viewportId = overallViewportOfPaperLayout(db);
  }
  // Checked before the viewport object is used: a drawing without one has nothing to zoom.
  if (viewportId.isNull()) throw OdError(eNullObjectId);
  OdDbObjectPtr viewport = viewportId.openReferencedOrThrow(OdDb::kForRead);
  OdAbstractViewPEPtr viewportPE = odAbstractViewPEOf(viewport.get());
  if (viewportPE.isNull()) odThrowNotThatKindOfClass(viewport->isA(), OdAbstractViewPE::desc());
  OdAbstractViewPEPtr viewPE = view ? odAbstractViewPEOf(view) : OdAbstractViewPEPtr();
  if (view && viewPE.isNull()) odThrowNotThatKindOfClass(view->isA(), OdAbstractViewPE::desc());
  if (view) {
    viewPE->setViewFrom(view, viewport.get());
    // Follows setViewFrom so that the model view ends up covering the whole device, whatever
    // rectangle it was given before.
    if (model) viewPE->setViewport(view, OdGePoint2d(0.0, 0.0), OdGePoint2d(1.0, 1.0));
  }
  extents = layoutContentExtents(viewportPE.get(), viewport.get(), model, options);
  const double factor = odDbZoomExtentsFactor(view, options);
  if (view && extents.isValidExtents()) {
    // The box starts in world coordinates and is turned into this view's eye coordinates for
    // zoomExtents. The matrix is right only because setViewFrom has already set the camera.
    OdGeBoundBlock3d box(extents.minPoint(), extents.maxPoint());
    box.transformBy(viewPE->worldToEye(view));
    viewPE->zoomExtents(view, &box, factor);
  }
  if (extents.isValidExtents()) {
    // The caller's box takes the factor only after the zoom has used the plain one. Done earlier,
    // the factor would count twice in the zoom.
    const OdGePoint3d min = extents.minPoint(), max = extents.maxPoint();
    extents.set(OdGePoint3d(min.x * factor, min.y * factor, min.z * factor),
                OdGePoint3d(max.x * factor, max.y * factor, max.z * factor));
  }
}

void OdDbDatabasePE::loadLayoutPlotStyleTable(OdGiContext* context, OdRxObject* database) const {
  // A null context gives a null cast and so throws as well.
  auto* dbContext = dynamic_cast<OdGiContextForDbDatabase*>(context);
  if (!dbContext)
    odThrowNotThatKindOfClass(context ? context->isA() : nullptr, OdGiContextForDbDatabase::desc());
  OdDbDatabase* db = asDatabase(database);
  // TILEMODE tells which space is current, and that block leads to the layout whose style sheet
  // counts.
  const OdDbObjectId blockId =
      db->getTILEMODE() ? db->idOfModelSpaceBlock() : db->idOfPaperSpaceBlock();
  OdDbObjectPtr object = openForRead(odDbLayoutIdOfBlock(blockId));
  auto* layout = dynamic_cast<OdDbLayout*>(object.get());
  // Loading needs the context's flag and the layout's own wish to plot with styles; if either is
  // missing, the method ends without a message.
  if (!layout || !dbContext->flag0x01() || !layout->plotPlotStyles()) return;
  const OdString sheet = layout->getCurrentStyleSheet();
  if (sheet.isEmpty() || !db->appServices()) return;
  // A table that cannot be had leaves the default styles: the drawing is still drawn, and the
  // reason is told once.
  const OdString path = db->appServices()->searchFile(sheet, db);
  if (path.isEmpty()) {
    odPrintConsoleText(u"Plot style table not found (" + sheet + u"); default plot styles used\n");
    return;
  }
  if (!odrxSystemServices()) return;
  OdStreamBufPtr stream;
  try {
    stream = odrxSystemServices()->createFile(path, Oda::kFileRead | Oda::kFileNoLinks,
                                              Oda::kShareDenyNo, Oda::kOpenExisting);
  } catch (const OdError& error) {
    odPrintConsoleText(error.description() + u" (" + path + u"); default plot styles used\n");
    return;
  }
  // This call stands outside the try block, so an error while reading the table reaches the
  // caller, unlike an error in opening the file.
  if (!stream.isNull()) dbContext->loadPlotStyleTable(stream.get());
}

void OdDbDatabasePE::activateLayoutByName(OdRxObject* database, const OdString& name) const {
  OdDbDatabase* db = asDatabase(database);
  OdDbObjectPtr object = openForRead(OdDbObjectId(layoutIdByName(db, name)));
  auto* layout = dynamic_cast<OdDbLayout*>(object.get());
  if (!layout) throw OdError(eSetActiveLayoutFailed);
  // The id is copied out and the layout released before the manager runs, so this method no longer
  // holds it open for reading while the current layout changes.
  const OdDbObjectId layoutId = layout->selfId();
  object.release();
  // A layout whose block the drawing does not hold as it should is not drawn; the others are.
  try {
    odDbLayoutManager()->setCurrentLayoutId(db, layoutId);
  } catch (const OdError& error) {
    // An error that already has the expected code is rethrown untouched and keeps its details. Any
    // other OdError from the manager is replaced, so callers have one code to handle for a failed
    // switch.
    if (error.code() == eSetActiveLayoutFailed) throw;
    throw OdError(eSetActiveLayoutFailed);
  }
}

OdRxObjectPtr OdDbDatabasePE::openLayoutByName(OdRxObject* database, const OdString& name) const {
  return openObjectById(layoutIdByName(database, name));
}

OdDbStub* OdDbDatabasePE::layoutIdOfViewport(OdRxObject* database, OdDbStub* viewportId) const {
  OdDbDatabase* db = asDatabase(database);
  OdDbObjectPtr object = openForRead(OdDbObjectId(viewportId));
  if (object.isNull()) return nullptr;
  OdDbObjectId blockId;
  // A viewport table record belongs to model space, whereas a viewport entity is owned by the
  // block of its layout. Any other object leaves blockId null.
  if (dynamic_cast<OdDbViewportTableRecord*>(object.get()))
    blockId = db->idOfModelSpaceBlock();
  else if (dynamic_cast<OdDbViewport*>(object.get()))
    blockId = object->owningObjectId();
  OdDbObjectPtr layoutObject = openForRead(odDbLayoutIdOfBlock(blockId));
  auto* layout = dynamic_cast<OdDbLayout*>(layoutObject.get());
  if (!layout) return nullptr;
  // A floating viewport of a paper layout shows the model.
  if (!layout->isModelLayout() && layout->overallViewportId() != OdDbObjectId(viewportId))
    return odDbLayoutIdOfBlock(db->idOfModelSpaceBlock()).stub();
  // Reached for a viewport of the model layout and for a paper layout's overall viewport, which
  // stands for the sheet itself.
  return layout->selfId().stub();
}

OdDbStub* OdDbDatabasePE::paperSpaceLayoutId(OdRxObject* database) const {
  return odDbPaperSpaceLayoutId(asDatabase(database)).stub();
}
