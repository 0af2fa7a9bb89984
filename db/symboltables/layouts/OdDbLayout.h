// OdDbLayout: a layout: its name, tab order, the block it shows, its limits and stored extents,
// and the viewports of a paper layout. A paper layout keeps two lists of its viewport entities:
// the viewport list in the order of the block (the first is the overall viewport, which shows
// the sheet) and the activation list, the same ids with the current viewport first. The lists
// are a cache of the block's content and are rebuilt when their lengths differ.
#pragma once

#include "db/core/OdDbContainers.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/symboltables/layouts/OdDbPlotSettings.h"
#include "db/symboltables/layouts/OdThumbnailRecord.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbViewport;

class OdDbLayoutImpl : public OdDbPlotSettingsImpl {
 public:
  static OdDbLayoutImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbLayoutImpl*>(OdDbObjectImpl::getImpl(object));
  }
  // The layout's own flags (group 70 of the layout part).
  static constexpr OdInt16 kPsLtScale = 0x1;
  static constexpr OdInt16 kLimCheck = 0x2;

  OdString m_layoutName;
  int m_tabOrder = 0;
  OdDbObjectId m_blockId;
  OdInt16 m_layoutFlags = kPsLtScale;
  OdGePoint2d m_limMin;
  OdGePoint2d m_limMax = OdGePoint2d(12.0, 9.0);
  OdGePoint3d m_extMin = OdGePoint3d(1e20, 1e20, 1e20);
  OdGePoint3d m_extMax = OdGePoint3d(-1e20, -1e20, -1e20);
  OdGePoint3d m_insertionBase;
  OdGePoint3d m_ucsOrigin;
  OdGeVector3d m_ucsXAxis = OdGeVector3d::kXAxis;
  OdGeVector3d m_ucsYAxis = OdGeVector3d::kYAxis;
  double m_elevation = 0.0;
  OdInt16 m_orthographicUcsType = 0;
  OdDbObjectId m_namedUcsId;
  OdDbObjectId m_baseUcsId;
  // Bit 0x1: the layout's tab is selected. Not filed.
  OdInt16 m_tabSelection = 0;
  OdDbObjectIdArray m_viewportIds;
  // The current viewport first; one null id until the block has been walked.
  OdDbObjectIdArray m_activeViewportIds = {OdDbObjectId()};
  // Set by a file read: the first walk of the block orders the lists as the file stored them.
  bool m_sortOnRebuild = false;
  // Set when a switch to this layout stored a new TILEMODE: the layout's close announces the
  // change. Not filed.
  bool m_tilemodeChangePending = false;
  // The sheet's preview picture.
  OdThumbnailRecord m_thumbnail;
  // Set when a file read left the preview as the bitmap it keeps: the bitmap is made a PNG when
  // the thumbnail is first asked for, not at every read (a conversion to a picture never asks).
  bool m_thumbnailAwaitsPng = false;

  // The thumbnail, its bitmap made a PNG first when the read left that to do.
  OdThumbnailRecord& thumbnailAsRead();

  // Files up to AC1024 keep the preview as a bitmap in the xrecord "ADSK_XREC_LAYOUTTHUMBNAIL"
  // of the layout's extension dictionary: the bitmap comes back into the thumbnail (to be made
  // a PNG on first request), and the xrecord is erased in every version.
  void convertAfterLoad(OdDbObject* layout, int format, int version) override;
};

class OdDbLayout : public OdDbPlotSettings, public OdDbLayoutViewports {
 public:
  OdDbObjectId overallViewportObjectId() const override { return overallViewportId(); }
  ODRX_DECLARE_MEMBERS(OdDbLayout);

  OdString getLayoutName() const;
  OdString layoutNameText() const { return getLayoutName(); }
  // 235 for the model layout; in a database 236 for a name with any of < > / \ " : ; ? * | , = `
  // and 237 when the layout dictionary already holds the name. The dictionary entry is renamed
  // with the layout.
  void setLayoutName(const OdString& name);
  static bool isValidLayoutName(const OdString& name);
  bool isTabSelected() const;
  void setTabSelected(bool selected);
  // Enters the layout in the database's layout dictionary (made when missing) under a name not
  // taken yet ("Layout%d" with the entry count when its own is), as the last tab, and binds it
  // to the block record both ways.
  void addToLayoutDictionary(OdDbDatabase* database, const OdDbObjectId& blockId);
  int getTabOrder() const;
  int tabOrderValue() const { return getTabOrder(); }
  void setTabOrder(int order);
  OdDbObjectId getBlockTableRecordId() const;
  OdDbObjectId blockRecordId() const { return getBlockTableRecordId(); }
  void setBlockTableRecordId(const OdDbObjectId& id);

  // Paper-space linetype scaling (bit 0 of the layout's flags).
  bool psLtScaleFlag() const;
  void setPsLtScaleFlag(bool on);
  OdGePoint2d getLimMin() const;
  OdGePoint2d getLimMax() const;
  void setLimits(const OdGePoint2d& min, const OdGePoint2d& max);
  // The limits and linetype scaling as a user sets them: the model layout's limits are the
  // drawing's LIMMIN and LIMMAX, the current paper layout's PLIMMIN, PLIMMAX and PSLTSCALE (the
  // layout then mirrors the header); any other layout keeps its own. Linetype scaling of the
  // model layout is not a setting and is left alone.
  void setLimitsMinimum(const OdGePoint2d& point);
  void setLimitsMaximum(const OdGePoint2d& point);
  void setPsLtScale(bool on);
  OdGePoint3d extentsMinimum() const { return storedExtMin(); }
  OdGePoint3d extentsMaximum() const { return storedExtMax(); }
  bool psLtScaleValue() const { return psLtScaleFlag(); }
  // The extents the layout stores (+1e20 and -1e20 until something sets them).
  OdGePoint3d storedExtMin() const;
  OdGePoint3d storedExtMax() const;
  void setStoredExtents(const OdGePoint3d& min, const OdGePoint3d& max);

