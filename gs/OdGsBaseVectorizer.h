// The vectorizer a view borrows for a pass. It runs one view's update: the root drawables are
// regenerated (recorded into root metafiles when the vectorizer keeps them) and displayed, then
// the viewport frame is drawn. Around each root drawable it switches the current model and its
// render type; it answers abort and dragging questions, keeps geometry that is only for
// selection out of the picture, and offers the hooks through which a recording vectorizer
// records a root drawable once and plays it later.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>
#include "gi/OdGiContext.h"
#include "gi/materials/OdGiMaterialTraits.h"
#include "gi/metafile/OdGiGeometryMetafile.h"
#include "gi/section/OdGiSectionGeometry.h"
#include "gs/OdGiBaseVectorizerImpl.h"
#include "gs/OdGsExtAccum.h"
#include "gs/OdGsViewImpl.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGeTol.h"
#include "platform/kernel/OdPerfTimer.h"

class GsPathBranch;
class OdGiSelectProc;
class OdGiSelectionReactor;
class OdGsModel;
class OdGsBaseModel;
class OdGsFiler;
class OdGsMaterialNode;
class OdGsNode;
class OdGsBlockReferenceNode;
class OdSiShape;
class OdGsUpdateState;

// The area a selection runs over: its eye-plane points (a pick point's pixel as two corners),
// and the tolerance boxes are tested with.
struct OdGsSelectionArea {
  const OdGePoint2d* points = nullptr;
  int count = 0;
  OdGeTol tolerance;
};

struct OdGiLightTraitsData;

class OdGsBaseVectorizer : public OdGiBaseVectorizerImpl {
 public:
  // Bits of the core's mode word that the graphics system uses.
  enum GsModeFlags : OdUInt32 {
    kCacheMode = 0x400,  // drawing into or from recorded geometry (with 0x4)
    kHighlighted = 0x800,
    kNeverAbort = 0x1000,
    kExtentsMode = 0x8000,
    kOutputOff = 0x10000,  // the current geometry is not drawn (selection only)
    kRegeneratingRoots = 0x80000,
  };

  // A view's vectorizer draws for a viewport: drawables whose world drawing leaves their
  // geometry to each viewport are asked for it.
  OdGsBaseVectorizer() { setModeFlags(kNoViewportDraw, false); }
  ~OdGsBaseVectorizer() override;

  // The view this vectorizer serves; every pass attaches it anew.
  void bindView(OdGsViewImpl* view);
  OdGsViewImpl* boundView() const { return m_boundView; }

  // ---- the view's update ----
  // Regeneration and display of the root drawables, then the frame.
  virtual void runViewUpdate();
  // Records every root drawable (into a root metafile when newRootMetafile gives one).
  virtual void regenerateView(bool forCache);
  // Regenerates the cache node of a root drawable for the bound view.
  void regenerateRootNode(OdGsNode& node);
  // Plays what regeneration recorded, or draws the drawable itself.
  virtual void displayRootDrawables(bool regenerate);
  // A root without a model is drawn by the view itself, not as a nested drawable of its
  // geometry: a device that leaves some classes out of nested drawing (a paper layout's sheet,
  // viewports in blocks) still draws the roots it was given.
  void drawRootDrawable(const OdGiDrawable* drawable) {
    OdGiBaseVectorizerImpl::drawNested(drawable);
  }
  virtual void drawViewportFrame();
  // The world extents of the root drawables, measured with every output discarded; entries of
  // models drawn on top of the main picture (render type other than the main one) do not count.
  // False, `extents` untouched, when nothing was measured.
  bool measureRootExtents(OdGeExtents3d& extents);
  // Called between regeneration and display.
  virtual void beforeDisplay() {}
  // Whether the pass has spent the time its view's update-rate limit allows (one over the rate,
  // in seconds), timed only where the device limits regeneration time; once true it stays so
  // until the display ends. A regeneration stops at the next entity, and the next update goes
  // on from there.
  bool isUpdateTimeExceeded();
  // A report about the pass, or about one object of it; the base keeps none.
  virtual void reportError(OdDbStub* /*object*/, const std::string& /*message*/) {}
  // Has the view's viewport property set display what it holds (the background behind the
  // geometry among it); false when the view has no property set.
  bool displayViewportProperties(OdGsPropertiesDirectRenderOutput* output, OdUInt32 flags);
  // The first step of every display of a view that shows a viewport object: its properties are
  // read again and, outside the 2D render mode, its background is drawn under the geometry.
  void displayViewportAppearance();
  void setViewportVisualStyle(const OdGiVisualStyle& style) {
    if (OdGsViewImpl* view = boundView()) view->setViewportVisualStyle(style);
  }

