// What a section derives from its vertices (normal, viewing direction, back line) and how it
// draws: its lines as two-point polylines in every view, and in shaded viewports one
// translucent face per section-line segment spanning the volume's heights.
#include <algorithm>
#include "db/core/OdDbAbstractViewportData.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/entities/sections/OdDbSection.h"
#include "db/entities/sections/OdDbSectionManager.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiContext.h"
#include "gi/OdGiGeometry.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "platform/filers/OdDbHandle.h"
#include "platform/kernel/OdError.h"

namespace {

constexpr double kShortSegment = 1e-10;
// Render modes of a viewport object.
constexpr OdUInt8 kWireframe2d = 0;
constexpr OdUInt8 kHiddenLine = 2;
const OdChar* const kManagerKey = u"ACAD_SECTION_MANAGER";
// The transparency word's method byte for an alpha of its own.
constexpr OdUInt32 kByAlpha = 0x02000000;

// The context's database goes first, so a section without one of its own still finds the layers
// and styles of the drawing being shown. The result can be null, which both lookups below accept.
OdDbDatabase* drawingDatabase(const OdGiCommonDraw* draw, const OdDbObject* section) {
  OdGiContext* context = draw->drawContext();
  OdDbDatabase* db = context ? dynamic_cast<OdDbDatabase*>(context->database()) : nullptr;
  return db ? db : section->hostDatabase();
}

// "Defpoints" when the drawing has it; never made here.
OdDbStub* defpointsLayer(OdDbDatabase* db) {
  if (!db) return nullptr;
  OdDbObjectPtr table = db->idOfLayerTable().openObject();
  const OdDbSymbolTable* layers = OdDbSymbolTable::cast(table.get()).get();
  return layers ? layers->getAt(u"Defpoints").stub() : nullptr;
}

// The visual style the section's own name gives, when the drawing has one.
OdDbStub* sectionVisualStyle(OdDbDatabase* db, const OdDbObject* section) {
  if (!db) return nullptr;
  OdDbObjectPtr object = db->idOfVisualStyleDictionary(false).openObject();
  const OdDbDictionary* styles = OdDbDictionary::cast(object.get()).get();
  if (!styles) return nullptr;
  // The handle makes the key particular to one section: handle 2F looks for AcSection2F.
  const OdString name = OdString(u"AcSection") + OdDbHandle(section->selfId().handle()).ascii();
  return styles->getAt(name).stub();
}

}  // namespace

// Only the first segment counts, however the line bends later. With vertical (0,0,1) and a first
// segment from (0,0,0) to (4,0,0) the result is (0,1,0). A zero vector means there is no plane,
// and callers test for it before using the result.
OdGeVector3d OdDbSectionImpl::normal() const {
  if (m_vertices.size() < 2) return OdGeVector3d();
  OdGeVector3d d = m_vertices[1] - m_vertices[0];
  const double length = d.length();
  if (length > 1e-300) d /= length;
  if (!(length > kShortSegment) || m_verticalDirection.isParallelTo(d)) return OdGeVector3d();
  return m_verticalDirection.crossProduct(d);
}

OdGeVector3d OdDbSectionImpl::viewingDirection() const {
  const OdGeVector3d n = normal();
  return m_viewingDirectionFollowsNormal ? n : -n;
}

// The back line is taken as missing when the stored count covers the whole list. Once two points
// are added the list is longer than the count, so a second call does nothing.
void OdDbSectionImpl::buildBackLineIfMissing() {
  if (m_state == kPlane || m_vertices.size() != size_t(std::max(m_sectionLineVertexCount, 0)))
    return;
  const int line = int(m_vertices.size());
  // No direction can be had from fewer than two points, so two points at the origin fill the back
  // line's places. Setting the count also turns a negative one into 0.
  if (line < 2) {
    m_vertices.resize(m_vertices.size() + 2, OdGePoint3d());
    m_sectionLineVertexCount = line;
    return;
  }
  const OdGePoint3d q0 = m_vertices[0];
  const OdGePoint3d q1 = m_vertices[1];
  const OdGeVector3d along = (q1 - q0).normal();
  // The depth of the boundary is the line's greatest extent from its first vertex, measured along
  // the first segment, so later bends can deepen it.
  double reach = q0.distanceTo(q1);
  for (int k = 2; k < line; ++k)
    reach = std::max(reach, std::fabs((m_vertices[size_t(k)] - q0).dotProduct(along)));
  const OdGeVector3d view = viewingDirection();
  // Without a viewing direction the back line falls on the first segment, reversed. Otherwise p2
  // lies behind the first vertex and p1 level with the last: viewed along +y, (0,0), (4,0), (6,-2)
  // has a reach of 6 and gets p1 (6,6) and p2 (0,6).
  OdGePoint3d p1 = q1, p2 = q0;
  if (!view.isZeroLength()) {
    p2 = q0 + view.normal() * reach;
    const OdGePoint3d& last = m_vertices[size_t(line - 1)];
    p1 = p2 + along * (last - p2).dotProduct(along);
  }
  // This order carries the outline on from the last section-line vertex, so one closing segment
  // back to vertex 0 completes it. The stored count stays as it was and still marks the end of the
  // section line.
  m_vertices.push_back(p1);
  m_vertices.push_back(p2);
}

