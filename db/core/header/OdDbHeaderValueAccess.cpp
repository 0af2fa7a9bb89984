// Header accessors: each getter copies the stored value out; each setter goes through the
// variable's protocol (its check, the notices, the undo record), the one its name reaches too.
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/header/OdDbHeaderChange.h"
#include "db/core/header/OdDbHeaderNotify.h"
#include "platform/kernel/OdError.h"

// The public name and the member are passed separately because their spelling can differ:
// getHYPERLINKBASE reads hyperlinkBase.
#define ODDB_HEADER_GET(Type, NAME, member) \
  Type OdDbDatabase::get##NAME() const { return m_pDbImpl->m_header.member; }
// The name is turned into a string and looked up in the variable table on the setter's first call;
// the index then stays in a static of that setter. NAME must therefore be the variable's name in
// the table, not just a suitable method name.
#define ODDB_HEADER_GET_SET(Type, NAME, member) \
  ODDB_HEADER_GET(Type, NAME, member)           \
  void OdDbDatabase::set##NAME(const Type& value) { ODDB_SET_HEADER_VARIABLE(#NAME, value); }

// Each entry defines members of OdDbDatabase, so the class has to declare the same signatures.
// Entries made with ODDB_HEADER_GET alone, such as FINGERPRINTGUID, get no setter from this list.
ODDB_HEADER_GET_SET(OdCmColor, CECOLOR, cecolor)
ODDB_HEADER_GET_SET(OdCmColor, INTERFERECOLOR, interferecolor)
ODDB_HEADER_GET_SET(OdCmColor, HPCOLOR, hpcolor)
ODDB_HEADER_GET_SET(OdCmColor, HPBACKGROUNDCOLOR, hpbackgroundcolor)
ODDB_HEADER_GET_SET(OdString, HYPERLINKBASE, hyperlinkBase)
ODDB_HEADER_GET_SET(OdString, PROJECTNAME, projectName)
ODDB_HEADER_GET_SET(OdString, HPLAYER, hplayer)
ODDB_HEADER_GET_SET(OdString, VSAZEBRACOLOR1, vsazebracolor1)
ODDB_HEADER_GET_SET(OdString, VSAZEBRACOLOR2, vsazebracolor2)
ODDB_HEADER_GET_SET(OdString, CENTERCROSSGAP, centercrossgap)
ODDB_HEADER_GET_SET(OdString, CENTERCROSSSIZE, centercrosssize)
ODDB_HEADER_GET_SET(OdString, CENTERLAYER, centerlayer)
ODDB_HEADER_GET_SET(OdString, CENTERLTYPE, centerltype)
ODDB_HEADER_GET_SET(OdString, CENTERLTYPEFILE, centerltypefile)
ODDB_HEADER_GET_SET(OdString, STYLESHEET, stylesheet)
ODDB_HEADER_GET_SET(OdString, MENU, menu)
ODDB_HEADER_GET(OdString, FINGERPRINTGUID, fingerprintguid)
ODDB_HEADER_GET(OdString, VERSIONGUID, versionguid)

OdUInt32 OdDbDatabase::getHPTRANSPARENCY() const { return m_pDbImpl->m_header.hptransparency; }
// Written out because the parameter is taken by value, while the macro's setters take a const
// reference. The unsigned word widens to OdInt64 without a sign, so 0xFFFFFFFF arrives as
// 4294967295 and not as -1.
void OdDbDatabase::setHPTRANSPARENCY(OdUInt32 value) {
  ODDB_SET_HEADER_VARIABLE("HPTRANSPARENCY", value);
}
OdUInt32 OdDbDatabase::getCETRANSPARENCY() const { return m_pDbImpl->m_header.cetransparency; }
void OdDbDatabase::setCETRANSPARENCY(OdUInt32 value) {
  ODDB_SET_HEADER_VARIABLE("CETRANSPARENCY", value);
}

