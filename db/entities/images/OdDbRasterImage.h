// OdDbRasterImage ("IMAGE"): places a picture of an image definition in the drawing: a
// parallelogram given by an insertion point and one pixel's u and v vectors, an optional clip
// boundary in pixel coordinates (normal or inverted), brightness, contrast, fade and display
// options. Pixel (0, 0) is the centre of the upper-left pixel; x grows along u, y downwards.
#pragma once

#include <vector>
#include "db/entities/images/OdDbImage.h"
#include "db/entities/images/OdDbRasterImageFields.h"

class OdGiGeometry;
class OdGiContext;
class OdGiSubEntityTraits;
class OdDbDatabase;

class OdDbRasterImageEntityImpl : public OdDbRasterImageImpl {
 public:
  // The boundary in model space, closed: the clip boundary when clipping is enabled and
  // display option 4 is set, else the picture's frame. With `mayLoad` the definition's
  // picture is loaded first, and a size that changed resets the clip boundary.
  std::vector<OdGePoint3d> clipBoundaryInModel(bool mayLoad);
  // The part of the picture outside the clip boundary as one polygon in pixel coordinates.
  void buildInvertedClipPolygon();
  void keepInvertedClipPolygon(const std::vector<OdGePoint2d>& polygon) override {
    m_invertedClip = polygon;
  }

  std::vector<OdGePoint2d> m_invertedClip;  // kept for drawing
};

class OdDbRasterImage : public OdDbImage {
 public:
  ODRX_DECLARE_MEMBERS(OdDbRasterImage);

  void setImageDefId(const OdDbObjectId& id);
  OdDbObjectId imageDefId() const;
  void setReactorId(const OdDbObjectId& id);
  OdDbObjectId reactorId() const;
  // Fewer than two points raise "Invalid input"; sets clipping enabled.
  void setClipBoundary(const std::vector<OdGePoint2d>& points);
  std::vector<OdGePoint2d> clipBoundary() const;
  std::vector<OdGePoint3d> clipBoundaryInModel() const;
  void resetClipBoundary();
  OdGeMatrix3d pixelToModelTransform() const;
  // Above 100: "Invalid input", the value kept.
  OdResult setBrightness(OdInt8 value);
  OdResult setContrast(OdInt8 value);
  OdResult setFade(OdInt8 value);
  OdInt8 brightness() const;
  OdInt8 contrast() const;
  OdInt8 fade() const;
  void setDisplayOption(OdInt16 options, bool on);
  bool isDisplayOptionSet(OdInt16 options) const;
  // The image size in pixels, refreshed from the definition unless `cachedOnly`.
  OdGeVector2d imageSizeInPixels(bool cachedOnly = false) const;
  // Whole-picture vectors; false (nothing changed) while the size is below one pixel.
  bool setOrientation(const OdGePoint3d& origin, const OdGeVector3d& u, const OdGeVector3d& v);
  void orientation(OdGePoint3d& origin, OdGeVector3d& u, OdGeVector3d& v) const;
  void setClipInverted(bool inverted);
  bool isClipInverted() const;
  bool isClippingEnabled() const;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  void drawInViewportImpl(OdGiViewportDraw* viewportDraw) const override;
  bool isPlanar() const override { return true; }
  // u and v by the matrix's linear part, the insertion point by the whole matrix, then the
  // extended data; any matrix is taken.
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
  // One line per side of the boundary in model space (the clip boundary when it shows, else the
  // frame); "Degenerate geometry" when it has fewer than two points.
  OdResult explodeDefault(OdRxObjectPtrArray& pieces) const override;

  OdDbRasterImageEntityImpl* imageImpl() const {
    return static_cast<OdDbRasterImageEntityImpl*>(OdDbObjectImpl::getImpl(this));
  }

 protected:
  explicit OdDbRasterImage(OdDbObjectImpl* impl) : OdDbImage(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbRasterImagePtr = OdSmartPtr<OdDbRasterImage>;

// Whether image frames are to be seen: the frame setting of the drawing's raster variables
// (1 when it has none) goes to `frameSetting` when given; 0 hides them, 3 hides them in plots.
bool odImageFrameVisible(const OdDbDatabase* database, const OdGiContext* context,
                         OdInt16* frameSetting = nullptr);
// Draws the frame polyline; a frame that is not to be seen is drawn fully transparent, and not
// at all for explode and proxy capture.
void odDrawImageFrame(const OdDbEntity& entity, OdGiGeometry& geometry, OdGiSubEntityTraits& traits,
                      int regenerationKind, const OdGePoint3d* points, OdUInt32 count,
                      bool frameVisible);
