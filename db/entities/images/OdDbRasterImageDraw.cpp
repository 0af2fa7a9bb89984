// Drawing an image entity: the picture handed to the viewport geometry with its clip boundary
// and adjustments, its frame around the visible part, and the file name written in the
// picture's place when the picture cannot be had.
#include <cmath>
#include <vector>
#include "db/core/database/OdDbDatabase.h"
#include "db/entities/images/OdDbRasterImage.h"
#include "db/entities/images/OdDbRasterImageDef.h"
#include "db/entities/images/OdDbRasterVariables.h"
#include "db/symboltables/OdDbDictionary.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiGeometry.h"
#include "gi/OdGiOmissionReport.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/ge/OdGe.h"
#include "platform/kernel/OdError.h"

namespace {

// The file name centred on the picture's area, as wide as the picture, in the built-in font.
void drawMissingPictureName(OdGiViewportDraw& draw, const OdDbRasterImageEntityImpl& impl,
                            const OdString& name) {
  // m_u and m_v each span one pixel, so multiplying by the image size gives the full edges of the
  // picture.
  const OdGeVector3d width = impl.m_u * impl.m_imageSize.x;
  const OdGeVector3d height = impl.m_v * impl.m_imageSize.y;
  const int length = name.getLength();
  // An empty name would divide by zero below, and an edge without length has no direction to
  // normalise.
  if (length == 0 || width.length() <= 0.0 || height.length() <= 0.0) return;
  const OdGeVector3d direction = width.normal();
  const OdGeVector3d up = height.normal();
  const OdGeVector3d normal = direction.crossProduct(up).normal();
  // Twenty characters across a picture 100 units wide get a height of 5; if nothing can be
  // measured, the estimated text width is 5 * 20 * 0.8 = 80.
  const double textHeight = width.length() / length;
  OdGiTextStyle style;
  style.setTextSize(textHeight);
  double textWidth = 0.0;
  if (OdGiContext* context = draw.drawContext()) {
    // A context without font services cannot measure: the estimate below stands in.
    try {
      OdGePoint3d low, high;
      context->textExtentsBox(style, name.c_str(), -1, 0, low, high);
      textWidth = high.x - low.x;
    } catch (const OdError&) {
    }
  }
  // A context that measures nothing: characters about as wide as they are high.
  if (!(textWidth > 0.0) || !std::isfinite(textWidth)) textWidth = textHeight * length * 0.8;
  // From the middle of the area, half the text's width is taken off along the row and half its
  // height downwards, which centres the text.
  const OdGePoint3d position = impl.m_origin + width * 0.5 + height * 0.5 -
                               direction * (textWidth * 0.5) - up * (textHeight * 0.5);
  draw.viewportGeometry().drawText(position, normal, direction, name.c_str(), -1, false, &style);
}

// Tests whether the picture's edges lie along the screen's axes in eye coordinates. Either edge
// may take either axis, so a quarter turn still counts as aligned, and so does a half turn,
// because parallel vectors may point opposite ways. The vectors are taken by value since they are
// transformed in place.
bool vectorsAlignedWithScreen(OdGeVector3d u, OdGeVector3d v, const OdGeMatrix3d& toEye) {
  u.transformBy(toEye);
  v.transformBy(toEye);
  const OdGeTol tol(OdGeDefaultTol);
  const auto along = [&](const OdGeVector3d& a, const OdGeVector3d& axis) {
    return a.isParallelTo(axis, tol);
  };
  return (along(u, OdGeVector3d::kXAxis) && along(v, OdGeVector3d::kYAxis)) ||
         (along(v, OdGeVector3d::kXAxis) && along(u, OdGeVector3d::kYAxis));
}

}  // namespace

bool odImageFrameVisible(const OdDbDatabase* database, const OdGiContext* context,
                         OdInt16* frameSetting) {
  // This value stands when there is no database, no named objects dictionary or no image variables
  // object: the frame is then visible.
  OdInt16 setting = 1;
  if (database) {
    OdDbDictionaryPtr root =
        OdDbDictionary::cast(database->idOfNamedObjectsDictionary().openObject(OdDb::kForRead));
    OdDbRasterVariablesPtr vars;
    if (!root.isNull())
      vars = OdDbRasterVariables::cast(
          root->getAt(OdString(u"ACAD_IMAGE_VARS")).openObject(OdDb::kForRead));
    if (!vars.isNull()) setting = OdInt16(vars->imageFrame());
  }
  // The setting is reported even when the frame is hidden, because drawInViewportImpl() chooses
  // the drawing order by it.
  if (frameSetting) *frameSetting = setting;
  // Setting 3 hides the frame only during plot output; without a context the frame counts as
  // visible.
  if (setting == 3) return !(context && context->plotOutputActive());
  return setting == 1 || setting == 2;
}

void odDrawImageFrame(const OdDbEntity&, OdGiGeometry& geometry, OdGiSubEntityTraits&,
                      int /*regenerationKind*/, const OdGePoint3d* points, OdUInt32 count,
                      bool frameVisible) {
  // A frame that is not to be seen serves selection only, which pictures made here have not.
  if (!frameVisible || count < 2) return;
  geometry.drawPolyline(OdInt32(count), points);
}

