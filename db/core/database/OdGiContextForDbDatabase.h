// The drawing context bound to one database: what the graphics pipeline asks of the drawing it
// draws (header settings, objects by id and handle, materials by name, the plot style table, the
// palette background and a word of option bits). The converter derives from it; the explode
// sinks and the proxy-graphics writers embed one. Without a bound database (never bound, bound
// to null, or after the database was destroyed) every answer is the no-database value.
#pragma once

#include "db/core/OdDbAbstractViewportData.h"
#include "db/core/object/OdDbObjectReactor.h"
#include "gi/OdGiDefaultContext.h"
#include "gi/plot/OdPsPlotStyles.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/filers/OdDbObjectId.h"
#include "platform/kernel/OdRxObjectImpl.h"

class OdDbDatabase;
class OdGiContextualColors;
class OdGsView;
class OdStreamBuf;
struct OdGsClientViewInfo;

class OdGiContextForDbDatabase : public OdGiDefaultContext {
 public:
  ODRX_DECLARE_MEMBERS(OdGiContextForDbDatabase);

  // Option bits of the flags word.
  enum Flags : OdUInt32 {
    kPlotGeneration = 0x001,
    kFlag02 = 0x002,
    kFlag04 = 0x004,
    kFlag08 = 0x008,
    kTtfPolyDraw = 0x010,
    kReactorAttached = 0x020,
    kContextualColors = 0x040,
    kFlag80 = 0x080,
    kFlag100 = 0x100,
    kFlag200 = 0x200,
    kSilhouettes = 0x400,
    kModeMask = 0x1800,
  };

  OdGiContextForDbDatabase();
  ~OdGiContextForDbDatabase() override;

  // A new context made through the registered class (255 "Not initialized yet" when the class
  // is not registered), with one reference.
  static OdSmartPtr<OdGiContextForDbDatabase> createViaClass();

  // Binds the context to `database` (null unbinds). With attachReactor the context listens for
  // the database's destruction, and forgets the database when it goes.
  void bindDatabase(OdDbDatabase* database, bool attachReactor);
  OdDbDatabase* getDatabase() const { return m_holder.m_pDatabase; }

  // Reads a plot style table from the stream through the "PlotStyleServices" module; without the
  // module the table held stays.
  void loadPlotStyleTable(OdStreamBuf* stream);
  OdPsPlotStyleTable* plotStyleTable() const { return m_plotStyleTable.get(); }

  bool flag0x01() const { return (m_flags & kPlotGeneration) != 0; }
  void setFlag0x01(bool on) { setFlag(kPlotGeneration, on); }
  // Bit 0x02: the layout views share the database's one graphics model (its cache of drawn
  // entities) instead of each device making its own; the converter sets it.
  bool flag0x02() const { return (m_flags & kFlag02) != 0; }
  void setFlag0x02(bool on) { setFlag(kFlag02, on); }
  bool flag0x04() const { return (m_flags & kFlag04) != 0; }
  bool flag0x08() const { return (m_flags & kFlag08) != 0; }
  // Bit 0x10: TrueType text is drawn as glyph outlines in path form (polygons the device fills),
  // not handed to a text routine; the converter sets it, as the picture has no text routine.
  bool flag0x10() const override { return (m_flags & kTtfPolyDraw) != 0; }
  void setFlag0x10(bool on) { setFlag(kTtfPolyDraw, on); }
  // A drawing's vertical text styles stand TrueType text in a column, as they do SHX text.
  bool centresVerticalTrueType() const override { return getDatabase() != nullptr; }
  bool flag0x40() const { return (m_flags & kContextualColors) != 0; }
  void setFlag0x40(bool on) { setFlag(kContextualColors, on); }
  bool flag0x80() const { return (m_flags & kFlag80) != 0; }
  bool flag0x100() const { return (m_flags & kFlag100) != 0; }
  bool flag0x200() const { return (m_flags & kFlag200) != 0; }
  // Bit 0x400: hidden-line views draw the outlines of curved faces (their silhouette edges)
  // in place of their facets, while the drawing's DISPSILH is on.
  bool flag0x400() const { return (m_flags & kSilhouettes) != 0; }
  void setFlag0x400(bool on) { setFlag(kSilhouettes, on); }
  // 1 for bit 0x800, 2 for bit 0x1000, else 0; setting any other mode clears both.
  int modeSelector() const;
  void setModeSelector(int mode);
  OdUInt32 flags() const { return m_flags; }

  // ---- contextual colours of views (defined with the graphics adapters, db/graphics) ----
  // Fills a view's client record: the viewport object, window 0 and, while flag 0x40 is set,
  // a new contextual-colours object (made through its registered class; none without it).
  void initViewportContext(OdDbStub* viewportObjectId, OdGsClientViewInfo& viewportContext) const;
  // Gives the view's contextual colours the kind of the view (1 for a view marked dependent
  // on its geometry, 0 for 2D drawing, 3 for a sectioned shaded view, else 2) and resets
  // them when the kind changes. Only while flag 0x40 is set.
  void updateContextualColors(OdGsView* view) const;
  void notifyContextualColorsChanged(OdGiContextualColors* colors) const;

  OdUInt32 paletteBackground() const { return m_paletteBackground; }
  void setPaletteBackground(OdUInt32 color) { m_paletteBackground = color; }

