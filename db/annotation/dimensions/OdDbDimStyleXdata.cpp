/*
 * Reads dimension settings out of extended data and stores one of them, the jag position. The
 * readers go through dimXdataValue, which fetches one application's group and picks the value
 * behind a numeric key; each caller then supplies its own fallback when nothing comes back.
 * Nothing is cached here, so a call looks at the object's extended data anew. The write path
 * registers the application name when the group is missing, edits or extends the pairs in the
 * chain, and hands the chain back with setXData.
 */
#include "db/annotation/dimensions/OdDbDimStyleXdata.h"
#include <cmath>
#include "db/annotation/dimensions/OdDbDimension.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/styles/OdDbRegAppTableRecord.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "platform/kernel/OdError.h"

namespace {
// A missing group and a missing key both come back as null, so callers need a single test for "not
// set". The object must already be open for reading.
OdResBufPtr dimXdataValue(const OdDbObject* object, const OdChar* appName, int key) {
  object->assertReadEnabled();
  OdResBufPtr chain = object->xdataForApplication(OdString(appName));
  return chain.isNull() ? OdResBufPtr() : odFindXdataKeyValue(chain.get(), key);
}

}  // namespace

void odRegisterDimXdataApp(const OdDbObject* object, const OdChar* appName) {
  OdDbDatabase* db = object->hostDatabase();
  if (!db) return;
  OdDbSymbolTablePtr apps =
      OdDbSymbolTable::cast(db->idOfRegAppTable().openObject(OdDb::kForWrite).get());
  // The lookup before the add makes repeated calls harmless: a name that is already registered is
  // left as it is.
  if (apps.isNull() || apps->has(OdString(appName))) return;
  OdDbRegAppTableRecordPtr app = OdDbRegAppTableRecord::createObject();
  app->setName(OdString(appName));
  apps->add(app.get());
}

namespace {
constexpr const OdChar* kDimInspectApp = u"ACAD_DSTYLE_DIMINSPECT";
constexpr const OdChar* kDimJagPositionApp = u"ACAD_DSTYLE_DIMJAG_POSITION";
}  // namespace

OdResBufPtr odFindXdataKeyValue(const OdResBuf* head, int key) {
  if (!head) return OdResBufPtr();
  for (const OdResBuf* item = head->next(); item; item = item->next()) {
    const OdResBuf* value = item->next();
    // A key at the very end of the chain has no value behind it and gives null, the same answer as
    // an absent key. The const is cast away because odDimStoreJagPosition changes the returned
    // item in place.
    if (item->getInt16() == key) return OdResBufPtr(const_cast<OdResBuf*>(value));
    if (!value) break;
    // Stepping onto the value here lets the loop's own step reach the next key, so a value that
    // happens to equal the key is not mistaken for one.
    item = value;
  }
  return OdResBufPtr();
}

double odDimjagFromXdata(const OdDbObject* object) {
  OdResBufPtr value = dimXdataValue(object, u"ACAD_DSTYLE_DIMJAG", 388);
  return value.isNull() ? 0.0 : value->getDouble();
}

double odDimjagOrDefault(const OdDbObject* object) {
  const double factor = odDimjagFromXdata(object);
  // The magnitude is compared, so a negative factor survives: -2.0 is returned as is, while 0.0 or
  // 1e-12 gives 1.5.
  return std::fabs(factor) > 1e-10 ? factor : 1.5;
}

bool odDimInspectionEnabled(const OdDbDimension* dimension) {
  OdResBufPtr value = dimXdataValue(dimension, kDimInspectApp, 393);
  return !value.isNull() && value->getInt16() == 1;
}

OdInt16 odDimInspectionFlags(const OdDbDimension* dimension) {
  OdResBufPtr value = dimXdataValue(dimension, kDimInspectApp, 394);
  return value.isNull() ? 0 : value->getInt16();
}

OdString odDimInspectionFirstText(const OdDbDimension* dimension) {
  OdResBufPtr value = dimXdataValue(dimension, kDimInspectApp, 395);
  return value.isNull() ? OdString() : value->getString();
}

OdString odDimInspectionSecondText(const OdDbDimension* dimension) {
  OdResBufPtr value = dimXdataValue(dimension, kDimInspectApp, 396);
  return value.isNull() ? OdString() : value->getString();
}

