// The viewport's UCS taken from a named UCS record or from one of the six orthographic UCS of
// the drawing's base UCS, and whether its shade plot comes out as wireframe.
#include <array>
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/viewports/OdDbViewport.h"
#include "db/symboltables/viewports/OdDbViewportLinkedObjectsPE.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxMembers.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbViewportLinkedObjectsPE, OdRxObject)

void odDbViewportLinkedObjectsInitClass() {
  // The descriptor test makes a repeated call do nothing; the uninit function below mirrors it.
  if (!OdDbViewportLinkedObjectsPE::desc()) OdDbViewportLinkedObjectsPE::rxInitClass();
}

void odDbViewportLinkedObjectsUninitClass() {
  if (OdDbViewportLinkedObjectsPE::desc()) OdDbViewportLinkedObjectsPE::rxUninitClass();
}

// Callers get a reference and need no null test, because an unregistered class or a missing
// extension ends in a throw here.
const OdDbViewportLinkedObjectsPE& odDbViewportLinkedObjects(const OdDbViewport* viewport) {
  OdRxObjectPtr extension;
  // The descriptor is tested first, so the lookup is skipped when the extension class is not
  // registered and the null extension leads to the throw below.
  if (OdDbViewportLinkedObjectsPE::desc())
    extension = viewport->isA()->getX(OdDbViewportLinkedObjectsPE::desc());
  if (extension.isNull())
    odThrowNotThatKindOfClass(viewport->isA(), OdDbViewportLinkedObjectsPE::desc());
  // The class keeps its extension for the life of the module.
  return *static_cast<const OdDbViewportLinkedObjectsPE*>(extension.get());
}

namespace {
struct Axes {
  OdGeVector3d x, y;
};
// Top, bottom, front, back, left and right, in the base UCS.
constexpr std::array<double, 36> kOrthographicAxes = {
    1,  0,  0, 0, 1,  0,  // top
    1,  0,  0, 0, -1, 0,  // bottom
    1,  0,  0, 0, 0,  1,  // front
    -1, 0,  0, 0, 0,  1,  // back
    0,  -1, 0, 0, 0,  1,  // left
    0,  1,  0, 0, 0,  1,  // right
};

// The base UCS of the space: the world without a base record.
void baseUcs(const OdDbViewport* viewport, const OdDbObjectId& baseId, OdGePoint3d& origin,
             OdGeVector3d& xAxis, OdGeVector3d& yAxis) {
  // The world axes are filled in first, so the early return for a null base id already leaves a
  // complete result.
  origin = OdGePoint3d::kOrigin;
  xAxis = OdGeVector3d::kXAxis;
  yAxis = OdGeVector3d::kYAxis;
  if (baseId.isNull()) return;
  if (!odDbViewportLinkedObjects(viewport).ucsOfRecord(baseId, origin, xAxis, yAxis))
    throw OdError(eNotThatKindOfClass);
}
}  // namespace

// The record is resolved before anything is changed, so an id that is not a UCS record throws and
// leaves the viewport as it was.
void OdDbViewport::setUcsFromRecord(const OdDbObjectId& ucsRecordId) {
  assertWriteEnabled();
  OdGePoint3d origin;
  OdGeVector3d xAxis, yAxis;
  if (!odDbViewportLinkedObjects(this).ucsOfRecord(ucsRecordId, origin, xAxis, yAxis))
    throw OdError(eNotThatKindOfClass);
  setUcs(origin, xAxis, yAxis);
  OdDbViewportImpl* impl = OdDbViewportImpl::of(this);
  // Written after setUcs so that the link to the named record is what remains. A named UCS has no
  // orthographic base, hence the null base id.
  impl->m_namedUcsId = ucsRecordId;
  impl->m_baseUcsId = OdDbObjectId();
}

// Type runs from 1 (top) to 6 (right). A null database means the viewport's own; with neither
// there is no base UCS to look up, and the call throws before any change.
void OdDbViewport::setUcsOrthographic(OdInt16 type, OdDbDatabase* database) {
  assertWriteEnabled();
  if (type < 1 || type > 6) throw OdError(eInvalidInput);
  if (!database) database = hostDatabase();
  if (!database) throw OdError(eNoDatabase);
  // The overall viewport belongs to paper space and takes that space's base; the others take the
  // model-space one.
  const OdDbObjectId baseId =
      isOverallViewport() ? database->getPUCSBASE() : database->getUCSBASE();
  OdGePoint3d origin;
  OdGeVector3d baseX, baseY;
  baseUcs(this, baseId, origin, baseX, baseY);
  const OdGeVector3d baseZ = baseX.crossProduct(baseY);
  // Six numbers per type, X axis then Y axis, as factors of the base axes. Type 3 starts at index
  // 12 with 1,0,0 and 0,0,1, so the result is X = baseX and Y = baseZ; over the world base its
  // normal is (0,-1,0).
  const double* row = &kOrthographicAxes[std::size_t(type - 1) * 6];
  const OdGeVector3d xAxis = baseX * row[0] + baseY * row[1] + baseZ * row[2];
  const OdGeVector3d yAxis = baseX * row[3] + baseY * row[4] + baseZ * row[5];
  setUcs(origin, xAxis, yAxis);
  OdDbViewportImpl* impl = OdDbViewportImpl::of(this);
  impl->m_orthographicUcsType = type;
  impl->m_baseUcsId = baseId;
}

// The stored type is handed out even when the answer is false. True also needs the base UCS kept
// with the viewport to be the drawing's current one, so a later change of that base turns the
// answer to false without touching the viewport.
bool OdDbViewport::isUcsOrthographic(OdInt16& type, OdDbDatabase* database) const {
  assertReadEnabled();
  const OdDbViewportImpl* impl = OdDbViewportImpl::of(this);
  type = impl->m_orthographicUcsType;
  if (type < 1 || type > 6) return false;
  if (!database) database = hostDatabase();
  if (!database) return false;
  const bool paperBase = number() < 2 || (impl->m_status & OdDbViewportImpl::kOff);
  return impl->m_baseUcsId == (paperBase ? database->getPUCSBASE() : database->getUCSBASE());
}

// Without a shade plot object the viewport's own render mode decides, and modes up to 1 count as
// wireframe. Render settings never do. Any other id is taken as a visual style and put to the
// extension, which throws when it is not attached.
bool OdDbViewport::isWireframeShadePlot() const {
  assertReadEnabled();
  const OdDbViewportImpl* impl = OdDbViewportImpl::of(this);
  if (impl->m_shadePlotId.isNull()) return impl->m_renderMode <= 1;
  if (OdDbViewportImpl::isRenderSettings(impl->m_shadePlotId)) return false;
  return odDbViewportLinkedObjects(this).isWireframeVisualStyle(impl->m_shadePlotId);
}

bool OdDbViewport::isShadedPlot() const { return !isWireframeShadePlot(); }
