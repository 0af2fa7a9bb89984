// The units formatter of a drawing: distances and angles written in the drawing's own unit
// settings (LUNITS, LUPREC, AUNITS, AUPREC, DIMZIN, UNITMODE), read back with the shared parsers.
#pragma once

#include "db/core/values/OdUnitsFormatter.h"

class OdDbDatabase;

// The interface a drawing's formatter answers; `OdDbDatabase::unitsFormatter` hands it out.
class OdDbUnitsFormatter : public OdUnitsFormatter {
 public:
  ODRX_DECLARE_MEMBERS(OdDbUnitsFormatter);
};

// Bound to one database for its life (the database keeps it by value). Without a database it
// formats as OdDbBaseUnitsFormatter does. The angle is written as given: the angle base and
// direction (ANGBASE, ANGDIR) are the caller's to apply, as value formatting does. Colours are not
// supported.
class OdDbUnitsFormatterImpl : public OdDbUnitsFormatter {
 public:
  explicit OdDbUnitsFormatterImpl(const OdDbDatabase* database = nullptr) : m_database(database) {}
  void setDatabase(const OdDbDatabase* database) { m_database = database; }
  const OdDbDatabase* database() const { return m_database; }

  OdString formatColor(const OdCmColor& color) const override;
  OdCmColor unformatColor(const OdString& text) const override;
  OdString formatLinear(double distance) const override;
  double unformatLinear(const OdString& text) const override;
  OdString formatAngle(double radians) const override;
  double unformatAngle(const OdString& text) const override;

 private:
  const OdDbDatabase* m_database;
};
