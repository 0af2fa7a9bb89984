/*
 * Files the helix parameters behind the fields of the spline and gives read access to them. In
 * both formats the spline part goes first, since the helix is a spline with extra data. Reading
 * also sets kParametersRead, the flag without which rebuildCurve refuses to make a curve. A DWG
 * read from a file then rebuilds the curve, which needs both the stored spline and the parameters
 * to be in place.
 */
#include "modeler/entities/surfaces/OdDbHelix.h"
#include "db/core/object/OdDbClassMacros.h"
#include "modeler/entities/surfaces/OdDbSurfaceFiling.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbHelix, OdDbSpline, OdDbHelixImpl, u"AcDbHelix")

namespace {
const OdChar* const kHelixSubclass = u"AcDbHelix";
}  // namespace

// Nothing in the data names these fields, so the order here and in writeHelixDwg must change
// together.
void OdDbHelixImpl::readHelixDwg(OdDbDwgFiler* filer) {
  m_majorVersion = filer->rdInt32();
  m_maintenanceVersion = filer->rdInt32();
  m_axisBasePoint = filer->rdPoint3d();
  m_startPoint = filer->rdPoint3d();
  m_axisVector = filer->rdVector3d();
  // Only the top radius is stored; the base radius follows from the start point's distance to the
  // axis.
  m_topRadius = filer->rdDouble();
  m_turns = filer->rdDouble();
  m_turnHeight = filer->rdDouble();
  const bool rightHanded = filer->rdBool();
  m_constraint = filer->rdUInt8();
  // Assigned, not merged, so earlier flags are dropped: a right-handed helix ends with 3, a
  // left-handed one with 2.
  m_helixFlags = (rightHanded ? OdUInt32(kRightHanded) : 0u) | kParametersRead;
}

void OdDbHelixImpl::writeHelixDwg(OdDbDwgFiler* filer) const {
  filer->wrInt32(m_majorVersion);
  filer->wrInt32(m_maintenanceVersion);
  filer->wrPoint3d(m_axisBasePoint);
  filer->wrPoint3d(m_startPoint);
  filer->wrVector3d(m_axisVector);
  filer->wrDouble(m_topRadius);
  filer->wrDouble(m_turns);
  filer->wrDouble(m_turnHeight);
  filer->wrBool((m_helixFlags & kRightHanded) != 0);
  filer->wrUInt8(m_constraint);
}

OdResult OdDbHelix::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult result = OdDbSpline::readDwgFields(filer);
  if (result != eOk) return result;
  OdDbHelixImpl* impl = helixImpl();
  // Has to precede the rebuild, which works from these parameters and from the flag set with them.
  impl->readHelixDwg(filer);
  // Copies, undo and the like carry the curve as it was; a file's curve is made again from the
  // parameters.
  if (filer->filerType() == OdDb::kFileFiler) impl->rebuildKeepingParameterRange();
  return eOk;
}

void OdDbHelix::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbSpline::writeDwgFields(filer);
  helixImpl()->writeHelixDwg(filer);
}

OdResult OdDbHelix::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult result = OdDbSpline::readDxfFields(filer);
  if (result != eOk) return result;
  // With no helix subclass the object keeps its parameters, and kParametersRead is not set by this
  // read.
  if (!filer->atSubclassData(kHelixSubclass)) return eOk;
  OdDbHelixImpl* impl = helixImpl();
  // Groups may come in any order; one that is missing leaves its field as it was, and unknown
  // codes are skipped.
  while (!odDxfAtSubclassEnd(filer)) {
    switch (filer->nextItem()) {
      case 10: impl->m_axisBasePoint = filer->rdPoint3d(); break;
      case 11: impl->m_startPoint = filer->rdPoint3d(); break;
      case 12: impl->m_axisVector = filer->rdVector3d(); break;
      case 40: impl->m_topRadius = filer->rdDouble(); break;
      case 41: impl->m_turns = filer->rdDouble(); break;
      case 42: impl->m_turnHeight = filer->rdDouble(); break;
      case 90: impl->m_majorVersion = filer->rdInt32(); break;
      case 91: impl->m_maintenanceVersion = filer->rdInt32(); break;
      // The value travels as a signed byte and is cast back: 200 is written as -56 and read as 200
      // again.
      case 280: impl->m_constraint = OdUInt8(filer->rdInt8()); break;
      // Right-handed is the default, so a false value has to clear the bit, not just leave it
      // unset.
      case 290:
        if (filer->rdBool())
          impl->m_helixFlags |= OdDbHelixImpl::kRightHanded;
        else
          impl->m_helixFlags &= ~OdUInt32(OdDbHelixImpl::kRightHanded);
        break;
      default: break;
    }
  }
  // Set once the subclass has been read, however many of its groups were present.
  impl->m_helixFlags |= OdDbHelixImpl::kParametersRead;
  return eOk;
}

void OdDbHelix::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbSpline::writeDxfFields(filer);
  const OdDbHelixImpl* impl = helixImpl();
  filer->wrSubclassMarker(kHelixSubclass);
  filer->wrInt32(90, impl->m_majorVersion);
  filer->wrInt32(91, impl->m_maintenanceVersion);
  filer->wrPoint3d(10, impl->m_axisBasePoint);
  filer->wrPoint3d(11, impl->m_startPoint);
  filer->wrVector3d(12, impl->m_axisVector);
  filer->wrDouble(40, impl->m_topRadius);
  filer->wrDouble(41, impl->m_turns);
  filer->wrDouble(42, impl->m_turnHeight);
  filer->wrBool(290, (impl->m_helixFlags & OdDbHelixImpl::kRightHanded) != 0);
  filer->wrInt8(280, OdInt8(impl->m_constraint));
}

OdGePoint3d OdDbHelix::axisPoint() const { assertReadEnabled(); return helixImpl()->m_axisBasePoint; }
OdGePoint3d OdDbHelix::startPoint() const { assertReadEnabled(); return helixImpl()->m_startPoint; }
OdGeVector3d OdDbHelix::axisVector() const { assertReadEnabled(); return helixImpl()->m_axisVector; }
double OdDbHelix::topRadius() const { assertReadEnabled(); return helixImpl()->m_topRadius; }
double OdDbHelix::turns() const { assertReadEnabled(); return helixImpl()->m_turns; }
double OdDbHelix::turnHeight() const { assertReadEnabled(); return helixImpl()->m_turnHeight; }
bool OdDbHelix::isRightHanded() const {
  assertReadEnabled();
  return (helixImpl()->m_helixFlags & OdDbHelixImpl::kRightHanded) != 0;
}
