/*
 * Finds, builds and applies section objects for the graphics system, leaving the cut itself to
 * odDbCutEntityBySection. Drawables arrive as base pointers, and one of the wrong type gets a
 * plain refusal (null, false or -2) rather than an error. A cut runs from cutDrawable through
 * cutPlaced, which brings entity and section into one coordinate system and leaves the pieces in
 * the entity's own. The class adds no fields, so results travel only through return values and the
 * caller's arguments.
 */
#include "modeler/entities/sections/OdGiSectionGeometryManagerImpl.h"
#include <cmath>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/entities/sections/OdDbSection.h"
#include "db/entities/sections/OdDbSectionManager.h"
#include "db/entities/sections/OdDbSectionSettings.h"
#include "db/symboltables/OdDbDictionary.h"
#include "modeler/entities/sections/OdDbSectionCut.h"
#include "modeler/entities/sections/OdDbSectionPiece.h"
#include "platform/filers/OdDbStub.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
const OdDbSection* sectionOf(const OdGiDrawable* drawable) {
  return dynamic_cast<const OdDbSection*>(drawable);
}
}  // namespace

OdGiSectionGeometryManager* odGiSectionGeometryManager() {
  static OdStaticRxObject<OdGiSectionGeometryManagerImpl> manager;
  return &manager;
}

OdDbStub* OdGiSectionGeometryManagerImpl::findLiveSectionOfBlock(OdDbStub* blockId,
                                                                 OdDbStub*& settingsId) const {
  // Cleared first, so every early return leaves the caller with a null settings id; it is filled
  // only once the section has passed all the checks, and may be null even then.
  settingsId = nullptr;
  const OdDbObjectId block(blockId);
  OdDbDatabase* db = block.isNull() ? nullptr : block.databaseOfStub();
  if (!db) return nullptr;
  try {
    OdDbDictionaryPtr named =
        OdDbDictionary::cast(db->idOfNamedObjectsDictionary().openObject().get());
    if (named.isNull()) return nullptr;
    OdDbSectionManagerPtr manager =
        OdDbSectionManager::cast(named->getAt(u"ACAD_SECTION_MANAGER").openObject().get());
    if (manager.isNull()) return nullptr;
    const OdDbObjectId sectionId = manager->getLiveSection();
    // The manager names one live section for the whole drawing, so it counts here only if this
    // very block owns it.
    if (sectionId.isNull() || sectionId.stub()->owner() != block) return nullptr;
    OdDbSectionPtr section = OdDbSection::cast(sectionId.openObject().get());
    if (section.isNull() || section->vertexCount() <= 1 ||
        !(section->verticalDirection().length() > 0.0))
      return nullptr;
    settingsId = section->settingsIdIfAny().stub();
    return sectionId.stub();
  } catch (const OdError&) {
    // An error while opening or looking up an object reads as "no live section" and does not reach
    // the caller.
    return nullptr;
  }
}

OdDbStub* OdGiSectionGeometryManagerImpl::ownerBlockOf(OdDbStub* id) const {
  return id ? id->owner().stub() : nullptr;
}

bool OdGiSectionGeometryManagerImpl::hasLiveFlag(const OdGiDrawable* drawable) const {
  const OdDbSection* section = sectionOf(drawable);
  return section && section->isLiveSectionEnabled();
}

bool OdGiSectionGeometryManagerImpl::takesPartInSectioning(const OdGiDrawable* drawable) const {
  return sectionOf(drawable) != nullptr;
}

OdGiDrawablePtr OdGiSectionGeometryManagerImpl::makeLiveSectionObject(
    OdRxObject* database, const std::vector<OdGePoint3d>& vertices, const OdGeVector3d& normal,
    std::optional<double> topHeight, std::optional<double> bottomHeight) const {
  OdDbSectionPtr section = OdDbSection::createFromVertices(vertices, normal);
  if (auto* db = dynamic_cast<OdDbDatabase*>(database)) section->applyDatabaseCurrentProperties(db);
  // A height the setter refuses keeps the default; the volume stands all the same.
  if (topHeight) section->setTopHeight(*topHeight);
  if (bottomHeight) section->setBottomHeight(*bottomHeight);
  // One height is enough to make a volume. Without heights the vertices decide: a list that ends
  // where it began, such as (0,0,0), (5,0,0), (5,5,0), (0,0,0), becomes a boundary, and an open
  // line keeps the state the section was created with.
  if (topHeight || bottomHeight) {
    section->setState(OdDbSectionImpl::kVolume);
  } else {
    if (vertices.empty()) throw OdError(eInvalidIndex);
    if (vertices.front().distanceTo(vertices.back()) <= 1e-10)
      section->setState(OdDbSectionImpl::kBoundary);
  }
  section->enableLiveSection(true);
  OdDbSectionSettingsPtr settings = OdDbSectionSettings::createObject();
  section->attachSettings(settings.get());
  // The foreground is shown fully opaque and the hatch of the cut faces is off.
  settings->setVisibility(kOdDbLiveSection, kOdDbForegroundGeometry, true);
  settings->setFaceTransparency(kOdDbLiveSection, kOdDbForegroundGeometry, 0);
  settings->setEdgeTransparency(kOdDbLiveSection, kOdDbForegroundGeometry, 0);
  settings->setHatchVisibility(kOdDbLiveSection, kOdDbIntersectionFill, false);
  return OdGiDrawablePtr(section.get());
}

