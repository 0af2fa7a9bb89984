// The audit of the part every object shares: the extension dictionary, the persistent reactors
// and the extended data. Each finding is reported as four texts and counted; data changes only
// when the audit fixes errors.
#include <cmath>
#include <cstring>
#include "platform/filers/OdDbHandle.h"

#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabaseLink.h"
#include "db/core/object/OdDbIdMap.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/xdata/OdDbXData.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdMessageTable.h"

using namespace OdDbStatus;

namespace {
constexpr double kHuge = 1e100;

// A success code is not enough here: the open must also have delivered an object.
bool canOpen(const OdDbObjectId& id) {
  OdDbObjectPtr object;
  return id.tryOpenReferenced(object, OdDb::kForRead, true) == eOk && object;
}

// The class is looked up by name at run time. If it is not registered the answer is false, and
// auditObjectHeader then reports the extension dictionary as wrong.
bool isDictionary(const OdDbObject* object) {
  OdRxClassPtr dictionaryClass = odrxFindClass(OdString(u"AcDbDictionary"));
  return dictionaryClass && object->isA() && object->isA()->isDerivedFrom(dictionaryClass.get());
}
}  // namespace

// A check-only audit needs the object open for read, a fixing one open for write. The write check
// comes before the audit because the repairs below it change the record directly.
void OdDbObject::auditObject(OdDbAuditInfo* auditInfo) {
  if (!auditInfo->wantsFixes()) {
    assertReadEnabled();
    m_pImpl->auditObjectHeader(auditInfo);
    return;
  }
  assertWriteAndRecordUndo(this, true, true);
  const int before = auditInfo->numErrors();
  m_pImpl->auditObjectHeader(auditInfo);
  // The write check has already marked the object modified. When the error count has not moved,
  // say 7 before and 7 after, the mark is taken back so that a mere check does not count as a
  // change.
  if (auditInfo->numErrors() == before) m_pImpl->setModified(false);
}

// Findings are tallied locally and handed to the audit info at the end; auditObject compares that
// total before and after the call. auditXdata keeps its own tally, so nothing is counted twice.
void OdDbObjectImpl::auditObjectHeader(OdDbAuditInfo* auditInfo) {
  const bool fix = auditInfo->wantsFixes();
  OdDbDatabaseLink* services = link();
  OdDbObjectPtr self = m_pStub ? OdDbObjectPtr(m_pStub->materialise()) : OdDbObjectPtr();
  const OdString selfName = self ? odDbGetObjectName(self.get()) : OdString(u"object");
  int errors = 0;

  if (!rare().m_xDictionaryId.isNullOrErased()) {
    OdDbObjectPtr dictionary;
    const bool opened = rare().m_xDictionaryId.tryOpenReferenced(dictionary, OdDb::kForRead) == eOk && dictionary;
    // Three cases are wrong: the id does not open, it opens something other than a dictionary, or
    // it names the database's own named objects dictionary, which cannot belong to a single
    // object.
    const bool wrong = !opened || !isDictionary(dictionary.get()) ||
                       (services && rare().m_xDictionaryId == services->namedObjectsDictionaryId());
    if (wrong) {
      const OdString value = opened ? odDbGetObjectName(dictionary.get()) : odDbHandleText(rare().m_xDictionaryId);
      auditInfo->printError(selfName, odFormatMessage(547, value.c_str()), odResultText(508), odResultText(524));
      ++errors;
      if (fix) rareForWrite().m_xDictionaryId.setNull();
    }
  }

  // The index moves on only when the entry stays. With reactors A, bad, C, removing index 1 puts C
  // there, and C is checked next. A check-only audit removes nothing and steps past the bad id.
  // Null ids are passed over and kept.
  for (unsigned i = 0; i < rare().m_persistentReactors.length();) {
    const OdDbObjectId id = rare().m_persistentReactors[i];
    if (!id.isNull() && !canOpen(id)) {
      auditInfo->printError(selfName, odFormatMessage(546, odDbHandleText(id).c_str()), odResultText(508),
                            odResultText(527));
      ++errors;
      if (fix) {
        rareForWrite().m_persistentReactors.removeAt(i);
        continue;  // the next id moved into this place
      }
    }
    ++i;
  }
  if (errors) {
    auditInfo->addErrorsFound(errors);
    if (fix) auditInfo->addErrorsFixed(errors);
  }
  auditXdata(auditInfo);
}