bool OdDbSection::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  assertReadEnabled();
  const OdDbSectionImpl* impl = sectionImpl();
  OdGiWorldGeometry& geometry = worldDraw->worldGeometry();
  OdGiSubEntityTraits& traits = worldDraw->entityTraits();
  const std::vector<OdGePoint3d>& v = impl->m_vertices;
  const long long n = impl->sectionLineCount();
  const long long count = (long long)v.size();
  const OdGeVector3d normal = impl->normal();
  const OdGeVector3d* planeNormal = normal.isZeroLength() ? nullptr : &normal;
  // Marker 1 is used for the indicator faces in drawInViewportImpl, so the lines start at 2.
  OdInt32 marker = 2;
  auto segment = [&](const OdGePoint3d& a, const OdGePoint3d& b, bool newMarker) {
    // A segment without a new marker is selected together with the one drawn before it, as the
    // boundary's closing segment is.
    if (newMarker) traits.assignSelectionMarker(marker++);
    const OdGePoint3d points[2] = {a, b};
    geometry.drawPolyline(2, points, planeNormal);
  };
  for (long long k = 0; k + 1 < n; ++k) segment(v[size_t(k)], v[size_t(k + 1)], true);
  if (impl->m_state >= OdDbSectionImpl::kBoundary) {
    // Set after the section line is drawn, so only the boundary and volume lines move to this
    // layer. When the drawing lacks it, they keep the current one.
    if (OdDbStub* layer = defpointsLayer(drawingDatabase(worldDraw, this)))
      traits.assignLayer(layer);
    // Starts at the join between the two lines: with 2 of 4 vertices in the section line it draws
    // 1-2 and 2-3. The lower bound of 1 keeps k - 1 a valid index when the count is 0.
    for (long long k = std::max(n, 1LL); k < count; ++k)
      segment(v[size_t(k - 1)], v[size_t(k)], true);
    // A file's section may count vertices it lacks: what it has is drawn, and a drawing is
    // never lost to one section.
    if (count > 0) segment(v[size_t(count - 1)], v[0], false);
  }
  // The states are compared by order, so a volume has the boundary's lines as well as its own two
  // shifted outlines.
  if (impl->m_state >= OdDbSectionImpl::kVolume) {
    const OdGeVector3d top = impl->m_verticalDirection * impl->m_topHeight;
    const OdGeVector3d bottom = -(impl->m_verticalDirection * impl->m_bottomHeight);
    for (const OdGeVector3d& offset : {top, bottom}) {
      for (long long k = 1; k < count; ++k)
        segment(v[size_t(k - 1)] + offset, v[size_t(k)] + offset, true);
      if (count > 0) segment(v[size_t(count - 1)] + offset, v[0] + offset, true);
    }
    // Uprights stand at the last two vertices, which are the back line's corners when there is
    // one; the test covers lists shorter than two.
    for (long long k : {count - 1, count - 2})
      if (k >= 0) segment(v[size_t(k)] + top, v[size_t(k)] + bottom, true);
  }
  const OdGiRegenType kind = worldDraw->regenerationKind();
  // By the drawing convention, false asks for the per-viewport pass as well. The three display
  // kinds need it for the faces; other kinds make do with the lines.
  return !(kind == kOdGiStandardDisplay || kind == kOdGiHideOrShadeCommand ||
           kind == kOdGiRenderCommand);
}

