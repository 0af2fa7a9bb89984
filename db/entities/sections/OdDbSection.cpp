/*
 * Builds and edits the line of a section, guards its directions and heights, and finds or makes
 * its settings object. Public methods assert that the object is open for read or write, then work
 * on the fields of the Impl object, which the drawing code reads too. New points are checked and
 * thinned first; then the list and the count of section-line vertices are replaced together, since
 * the count marks where the back line begins. State comes before points, because it decides how
 * they are split, and points before the vertical direction, which is checked against the first
 * segment. Settings are looked for in the held object first, then under the stored id.
 */
#include "db/entities/sections/OdDbSection.h"
#include <algorithm>
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/entities/sections/OdDbSectionSettings.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/kernel/OdError.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbSection, OdDbEntity, OdDbSectionImpl, u"AcDbSection")

int OdDbSectionImpl::sectionLineCount() const {
  // A stored count of 6 over 4 points gives 4 and a negative count gives 0, so a loop bounded by
  // this can index the list directly.
  return std::clamp(int(m_sectionLineVertexCount), 0, int(m_vertices.size()));
}

// Works on a copy and assigns the members only at the end, so a refusal halfway through the
// clean-up leaves the old line and its count in step.
OdResult OdDbSectionImpl::setVertices(const std::vector<OdGePoint3d>& input) {
  const size_t n = input.size();
  // One segment is enough for a plane; the other states need four points because the last two are
  // read as the back line.
  if (n < 2 || (m_state != kPlane && n < 4)) return eInvalidInput;
  // All pairs are compared, not just neighbours, so a list closed by repeating its first point is
  // refused. It also means the directions normalised below have a length.
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j)
      if (input[i].isEqualTo(input[j])) return eInvalidInput;
  // Points in line with their neighbours add nothing; a list that turns back on itself is no
  // section line.
  std::vector<OdGePoint3d> points = input;
  // After an erase k stays, so the next point is tested against the same predecessor: (0,0),
  // (1,0), (2,0), (2,3) loses (1,0) and keeps the corner (2,0). The two end points are not
  // candidates.
  for (size_t k = 1; k + 1 < points.size();) {
    const OdGeVector3d before = (points[k] - points[k - 1]).normal();
    const OdGeVector3d after = (points[k + 1] - points[k]).normal();
    if (!before.isParallelTo(after)) {
      ++k;
      continue;
    }
    // Opposite directions count as parallel too, so this tells a straight run from a reversal:
    // (0,0), (5,0), (2,0) is refused.
    if (!before.isCodirectionalTo(after)) return eInvalidInput;
    points.erase(points.begin() + std::ptrdiff_t(k));
  }
  const int kept = int(points.size());
  // Six points kept in boundary state make a section line of four and a back line of two. With
  // three or fewer left, all count as section line.
  m_sectionLineVertexCount = (m_state != kPlane && kept > 3) ? kept - 2 : kept;
  m_vertices = std::move(points);
  return eOk;
}

OdSmartPtr<OdDbSection> OdDbSection::createFromVertices(const std::vector<OdGePoint3d>& points,
                                                        const OdGeVector3d& verticalDirection) {
  if (!desc()) throw OdError(eNotInitializedYet);
  OdDbSectionPtr section = OdDbSection::cast(desc()->create().get());
  if (section.isNull()) throw OdError(eNotInitializedYet);
  // The points go in first so that the direction can be checked against the first segment. The
  // default state is plane, so two points are enough.
  section->setVertices(points);
  section->setVerticalDirection(verticalDirection);
  return section;
}

// ---- read -----------------------------------------------------------------------------------

OdInt32 OdDbSection::stateValue() const {
  assertReadEnabled();
  return sectionImpl()->m_state;
}
bool OdDbSection::isLiveSectionEnabled() const {
  assertReadEnabled();
  return sectionImpl()->m_liveSectionEnabled;
}
OdString OdDbSection::name() const {
  assertReadEnabled();
  return sectionImpl()->m_name;
}
OdGeVector3d OdDbSection::verticalDirection() const {
  assertReadEnabled();
  return sectionImpl()->m_verticalDirection;
}
double OdDbSection::topHeight() const {
  assertReadEnabled();
  return sectionImpl()->m_topHeight;
}
double OdDbSection::bottomHeight() const {
  assertReadEnabled();
  return sectionImpl()->m_bottomHeight;
}
OdInt16 OdDbSection::indicatorTransparency() const {
  assertReadEnabled();
  return sectionImpl()->m_indicatorTransparency;
}
OdCmColor OdDbSection::indicatorFillColor() const {
  assertReadEnabled();
  return sectionImpl()->m_indicatorFillColor;
}
bool OdDbSection::viewingDirectionFollowsNormal() const {
  assertReadEnabled();
  return sectionImpl()->m_viewingDirectionFollowsNormal;
}