// Draws the outline where one form suits all views. Returning false asks for drawing by viewport
// instead, which leads to drawInViewportImpl(); returning true ends the drawing here.
bool OdDbRasterImage::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  OdDbRasterImageEntityImpl* impl = imageImpl();
  OdDbObjectPtr def = impl->m_definitionId.openObject(OdDb::kForRead);
  if (def.isNull()) return true;
  const int kind = worldDraw->regenerationKind();
  // A picture that is to be shown depends on the viewport, so it is left to the viewport pass.
  // Proxy graphics and extents have no use for that pass and take the outline below.
  if (kind != kOdGiSaveWorldDrawForProxy && kind != kOdGiForExtents &&
      (impl->m_displayOptions & OdDbRasterImageImpl::kShow))
    return false;
  // Extents need the outline even when the frame is hidden; for the other kinds a hidden frame
  // leaves nothing to draw.
  if (kind != kOdGiForExtents && !odImageFrameVisible(hostDatabase(), worldDraw->drawContext()))
    return true;
  const std::vector<OdGePoint3d> boundary =
      impl->clipBoundaryInModel(kind != kOdGiSaveWorldDrawForProxy && kind != kOdGiForExtents);
  worldDraw->worldGeometry().drawPolyline(OdInt32(boundary.size()), boundary.data());
  return true;
}

void OdDbRasterImage::drawInViewportImpl(OdGiViewportDraw* viewportDraw) const {
  assertReadEnabled();
  OdDbRasterImageEntityImpl* impl = imageImpl();
  OdInt16 frameSetting = -1;
  const bool frameVisible =
      odImageFrameVisible(hostDatabase(), viewportDraw->drawContext(), &frameSetting);
  const std::vector<OdGePoint3d> boundary = impl->clipBoundaryInModel(true);
  OdGiGeometry& geometry = viewportDraw->viewportGeometry();
  OdGiSubEntityTraits& traits = viewportDraw->entityTraits();
  const int kind = viewportDraw->regenerationKind();
  // With setting 2 the frame is drawn before the picture, with the others after it. The two tests
  // exclude each other, so the frame is never drawn twice.
  if (frameSetting == 2)
    odDrawImageFrame(*this, geometry, traits, kind, boundary.data(), OdUInt32(boundary.size()),
                     frameVisible);

  if (impl->m_displayOptions & OdDbRasterImageImpl::kShow) {
    OdDbRasterImageDefPtr def =
        OdDbRasterImageDef::cast(impl->m_definitionId.openObject(OdDb::kForRead));
    // An unloaded definition gets neither picture nor file name; the name is kept for a picture
    // that is wanted but cannot be had.
    if (!def.isNull() && def->isImageLoaded()) {
      OdGiRasterImagePtr picture = def->imageObject(true);
      if (!picture.isNull()) {
        const bool shown =
            (impl->m_displayOptions & OdDbRasterImageImpl::kShowUnAligned) ||
            vectorsAlignedWithScreen(impl->m_u, impl->m_v,
                                     viewportDraw->viewportInfo().modelToEyeMatrix());
        if (shown) {
          const std::vector<OdGePoint2d>* clip = nullptr;
          // Both the image's clipping switch and the display option must be on; otherwise clip
          // stays null and the whole picture is drawn.
          if (impl->m_clippingEnabled && (impl->m_displayOptions & OdDbRasterImageImpl::kClip)) {
            if (impl->m_clipInverted) {
              // The inverted polygon is built when first needed and kept in the implementation
              // object; fewer than two points means it is not there yet.
              if (impl->m_invertedClip.size() < 2) impl->buildInvertedClipPolygon();
              clip = &impl->m_invertedClip;
            } else {
              clip = &impl->m_clipBoundary;
            }
          }
          // A picture decoded with fewer pixels than its file has (reduced to fit the picture
          // being made) is stretched over the image's own pixels: u and v span one of its
          // pixels, and the clip boundary (pixel centres) is said in them.
          OdGeVector3d u = impl->m_u, v = impl->m_v;
          std::vector<OdGePoint2d> reducedClip;
          const double across = impl->m_imageSize.x / picture->widthInPixels();
          const double up = impl->m_imageSize.y / picture->heightInPixels();
          // A picture reporting zero pixels makes these ratios infinite or not a number, and then
          // the vectors and the clip boundary stay unscaled.
          if ((across != 1.0 || up != 1.0) && std::isfinite(across) && std::isfinite(up)) {
            u *= across;
            v *= up;
            if (clip) {
              // The half pixel moves from centres to edges before scaling and back after it. For
              // 2000 pixels held as 1000 the ratio is 2, and the edges -0.5 and 1999.5 become -0.5
              // and 999.5.
              for (const OdGePoint2d& p : *clip)
                reducedClip.emplace_back((p.x + 0.5) / across - 0.5, (p.y + 0.5) / up - 0.5);
              // The scaled points go into a separate list so that the image's stored boundary
              // stays unchanged. That list is declared outside this block and still exists at the
              // draw call.
              clip = &reducedClip;
            }
          }
          // An empty boundary is passed as a null pointer with count 0, the same as no clipping.
          viewportDraw->viewportGeometry().drawRasterImageDc(
              impl->m_origin, u, v, picture.get(), clip && !clip->empty() ? clip->data() : nullptr,
              clip ? OdUInt32(clip->size()) : 0,
              (impl->m_displayOptions & OdDbRasterImageImpl::kTransparent) != 0, impl->m_brightness,
              impl->m_contrast, impl->m_fade);
        }
      } else if (kind == kOdGiStandardDisplay && hostDatabase()) {
        // The name is written only in a standard display of an image that has a database; for
        // other kinds the place stays empty.
        drawMissingPictureName(*viewportDraw, *impl, def->sourceFileNameValue());
        odGiReportPictureNotDrawn(viewportDraw->drawContext(), def->sourceFileNameValue(),
                                  def->loadFailure());
      }
    }
  }
  if (frameSetting != 2)
    odDrawImageFrame(*this, geometry, traits, kind, boundary.data(), OdUInt32(boundary.size()),
                     frameVisible);
}
