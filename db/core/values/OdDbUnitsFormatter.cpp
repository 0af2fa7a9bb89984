// The drawing's units formatter: the free formatting functions with the drawing's unit variables.
#include "db/core/values/OdDbUnitsFormatter.h"
#include "db/core/values/OdCmColor.h"
#include "db/core/values/OdCmColorText.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbUnitsFormatter, OdUnitsFormatter)

OdString OdDbUnitsFormatterImpl::formatColor(const OdCmColor&) const {
  throw OdError(eNotImplementedYet);
}

// Reading a colour works, although formatColor raises an error.
OdCmColor OdDbUnitsFormatterImpl::unformatColor(const OdString& text) const {
  return odColorFromText(text);
}

OdString OdDbUnitsFormatterImpl::formatLinear(double distance) const {
  // Without a database, fixed settings stand in for the drawing's variables: unit kind 2,
  // precision 4, and zero for both zero suppression and unit mode.
  if (!m_database) return odUnitsFormatDistanceCall(distance, 2, 4, 0, 0);
  // The header is read on each call, so a changed unit variable shows in the next text without
  // telling the formatter.
  const OdDbHeaderValues& header = OdDbDatabaseImpl::getImpl(m_database)->m_header;
  return odUnitsFormatDistanceCall(distance, header.lunits, header.luprec, header.dimvars.dimzin,
                                   header.unitmode);
}

double OdDbUnitsFormatterImpl::unformatLinear(const OdString& text) const {
  return odUnitsParseDistance(text);
}

OdString OdDbUnitsFormatterImpl::formatAngle(double radians) const {
  // Kind 0 with precision 0 gives whole decimal degrees without a suffix: pi/2 is written as "90".
  if (!m_database) return odUnitsFormatAngle(radians, 0, 0, 0, 0);
  const OdDbHeaderValues& header = OdDbDatabaseImpl::getImpl(m_database)->m_header;
  return odUnitsFormatAngle(radians, header.aunits, header.auprec, header.dimvars.dimzin,
                            header.unitmode);
}

double OdDbUnitsFormatterImpl::unformatAngle(const OdString& text) const {
  return odUnitsParseAngleNormalized(text);
}

// The reference points into the database's own data, so it must not be kept beyond the life of the
// database.
OdDbUnitsFormatter& OdDbDatabase::unitsFormatter() const {
  return OdDbDatabaseImpl::getImpl(this)->m_unitsFormatter;
}
