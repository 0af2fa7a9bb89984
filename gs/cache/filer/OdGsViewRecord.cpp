// The view record: the client's information, the camera, the rectangles and clip region, the
// lineweight settings, the frozen layers and which drawables the view shows. Every number that
// reaches the projection must be finite, and every count must fit the file, or the file is
// refused. A load keeps of the root drawables only which drawables the view shows: what they
// drew is drawn again at the next update.
#include <algorithm>
#include <cmath>
#include <unordered_set>
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsBaseVectorizeView.h"
#include "gs/OdGsBaseVectorizer.h"
#include "gs/cache/filer/OdGsFiler.h"

namespace {
// The bits of the view's flag word a file may set: the cached matrices are derived again.
constexpr OdUInt32 kViewRecordFlags = 0x7F9FF & ~0x600u;

// The view's vectorizer, acquired for a call and given back after it.
class ViewRecordVectorizer {
 public:
  explicit ViewRecordVectorizer(const OdGsViewImpl& view)
      : m_view(dynamic_cast<OdGsBaseVectorizeView*>(const_cast<OdGsViewImpl*>(&view))) {
    if (m_view) m_vectorizer = m_view->acquireVectorizer(false);
  }
  ~ViewRecordVectorizer() {
    if (m_view && m_vectorizer) m_view->releaseVectorizer(m_vectorizer);
  }
  ViewRecordVectorizer(const ViewRecordVectorizer&) = delete;
  ViewRecordVectorizer& operator=(const ViewRecordVectorizer&) = delete;
  OdGsBaseVectorizer* get() const { return m_vectorizer; }

 private:
  OdGsBaseVectorizeView* m_view;
  OdGsBaseVectorizer* m_vectorizer = nullptr;
};

}  // namespace

bool OdGsViewImpl::saveViewState(OdGsFiler& filer) const {
  filer.writeInt32(static_cast<OdInt32>(m_clientInfo.viewportId));
  filer.writeInt32(static_cast<OdInt32>(m_clientInfo.acadWindowId));
  filer.writeHandle(m_clientInfo.viewportObjectId);
  filer.writeUInt32(m_clientInfo.viewportFlags);
  filer.writeUInt32(static_cast<OdUInt32>(m_viewId));
  filer.writeUInt32(m_flags & ~static_cast<OdUInt32>(kEyeToWorldValid | kWorldToEyeValid));
  filer.writePointerInt(m_borderColor);
  filer.writeInt32(m_borderWidth);
  filer.writeDouble(m_frontClip);
  filer.writeDouble(m_backClip);
  filer.writeBool(m_invertedX);
  filer.writeBool(m_invertedY);
  filer.writePoint2d(OdGePoint2d(m_screenRect[0], m_screenRect[1]));
  filer.writePoint2d(OdGePoint2d(m_screenRect[2], m_screenRect[3]));
  filer.writePoint2d(m_viewportLowerLeft);
  filer.writePoint2d(m_viewportUpperRight);
  filer.writeDouble(m_fieldWidth);
  filer.writeDouble(m_fieldHeight);
  filer.writeDouble(m_lensLength);
  filer.writeDouble(m_eyeDistance);
  filer.writePoint3d(m_position);
  filer.writePoint3d(m_target);
  filer.writeVector3d(m_upVector);
  filer.writeVector3d(m_eyeVector);
  filer.writeVector3d(m_eyeXAxis);
  filer.writeMatrix3d(m_eyeToWorld);
  filer.writeMatrix3d(m_worldToEye);
  filer.writeInt32Array(std::vector<OdInt32>(m_clipCounts.begin(), m_clipCounts.end()));
  filer.writePoint2dArray(m_clipPoints);
  filer.writeDouble(m_linetypeScaleMultiplier);
  filer.writeDouble(m_alternateLinetypeScaleMultiplier);
  filer.writeDouble(m_lineweightToDcScale);
  filer.writeUInt8Array(m_lineweightTable);
  for (double deviation : m_cachedDeviations) filer.writeDouble(deviation);
  filer.writeInt32(static_cast<OdInt32>(models().size()));
  OdGeExtents3d main;
  overlayExtents(0, main);
  filer.writeExtents3d(main);
  filer.writeHandle(m_backgroundId);
  filer.writeHandle(m_visualStyleId);
  filer.writeUInt32(static_cast<OdUInt32>(m_defaultLightingType));
  filer.writeUInt32(static_cast<OdUInt32>(m_regenerationKind));
  filer.writeUInt32(static_cast<OdUInt32>(m_renderMode));
  filer.writeHandleArray(m_frozenLayers);
  filer.writeHandleArray({});
  // Roots by id: a drawable outside the database cannot be found again by a load.
  std::vector<const RootEntry*> written;
  for (const RootEntry& entry : m_roots)
    if (entry.drawable || entry.persistentId) written.push_back(&entry);
  filer.writeUInt32(static_cast<OdUInt32>(written.size()));
  for (const RootEntry* entry : written) {
    filer.writeHandle(entry->persistentId);
    // Opened as a regeneration opens it: a database object answers only while it is open.
    const OdGiDrawablePtr drawable = openRoot(*entry);
    filer.writePointer(drawable.get() ? drawable->attachedGsNode() : nullptr);
    filer.writeExtents3d(entry->extents);
    filer.writeUInt32(static_cast<OdUInt32>(entry->lineweight));
    if (entry->rootMetafile.isNull() ||
        !filer.isWriteSectionEnabled(OdGsFiler::kMetafileContentsSection)) {
      filer.writeEndMarker();
      continue;
    }
    filer.beginWriteSection(OdGsFiler::kMetafileContentsSection);
    // A root's recording is plain geometry: the nested kind marks an insert's contents.
    filer.writeBool(false);
    ViewRecordVectorizer vectorizer(*this);
    if (!vectorizer.get() ||
        !vectorizer.get()->saveMetafileContents(entry->rootMetafile.get(), filer))
      return false;
    filer.endWriteSection(OdGsFiler::kMetafileContentsSection);
  }
  if (!filer.isWriteSectionEnabled(OdGsFiler::kViewClientSection)) {
    filer.writeEndMarker();
    return true;
  }
  filer.beginWriteSection(OdGsFiler::kViewClientSection);
  if (!saveViewClientData(filer)) return false;
  filer.endWriteSection(OdGsFiler::kViewClientSection);
  return true;
}

