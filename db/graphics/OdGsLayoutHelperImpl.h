// The layout helpers: devices that wrap another device and show one layout of a drawing
// through its views. Every device operation goes to the wrapped device; the helper adds the
// layout, the active view and the viewport object each of its views was set up from.
//
// The set-up functions make the views of a layout: for the model layout one view per "*Active"
// viewport record of the drawing, for a paper layout the overall view of the sheet and one view
// per floating viewport (at most MAXACTVP shown views in all; a viewport that is off gets a
// hidden view).
#pragma once

#include <vector>
#include "db/graphics/OdGsLayoutSetup.h"
#include "gs/OdGsLayoutHelper.h"
#include "platform/ge/OdGePoint2d.h"

class OdGiContextForDbDatabase;

template <class Base>
class OdGsLayoutHelperBase : public Base {
 public:
  // ---- the wrapped device ----
  OdRxObject* properties() override { return m_device->properties(); }
  OdGiContext* userGiContext() const override { return m_device->userGiContext(); }
  void setUserGiContext(OdGiContext* context) override { m_device->setUserGiContext(context); }
  void invalidate() override { m_device->invalidate(); }
  void update(OdGsDCRect* updatedRect = nullptr) override { m_device->update(updatedRect); }
  void onSize(const OdGsDCRect& outputRect) override { m_device->onSize(outputRect); }
  OdGsViewPtr createView() override { return m_device->createView(); }
  OdGsViewPtr createViewFor(const OdGsClientViewInfo& info) override {
    return m_device->createViewFor(info);
  }
  void addView(OdGsView* view) override { m_device->addView(view); }
  OdGsModel* createModel() override { return m_device->createModel(); }
  int numViews() const override { return m_device->numViews(); }
  OdGsView* viewAt(int index) override { return m_device->viewAt(index); }
  bool eraseView(OdGsView* view) override;
  bool setBackgroundColor(OdUInt32 color) override { return m_device->setBackgroundColor(color); }
  OdUInt32 getBackgroundColor() override { return m_device->getBackgroundColor(); }
  void setLogicalPalette(const OdUInt32* palette, int numColors) override {
    m_device->setLogicalPalette(palette, numColors);
  }

  // ---- the helper ----
  OdGsDevice* underlyingDevice() const override { return m_device.get(); }
  OdDbStub* layoutId() const override { return m_layoutId; }
  OdGsView* activeView() const override;
  void makeViewActive(OdGsView* view) override;
  bool makeViewportActive(OdDbStub* viewportObjectId) override;
  bool setActiveViewAtPoint(const OdGePoint2d& devicePoint) override {
    return activateViewAtPoint(devicePoint, -1, -1);
  }

  // Makes a view of the wrapped device for a viewport object, adds it and remembers its object.
  OdGsView* appendViewFor(OdDbStub* viewportObjectId, OdUInt32 flags);
  // The viewport object a view was set up from, or null.
  OdDbStub* viewportObjectOf(const OdGsView* view) const;

  void init(OdGsDevice* device, OdDbStub* layoutId) {
    m_device = OdGsDevicePtr(device);
    m_layoutId = layoutId;
  }

 protected:
  int indexOf(const OdGsView* view) const;
  // Walks the views from the last, skipping two indices: the first shown one holding the point
  // becomes active. Without one, the view at the first skipped index does (false when negative).
  bool activateViewAtPoint(const OdGePoint2d& devicePoint, int skipFirst, int skipSecond);

  OdGsDevicePtr m_device;
  OdDbStub* m_layoutId = nullptr;
  int m_activeIndex = -1;
  std::vector<std::pair<const OdGsView*, OdDbStub*>> m_viewObjects;
};

class OdGsModelLayoutHelperImpl : public OdGsLayoutHelperBase<OdGsModelLayoutHelper> {
 public:
  static OdSmartPtr<OdGsModelLayoutHelperImpl> createObject(OdGsDevice* device, OdDbStub* layoutId);
};

class OdGsPaperLayoutHelperImpl : public OdGsLayoutHelperBase<OdGsPaperLayoutHelper> {
 public:
  static OdSmartPtr<OdGsPaperLayoutHelperImpl> createObject(OdGsDevice* device, OdDbStub* layoutId);
  OdGsView* overallView() const override { return m_overallView; }
  // 5 "Invalid input" for a view the wrapped device does not hold.
  void setOverallView(OdGsView* view);
  // The sheet's view is not one to work in: a point outside every viewport view activates it.
  bool setActiveViewAtPoint(const OdGePoint2d& devicePoint) override;

  // Where a viewport view's viewport lies on the sheet, in paper units.
  void setViewPaperRect(const OdGsView* view, const OdGePoint2d& lowerLeft,
                        const OdGePoint2d& upperRight);
  // The outline a viewport clipped by an entity shows through (loops of sheet points); the view
  // is clipped to it, in device pixels, wherever the sheet is placed.
  void setViewPaperClip(const OdGsView* view, std::vector<int> counts,
                        std::vector<OdGePoint2d> points);
  // Puts every viewport view where its viewport lies in the overall view as it is now: a zoom or
  // a resize of the overall view moves and scales the viewports with the sheet.
  void placeViewportViews();
  // PSLTSCALE of the layout: dashes in viewports keep their paper length whatever the zoom.
  void setScalesLinetypesInPaper(bool on) { m_linetypesInPaper = on; }

  void update(OdGsDCRect* updatedRect = nullptr) override;
  void onSize(const OdGsDCRect& outputRect) override;

 private:
  struct PaperRect {
    const OdGsView* view;
    OdGePoint2d lowerLeft, upperRight;
    std::vector<int> clipCounts;  // empty: the rectangle
    std::vector<OdGePoint2d> clipPoints;
  };
  void clipToOutline(OdGsView* view, const PaperRect& placed) const;

  OdGsView* m_overallView = nullptr;
  std::vector<PaperRect> m_paperRects;
  bool m_linetypesInPaper = true;
};
