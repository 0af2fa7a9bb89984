// Audit information: whether the audit fixes what it finds, the counts of errors found and fixed,
// and the report of each error as four texts (the object, the value found, the rule broken, the
// fix or default).
#pragma once

#include "platform/kernel/OdString.h"

class OdRxObject;

class OdDbAuditInfo {
 public:
  // The last error reported, for hosts that show it beside the running counts.
  struct MsgInfo {
    OdString name;
    OdString value;
    OdString validation;
    OdString defaultValue;
    bool isError = false;
  };

  OdDbAuditInfo() = default;
  virtual ~OdDbAuditInfo() = default;

  // Every object's audit reads this before it repairs anything.
  bool wantsFixes() const { return m_fixErrors; }
  void setFixErrors(bool fix) { m_fixErrors = fix; }

  int numErrors() const { return m_errorsFound; }
  int errorsFixed() const { return m_errorsFixed; }
  void addErrorsFound(int count) { m_errorsFound += count; }
  void addErrorsFixed(int count) { m_errorsFixed += count; }

  // Whether anyone reads the error and information lines: a host whose reporter throws them
  // away says so, and a reader may then count what it finds without making the texts (a
  // garbled file has thousands of bad lines). Lines are wanted unless the host says otherwise.
  bool wantsErrorLines() const { return m_wantsErrorLines; }
  void setWantsErrorLines(bool wants) { m_wantsErrorLines = wants; }

  // How much the reporters print: 3 (every line) unless the host lowers it.
  int printLevel() const { return m_printLevel; }
  void setPrintLevel(int level) { m_printLevel = level; }
  // The audit pass under way: a salvaging read starts at 1, each further pass counts one more.
  int passCounter() const { return m_passCounter; }
  void setPassCounter(int pass) { m_passCounter = pass; }
  void incrementPassCounter() { ++m_passCounter; }
  bool isMarked() const { return m_mark; }
  void setMark() { m_mark = true; }
  const MsgInfo& lastInfo() const { return m_lastInfo; }
  void setLastInfo(const MsgInfo& info) { m_lastInfo = info; }

  // One error line about an object, named by its class; it goes through the name form below so
  // that a reporter overrides one operation only. A null object gives an empty name.
  virtual void printError(const OdRxObject* object, const OdString& value,
                          const OdString& validation, const OdString& defaultValue);
  // One error line. The base keeps nothing; reporters override it.
  virtual void printError(const OdString& name, const OdString& value, const OdString& validation,
                          const OdString& defaultValue);
  // A line of information (no error).
  virtual void printInfo(const OdString& info);

 private:
  bool m_fixErrors = false;
  int m_errorsFound = 0;
  int m_errorsFixed = 0;
  int m_printLevel = 3;
  int m_passCounter = 0;
  bool m_mark = false;
  bool m_wantsErrorLines = true;
  MsgInfo m_lastInfo;
};
