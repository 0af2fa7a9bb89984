// A pseudo-device that hands callers a small preview of a drawing: built on a snapshot of the
// active view, its update converts the snapshot into a picture of the requested size and
// colour depth and publishes it as the property "RasterImage". The two wrappers keep what a
// device or view is given and pass the rest to an underlying device or view when there is one.
#pragma once

#include <vector>
#include "gi/raster/OdGiRasterImage.h"
#include "gs/OdGsDevice.h"
#include "gs/OdGsView.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdRxDictionary.h"

class OdGsDeviceWrapperMinimalImpl : public OdGsDevice {
 public:
  explicit OdGsDeviceWrapperMinimalImpl(OdGsDevice* underlying = nullptr);

  OdGiContext* userGiContext() const override { return m_context; }
  // Kept, and given to every view of the list.
  void setUserGiContext(OdGiContext* context) override;
  void invalidate() override;
  void update(OdGsDCRect* updatedRect = nullptr) override;
  void onSize(const OdGsDCRect& outputRect) override;
  OdGsViewPtr createView() override;
  void addView(OdGsView* view) override;
  OdGsModel* createModel() override;
  int numViews() const override { return static_cast<int>(m_views.size()); }
  // "Invalid index" for an index out of range.
  OdGsView* viewAt(int index) override;
  bool eraseView(OdGsView* view) override;
  bool setBackgroundColor(OdUInt32 backgroundColor) override;
  OdUInt32 getBackgroundColor() override { return m_background; }
  void setLogicalPalette(const OdUInt32* palette, int numColors) override;
  const std::vector<OdUInt32>& logicalPalette() const { return m_palette; }
  void outputRect(double& minX, double& minY, double& maxX, double& maxY) const;

 protected:
  OdGsDevicePtr m_underlying;
  OdGiContext* m_context = nullptr;
  OdUInt32 m_background = 0;
  std::vector<OdGsViewPtr> m_views;
  double m_minX = 0.0, m_minY = 0.0, m_maxX = 0.0, m_maxY = 0.0;
  std::vector<OdUInt32> m_palette;
};

class OdGsViewWrapperMinimalImpl : public OdGsView {
 public:
  explicit OdGsViewWrapperMinimalImpl(OdGsDevice* device = nullptr) : m_device(device) {}

  OdGsDevice* device() const override { return m_device; }
  void setViewport(const OdGePoint2d& lowerLeft, const OdGePoint2d& upperRight) override;
  void viewport(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const override;
  void setView(const OdGePoint3d& position, const OdGePoint3d& target, const OdGeVector3d& upVector,
               double fieldWidth, double fieldHeight, Projection projection = kParallel) override;
  OdGePoint3d position() const override { return m_position; }
  OdGePoint3d target() const override { return m_target; }
  OdGeVector3d upVector() const override { return m_up; }
  double fieldWidth() const override { return m_fieldWidth; }
  double fieldHeight() const override { return m_fieldHeight; }
  bool isPerspective() const override { return m_projection == kPerspective; }
  OdGeMatrix3d viewingMatrix() const override;
  void zoom(double factor) override;
  void setMode(RenderMode mode) override { m_mode = mode; }
  RenderMode mode() const override { return m_mode; }
  // A view that only keeps parameters draws nothing: it takes no drawables.
  bool add(OdGiDrawable*, OdGsModel*) override { return false; }
  bool erase(OdGiDrawable*) override { return false; }
  void eraseAll() override {}
  void invalidate() override {}

 private:
  OdGsDevice* m_device;
  OdGePoint2d m_lowerLeft{0.0, 0.0}, m_upperRight{1.0, 1.0};
  OdGePoint3d m_position{0.0, 0.0, 1.0}, m_target{0.0, 0.0, 0.0};
  OdGeVector3d m_up{0.0, 1.0, 0.0};
  double m_fieldWidth = 1.0, m_fieldHeight = 1.0;
  Projection m_projection = kParallel;
  RenderMode m_mode = k2DOptimized;
};

class ThumbnailExtractionDevice : public OdGsDeviceWrapperMinimalImpl {
 public:
  ThumbnailExtractionDevice();
  void setSnapshot(const OdGiRasterImage* snapshot) { m_snapshot = snapshot; }
  OdRxObject* properties() override { return m_properties.get(); }
  // Converts the snapshot into the output rectangle's size at the snapshot's depth, or at
  // "BitPerPixel" when that is set, through the raster processor, and stores the result as
  // "RasterImage". NotThatKindOfClass when no raster processor can convert it.
  void update(OdGsDCRect* updatedRect = nullptr) override;

 private:
  OdSmartPtr<OdGiRasterImage> m_snapshot;
  OdRxDictionaryPtr m_properties;
};

// The square in the middle of an output rectangle that the preview is taken from: the longer
// side moves in by half the difference at each end (rounded down, so an odd difference leaves
// one more unit on the far side).
OdGsDCRect thumbnailSquare(const OdGsDCRect& rect);

// The palette of 8-bit previews: the 256 colours by colour index, each as blue, green, red and
// a zero byte.
const std::vector<OdUInt8>& thumbnailPalette();
