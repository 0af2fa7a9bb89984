// Run-time class members of the draw, geometry and traits interfaces, the interface defaults of
// OdGiGeometry and OdGiCommonDraw, and the registration of the geometry layer's classes.
#include <vector>
#include "gi/OdDbTextIterator.h"
#include "gi/OdGiClassEntry.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiDefaultContext.h"
#include "gi/OdGiDrawable.h"
#include "gi/OdGiDrawableOverrule.h"
#include "gi/OdGiFill.h"
#include "gi/OdGiGeometry.h"
#include "gi/OdGiTransientManager.h"
#include "gi/linetypers/OdGiDgLinetypeTraits.h"
#include "gi/materials/OdGiMaterialTextureEntry.h"
#include "gi/materials/OdGiMaterialTextures.h"
#include "gi/materials/OdGiMaterialTraits.h"
#include "gi/materials/OdGiToneOperatorParameters.h"
#include "gi/metafile/OdGiMetafile.h"
#include "gi/plot/OdPsPlotStyles.h"
#include "gi/raster/OdGiRasterProcessing.h"
#include "gi/traits/OdGiLayerTraits.h"
#include "gi/traits/OdGiLinetypeTraits.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "gi/traits/OdGiVisualStyle.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

// Each line ties a class to its run-time parent, the second argument. Parents are registered
// first, so changing a parent here may also mean moving the class's entry in giClasses below.
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiCommonDraw, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiWorldDraw, OdGiCommonDraw)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiViewportDraw, OdGiCommonDraw)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiGeometry, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbTextIterator, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiViewportGeometry, OdGiGeometry)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiWorldGeometry, OdGiGeometry)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiDrawableTraits, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiSubEntityTraits, OdGiDrawableTraits)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiLayerTraits, OdGiDrawableTraits)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiMaterialTraits, OdGiDrawableTraits)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiLinetypeTraits, OdGiDrawableTraits)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiTextStyleTraits, OdGiDrawableTraits)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiViewport, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiContext, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiDefaultContext, OdGiContext)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiTransientManager, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdGiTransientManagerPE, OdRxObject)

// ---- interface defaults ------------------------------------------------------------------------

OdUInt32 OdGiContext::keptLinesLike(OdDbStub* const* ids, OdUInt32 count, const void* drawsLike,
                                    OdGiNestedLine* lines) {
  // Serves both as the index of the line being tried and as the number accepted so far, so the
  // early break leaves exactly the length of the matching run. With five ids whose third does not
  // match it returns 2, even if the fourth and fifth would match; a count of zero returns 0
  // without asking anything.
  OdUInt32 taken = 0;
  for (const void* like = nullptr; taken < count; ++taken) {
    // keptLineOf is handed the whole line, so the caller's drawable is saved first and put back
    // once the line is accepted. The line that ends the run does not get it back: rely only on
    // entries below the returned count.
    const OdGiDrawable* const drawable = lines[taken].drawable;
    if (!keptLineOf(ids[taken], lines[taken], like) || like != drawsLike) break;
    lines[taken].drawable = drawable;
  }
  return taken;
}

// Draws each point as a polyline of two equal vertices, so a geometry that only draws polylines
// still shows points. That route has no place for colours, transparency or size; a geometry that
// needs them overrides this.
void OdGiGeometry::drawPolypoint(OdInt32 numPoints, const OdGePoint3d* vertexList,
                                 const OdCmEntityColor* /*pColors*/,
                                 const OdUInt32* /*pTransparency*/, const OdGeVector3d* pNormals,
                                 const OdInt32* pSubEntMarkers, OdInt32 /*pointSize*/) {
  for (OdInt32 i = 0; i < numPoints; ++i) {
    const OdGePoint3d dot[2] = {vertexList[i], vertexList[i]};
    // The pointer moves along with i, so each dot gets its own normal, not the first one. Without
    // markers, -1 is passed.
    drawPolyline(2, dot, pNormals ? pNormals + i : nullptr,
                 pSubEntMarkers ? pSubEntMarkers[i] : -1);
  }
}

