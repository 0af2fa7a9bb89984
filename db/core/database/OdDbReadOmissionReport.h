// What host services that want to know what a read left out implement: told of every object
// of the file that did not make it into the database (a class this program does not know, a
// proxy, a record that could not be read), so a converter can say what its picture lacks. The
// audit and the warnings carry the same in words; this carries it as a count by class. Host
// services hand it out through readOmissionReport(); the readers ask through
// odDbReportObjectNotRead; a recovering read tells why it was needed through
// odDbReportReadRecovered.
#pragma once

#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "platform/kernel/OdString.h"

class OdDbReadOmissionReport {
 public:
  virtual ~OdDbReadOmissionReport() = default;
  // className: the class's name as the file gives it (a C++ class name such as "AcDbTable", or
  // a DXF record name such as "ACAD_TABLE"; empty when the file does not say). entity: the
  // object would have been drawn.
  virtual void objectNotRead(const OdString& className, bool entity) = 0;
  // A recovering read went past damage the file holds: what it found first, in plain words
  // ("the file ends before its ENTITIES section does"). Told once a read.
  virtual void readRecovered(const OdString& /*reason*/) {}
  // An object that the drawing names is not in it, so something stands in for it (a dimension
  // whose arrow block is missing gets the filled arrowhead, one whose text style is missing the
  // standard style). kind: what was named, singular ("arrow block", "text style"); name: how the
  // drawing names it (its name, or its handle in hexadecimal), so that each is told once.
  virtual void referenceNotFound(const OdString& /*kind*/, const OdString& /*name*/) {}
};

inline OdDbReadOmissionReport* odDbReadOmissionReportOf(OdDbDatabase* database) {
  OdDbHostAppServices* host = database->appServices();
  return host ? host->readOmissionReport() : nullptr;
}

// Tells the database's host services, when they listen, that an object was left out of the read.
inline void odDbReportObjectNotRead(OdDbDatabase* database, const OdString& className,
                                    bool entity) {
  if (database == nullptr) return;
  if (auto* report = odDbReadOmissionReportOf(database)) report->objectNotRead(className, entity);
}

// Tells the database's host services, when they listen, why a recovering read of it was needed.
inline void odDbReportReadRecovered(OdDbDatabase* database, const OdString& reason) {
  if (database == nullptr) return;
  if (auto* report = odDbReadOmissionReportOf(database)) report->readRecovered(reason);
}

// Tells the database's host services, when they listen, that an object the drawing names is
// missing from it.
inline void odDbReportReferenceNotFound(OdDbDatabase* database, const OdString& kind,
                                        const OdString& name) {
  if (database == nullptr) return;
  if (auto* report = odDbReadOmissionReportOf(database)) report->referenceNotFound(kind, name);
}
