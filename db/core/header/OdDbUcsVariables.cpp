// The current UCS of model space and of paper space: five header values each that change
// together, so one setter stores all five and tells the reactors once under the group's name.
#include <cmath>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/header/OdDbHeaderChange.h"
#include "db/core/header/OdDbHeaderNotify.h"
#include "platform/ge/OdGeTol.h"

namespace {
// Directions compare component by component: a vector comparison by length would let a
// turned axis of the same length pass for the stored one.
bool sameDirection(const OdGeVector3d& a, const OdGeVector3d& b) {
  const double tol = OdGeContext::gTol.equalVector();
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol;
}

struct UcsFields {
  OdGePoint3d& origin;
  OdGeVector3d& xAxis;
  OdGeVector3d& yAxis;
  OdDbObjectId& named;
  OdInt16& orthographic;
};

// The five old values are recorded under `opcode` (7 model space, 8 paper space), in the order
// they compare; the replay hands them back to the same setter. Nothing is checked: any axes and
// any id are stored as given.
bool storeUcs(OdDbDatabase* db, const char16_t* group, OdInt16 opcode, UcsFields stored,
              const OdGePoint3d& origin, const OdGeVector3d& xAxis, const OdGeVector3d& yAxis,
              const OdDbObjectId& namedUcs, int orthographicType) {
  const bool sameNamed =
      stored.named.sameTarget(namedUcs) || (stored.named.isNull() && namedUcs.isNull());
  if (stored.origin.isEqualTo(origin) && sameDirection(stored.xAxis, xAxis) &&
      sameDirection(stored.yAxis, yAxis) && sameNamed &&
      int(stored.orthographic) == orthographicType)
    return false;
  const OdString name(group);
  odDbHeaderWillChange(db, name);
  if (OdDbMemoryDwgFilerPtr record = odDbNewDatabaseUndoRecord(db, opcode); !record.isNull()) {
    record->wrPoint3d(stored.origin);
    record->wrVector3d(stored.xAxis);
    record->wrVector3d(stored.yAxis);
    record->wrHardPointerId(stored.named);
    record->wrInt16(stored.orthographic);
    odDbKeepDatabaseUndoRecord(db, record);
  }
  stored.origin = origin;
  stored.xAxis = xAxis;
  stored.yAxis = yAxis;
  stored.orthographic = OdInt16(orthographicType);
  stored.named = namedUcs;
  odDbHeaderChanged(db, name);
  return true;
}
}  // namespace

bool OdDbDatabase::setUCSVariable(const OdGePoint3d& origin, const OdGeVector3d& xAxis,
                                  const OdGeVector3d& yAxis, const OdDbObjectId& namedUcs,
                                  int orthographicType) {
  OdDbHeaderValues& h = m_pDbImpl->m_header;
  return storeUcs(this, u"UCS", 7, {h.ucsorg, h.ucsxdir, h.ucsydir, h.ucsname, h.ucsorthoview},
                  origin, xAxis, yAxis, namedUcs, orthographicType);
}

bool OdDbDatabase::setPUCSVariable(const OdGePoint3d& origin, const OdGeVector3d& xAxis,
                                   const OdGeVector3d& yAxis, const OdDbObjectId& namedUcs,
                                   int orthographicType) {
  OdDbHeaderValues& h = m_pDbImpl->m_header;
  return storeUcs(this, u"PUCS", 8,
                  {h.pucsorg, h.pucsxdir, h.pucsydir, h.pucsname, h.pucsorthoview}, origin, xAxis,
                  yAxis, namedUcs, orthographicType);
}

OdGePoint3d OdDbDatabase::getUCSORG() const { return m_pDbImpl->m_header.ucsorg; }
OdGeVector3d OdDbDatabase::getUCSXDIR() const { return m_pDbImpl->m_header.ucsxdir; }
OdGeVector3d OdDbDatabase::getUCSYDIR() const { return m_pDbImpl->m_header.ucsydir; }
OdDbObjectId OdDbDatabase::getUCSNAME() const { return m_pDbImpl->m_header.ucsname; }
OdInt16 OdDbDatabase::getUCSORTHOVIEW() const { return m_pDbImpl->m_header.ucsorthoview; }
OdDbObjectId OdDbDatabase::getUCSBASE() const { return m_pDbImpl->m_header.ucsbase; }
OdDbObjectId OdDbDatabase::getPUCSBASE() const { return m_pDbImpl->m_header.pucsbase; }
double OdDbDatabase::getELEVATION() const { return m_pDbImpl->m_header.elevation; }

void OdDbDatabase::setELEVATION(double value) { ODDB_SET_HEADER_VARIABLE("ELEVATION", value); }

OdInt16 OdDbDatabase::getMAXACTVP() const { return m_pDbImpl->m_header.maxactvp; }

void OdDbDatabase::setMAXACTVP(OdInt16 value) { ODDB_SET_HEADER_VARIABLE("MAXACTVP", value); }