  // The output back from the discarding sink, as at the end of every drawable: a recording is
  // played as its drawable was drawn, from an output that what was drawn before left parked.
  void stopDiscarding();

  // ---- root metafiles: a recording vectorizer overrides all four ----
  // Null in the base: root drawables are drawn directly.
  virtual OdGiGeometryMetafilePtr newRootMetafile() { return OdGiGeometryMetafilePtr(); }
  virtual void beginRootMetafile(OdGiGeometryMetafile* /*metafile*/) {}
  virtual void endRootMetafile(OdGiGeometryMetafile* /*metafile*/) {}
  virtual void playRootMetafile(const OdGiGeometryMetafile* /*metafile*/) {}
  // Begins recording part of a drawable's drawing once its traits are already set: the traits
  // in force are recorded first, as no change of them will announce them.
  virtual void beginRootMetafileSegment(OdGiGeometryMetafile* metafile) {
    beginRootMetafile(metafile);
  }
  // Whether the four above keep recordings; the graphics cache then records each entity once
  // and plays it at every display, otherwise it draws the entities at display.
  virtual bool keepsRecordings() const { return false; }
  // While set, the drawables nested directly in the drawable being drawn are handed to it
  // instead of being drawn: a cache container collects its entity list that way.
  void setNestedCollector(std::function<void(const OdGiDrawable*)> collector) {
    m_nestedCollector = std::move(collector);
  }
  // Plays with a kind a concrete vectorizer gives meaning to; the previous kind comes back after.
  void playRootMetafileAs(const OdGiGeometryMetafile* metafile, int kind);
  int playKind() const { return m_playKind; }
  // While set, every layer and every block (a nested drawable that draws a list) the drawing
  // meets is added once to its list: a cache entity keeps what its recording depends on.
  void setDependencyCollector(std::vector<OdDbStub*>* layers, std::vector<OdDbStub*>* blocks) {
    m_layersMet = layers;
    m_blocksMet = blocks;
  }
  std::vector<OdDbStub*>* layerCollector() const { return m_layersMet; }
  std::vector<OdDbStub*>* blockCollector() const { return m_blocksMet; }
  // Where a recording notes what live sections did to it; null while nothing records.
  enum SectionMarks : OdUInt32 {
    kDrewSectionable = 0x1,  // a solid a live section would cut
    kDrewSectioned = 0x2,    // what a live section made of a solid
  };
  void setSectionMarkCollector(OdUInt32* marks) { m_sectionMarks = marks; }
  OdUInt32* sectionMarkCollector() const { return m_sectionMarks; }

  // ---- the extents of what a cache entity draws ----
  // While a measurement runs, every primitive drawn also reaches the extents accumulator, taken
  // from the world output (after the model transforms, before the projection and any clipping)
  // into the coordinates current when the measurement began: those the drawable draws in, and
  // gives its own extents in. Geometry that does not count in extents is left out. A
  // measurement begun inside another (an attribute recorded inside its insert's drawing) is
  // measured alone and then added to the enclosing one, which goes on. Nothing is measured while
  // the accumulator's class is missing, or under a transform that flattens space.
  struct ExtentsMeasurement {
    bool valid = false;  // false: nothing drawn reached the accumulator
    OdGeExtents3d extents;
    int maxLineweight = 0;  // the largest lineweight met where no model-space override widened
  };
  struct EnclosingMeasurement {
    bool measured = false;  // whether the measurement begun runs
    bool running = false;   // whether one enclosing it runs, as follows
    bool valid = false;
    OdGeExtents3d extents;
    int maxLineweight = 0;
    OdGeMatrix3d frame;
  };
  EnclosingMeasurement beginExtentsMeasurement();
  ExtentsMeasurement endExtentsMeasurement(const EnclosingMeasurement& enclosing);
  bool measuringExtents() const { return m_measuring; }
  // Made as the class "OdGsExtAccum" on first use, on this vectorizer's conveyor context; null
  // while that class is not registered, when nothing is measured.
  OdGsExtAccum* extentsAccumulator();