  // ---- answers from the database ----
  OdRxObject* database() const override;
  OdGiDrawablePtr openDrawable(OdDbStub* drawableId) override;
  // A line its drawing left in its file, read by the source it was left with (as the open would
  // find it: in its own stub, not erased, its drawing not drawn by several threads, and no
  // overrule attached that could take its traits or its drawing).
  bool keptLineOf(OdDbStub* id, OdGiNestedLine& line, const void*& drawsLike) override;
  // Those of a run at once, the drawing's answers (its threads, the overrules) asked once.
  OdUInt32 keptLinesLike(OdDbStub* const* ids, OdUInt32 count, const void* drawsLike,
                         OdGiNestedLine* lines) override;
  OdUInt32 defaultLineWeight() const override;
  double headerLinetypeScale() const override;
  void fillDefaultTextStyle(OdGiTextStyle& textStyle) override;
  OdUInt16 circleZoomPercent(OdDbStub* viewportId) const override;
  bool plotOutputActive() const override { return flag0x01(); }
  OdUInt32 screenBackground() const override { return m_paletteBackground; }
  bool textFillEnabled() const override;
  OdUInt32 isolineCount() const override;
  bool fillModeEnabled() const override;
  bool quickTextEnabled() const override;
  OdUInt16 textQualityPercent() const override;
  bool rasterImageQualityHigh() const override;
  OdInt16 kindSetting(int kind) const override;
  bool hasSynergyData(OdDbStub* viewportId) const override;
  bool takesOverDrawable(OdUInt32 classification, const OdGiDrawable* drawable,
                         OdUInt32 drawFlags) const override;
  bool regenAborted() const override { return false; }
  int plotStyleKind() const override;
  void plotStyleForNameId(OdDbStub* plotStyleNameId, OdPsPlotStyleData& data) const override;
  void plotStyleForColorIndex(int colorIndex, OdPsPlotStyleData& data) const override;
  OdDbStub* idForHandle(OdUInt64 handle) const override;
  OdDbStub* materialIdByName(const OdString& name) const override;
  OdUInt32 hiddenLineOptions() const override;
  bool lineSmoothingEnabled() const override;
  // The section geometry manager the modeler entities publish as a service, or null.
  OdRxObjectPtr sectionGeometryManager() const override;
  bool xrefOverride() const override;

  // The same answers under the names the database side uses.
  OdGiDrawablePtr openDrawableForId(const OdDbObjectId& id) { return openDrawable(id.stub()); }
  OdUInt32 defaultLineweightSetting() const { return defaultLineWeight(); }
  void defaultTextStyleInto(OdGiTextStyle& textStyle) { fillDefaultTextStyle(textStyle); }
  OdUInt16 viewportCirclePercent(const OdDbObjectId& viewportId) const {
    return circleZoomPercent(viewportId.stub());
  }
  bool textFillSetting() const { return textFillEnabled(); }
  OdUInt16 headerIsolines() const { return OdUInt16(isolineCount()); }
  bool fillModeSetting() const { return fillModeEnabled(); }
  bool quickTextSetting() const { return quickTextEnabled(); }
  OdUInt16 textQualitySetting() const { return textQualityPercent(); }
  OdInt16 fadePercent(int kind) const { return kindSetting(kind); }
  bool hasAcSynergyXdata(const OdDbObjectId& id) const { return hasSynergyData(id.stub()); }
  bool isModelDocDrawable(OdUInt32 request, const OdGiDrawable* drawable,
                          OdUInt32 drawableFlags) const {
    return takesOverDrawable(request, drawable, drawableFlags);
  }
  OdUInt32 silhouetteFlags() const { return hiddenLineOptions(); }
  bool lineSmoothingSetting() const { return lineSmoothingEnabled(); }
  bool xrefOverrideSetting() const { return xrefOverride(); }

 private:
  // Listens for the bound database's destruction; never reference counted.
  class DatabaseHolder : public OdStaticRxObject<OdDbDatabaseReactor> {
   public:
    void goodbye(const OdDbDatabase* database) override;
    OdDbDatabase* m_pDatabase = nullptr;
  };

  void setFlag(OdUInt32 bit, bool on) { m_flags = on ? (m_flags | bit) : (m_flags & ~bit); }
  // Fills `data` from the table's style (its lineweight index turned into a value).
  bool fillFromStyle(const OdPsPlotStyle* style, OdPsPlotStyleData& data) const;

  OdUInt32 m_flags = 0;
  DatabaseHolder m_holder;
  OdUInt32 m_paletteBackground = 0;
  OdPsPlotStyleTablePtr m_plotStyleTable;
};
using OdGiContextForDbDatabasePtr = OdSmartPtr<OdGiContextForDbDatabase>;

// The raster image quality the "ACAD_IMAGE_VARS" object keeps (its group 71: 0 draft, 1 high);
// implemented by the raster variables class.
class OdDbImageQualitySource {
 public:
  virtual ~OdDbImageQualitySource() = default;
  virtual int imageQualityValue() const = 0;
};

// Registers OdGiContextForDbDatabase and OdDbAbstractViewportData where missing; the removal
// skips what is not registered.
void odDbRegisterDrawContextClasses();
void odDbUnregisterDrawContextClasses();