// Walks the groups of extended data, one per application, checking first the application and then
// the items. Repairs that keep the length are written straight into the bytes; the others replace
// the group through putGroup.
void OdDbObjectImpl::auditXdata(OdDbAuditInfo* auditInfo) {
  if (!rare().m_xdata) return;
  const bool fix = auditInfo->wantsFixes();
  OdDbDatabaseLink* services = link();
  OdDbObjectPtr self = m_pStub ? OdDbObjectPtr(m_pStub->materialise()) : OdDbObjectPtr();
  const OdString selfName = self ? odDbGetObjectName(self.get()) : OdString(u"object");
  OdDbRecordTable* table = nullptr;
  OdDbObjectPtr tableObject;
  if (services && !services->regAppTableId().isNull()) {
    tableObject = services->regAppTableId().openObject(OdDb::kForRead);
    if (tableObject) {
      table = odDbRecordTable(tableObject.get());
      if (!table) throw OdError_NotThatKindOfClass();
    }
  }
  int errors = 0;
  OdDbXData& xdata = *rare().m_xdata;
  std::size_t position = 0;
  OdDbXData::Group group;
  while (true) {
    // nextGroup moves position past the group, so its beginning is kept here for the repairs that
    // write there.
    const std::size_t start = position;
    if (!xdata.nextGroup(position, group)) break;

    // The application.
    const OdDbObjectId appId = xdata.groupAppId(group, services);
    OdString recordName;
    OdDbObjectId tableEntry;
    if (OdDbObjectPtr record = appId.openObject(OdDb::kForRead, true)) {
      if (OdDbNamedRecord* named = odDbNamedRecord(record.get())) {
        recordName = named->recordName();
        if (table) tableEntry = table->recordId(recordName);
      }
    }
    // The registration must hold both ways: the name read from the record has to lead back through
    // the table to the same id. Without a table only a null id is wrong.
    const bool appWrong = appId.isNull() || (table && tableEntry != appId);
    if (appWrong) {
      OdString shown = xdata.usesIds() ? (recordName.isEmpty() ? odDbHandleText(appId) : recordName) : group.appName;
      auditInfo->printError(selfName, odFormatMessage(550, shown.c_str()), odResultText(508), odResultText(526));
      ++errors;
      if (fix) {
        // Without an id or a name there is nothing to register. The group is written back with no
        // items, and the walk resumes at the same offset.
        if (!xdata.usesIds() && group.appName.isEmpty()) {
          std::size_t at = start;
          xdata.putGroup(at, OdDbObjectId(), OdString(), nullptr, 0, services);
          position = start;
          continue;
        }
        if (services) {
          // A record that still opens is un-erased, which keeps its id. Otherwise the application
          // is registered again under its name.
          OdDbObjectPtr record = appId.openObject(OdDb::kForWrite, true);
          if (record && odDbNamedRecord(record.get())) {
            record->setErasedState(false);
          } else {
            const OdString name = xdata.usesIds() ? recordName : group.appName;
            if (!name.isEmpty()) {
              const OdDbObjectId newId = services->addRegisteredApp(name);
              if (xdata.usesIds() && !newId.isNull()) {
                OdDbStub* stub = newId.stub();
                // In the id form a group begins with the stub pointer. Overwriting it in place
                // keeps the length, so position and group.dataStart stay valid.
                std::memcpy(xdata.rawBytes().data() + start, &stub, sizeof(stub));
              }
            }
          }
        }
      }
    }

    // The items.
    OdUInt8* data = xdata.rawBytes().data() + group.dataStart;
    std::size_t pos = 0;
    int depth = 0;
    bool invalid = false;
    bool unpaired = false;
    std::size_t cutAt = group.size;
    while (pos < group.size) {
      // A negative size means the item cannot be measured, so the start of the next one is unknown
      // and the walk of this group ends.
      const int n = OdDbXData::itemSize(data, group.size, pos, xdata.isPreR21());
      if (n < 0) {
        auditInfo->printError(selfName, odFormatMessage(552, int(1000 + data[pos])), odResultText(508),
                              odResultText(527));
        ++errors;
        invalid = true;
        cutAt = pos;
        break;
      }
      const int code = 1000 + data[pos];
      OdUInt8* value = data + pos + 1;
      if (code >= 1040 && code <= 1042) {
        double d;
        std::memcpy(&d, value, 8);
        if (std::fabs(d) >= kHuge) {
          auditInfo->printError(selfName, odFormatMessage(555, code, d), odResultText(508), odFormatMessage(513, 0.0));
          ++errors;
          if (fix) {
            d = 0.0;
            std::memcpy(value, &d, 8);
          }
        }
      } else if (code >= 1010 && code <= 1013) {
        double c[3];
        std::memcpy(c, value, 24);
        if (std::fabs(c[0]) >= kHuge || std::fabs(c[1]) >= kHuge || std::fabs(c[2]) >= kHuge) {
          auditInfo->printError(selfName, odFormatMessage(554, code, c[0], c[1], c[2]), odResultText(508),
                                odFormatMessage(513, 0.0));
          ++errors;
          if (fix) {
            // Only the coordinates out of range are cleared: (5, 1e120, 3) becomes (5, 0, 3).
            for (double& x : c)
              if (std::fabs(x) >= kHuge) x = 0.0;
            std::memcpy(value, c, 24);
          }
        }
      } else if (code == 1002) {
        // A zero byte opens a brace, any other closes one. Stopping below zero leaves depth at -1
        // for the check after the loop; otherwise a "}" followed by "{" would add up to 0 and pass
        // as paired.
        depth += value[0] ? -1 : 1;
        if (depth < 0) break;
      } else if (code == 1003 || code == 1005) {
        const OdDbHandle handle = OdDbHandle::fromBytesBigEndian(value);
        if (!handle.isNull() && services) {
          OdDbStub* stub = services->idMap() ? services->idMap()->find(handle) : nullptr;
          if (!stub || !canOpen(OdDbObjectId(stub))) {
            auditInfo->printError(selfName, odFormatMessage(551, handle.ascii().c_str()), odResultText(508),
                                  odResultText(524));
            ++errors;
            if (fix) std::memset(value, 0, 8);
          }
        }
      }
      pos += std::size_t(n);
    }
    // An item that ended the walk inside an open brace also leaves depth above zero. Both errors
    // are then counted, and a fix drops all the group's items instead of keeping an unclosed part.
    if (depth != 0) {
      auditInfo->printError(selfName, odFormatMessage(556), odResultText(508), odResultText(527));
      ++errors;
      unpaired = true;
    }
    if (fix && (invalid || unpaired)) {
      std::size_t at = start;
      if (invalid && !unpaired && cutAt > 0) {
        // Keep the items before the invalid one.
        std::vector<OdUInt8> kept(data, data + cutAt);
        // The items go in from a copy because data points into the bytes that putGroup rewrites.
        xdata.putGroup(at, group.appId, group.appName, kept.data(), OdUInt16(kept.size()), services);
      } else {
        xdata.putGroup(at, group.appId, group.appName, nullptr, 0, services);
      }
      // The offset nextGroup left behind fits the old length of the group and no longer applies.
      position = at;
    }
  }
  if (errors) {
    auditInfo->addErrorsFound(errors);
    if (fix) auditInfo->addErrorsFixed(errors);
  }
  // xdata refers to the object released here, so this has to stay the last step.
  if (xdata.isEmpty()) rareForWrite().m_xdata.reset();
}