// In plane state this is the raw stored count, which a file may have set past the list or below
// zero. Code that indexes by it must bound it first, as vertexAt and getVertices do.
int OdDbSection::vertexCount() const {
  assertReadEnabled();
  const OdDbSectionImpl* impl = sectionImpl();
  return impl->m_state == OdDbSectionImpl::kPlane ? int(impl->m_sectionLineVertexCount)
                                                  : int(impl->m_vertices.size());
}

// In plane state with a count of 6 over 4 points, index 6 returns eInvalidInput while index 5
// passes the first check and throws.
OdResult OdDbSection::vertexAt(int index, OdGePoint3d& point) const {
  if (index < 0 || index >= vertexCount()) return eInvalidInput;
  const OdDbSectionImpl* impl = sectionImpl();
  // A file's count past its points.
  if (size_t(index) >= impl->m_vertices.size()) throw OdError(eInvalidIndex);
  point = impl->m_vertices[size_t(index)];
  return eOk;
}

// Appends to what the caller already has in `points`. A count past the list is cut to the list
// here, where vertexAt would throw.
void OdDbSection::getVertices(std::vector<OdGePoint3d>& points) const {
  const int count = std::clamp(vertexCount(), 0, int(sectionImpl()->m_vertices.size()));
  const auto& vertices = sectionImpl()->m_vertices;
  points.insert(points.end(), vertices.begin(), vertices.begin() + count);
}

OdGeVector3d OdDbSection::normal() const {
  assertReadEnabled();
  return sectionImpl()->normal();
}
OdGeVector3d OdDbSection::viewingDirection() const {
  assertReadEnabled();
  return sectionImpl()->viewingDirection();
}

OdDbObjectId OdDbSection::settingsIdIfAny() const {
  assertReadEnabled();
  return sectionImpl()->m_settingsId;
}

// The new id is stored, so later calls return the same object. Without a host database nothing can
// be added and a null id is returned as it is.
OdDbObjectId OdDbSection::getSettingsId() {
  assertReadEnabled();
  OdDbSectionImpl* impl = sectionImpl();
  OdDbDatabase* database = hostDatabase();
  if (impl->m_settingsId.isNull() && database) {
    OdDbSectionSettingsPtr settings = OdDbSectionSettings::createObject();
    impl->m_settingsId = database->addObjectWithOwner(settings.get(), selfId());
  }
  return impl->m_settingsId;
}

// `mode` matters only for an object opened by its id; a held one is returned as it stands. An
// object of another class raises an error here, where settingsObject returns null.
OdSmartPtr<OdDbSectionSettings> OdDbSection::getSettings(OdDb::OpenMode mode) {
  assertReadEnabled();
  OdDbObjectPtr object = sectionImpl()->m_heldSettings;
  if (object.isNull()) object = getSettingsId().safeOpenObject(mode);
  OdDbSectionSettingsPtr settings = OdDbSectionSettings::cast(object.get());
  if (settings.isNull()) odThrowNotThatKindOfClass(object->isA(), OdDbSectionSettings::desc());
  return settings;
}

void OdDbSection::attachSettings(OdDbSectionSettings* settings) {
  assertWriteEnabled();
  OdDbDatabase* database = hostDatabase();
  if (settings && database && !settings->isInDatabase())
    OdDbObjectImpl::getImpl(settings)->setDatabase(database);
  // The smart pointer's reference keeps the object alive for as long as the section holds it.
  sectionImpl()->m_heldSettings = settings;
}

OdSmartPtr<OdDbSectionSettings> OdDbSection::settingsObject() const {
  assertReadEnabled();
  const OdDbSectionImpl* impl = sectionImpl();
  if (!impl->m_heldSettings.isNull()) return OdDbSectionSettings::cast(impl->m_heldSettings.get());
  if (impl->m_settingsId.isNull()) return OdDbSectionSettingsPtr();
  return OdDbSectionSettings::cast(impl->m_settingsId.openObject().get());
}