  // ---- selection ----
  // Reports to the reactor the drawables under device points (a pick point, the two corners of
  // a window, a polygon or a fence; `mode` as the selection node takes it). A cached root is
  // asked through its spatial index, so that only the entities near the area are drawn again;
  // any other root is drawn whole. Drawn in eye coordinates, the output transform set aside.
  void selectByPoints(const OdGePoint2d* points, int count, OdGiSelectionReactor* reactor,
                      int mode);
  // Whether a selection plays the entities' recordings rather than drawing them: only where
  // they are kept in eye coordinates, as the selection sees the drawing (not here).
  virtual bool selectsWithRecordings() const { return false; }
  // Plays a recording into the selection as the drawable (id, else the drawable) it was made
  // of; true when any of it reached the selection test.
  bool selectRecording(const OdGiGeometryMetafile& metafile, OdDbStub* id,
                       const OdGiDrawable* drawable);
  // The selection node of the selection running, else null.
  OdGiSelectProc* selectionProcessor() const { return m_selectProc; }
  // While a cached insert draws itself into a selection: its drawings of blocks are answered
  // from the contents its node keeps, so that only the entities near the area are drawn.
  struct CachedInsertSelection {
    const OdGiDrawable* insert = nullptr;
    OdGsBlockReferenceNode* node = nullptr;
    OdGsSelectionArea area;
    std::size_t drawings = 0;  // of blocks, so far
  };
  // Draws the insert into the selection running, its blocks answered for as above.
  void selectCachedInsert(CachedInsertSelection& selection);

  // ---- highlighting part of a drawable ----
  // Draws the drawable highlighted where its highlight branch says: the sub-entities whose
  // markers the branch holds, and the nested drawables its children name (whole when a child
  // holds no marker, else by the child's markers again). A block drawn by an insert is no
  // element of a path: the walk passes through it.
  void drawHighlightBranch(const OdGiDrawable& drawable, const GsPathBranch& branch);
  void assignSelectionMarker(OdInt32 marker) override;
  // ---- the graphics cache file ----
  // A vectorizer that can store what it recorded writes and reads it here; this system's keep
  // recordings in memory only, so the base saves nothing (false) and loads nothing (null).
  virtual bool saveMetafileContents(const OdGiGeometryMetafile* /*metafile*/,
                                    OdGsFiler& /*filer*/) {
    return false;
  }
  virtual OdGiGeometryMetafilePtr loadMetafileContents(OdGsFiler& /*filer*/) {
    return OdGiGeometryMetafilePtr();
  }
  // A renderer's own data of a material node.
  virtual bool saveMaterialData(const OdGsMaterialNode& /*node*/, OdGsFiler& /*filer*/) {
    return false;
  }
  virtual bool loadMaterialData(OdGsMaterialNode& /*node*/, OdGsFiler& /*filer*/) { return false; }

  // ---- a block's contents cached once and played under other placements ----
  enum CacheTransformKind { kCacheCell = 0, kCacheDisplay = 1, kCacheRegeneration = 3 };
  // Whether cached contents of a block may be played again under another transform: shared
  // between the inserts that draw the block alike, repeated over a multiple insert's cells.
  // Not in the base: recordings made past the view's projection and clipping (as every
  // recording vectorizer here makes them) hold no placement that could be changed.
  virtual bool playsCachedContentsPlaced() const { return false; }
  // The placement that what is played (or recorded) next stands under, until popped.
  virtual void pushCacheTransform(const OdGeMatrix3d& xform, int kind) {
    m_cacheTransforms.push_back({xform, kind});
  }
  virtual void popCacheTransform() {
    if (!m_cacheTransforms.empty()) m_cacheTransforms.pop_back();
  }
  std::size_t cacheTransformDepth() const { return m_cacheTransforms.size(); }