namespace {
// The entity placed by `transform` cut by `section`, the pieces in the entity's coordinates.
// A copy of the entity is cut in place; an entity that cannot take the transform (a solid
// under a non-uniform scale) is cut by a copy of the section carried back by the inverse.
OdResult cutPlaced(const OdDbSection& section, const OdDbEntity& entity,
                   const OdGeMatrix3d& transform, OdGiSectionCutRecord& record) {
  if (transform.isEqualTo(OdGeMatrix3d::kIdentity))
    return odDbCutEntityBySection(section, entity, record);
  OdGeMatrix3d inverse;
  // The inverse is needed on both paths below, to bring the pieces back or to carry the section
  // over, so a transform that flattens space is refused before any work.
  if (!transform.inverse(inverse, 1e-12)) return eInvalidInput;
  OdDbEntityPtr placed;
  const OdResult copied = entity.getTransformedCopy(transform, placed);
  if (copied == eOk && !placed.isNull()) {
    const OdResult cut = odDbCutEntityBySection(section, *placed, record);
    if (cut != eOk) return cut;
    // The copy was cut where it is placed, so its pieces return by the inverse: under a move of 10
    // along x, a piece point at x = 12 ends at x = 2.
    for (auto* pieces : {&record.boundary, &record.fill, &record.background, &record.foreground})
      for (const OdGiDrawablePtr& drawable : *pieces)
        if (auto* piece = dynamic_cast<OdDbSectionPiece*>(drawable.get()))
          piece->transformBy(inverse);
    return eOk;
  }
  // Only the refusal of a non-uniform scale goes on to the second way; any other error is
  // returned, and success without a copy counts as invalid input.
  if (copied != eCannotScaleNonUniformly) return copied == eOk ? eInvalidInput : copied;
  OdDbSectionPtr carried = OdDbSection::cast(section.clone().get());
  if (carried.isNull()) return eInvalidInput;
  carried->attachSettings(section.settingsObject().get());
  // The section now stands in the entity's coordinates, so the pieces come out there and need no
  // transform afterwards.
  carried->transformBy(inverse);
  // A mirroring transform turns the side the line's normal points to.
  if (inverse.isMirrored())
    carried->setViewingDirectionFollowsNormal(!carried->viewingDirectionFollowsNormal());
  return odDbCutEntityBySection(*carried, entity, record);
}
}  // namespace

bool OdGiSectionGeometryManagerImpl::cutDrawable(const OdGiDrawable* sectionDrawable,
                                                 const OdGiDrawable* entityDrawable,
                                                 const OdGeMatrix3d& transform,
                                                 OdGiSectionCutRecord& record) const {
  const OdDbSection* section = sectionOf(sectionDrawable);
  const auto* entity = dynamic_cast<const OdDbEntity*>(entityDrawable);
  if (!section || !entity) return false;
  try {
    if (cutPlaced(*section, *entity, transform, record) != eOk) return false;
  } catch (const OdError&) {
    // An exception can leave the record half filled, so it is emptied before the failure is
    // flagged. A cut that merely returns an error gives false without this reset.
    record = OdGiSectionCutRecord();
    record.cutFailed = true;
    return false;
  }
  // A section outside the drawing draws no outline of the cut, and what it cuts away keeps
  // the entity's own look.
  if (!section->residesInDatabase()) {
    record.boundary.clear();
    odDbSectionPiecesTakeTraitsOf(record.foreground, *entity);
  }
  return true;
}

int OdGiSectionGeometryManagerImpl::sideOfSectionPlanes(const OdGiDrawable* sectionDrawable,
                                                        const OdGeExtents3d& extents) const {
  const OdDbSection* section = sectionOf(sectionDrawable);
  // -2 means the question does not apply: no section, or one that is not a plane along its line.
  if (!section || section->stateValue() != 1) return -2;
  std::vector<OdGePoint3d> vertices;
  section->getVertices(vertices);
  const OdGeVector3d vertical = section->verticalDirection();
  const OdGePoint3d lo = extents.minPoint(), hi = extents.maxPoint();
  int side = 0;
  for (size_t i = 0; i + 1 < vertices.size(); ++i) {
    const OdGeVector3d segment = vertices[i + 1] - vertices[i];
    // Repeated vertices span no direction, and a segment parallel to the vertical has no normal;
    // both are skipped, and if every segment is, the result is 0.
    if (!(std::max(segment.length(), 1e-300) > 1e-10)) continue;
    OdGeVector3d normal = vertical.crossProduct(segment);
    if (!(normal.length() > 1e-10)) continue;
    // The normal is not unit length, which is harmless as only the sign of d is used. With
    // vertical (0,0,1) and segment (10,0,0) it is (0,10,0), turned to (0,-10,0) when the viewing
    // direction does not follow it.
    if (!section->viewingDirectionFollowsNormal()) normal = -normal;
    int common = 2;
    for (int corner = 0; corner < 8; ++corner) {
      const OdGePoint3d p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                          (corner & 4) ? hi.z : lo.z);
      const double d = (p - vertices[i]).dotProduct(normal);
      const int s = d > 1e-10 ? 1 : d < -1e-10 ? -1 : 0;
      // 2 stands for "no corner seen yet". Corners that disagree, or one on the plane, give 0, and
      // 0 then stays whatever follows.
      common = common == 2 ? s : common == s ? s : 0;
    }
    // Each segment counts as an endless plane, and the box must lie on the same side of all of
    // them; a single straddled plane or a change of side ends with 0.
    if (common == 0 || (side != 0 && common != side)) return 0;
    side = common;
  }
  // A box wholly on the side the normal points to gives -1, the opposite side 1. In the example
  // above, with the line on y = 0 and the normal unturned, a box from y = 2 to 3 has d from 20 to
  // 30 and gives -1.
  return -side;
}