bool OdGsViewImpl::loadViewState(OdGsFiler& filer) {
  OdGsClientViewInfo info = m_clientInfo;
  info.viewportId = filer.readInt32();
  info.acadWindowId = filer.readInt32();
  info.viewportObjectId = filer.readHandle();
  info.viewportFlags = filer.readUInt32();
  filer.readUInt32();  // the local index
  const OdUInt32 flags = filer.readUInt32();
  const OdUInt32 borderColor = filer.readPointerInt();
  const OdInt32 borderWidth = filer.readInt32();
  const double frontClip = filer.readFiniteDouble();
  const double backClip = filer.readFiniteDouble();
  const bool invertedX = filer.readBool();
  const bool invertedY = filer.readBool();
  const OdGePoint2d screenLow = filer.readFinitePoint2d();
  const OdGePoint2d screenHigh = filer.readFinitePoint2d();
  const OdGePoint2d viewportLow = filer.readFinitePoint2d();
  const OdGePoint2d viewportHigh = filer.readFinitePoint2d();
  const double fieldWidth = filer.readFiniteDouble();
  const double fieldHeight = filer.readFiniteDouble();
  const double lensLength = filer.readFiniteDouble();
  filer.readDouble();  // the eye distance, derived again from the camera
  const OdGePoint3d position = filer.readFinitePoint3d();
  const OdGePoint3d target = filer.readFinitePoint3d();
  const OdGeVector3d up = filer.readFiniteVector3d();
  filer.readVector3d();  // eye vector and x direction: derived again from the camera
  filer.readVector3d();
  filer.readMatrix3d();  // the cached matrices, rebuilt on first use
  filer.readMatrix3d();
  std::vector<OdInt32> clipCounts;
  std::vector<OdGePoint2d> clipPoints;
  filer.readInt32Array(clipCounts);
  filer.readPoint2dArray(clipPoints);
  OdUInt64 clipTotal = 0;
  for (OdInt32 count : clipCounts) {
    if (count < 0) odgsRefuseCacheFile("a clip region with a negative point count");
    clipTotal += static_cast<OdUInt64>(count);
  }
  if (clipTotal != clipPoints.size())
    odgsRefuseCacheFile("a clip region whose counts do not match its points");
  for (const OdGePoint2d& point : clipPoints)
    if (!std::isfinite(point.x) || !std::isfinite(point.y))
      odgsRefuseCacheFile("a clip region point that is not finite");
  const double linetypeScale = filer.readFiniteDouble();
  const double alternateLinetypeScale = filer.readFiniteDouble();
  const double lineweightScale = filer.readFiniteDouble();
  std::vector<OdUInt8> lineweights;
  filer.readUInt8Array(lineweights);
  double deviations[5];
  for (double& deviation : deviations) deviation = filer.readFiniteDouble();
  filer.readInt32();  // the number of models, counted again as roots are bound
  const OdGeExtents3d main = filer.readExtents3d();
  OdDbStub* background = filer.readHandle();
  OdDbStub* visualStyle = filer.readHandle();
  const OdUInt32 lightingType = filer.readUInt32();
  filer.readUInt32();  // the regeneration kind follows the render mode
  const auto renderMode = static_cast<OdInt32>(filer.readUInt32());
  if (renderMode < -1 || renderMode > 6) odgsRefuseCacheFile("a view of an unknown render mode");
  std::vector<OdDbStub*> frozen;
  filer.readHandleArray(frozen);
  std::vector<OdDbStub*> second;
  filer.readHandleArray(second);

  m_clientInfo = info;
  m_flags = (flags & kViewRecordFlags) | kInvalid | kModelsChanged;
  m_borderColor = borderColor;
  m_borderWidth = borderWidth;
  m_frontClip = frontClip;
  m_backClip = backClip;
  setInvertedAxes(invertedX, invertedY);
  setScreenRect(screenLow.x, screenLow.y, screenHigh.x, screenHigh.y);
  setViewportRect(viewportLow, viewportHigh);
  const bool perspective = (flags & kPerspectiveOn) != 0;
  // setView leaves the camera as it is for a degenerate one (no direction, a zero field).
  setView(position, target, up, fieldWidth, fieldHeight, perspective ? kPerspective : kParallel);
  setLensLength(lensLength);
  setClipRegion(static_cast<int>(clipCounts.size()), clipCounts.data(), clipPoints.data());
  m_linetypeScaleMultiplier = linetypeScale;
  m_alternateLinetypeScaleMultiplier = alternateLinetypeScale;
  setLineweightToDcScale(lineweightScale);
  if (!lineweights.empty())
    setLineweightEnum(static_cast<int>(lineweights.size()), lineweights.data());
  std::copy(std::begin(deviations), std::end(deviations), std::begin(m_cachedDeviations));
  const OdGePoint3d& low = main.minPoint();
  const OdGePoint3d& high = main.maxPoint();
  if (main.isValidExtents() && std::isfinite(low.x + low.y + low.z + high.x + high.y + high.z))
    setOverlayExtents(0, main, false);
  m_backgroundId = background;
  m_visualStyleId = visualStyle;
  m_defaultLightingType = static_cast<int>(lightingType);
  setRenderMode(renderMode);
  // Sorted once: a layer at a time would cost the square of a hostile count.
  frozen.erase(std::remove(frozen.begin(), frozen.end(), nullptr), frozen.end());
  std::sort(frozen.begin(), frozen.end());
  frozen.erase(std::unique(frozen.begin(), frozen.end()), frozen.end());
  m_frozenLayers = std::move(frozen);

  // Root drawables: handle, node, extents, last word (68 bytes at least with the end marker).
  const OdUInt32 roots = filer.readCount(68);
  OdGiContext* context = userGiContext();
  // The ids shown, looked up per record: a file may name a drawable many times.
  std::unordered_set<OdDbStub*> shown;
  for (const RootEntry& entry : m_roots)
    if (entry.persistentId) shown.insert(entry.persistentId);
  for (OdUInt32 i = 0; i < roots; ++i) {
    OdDbStub* id = filer.readHandle();
    filer.readPointer();  // the root's node: the drawable is linked to it when its node loads
    filer.readExtents3d();
    filer.readUInt32();
    const OdInt32 code = filer.readSection();
    if (code == OdGsFiler::kMetafileContentsSection) {
      if (!filer.readBool()) {
        ViewRecordVectorizer vectorizer(*this);
        if (!vectorizer.get() || vectorizer.get()->loadMetafileContents(filer).isNull())
          return false;
      }
      if (!filer.readEndOfSection()) return false;
    } else if (code != -1) {
      odgsRefuseCacheFile("a root drawable holds another section than its contents");
    }
    if (!id || !context || !shown.insert(id).second) continue;
    if (OdGiDrawablePtr drawable = context->openDrawable(id)) add(drawable.get(), nullptr);
  }
  const OdInt32 code = filer.readSection();
  if (code == OdGsFiler::kViewClientSection) {
    if (!loadViewClientData(filer) || !filer.readEndOfSection()) return false;
  } else if (code != -1) {
    filer.skipSection();
  }
  invalidate();
  return true;
}

int OdGsViewImpl::bindRootsToModel(const std::vector<OdDbStub*>& sortedIds, OdGsModel* model) {
  int bound = 0;
  for (RootEntry& entry : m_roots) {
    if (entry.model || !entry.persistentId ||
        !std::binary_search(sortedIds.begin(), sortedIds.end(), entry.persistentId))
      continue;
    entry.model = OdGsModelPtr(model);
    ++m_modelledRootCount;
    model->viewAdded(this);
    if (m_device) m_device->modelAddedToView(*this, model);
    ++bound;
  }
  if (bound) invalidate();
  return bound;
}