// In the setters of this group, integers and flags are widened to OdInt64 on the way into the
// protocol, and reals pass as double. An OdInt8 such as LIGHTGLYPHDISPLAY keeps its sign in that
// step.
ODDB_HEADER_GET_SET(double, CELTSCALE, celtscale)
ODDB_HEADER_GET(double, THICKNESS, thickness)
ODDB_HEADER_GET_SET(double, LTSCALE, ltscale)
ODDB_HEADER_GET(OdInt32, CELWEIGHT, celweight)
ODDB_HEADER_GET(OdInt16, CEPSNTYPE, cepsntype)
ODDB_HEADER_GET(OdDbObjectId, CEPSNID, cepsnid)
ODDB_HEADER_GET(OdInt16, CSHADOW, cshadow)
ODDB_HEADER_GET(OdDbObjectId, CMATERIAL, cmaterial)
ODDB_HEADER_GET(bool, PSTYLEMODE, pstylemode)
ODDB_HEADER_GET(bool, MSLTSCALE, msltscale)
void OdDbDatabase::setMSLTSCALE(bool value) { ODDB_SET_HEADER_VARIABLE("MSLTSCALE", value); }
ODDB_HEADER_GET(bool, VISRETAIN, visretain)
ODDB_HEADER_GET_SET(bool, LWDISPLAY, lwdisplay)
ODDB_HEADER_GET(bool, DISPSILH, dispsilh)
ODDB_HEADER_GET_SET(OdInt8, LIGHTGLYPHDISPLAY, lightglyphdisplay)
ODDB_HEADER_GET_SET(bool, CAMERADISPLAY, cameradisplay)
ODDB_HEADER_GET_SET(OdInt16, LIGHTINGUNITS, lightingunits)
ODDB_HEADER_GET_SET(double, GEOMARKPOSITIONSIZE, geomarkpositionsize)
ODDB_HEADER_GET_SET(OdInt16, GEOMARKERVISIBILITY, geomarkervisibility)
ODDB_HEADER_GET_SET(double, LATITUDE, latitude)
ODDB_HEADER_GET_SET(double, LONGITUDE, longitude)
ODDB_HEADER_GET_SET(OdInt32, TIMEZONE, timezone)
ODDB_HEADER_GET_SET(double, NORTHDIRECTION, northdirection)
ODDB_HEADER_GET(bool, FILLMODE, fillmode)
ODDB_HEADER_GET(bool, PSLTSCALE, psltscale)
void OdDbDatabase::setPSLTSCALE(bool value) { ODDB_SET_HEADER_VARIABLE("PSLTSCALE", value); }
// This height can change without a TEXTSIZE notice: setting TEXTSTYLE copies the new style's last
// used height into the same field.
ODDB_HEADER_GET(double, TEXTSIZE, textsize)
ODDB_HEADER_GET(OdInt16, PDMODE, pdmode)
ODDB_HEADER_GET(double, PDSIZE, pdsize)
ODDB_HEADER_GET(OdGePoint3d, INSBASE, insbase)
ODDB_HEADER_GET(OdGePoint3d, EXTMIN, extmin)
ODDB_HEADER_GET(OdGePoint3d, EXTMAX, extmax)
ODDB_HEADER_GET_SET(OdGePoint3d, PEXTMIN, pextmin)
ODDB_HEADER_GET_SET(OdGePoint3d, PEXTMAX, pextmax)
ODDB_HEADER_GET_SET(OdGePoint2d, LIMMIN, limmin)
ODDB_HEADER_GET_SET(OdGePoint2d, LIMMAX, limmax)
ODDB_HEADER_GET_SET(OdGePoint2d, PLIMMIN, plimmin)
ODDB_HEADER_GET_SET(OdGePoint2d, PLIMMAX, plimmax)
ODDB_HEADER_GET(bool, PLIMCHECK, plimcheck)
void OdDbDatabase::setPLIMCHECK(bool value) { ODDB_SET_HEADER_VARIABLE("PLIMCHECK", value); }
ODDB_HEADER_GET_SET(OdGePoint3d, PINSBASE, pinsbase)

#undef ODDB_HEADER_GET_SET
#undef ODDB_HEADER_GET

