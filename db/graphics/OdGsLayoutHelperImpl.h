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
#include "db/core/object/OdDbObjectReactor.h"
#include "db/graphics/OdDbGeoDataMarker.h"
#include "db/graphics/OdGsLayoutSetup.h"
#include "gs/OdGsLayoutHelper.h"
#include "gs/OdGsModel.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/kernel/OdRxObjectImpl.h"

class OdGiContextForDbDatabase;
class OdDbGsLinkReactorMS;
class OdDbDatabase;
class OdDbViewport;
class OdGsPaperLayoutHelperImpl;
class OdStreamBuf;

// The view takes the camera, projection and render mode of a viewport record or entity.
void odGsCopyViewFromObject(OdGsView* view, const OdRxObject* viewportObject);

template <class Base>
class OdGsLayoutHelperBase : public Base {
 public:
  ~OdGsLayoutHelperBase() override;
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

  // ---- the database the helper shows ----
  // Listens to the database of the device's context: added, changed and erased objects reach
  // the shared model (or, without one, make every view draw again), MAXACTVP applies the
  // viewport limit again, and the database's end detaches the helper. When the context asks for
  // a shared model (its flag 0x02), all helpers of the database draw through one model kept
  // with the database. NotThatKindOfClass for a context that is not a database context.
  void attachToDatabase();
  // Drops the link reactors, the database reactor and the helper's share of the model.
  void detachFromDatabase();
  OdGsModel* gsModel() const override { return m_model.get(); }
  OdDbDatabase* database() const { return m_database; }
  // False while the context suppresses tracking (its flag 0x08).
  bool isLinkedToDatabase() const;

  // ---- views linked to their viewport objects ----
  // Each view follows its viewport object: a reactor on the object sets the view up again when
  // the object changes, and the object knows the view that shows it.
  void linkAllViews();
  void unlinkAllViews();
  void unlinkView(OdGsView* view);
  std::size_t linkCount() const { return m_links.size(); }

  // ---- saved state ----
  // The device's state goes through a graphics cache filer, which a filer-creator extension of
  // the device class makes; this program registers none, so there is nothing to save or load
  // and all three answer false.
  bool canSaveState() const;
  bool saveState(OdStreamBuf* stream) const;
  bool loadState(OdStreamBuf* stream);

  // The helper's answers to the database's notices.
  virtual void objectModifiedNotice(const OdDbObject* /*object*/) {}
  virtual void viewportLimitNotice() {}
  virtual void headerVariableNotice(const OdString& /*name*/) {}
  // The database is about to go: what the helper keeps of it is let go before it detaches.
  virtual void databaseGoingNotice() {}

 protected:
  // The paper helper's link reactors also know the helper.
  virtual OdGsPaperLayoutHelperImpl* paperHelper() { return nullptr; }

  class DatabaseListener : public OdStaticRxObject<OdDbDatabaseReactor> {
   public:
    explicit DatabaseListener(OdGsLayoutHelperBase* helper) : m_helper(helper) {}
    void objectAppended(const OdDbDatabase* db, const OdDbObject* object) override;
    void objectModified(const OdDbDatabase* db, const OdDbObject* object) override;
    void objectErased(const OdDbDatabase* db, const OdDbObject* object, bool erased) override;
    void headerSysVarChanged(const OdDbDatabase* db, const OdString& name) override;
    void goodbye(const OdDbDatabase* db) override;

   private:
    OdGsLayoutHelperBase* m_helper;
  };
  // Without a model every view draws again.
  void toModel(const OdDbObject* object, int change);

  int indexOf(const OdGsView* view) const;
  // Walks the views from the last, skipping two indices: the first shown one holding the point
  // becomes active. Without one, the view at the first skipped index does (false when negative).
  bool activateViewAtPoint(const OdGePoint2d& devicePoint, int skipFirst, int skipSecond);

  OdGsDevicePtr m_device;
  OdDbStub* m_layoutId = nullptr;
  int m_activeIndex = -1;
  std::vector<std::pair<const OdGsView*, OdDbStub*>> m_viewObjects;
  OdDbDatabase* m_database = nullptr;
  OdGsModelPtr m_model;
  DatabaseListener m_listener{this};
  std::vector<OdSmartPtr<OdDbGsLinkReactorMS>> m_links;
};

class OdGsModelLayoutHelperImpl : public OdGsLayoutHelperBase<OdGsModelLayoutHelper> {
 public:
  static OdSmartPtr<OdGsModelLayoutHelperImpl> createObject(OdGsDevice* device, OdDbStub* layoutId);
  ~OdGsModelLayoutHelperImpl() override;

  // Each update first shows the geographic location pin in every view while the drawing has
  // geographic data and GEOMARKERVISIBILITY is on (and takes it away otherwise), and lets it
  // follow the views' zoom.
  void update(OdGsDCRect* updatedRect = nullptr) override;
  // Views added or erased later gain or lose the pin with the others.
  void addView(OdGsView* view) override;
  bool eraseView(OdGsView* view) override;
  // The pin the views show, or null.
  OdDbGeoDataMarker* geoDataMarker() const { return m_geoDataMarker.get(); }
  void showGeoDataMarker();

  void headerVariableNotice(const OdString& name) override;
  void databaseGoingNotice() override { dropGeoDataMarker(); }

 private:
  void dropGeoDataMarker();
  OdDbGeoDataMarkerPtr m_geoDataMarker;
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
  // The layout's "draw viewports first" plot flag and its block: with it the block's entities
  // are drawn after the viewport views, over what they show (a mask, a title block's fill);
  // without it the sheet's view draws them first and the viewports' content lies on top.
  void setDrawsViewportsFirst(bool on, OdDbStub* paperBlockId) {
    m_viewportsFirst = on;
    m_paperBlockId = paperBlockId;
  }
  // The view that draws the block last during an update (null before the first one that needs
  // it); it is on the device only while the update runs.
  OdGsView* paperLastView() const { return m_paperLastView.get(); }

  void update(OdGsDCRect* updatedRect = nullptr) override;
  void onSize(const OdGsDCRect& outputRect) override;

  // The view of a viewport entity set up from it again: camera, place on the sheet and clip
  // outline.
  void setupViewForViewport(OdGsView* view, const OdDbViewport* viewport);
  // Shows the views of displayed viewports in the layout's order up to MAXACTVP (the sheet's
  // view counted) and hides the others.
  // Displayed viewports that have no view yet get one while the limit leaves room.
  void applyViewportLimit();
  void viewportLimitNotice() override { applyViewportLimit(); }

 protected:
  OdGsPaperLayoutHelperImpl* paperHelper() override { return this; }

 private:
  void addMissingViewportViews(int limit);
  struct PaperRect {
    const OdGsView* view;
    OdGePoint2d lowerLeft, upperRight;
    std::vector<int> clipCounts;  // empty: the rectangle
    std::vector<OdGePoint2d> clipPoints;
  };
  void clipToOutline(OdGsView* view, const PaperRect& placed) const;
  // Moves the block from the sheet's view to the view drawn after the viewports, and back.
  OdDbObjectPtr drawPaperLast();
  void drawPaperWithSheet(const OdDbObjectPtr& block);

  OdGsView* m_overallView = nullptr;
  std::vector<PaperRect> m_paperRects;
  bool m_linetypesInPaper = true;
  bool m_viewportsFirst = false;
  OdDbStub* m_paperBlockId = nullptr;
  OdGsViewPtr m_paperLastView;
};
