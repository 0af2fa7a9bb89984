// What a live section plane makes of a drawable it cuts, and how the graphics system asks for
// it without knowing drawing classes: the manager cuts (it lives with the database classes), the
// map keeps each cut per section and per drawable path so that every view and every pass of a
// conversion cuts a drawable once.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>
#include "gi/OdGiDrawable.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdRxObject.h"
#include "platform/kernel/OdSmartPtr.h"

// The pieces of one drawable cut by one section, by the kind of geometry the section settings
// know: 1 the boundary of the cut, 2 its fill, 4 what is kept (background), 8 what is cut away
// (foreground). The two values are the settings' face and edge transparencies of the
// foreground, 50 and 50 for a section without settings.
struct OdGiSectionCutRecord {
  std::vector<OdGiDrawablePtr> boundary;
  std::vector<OdGiDrawablePtr> fill;
  std::vector<OdGiDrawablePtr> background;
  std::vector<OdGiDrawablePtr> foreground;
  OdInt32 foregroundValueA = 50;
  OdInt32 foregroundValueB = 50;
  // The entity has a model the section meets, but its cut could not be made (it passed its
  // budget, or drawing it failed): no pieces, and the entity is drawn whole.
  bool cutFailed = false;
};

class OdGiSectionGeometryMap;
using OdGiSectionGeometryMapPtr = OdSmartPtr<OdGiSectionGeometryMap>;

class OdGiSectionGeometryManager : public OdRxObject {
 public:
  // The live section drawn with the block `blockId` belongs to (its id, and the id of its
  // settings in `settingsId`), or null: none, a section line of fewer than two vertices, or a
  // section without a direction.
  virtual OdDbStub* findLiveSectionOfBlock(OdDbStub* blockId, OdDbStub*& settingsId) const = 0;
  // A new live section outside any drawing, through `vertices` with the vertical direction
  // `normal`, taking the current properties of `database` (an OdDbDatabase): a volume between
  // the heights when either is given (a height not above 1e-10 keeps its default), else a
  // boundary when the line closes on its first vertex, else a plane. Its own settings show the
  // part cut away, opaque, and fill the cut without hatch. Throws eInvalidIndex for no vertices
  // without heights.
  virtual OdGiDrawablePtr makeLiveSectionObject(
      OdRxObject* database, const std::vector<OdGePoint3d>& vertices, const OdGeVector3d& normal,
      std::optional<double> topHeight = std::nullopt,
      std::optional<double> bottomHeight = std::nullopt) const = 0;
  virtual bool hasLiveFlag(const OdGiDrawable* drawable) const = 0;
  // Whether a change of the drawable may change what sections cut: a section, live or not (it
  // may have just been turned off). None in a manager that knows no sections.
  virtual bool takesPartInSectioning(const OdGiDrawable* /*drawable*/) const { return false; }
  // The block the object of a persistent id belongs to (a root drawable of a view has no parent
  // on the drawing stack to tell it), or null.
  virtual OdDbStub* ownerBlockOf(OdDbStub* id) const = 0;
  // Cuts `entity`, placed by `transform`, by `section` into `record`, the pieces in the
  // entity's own coordinates (drawn under the same transform); false when it cannot be cut or
  // the section misses it (it is then drawn whole), with `record.cutFailed` set when a cut was
  // tried and could not be made.
  virtual bool cutDrawable(const OdGiDrawable* section, const OdGiDrawable* entity,
                           const OdGeMatrix3d& transform, OdGiSectionCutRecord& record) const = 0;
  // A new, empty map whose missing records this manager cuts.
  virtual OdGiSectionGeometryMapPtr makeCutCache() const;
  // Of a plane section: 1 or -1 when `extents` lie wholly on one side of every plane of its
  // line (-1 the kept side), 0 when they meet one; -2 when `section` is no section in the plane
  // state.
  virtual int sideOfSectionPlanes(const OdGiDrawable* section,
                                  const OdGeExtents3d& extents) const = 0;
};
using OdGiSectionGeometryManagerPtr = OdSmartPtr<OdGiSectionGeometryManager>;

// The cache of cuts: persistent sections by id, transient ones by address; below each, a
// drawable by its id or by the ids of its path. A failed cut is remembered and not tried again.
// Locked for several threads: a second caller of the same key waits for the first one's cut.
class OdGiSectionGeometryMap : public OdRxObject {
 public:
  explicit OdGiSectionGeometryMap(const OdGiSectionGeometryManager* manager) : m_manager(manager) {}
  // The record of `entity` cut by `section` (owned by the map), or null: the section misses
  // it, it has nothing to cut, or the path's leaf has no id (nothing is kept then). A record
  // whose `cutFailed` is set holds no pieces: the entity is drawn whole.
  const OdGiSectionCutRecord* cutPiecesFor(const OdGiDrawable* section,
                                           const OdGiDrawableDesc* path, const OdGiDrawable* entity,
                                           const OdGeMatrix3d& transform);
  void dropAll();
  // How many cuts the map asked of its manager.
  OdUInt32 cutsMade() const { return m_cutsMade; }

 private:
  struct Slot {
    std::mutex lock;
    std::unique_ptr<OdGiSectionCutRecord> record;
  };
  struct Entry {
    std::mutex lock;
    std::map<OdUInt64, std::shared_ptr<Slot>> single;
    std::map<std::vector<OdUInt64>, std::shared_ptr<Slot>> paths;
  };

  const OdGiSectionGeometryManager* m_manager;
  std::mutex m_lock;
  std::map<OdUInt64, std::shared_ptr<Entry>> m_persistent;
  std::map<OdUInt64, std::shared_ptr<Entry>> m_transient;
  std::atomic<OdUInt32> m_cutsMade{0};
};