namespace {
// The universal time stamp in local time; a time the C library cannot place (error 145) is
// answered as far as it was converted.
OdTimeStamp localTime(OdTimeStamp stamp) {
  // The stamp is a copy, so the conversion leaves the universal time in the header untouched.
  try {
    stamp.universalToLocal();
  } catch (const OdError& error) {
    // Only the out-of-range error is absorbed; any other error goes on to the caller of the
    // getter.
    if (error.code() != eOutOfRange) throw;
  }
  return stamp;
}
}  // namespace

// The header keeps universal time and these getters answer local time, so the result can differ
// from the stored stamp by the zone offset.
OdTimeStamp OdDbDatabase::getTDCREATE() const { return localTime(m_pDbImpl->m_header.tducreate); }
OdTimeStamp OdDbDatabase::getTDUPDATE() const { return localTime(m_pDbImpl->m_header.tduupdate); }

// ---- dimension variables ----

const OdDimensionInfo& OdDbDatabase::dimensionVariables() const {
  return m_pDbImpl->m_header.dimvars;
}
// Writes through this reference go straight into the header, with no check, notice or undo record.
// odDbSetDimensionVariable uses it for its final store, after doing those steps itself.
OdDimensionInfo& OdDbDatabase::dimensionVariables() { return m_pDbImpl->m_header.dimvars; }

// These setters assign the member directly and do not pass through odDbSetDimensionVariable: no
// reactor is told, no undo record is made and the database is not marked modified here. Code that
// needs those effects calls odDbSetDimensionVariable with the variable's index.
#define ODDB_DIMVAR_GET_SET(Type, member, Setter)                                  \
  Type OdDbDatabase::member() const { return m_pDbImpl->m_header.dimvars.member; } \
  void OdDbDatabase::Setter(const Type& value) { m_pDbImpl->m_header.dimvars.member = value; }

ODDB_DIMVAR_GET_SET(OdString, dimapost, setDimapost)
ODDB_DIMVAR_GET_SET(OdString, dimpost, setDimpost)
ODDB_DIMVAR_GET_SET(OdString, dimmzs, setDimmzs)
ODDB_DIMVAR_GET_SET(OdString, dimaltmzs, setDimaltmzs)
ODDB_DIMVAR_GET_SET(OdCmColor, dimclrd, setDimclrd)
ODDB_DIMVAR_GET_SET(OdCmColor, dimclre, setDimclre)
ODDB_DIMVAR_GET_SET(OdCmColor, dimclrt, setDimclrt)
ODDB_DIMVAR_GET_SET(OdCmColor, dimtfillclr, setDimtfillclr)

#undef ODDB_DIMVAR_GET_SET

// ---- versions ----

int OdDbDatabase::fileFormatVersion() const { return m_pDbImpl->m_fileVersion; }
int OdDbDatabase::maintenanceReleaseVersion() const { return m_pDbImpl->m_maintenanceVersion; }
// The working version is held apart from the one fileFormatVersion answers, and setFileVersionAlt
// changes only the working pair. A null pointer is allowed when the maintenance number is not
// wanted.
int OdDbDatabase::fileVersionAlt(int* maintenance) const {
  if (maintenance) *maintenance = m_pDbImpl->m_workingMaintenance;
  return m_pDbImpl->m_workingVersion;
}
// The replaced pair is recorded for undo (opcode 1), each number as 16 bits.
void OdDbDatabase::setFileVersionAlt(int version, int maintenance) {
  // The record has to be filled before the assignments below, because it reads the old pair from
  // the same members. The call marks the database modified even when it returns null. The pair is
  // not compared first, so setting the same version again still leaves a record while undo is
  // recorded.
  if (OdDbMemoryDwgFilerPtr record = odDbNewDatabaseUndoRecord(this, 1); !record.isNull()) {
    record->wrInt16(OdInt16(m_pDbImpl->m_workingVersion));
    record->wrInt16(OdInt16(m_pDbImpl->m_workingMaintenance));
    odDbKeepDatabaseUndoRecord(this, record);
  }
  m_pDbImpl->m_workingVersion = version;
  m_pDbImpl->m_workingMaintenance = maintenance;
}
OdInt32 OdDbDatabase::readAuditInfo() const { return m_pDbImpl->m_readAuditInfo; }