bool odDimHasJagPosition(const OdDbDimension* dimension) {
  OdResBufPtr value = dimXdataValue(dimension, kDimJagPositionApp, 387);
  return !value.isNull() && (value->getInt16() & 1) != 0;
}

OdGePoint3d odDimJagPosition(const OdDbDimension* dimension) {
  OdResBufPtr value = dimXdataValue(dimension, kDimJagPositionApp, 389);
  // The origin is also a possible stored position, so only odDimHasJagPosition can tell whether
  // the result means something.
  return value.isNull() ? OdGePoint3d() : value->getPoint3d();
}

void odDimStoreJagPosition(OdDbDimension* dimension, const OdGePoint3d& position) {
  dimension->assertWriteEnabled();
  OdResBufPtr chain = dimension->xdataForApplication(OdString(kDimJagPositionApp));
  if (chain.isNull()) {
    // Extended data may only be attached under a registered application name, so this comes before
    // setXData below.
    odRegisterDimXdataApp(dimension, kDimJagPositionApp);
    chain = OdResBuf::newRb(1001, OdString(kDimJagPositionApp));
  }
  if (OdResBufPtr flags = odFindXdataKeyValue(chain.get(), 387); !flags.isNull()) {
    // Bit 0 keeps its value: 1 becomes 3 and stays switched on, while 0 becomes 2, for which
    // odDimHasJagPosition still answers false.
    flags->setInt16(OdInt16(flags->getInt16() | 2));
  } else {
    // Key first, then value: odFindXdataKeyValue relies on that alternation. last() is asked again
    // for each item because the previous append moved the end of the chain.
    chain->last()->setNext(OdResBuf::newRb(1070, OdInt64(387)).get());
    chain->last()->setNext(OdResBuf::newRb(1070, OdInt64(3)).get());
  }
  if (OdResBufPtr point = odFindXdataKeyValue(chain.get(), 389); !point.isNull()) {
    point->setPoint3d(position);
  } else {
    chain->last()->setNext(OdResBuf::newRb(1070, OdInt64(389)).get());
    chain->last()->setNext(OdResBuf::newRb(1010, position).get());
  }
  dimension->setXData(chain.get());
}

double odDimJagHeightFactor(const OdDbDimension* dimension) { return odDimjagFromXdata(dimension); }

bool odDimHasAngularExtensionArc(const OdDbDimension* dimension) {
  OdResBufPtr value = dimXdataValue(dimension, u"ACAD_DSTYLE_DIMANGULAR_EXTENSION", 387);
  return !value.isNull() && value->getInt16() != 0;
}

bool odDimHasRadialExtensionArc(const OdDbDimension* dimension) {
  OdResBufPtr value = dimXdataValue(dimension, u"ACAD_DSTYLE_DIMRADIAL_EXTENSION", 387);
  return !value.isNull() && value->getInt16() != 0;
}

double odDimRadialExtensionStartAngle(const OdDbDimension* dimension) {
  OdResBufPtr value = dimXdataValue(dimension, u"ACAD_DSTYLE_DIMRADIAL_EXTENSION", 388);
  return value.isNull() ? 0.0 : value->getDouble();
}

double odDimRadialExtensionEndAngle(const OdDbDimension* dimension) {
  OdResBufPtr value = dimXdataValue(dimension, u"ACAD_DSTYLE_DIMRADIAL_EXTENSION", 390);
  return value.isNull() ? 0.0 : value->getDouble();
}

bool odDimTextAlignedToLine(const OdDbDimension* dimension) {
  OdResBufPtr own = dimXdataValue(dimension, u"ACAD_DSTYLE_DIMTALN", 392);
  // The dimension's own entry wins even when it is 0, so a stored 0 hides a 1 in the style.
  if (!own.isNull()) return own->getInt16() != 0;
  OdDbObjectPtr style;
  try {
    style = dimension->dimensionStyle().openObject(OdDb::kForRead);
  } catch (const OdError&) {
    // A style that cannot be opened counts as one without the entry, so the caller gets false and
    // not an exception.
    return false;
  }
  if (style.isNull()) return false;
  OdResBufPtr inherited = dimXdataValue(style.get(), u"ACAD_DSTYLE_DIMTALN", 392);
  return !inherited.isNull() && inherited->getInt16() != 0;
}
