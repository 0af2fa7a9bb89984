// Audit information: whether the audit fixes what it finds, the counts of errors found and fixed,
// and the report of each error as four texts (the object, the value found, the rule broken, the
// fix or default).
#pragma once

#include "platform/kernel/OdString.h"

class OdDbAuditInfo {
 public:
  OdDbAuditInfo() = default;
  virtual ~OdDbAuditInfo() = default;

  bool fixErrors() const { return m_fixErrors; }
  void setFixErrors(bool fix) { m_fixErrors = fix; }

  int numErrors() const { return m_errorsFound; }
  int numFixes() const { return m_errorsFixed; }
  void errorsFound(int count) { m_errorsFound += count; }
  void errorsFixed(int count) { m_errorsFixed += count; }

  // One error line. The base keeps nothing; reporters override it.
  virtual void printError(const OdString& name, const OdString& value, const OdString& validation,
                          const OdString& defaultValue);
  // A line of information (no error).
  virtual void printInfo(const OdString& info);

 private:
  bool m_fixErrors = false;
  int m_errorsFound = 0;
  int m_errorsFixed = 0;
};