  // ---- the current material ----
  // Kept when the material differs from the last one or has no id (it cannot be told apart).
  void setCurrentMaterialData(OdDbStub* materialId, const OdGiMaterialTraitsData& data,
                              bool transient);
  OdDbStub* currentMaterialId() const { return m_materialId; }
  const OdGiMaterialTraitsData& currentMaterialData() const { return m_materialData; }
  int materialDataCopies() const { return m_materialCopies; }

  // ---- lights ----
  // A light of the scene in world coordinates, handed over before a list displays (the record's
  // kind tells its type). Flat drawing has no use for lights; a shading vectorizer keeps them.
  virtual void addLight(const OdGiLightTraitsData& /*light*/) {}

  // ---- update states of a regeneration on several threads ----
  // The mode bits a drawing nested in an insert depends on: the children of a compound drawable
  // being drawn, and the layer overrides of an external drawing.
  static constexpr OdUInt32 kNestedDrawingModes = kNestedOfCompound | kLayerOverrides;
  // The ByBlock traits the drawing stands under now (null outside a block drawn by an insert).
  const OdGiSubEntityTraitsData* byBlockRecord() const { return byBlockTraits(); }
  // Puts a state's drawing back when a thread moves from `previous` into `state`: the ByBlock
  // traits and the traits become the state's (the defaults for a state that carries no drawing,
  // as after an insert), the drawable path the state's, and the nested-drawing mode bits its
  // own. Nothing changes when both are the same state.
  void restoreUpdateState(const OdGsUpdateState* state, const OdGsUpdateState* previous);
  // Whether the vectorizer draws inside a drawing another thread began (a restored state's).
  bool drawsInRestoredState() const { return !m_restoredPath.empty(); }

  // ---- state around root drawables ----
  void setHighlightFlag(bool on) { setModeFlags(kHighlighted, on); }
  void setCurrentModel(OdGsModel* model);
  OdGsModel* currentModel() const { return m_currentModel; }
  // Whether what is drawn now belongs to a graphics cache model (its nodes record through the
  // root-metafile hooks), rather than to a root outside any.
  bool drawingForCacheModel() const { return m_currentBaseModel != nullptr; }
  virtual void setRenderType(int type) { m_renderType = type; }
  int renderType() const { return m_renderType; }
  virtual void setExtraTransform(const OdGeMatrix3d& /*matrix*/) {}
  virtual OdGeMatrix3d extraTransform() const { return OdGeMatrix3d(); }

  // Whether onTraitsModified, given `traits` again, would leave the output where it is: nothing
  // is being discarded and the material is the one last asked for.
  bool traitsOutputSettled(const OdGiSubEntityTraitsData& traits) const {
    return m_discardReasons == 0 && traits.material == m_materialAsked;
  }

  // ---- overrides ----
  void beginViewVectorization() override;
  void endViewVectorization() override;
  bool regenAborted() const override;
  // The view's model-to-device transform, except while extents are measured (the view may not
  // be zoomed yet) and in perspective (sizes there depend on the depth).
  bool modelToPixels(OdGeMatrix3d& transform) const override;
  bool draggingNow() const override;
  void onTraitsModified() override;
  bool drawDrawable(OdUInt32 drawableFlags, const OdGiDrawable* drawable) override;
  // Not while drawables are collected or offered to the context, nor where telling the output
  // of the traits again would switch it off or set a material.
  bool takesLineRuns() const override;
  // Not while drawables are collected, offered to the context, selected or walked for a branch:
  // each of those takes the drawable itself.
  bool takesLinesLike() const override;
  void assignLayer(OdDbStub* layerId) override;
  OdUInt32 applyDrawableTraits(const OdGiDrawable* drawable) override;
  // Under a graphics cache model the layer's traits come from its layer node, read once.
  OdDbStub* refreshLayerTraits(OdDbStub* layerId) override;

