/*
 * Passes work the core cannot do itself to extension objects attached to the OdDbDatabase class.
 * One template looks an extension up and yields null when there is none; a second turns that null
 * into an exception. Accessors that return references use the second, those that return pointers
 * the first. The extension classes have to be registered before a lookup can find anything.
 */
#include "db/core/database/OdDbDatabaseExtensions.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/entity/OdDbAnnotativeSave.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxMembers.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbDatabaseReadPE, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbDefaultContentPE, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbLayoutSwitchPE, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbHeaderRecordsPE, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbXrefBlockStatePE, OdRxObject)

namespace {
template <class Extension>
Extension* attached() {
  // A class descriptor is null while its class is not registered; callers then get the same null
  // as for an extension that is not attached.
  if (!OdDbDatabase::desc() || !Extension::desc()) return nullptr;
  // The lookup is on the class, not on an instance, so one extension serves all databases. The
  // cast below is unchecked: whatever is attached under this descriptor must derive from
  // Extension.
  OdRxObjectPtr found = OdDbDatabase::desc()->getX(Extension::desc());
  // The extension is held by the database class for as long as it is attached.
  return static_cast<Extension*>(found.get());
}
template <class Extension>
Extension& required() {
  Extension* extension = attached<Extension>();
  if (!extension) throw OdError(eNotInitializedYet);
  return *extension;
}
}  // namespace

OdDbDatabaseReadPE& odDbReadPath() { return required<OdDbDatabaseReadPE>(); }
OdDbDefaultContentPE& odDbDefaultContent() { return required<OdDbDefaultContentPE>(); }
OdDbDefaultContentPE* odDbDefaultContentIfAttached() { return attached<OdDbDefaultContentPE>(); }
OdDbLayoutSwitchPE* odDbLayoutSwitchIfAttached() { return attached<OdDbLayoutSwitchPE>(); }
OdDbHeaderRecordsPE* odDbHeaderRecordsIfAttached() { return attached<OdDbHeaderRecordsPE>(); }
OdDbXrefBlockStatePE& odDbXrefBlockState() { return required<OdDbXrefBlockStatePE>(); }

void odDbRegisterDatabaseExtensionClasses() {
  if (!OdDbDatabaseReadPE::desc()) OdDbDatabaseReadPE::rxInitClass();
  if (!OdDbDefaultContentPE::desc()) OdDbDefaultContentPE::rxInitClass();
  if (!OdDbLayoutSwitchPE::desc()) OdDbLayoutSwitchPE::rxInitClass();
  if (!OdDbHeaderRecordsPE::desc()) OdDbHeaderRecordsPE::rxInitClass();
  if (!OdDbXrefBlockStatePE::desc()) OdDbXrefBlockStatePE::rxInitClass();
  odDbAnnotativeSaveInitClass();
}

void odDbUnregisterDatabaseExtensionClasses() {
  odDbAnnotativeSaveUninitClass();
  // Runs in the reverse of the registration order; the descriptor test skips a class that is not
  // registered.
  if (OdDbXrefBlockStatePE::desc()) OdDbXrefBlockStatePE::rxUninitClass();
  if (OdDbHeaderRecordsPE::desc()) OdDbHeaderRecordsPE::rxUninitClass();
  if (OdDbLayoutSwitchPE::desc()) OdDbLayoutSwitchPE::rxUninitClass();
  if (OdDbDefaultContentPE::desc()) OdDbDefaultContentPE::rxUninitClass();
  if (OdDbDatabaseReadPE::desc()) OdDbDatabaseReadPE::rxUninitClass();
}

// The database's own entries for what the read-path library does.
void OdDbDatabase::readFromStream(OdStreamBuf* stream, bool partialLoad, OdDbAuditInfo* auditInfo,
                                  const OdString& password, bool allowCodePageConversion) {
  // With no read path attached this throws before the stream is used.
  odDbReadPath().readFromStream(this, stream, partialLoad, auditInfo, password,
                                allowCodePageConversion);
}

OdResult OdDbDatabase::readDwgFileContents() {
  // Without the read path no loader can have been attached: there is nothing to complete.
  OdDbDatabaseReadPE* reader = attached<OdDbDatabaseReadPE>();
  // A missing reader gives eOk here, whereas readFromStream throws in the same case.
  return reader ? reader->readDwgFileContents(this) : eOk;
}

void OdDbDatabase::createDefaultContent(int measurement) {
  odDbDefaultContent().createDefaultContent(this, measurement);
}
