// The pin that shows where a geographically placed drawing lies: a drawable (in no database)
// that the model layout helper adds to its views while the drawing has geographic data and
// GEOMARKERVISIBILITY is on. It draws at the geographic data's design point and follows it: it
// watches the object, so moving the design point moves the pin without adding it again.
//
// The pin keeps its size on screen, as glyphs do: its height follows the view's device
// rectangle (the head's top at 63 pixels for a 787.5-pixel side), turned into drawing units by
// the view's pixel density at the design point. It does not count in the view's extents. Each
// view's density is remembered, so that a zoom invalidates the pin's graphics once.
#pragma once

#include <map>
#include <mutex>
#include "db/core/object/OdDbObjectReactor.h"
#include "gi/OdGiDrawable.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector2d.h"
#include "platform/kernel/OdRxObjectImpl.h"

class OdGsModel;
class OdGsView;

class OdDbGeoDataMarker : public OdGiDrawable {
 public:
  static OdSmartPtr<OdDbGeoDataMarker> createObject();
  ~OdDbGeoDataMarker() override;
  OdDbGeoDataMarker(const OdDbGeoDataMarker&) = delete;
  OdDbGeoDataMarker& operator=(const OdDbGeoDataMarker&) = delete;

  // The view draws the marker through the model; its density at the pin is remembered.
  void addToView(OdGsView* view, OdGsModel* model);
  void removeFromView(OdGsView* view);
  void removeFromAllViews();
  // Views whose density at the pin changed since it was remembered take the new one; the first
  // of them makes the marker's graphics be drawn again (once, however many changed).
  void refreshViews();
  // Stops watching the geographic data (the drawing is going away); the next drawing looks it
  // up again.
  void detachFromGeoData();

  OdGePoint3d designPoint() const { return m_designPoint; }
  OdDbObjectId geoDataId() const { return m_geoDataId; }
  std::size_t viewCount() const { return m_viewDensities.size(); }

  bool residesInDatabase() const override { return false; }
  OdDbStub* objectIdOf() const override { return nullptr; }
  void attachGsNode(OdGsCache* node) override { m_node = node; }
  OdGsCache* attachedGsNode() const override { return m_node; }
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* /*traits*/) const override { return 0; }
  // Always false: the pin is drawn for each view.
  bool drawInWorldImpl(OdGiWorldDraw* /*worldDraw*/) const override { return false; }
  // NotThatKindOfClass when the drawing context's database is not a drawing database.
  void drawInViewportImpl(OdGiViewportDraw* viewportDraw) const override;
  OdUInt32 viewportDrawFlagsImpl(OdGiViewportDraw* /*viewportDraw*/) const override { return 0; }

 protected:
  OdDbGeoDataMarker() = default;

 private:
  // The marker's watch on the geographic data; the object holds it, not the marker.
  class Watcher : public OdStaticRxObject<OdDbObjectReactor> {
   public:
    explicit Watcher(OdDbGeoDataMarker* marker) : m_marker(marker) {}
    void goodbye(const OdDbObject* object) override;
    void modified(const OdDbObject* object) override;

   private:
    OdDbGeoDataMarker* m_marker;
  };
  // Finds and watches the drawing's geographic data; false when it has none.
  bool lookUpGeoData(const OdRxObject* database) const;
  void tellModelModified();

  OdGsCache* m_node = nullptr;
  mutable std::mutex m_lock;
  mutable OdGePoint3d m_designPoint;
  mutable OdDbObjectId m_geoDataId;
  std::map<OdGsView*, OdGeVector2d> m_viewDensities;
  mutable Watcher m_watcher{this};
};
using OdDbGeoDataMarkerPtr = OdSmartPtr<OdDbGeoDataMarker>;