void OdGiGeometry::drawRowOfDots(OdInt32 numPoints, const OdGePoint3d& startPoint,
                                 const OdGeVector3d& dirToNextPoint) {
  for (OdInt32 i = 0; i < numPoints; ++i) {
    // Worked out from the start point, not from the dot before, so rounding errors do not add up
    // along the row. From (0,0,0) with a step of (2,0,0), three dots fall at x = 0, 2 and 4.
    const OdGePoint3d point = startPoint + dirToNextPoint * double(i);
    const OdGePoint3d dot[2] = {point, point};
    drawPolyline(2, dot, nullptr, -1);
  }
}

bool OdGiCommonDraw::silhouettesWanted() const {
  // A null context counts as not wanted. Only bit 0x2 decides: options 0x3 give true, 0x1 gives
  // false.
  const OdGiContext* context = drawContext();
  return context && (context->hiddenLineOptions() & 0x2) != 0;
}

// ---- registration ------------------------------------------------------------------------------

namespace {
using GiClass = OdGiClassEntry;
template <class T>
constexpr GiClass entry() {
  return odGiClassEntry<T>();
}
// Parents before children, in the order the rest of the system registers around.
const std::vector<GiClass>& giClasses() {
  // Built on the first call, so it does not depend on the order in which static objects of
  // different source files are set up. Registering and unregistering then share one sequence.
  static const std::vector<GiClass> list = {
      entry<OdGiMetafile>(),
      entry<OdGiRasterImage>(),
      entry<OdGiRasterImageParam>(),
      entry<OdRasterConvertPE>(),
      entry<OdRasterProcessingServices>(),
      entry<OdRxRasterServices>(),
      entry<OdGiCommonDraw>(),
      entry<OdGiWorldDraw>(),
      entry<OdGiViewportDraw>(),
      entry<OdGiGeometry>(),
      entry<OdGiViewportGeometry>(),
      entry<OdGiWorldGeometry>(),
      entry<OdGiDrawableTraits>(),
      entry<OdGiSubEntityTraits>(),
      entry<OdGiLayerTraits>(),
      entry<OdGiMaterialTraits>(),
      entry<OdGiLinetypeTraits>(),
      entry<OdGiTextStyleTraits>(),
      entry<OdGiDgLinetypeTraits>(),
      entry<OdGiViewport>(),
      entry<OdGiMaterialTexture>(),
      entry<OdGiProceduralTexture>(),
      entry<OdGiImageTexture>(),
      entry<OdGiFill>(),
      entry<OdGiImageFileTexture>(),
      entry<OdGiWoodTexture>(),
      entry<OdGiMarbleTexture>(),
      entry<OdGiToneOperatorParameters>(),
      entry<OdGiPhotographicExposureParameters>(),
      entry<OdGiRasterImageTexture>(),
      entry<OdGiGenericTexture>(),
      entry<OdGiHatchPattern>(),
      // Here rather than with the texture entries: the database module attaches its picture
      // loader to the database class before the pipeline module starts.
      entry<OdGiRasterImageLoaderPE>(),
      entry<OdGiContext>(),
      entry<OdGiDrawable>(),
      entry<OdGiDrawableOverrule>(),
      entry<OdGiDefaultContext>(),
      entry<OdGiTransientManager>(),
      entry<OdGiTransientManagerPE>(),
      entry<OdPsPlotStyle>(),
      entry<OdPsPlotStyleTable>(),
      entry<OdPsPlotStyleServices>(),
      entry<OdGiFaceStyle>(),
      entry<OdGiEdgeStyle>(),
      entry<OdGiDisplayStyle>(),
      entry<OdGiVisualStyle>(),
  };
  return list;
}
}  // namespace

void odgiRegisterDrawableClasses() {
  for (const GiClass& cls : giClasses()) cls.init();
}

// Walks backwards so that a child class goes before its parent, for instance OdGiWorldDraw before
// OdGiCommonDraw.
void odgiUnregisterDrawableClasses() {
  const auto& list = giClasses();
  for (auto it = list.rbegin(); it != list.rend(); ++it) it->uninit();
}

// Initialises only the classes that have no descriptor yet, so it can follow a partial
// registration without initialising a class twice. The result tells whether at least one was
// missing.
bool odgiEnsureDrawableClasses() {
  bool registered = false;
  for (const GiClass& cls : giClasses()) {
    if (!cls.desc()) {
      cls.init();
      registered = true;
    }
  }
  return registered;
}