 private:
  enum DiscardReasons : OdUInt32 { kSelectionOnly = 0x1, kOutsideExtents = 0x2 };
  // The draw flag of geometry that does not count in extents.
  static constexpr OdUInt32 kDrawFlagNoExtents = 0x200000;
  // The output goes to the discarding sink while any reason holds.
  void discardOutput(OdUInt32 reason, bool on);
  // Visits the view's root entries in order until the visit answers false.
  void forEachRootEntry(const std::function<bool(OdGsViewImpl::RootEntry&)>& visit);
  static void noteOnce(std::vector<OdDbStub*>* list, OdDbStub* id);
  // The pieces a live section of the drawable's block cuts it into, or null when it is drawn
  // whole (no live section, nothing cut, or an entity that cannot be cut).
  const OdGiSectionCutRecord* liveSectionCut(const OdGiDrawable* drawable,
                                             const OdGiDrawableDesc* desc);
  // The live section of a block (asked once a block), or null.
  const OdGiDrawable* liveSectionOfBlock(OdDbStub* block);

  // Plugs the accumulator into the world output, or takes it out.
  void plugExtentsAccumulator(bool on);

  OdGsViewImpl* m_boundView = nullptr;
  OdGsModel* m_currentModel = nullptr;
  OdGsExtAccumPtr m_extAccum;
  // Carries the world output into the measurement's coordinates (`m_frame` to world).
  OdGiXformPtr m_measureFrame;
  OdGeMatrix3d m_frame;
  bool m_measuring = false;
  bool m_accumulatorPlugged = false;
  // The current model as a cache model (null when it is none), cast once where it is set: the
  // layer and material of every entity drawn ask for it.
  OdGsBaseModel* m_currentBaseModel = nullptr;
  int m_renderType = 0;
  int m_playKind = 0;
  // The pass's time limit: on only for a view with an update-rate limit on a device that
  // limits regeneration time.
  bool m_timed = false;
  bool m_timeExceeded = false;
  double m_timeBudget = 1.0;  // seconds
  OdPerfTimer m_passTimer;
  OdUInt32 m_viewportClassification = 0;
  OdGiConveyorGeometry* m_parkedDestination = nullptr;
  OdUInt32 m_discardReasons = 0;
  std::function<void(const OdGiDrawable*)> m_nestedCollector;
  std::vector<OdDbStub*>* m_layersMet = nullptr;
  std::vector<OdDbStub*>* m_blocksMet = nullptr;
  OdUInt32* m_sectionMarks = nullptr;
  // The material the traits name, as last asked of a cache model; and what it set.
  OdDbStub* m_materialAsked = nullptr;
  OdDbStub* m_materialId = nullptr;
  OdGiMaterialTraitsData m_materialData;
  int m_materialCopies = 0;
  // What the drawing context gives for live sections, asked once per context, and the live
  // section of each block asked about (null for none).
  OdGiContextPtr m_sectionContext;  // held, so that no later context takes its address
  OdGiSectionGeometryManagerPtr m_sectionManager;
  OdGiSectionGeometryMapPtr m_sectionCuts;
  std::map<OdDbStub*, OdGiDrawablePtr> m_liveSections;
  OdGiSelectProc* m_selectProc = nullptr;
  CachedInsertSelection* m_cachedInsert = nullptr;
  // Answers for a block the cached insert being selected draws; false when it cannot.
  bool selectCachedBlock(OdUInt32 drawableFlags, const OdGiDrawable& block);
  // While a branch is drawn: the branch of the drawable being drawn (null below one the branch
  // does not name), and whether the next drawable drawn is the branch's own.
  bool m_branchWalk = false;
  bool m_branchRootNext = false;
  bool m_branchEntered = false;  // the drawable's own drawing, after the walk took it in
  bool m_branchWhole = false;    // below a drawable highlighted whole
  const GsPathBranch* m_highlightBranch = nullptr;
  // Enters the drawable in the branch walk, draws it, and steps back out.
  bool drawInBranch(OdUInt32 drawableFlags, const OdGiDrawable* drawable,
                    const OdGiDrawableDesc& desc);

  // The drawable path restored from an update state (its own copy: the drawing that made it
  // may be gone), and the path it was laid over.
  std::vector<OdGiDrawableDesc> m_restoredPath;
  OdGiDrawableDesc* m_pathBeforeRestore = nullptr;

  struct CacheTransform {
    OdGeMatrix3d xform;
    int kind;
  };
  std::vector<CacheTransform> m_cacheTransforms;
};