// ---- write ----------------------------------------------------------------------------------

void OdDbSection::setState(OdInt32 state) {
  assertWriteEnabled();
  OdDbSectionImpl* impl = sectionImpl();
  // Cleared before the early return, so setting the state the section already has still ends a
  // slice.
  impl->m_isSlice = false;
  if (impl->m_state == state) return;
  impl->m_state = state;
  // Must follow the assignment, since it reads the new state. Going back to plane keeps the back
  // line in the list; vertexCount then leaves it out, and a later boundary state finds it again.
  impl->buildBackLineIfMissing();
}

void OdDbSection::enableLiveSection(bool enable) {
  assertWriteEnabled();
  sectionImpl()->m_liveSectionEnabled = enable;
}

void OdDbSection::setName(const OdString& name) {
  assertWriteEnabled();
  sectionImpl()->m_name = name;
}

OdResult OdDbSection::setVerticalDirection(const OdGeVector3d& direction) {
  assertWriteEnabled();
  OdDbSectionImpl* impl = sectionImpl();
  if (direction.isZeroLength()) return eInvalidInput;
  // The direction and the first segment span the cutting plane, so parallel ones would leave no
  // normal. With fewer than two vertices any non-zero direction is accepted.
  if (impl->m_vertices.size() >= 2) {
    const OdGeVector3d first = impl->m_vertices[1] - impl->m_vertices[0];
    if (first.isZeroLength() || first.isParallelTo(direction)) return eInvalidInput;
  }
  // Drawing multiplies this by the heights, so (0,0,3) is stored as (0,0,1) and a top height of 5
  // stays 5 units.
  impl->m_verticalDirection = direction.normal();
  return eOk;
}

OdResult OdDbSection::setTopHeight(double height) {
  assertWriteEnabled();
  // Written as a negated comparison so that NaN is refused along with zero, negative and tiny
  // heights.
  if (!(height > 1e-10)) return eInvalidInput;
  sectionImpl()->m_topHeight = height;
  return eOk;
}

OdResult OdDbSection::setBottomHeight(double height) {
  assertWriteEnabled();
  // The bottom height is a positive distance as well; drawing turns it downwards.
  if (!(height > 1e-10)) return eInvalidInput;
  sectionImpl()->m_bottomHeight = height;
  return eOk;
}

void OdDbSection::setIndicatorTransparency(OdInt16 percent) {
  assertWriteEnabled();
  sectionImpl()->m_indicatorTransparency = percent;
}

void OdDbSection::setIndicatorFillColor(const OdCmColor& color) {
  assertWriteEnabled();
  sectionImpl()->m_indicatorFillColor = color;
}

void OdDbSection::setViewingDirectionFollowsNormal(bool follows) {
  assertWriteEnabled();
  sectionImpl()->m_viewingDirectionFollowsNormal = follows;
}

OdResult OdDbSection::setVertices(const std::vector<OdGePoint3d>& points) {
  assertWriteEnabled();
  return sectionImpl()->setVertices(points);
}

// ---- transforms -----------------------------------------------------------------------------

OdResult OdDbSection::transformByDefault(const OdGeMatrix3d& xform) {
  assertWriteEnabled();
  OdGePoint3d origin;
  OdGeVector3d x, y, z;
  xform.getCoordSystem(origin, x, y, z);
  // A matrix that flattens the section would leave no plane to cut by: it is passed over.
  if (x.isZeroLength() || y.isZeroLength() || z.isZeroLength() || x.isParallelTo(y) ||
      y.isParallelTo(z) || x.isParallelTo(z))
    return eOk;
  OdDbSectionImpl* impl = sectionImpl();
  // The length is left as the matrix makes it: a scale of 2 doubles the drawn offsets while the
  // stored heights stay the same.
  impl->m_verticalDirection.transformBy(xform);
  for (OdGePoint3d& p : impl->m_vertices) p.transformBy(xform);
  transformXdataByMatrix(xform);
  return eOk;
}

OdResult OdDbSection::getTransformedCopyDefault(const OdGeMatrix3d& xform,
                                                OdDbEntityPtr& copy) const {
  // Stricter than transforming in place, which accepts a non-uniform scale as long as the three
  // axes keep a length and no two are parallel.
  if (!xform.isUniScaledOrtho()) return eCannotScaleNonUniformly;
  return OdDbEntity::getTransformedCopyDefault(xform, copy);
}