  // The sheet's preview picture (empty when the drawing keeps none).
  const OdThumbnailRecord& thumbnail() const;
  void setThumbnail(OdThumbnailRecord thumbnail);

  // True when the layout's block is its database's model-space block.
  bool isModelLayout() const;

  // ---- viewports ----
  // Brings both lists in step with the block when their lengths differ (see the .cpp).
  void syncViewportLists() const;
  // Viewport list emptied, activation list one null id: the next query walks the block.
  void resetViewportLists() const;
  // Rebuilds both lists from the block's viewports as a file stores them: the viewport list by
  // the numbers read (0 last), the activation list by the stacking values read (-1 last), with
  // a single remembered current viewport moved to the front. No viewports: the lists stay.
  void rebuildSortedViewportLists() const;
  // Every viewport of the viewport list that is not null or erased, in order.
  OdDbObjectIdArray collectViewportIds() const;
  // The activation list without null and erased ids: the current viewport first.
  OdDbObjectIdArray activationOrderIds() const;
  // The first entry of the viewport list (the overall viewport), or the null id.
  OdDbObjectId overallViewportId() const;
  // Model layout: the "*Active" record of the viewport table; paper layout: the first
  // viewport of the activation list that is not null or erased, or the null id.
  OdDbObjectId currentViewportId() const;
  // Moves the viewport to the front of the activation list; 5 "Invalid input" for a viewport
  // that is not one of the layout's, NotThatKindOfClass for an id of another class.
  void makeViewportCurrent(const OdDbObjectId& viewportId);
  // The stacking value a viewport reports: its 1-based place among the shown viewports of its
  // layout's activation list; 0 when it is not shown or has no layout; -1 when it comes after
  // MAXACTVP shown viewports.
  static OdInt16 viewportStatusValue(const OdDbViewport* viewport);
  // Gives the layout's current viewport (for the model layout the active VPORT record) its sun
  // when it has none.
  void refreshCurrentViewport() const;
  // Enters a viewport of the layout's block that the lists do not hold yet (run when a
  // viewport entity is closed): appended to the viewport list, the current one kept first.
  void registerViewport(const OdDbObjectId& viewportId) const;

  // Model layout: the database limits; paper layout with fewer than two viewports: its own
  // limits; otherwise the union of its shown floating viewports. An empty box falls back to A4
  // (metric) or Letter paper. 35 "Invalid extents" (box empty) without a database.
  OdResult geometricExtents(OdGeExtents3d& extents) const override;

  // The sheet behind the paper-space entities: the paper in the drawing context's paper
  // colour, its border and the printable area in colour 7 (an OdDbLayoutPaperPE attached to
  // the class may draw each of them its own way). Nothing for extents, for a plot generation
  // context, or for a plot type past the layout's own.
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override;
  // The plot settings' close work, then the TILEMODE change a switch to this layout stored:
  // the database's reactors and the editor reactors hear it once, when the layout is closed.
  void closeHook() override;
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;

  // The plot settings, then the "AcDbLayout" groups. The viewport lists start over: the last
  // active viewport (group 331) is kept first, the rest comes from the block at the first query.
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  // The plot settings, then the layout's fields in DWG order with its viewport list (in
  // files after AC1015; older files keep only the last active viewport).
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  // The same fields written; a file gets the viewports the block holds now, the current one
  // as the last active viewport.
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;

 protected:
  explicit OdDbLayout(OdDbObjectImpl* impl) : OdDbPlotSettings(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbLayoutPtr = OdSmartPtr<OdDbLayout>;

// Walks the viewport ids of a layout; stepping with skip-erased passes over null and erased ids.
class LayoutVpIter {
 public:
  explicit LayoutVpIter(OdDbObjectIdArray ids) : m_ids(std::move(ids)) {}
  void start(bool forward = true, bool skipErased = true);
  bool done() const { return m_position < 0 || m_position >= int(m_ids.size()); }
  // eInvalidIndex past the end.
  OdDbObjectId objectId() const;
  // eNotThatKindOfClass for an object that is not an entity.
  OdDbEntityPtr entity(OdDb::OpenMode mode = OdDb::kForRead, bool openErased = false) const;
  void step(bool forward = true, bool skipErased = true);
  bool seek(const OdDbObjectId& id);

 private:
  // Moves on in the direction while the position holds a null or erased id.
  void skipFrom(bool forward, bool skipErased);

  OdDbObjectIdArray m_ids;
  int m_position = 0;
};

// Default device and paper of a new paper layout: "none_device", the layout plot type, a
// quarter turn, and A4 (metric drawings) or Letter with their margins and the paper limits of
// the drawing set to match. False, nothing changed, when the layout already has a paper size.
bool odInitPaperLayoutPlotSettings(OdDbLayout* layout, OdDbDatabase* database);

// The layout of a block record, or the null id when the record is not a layout's.
OdDbObjectId odDbLayoutIdOfBlock(const OdDbObjectId& blockId);
// The layout of the paper-space block record (the current paper layout), or the null id.
OdDbObjectId odDbPaperSpaceLayoutId(OdDbDatabase* database);
// How many viewports a paper layout shows at most (MAXACTVP, the overall one counted). A
// drawing can hold any 16-bit value there; the variable allows 2 to 64, so the value is held to
// that range (64 without a database).
int odDbMaxActiveViewports(const OdDbDatabase* database);