void OdDbSection::drawInViewportImpl(OdGiViewportDraw* viewportDraw) const {
  assertReadEnabled();
  OdDbObjectPtr viewport = OdDbObjectId(viewportDraw->viewportEntityId()).openObject();
  if (viewport.isNull()) return;
  // The render mode is read through an extension of the viewport's class, so this code need not
  // know which kind of viewport it has. A class without the extension raises an error.
  OdRxObjectPtr extension = OdDbAbstractViewportData::desc()
                                ? viewport->isA()->getX(OdDbAbstractViewportData::desc())
                                : OdRxObjectPtr();
  if (extension.isNull())
    odThrowNotThatKindOfClass(viewport->isA(), OdDbAbstractViewportData::desc());
  OdSmartPtr<OdDbAbstractViewportData> data = extension;
  // The faces are see-through only by the section's own visual style, which the picture
  // device does not draw with: a hidden-line viewport would take them for opaque faces and hide
  // the model behind them, so they are left to the shaded modes.
  const OdUInt8 mode = data->renderMode(viewport.get());
  if (mode == kWireframe2d || mode == kHiddenLine) return;

  const OdDbSectionImpl* impl = sectionImpl();
  OdGiSubEntityTraits& traits = viewportDraw->entityTraits();
  traits.assignSelectionMarker(1);
  const OdCmEntityColor savedColor = traits.currentTrueColor();
  traits.assignTrueColor(impl->m_indicatorFillColor.entityColor());
  const double opacity = (100 - impl->m_indicatorTransparency) * 0.01;
  // A transparency of 70 gives an opacity of 0.3 and an alpha of 76. Values outside 0 to 100 are
  // held at 255 or 0, so the alpha cannot spill into the method byte.
  const OdUInt32 alpha = opacity < 0.0 ? 0 : opacity > 1.0 ? 255 : OdUInt32(opacity * 255.0);
  traits.assignTransparency(kByAlpha | alpha);
  traits.assignVisualStyle(sectionVisualStyle(drawingDatabase(viewportDraw, this), this));
  const OdGeVector3d top = impl->m_verticalDirection * impl->m_topHeight;
  const OdGeVector3d bottom = -(impl->m_verticalDirection * impl->m_bottomHeight);
  const std::vector<OdGePoint3d>& v = impl->m_vertices;
  // The leading 4 is the number of corners and the rest are their indexes, hence a list length of
  // 5. The corners below must run round the rectangle, or the face would cross itself.
  static const OdInt32 kFace[] = {4, 0, 1, 2, 3};
  // Back-line segments get no face. The bounded count keeps both indexes inside the list.
  for (int k = 1; k < impl->sectionLineCount(); ++k) {
    const OdGePoint3d corners[4] = {v[size_t(k - 1)] + top, v[size_t(k)] + top,
                                    v[size_t(k)] + bottom, v[size_t(k - 1)] + bottom};
    viewportDraw->viewportGeometry().drawShell(4, corners, 5, kFace);
  }
  traits.assignVisualStyle(nullptr);
  traits.assignTrueColor(savedColor);
}

void OdDbSection::closeHook() {
  OdDbEntity::closeHook();
  OdDbDatabase* db = hostDatabase();
  // Closing during a load must not add a manager to a dictionary that is still being read.
  if (!db || db->isBeingLoaded()) return;
  const bool modified = isModified();
  // A section that was only read has nothing to report; one just erased or restored does, even if
  // it is otherwise unchanged.
  if (!isNewObject() && !modified && !eraseStatusToggled()) return;
  OdDbObjectPtr named = db->idOfNamedObjectsDictionary().safeOpenObject();
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(named.get());
  if (dictionary.isNull()) return;
  OdDbSectionManagerPtr manager =
      OdDbSectionManager::cast(dictionary->getAt(kManagerKey).openObject(OdDb::kForWrite).get());
  if (manager.isNull()) {
    // The manager is made when the first section needs it. The dictionary was opened for read, so
    // it is upgraded only in this case.
    manager = OdDbSectionManager::createObject();
    dictionary->upgradeToWrite();
    dictionary->setAt(kManagerKey, manager.get());
  }
  manager->sectionChanged(this);
  // Lets go of the manager, open for write, before the step below may add a settings object to the
  // database.
  manager.release();
  if (modified) {
    getSettingsId();
  }
}
