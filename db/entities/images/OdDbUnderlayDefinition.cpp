/*
 * Finds, opens and holds the external content that an underlay definition names. The first
 * isContentLoaded call starts the automatic load, which resolves the path, gets the service
 * attached to the definition's class, opens the file and takes the item out by name. The outcome
 * stays in the implementation object, where the other load queries only read it, so they tell
 * nothing until a load has been tried. The resolved path is cached apart from the content and is
 * looked up again after the source path changes.
 */
#include "db/entities/images/OdDbUnderlayDefinition.h"

#include "db/core/object/OdDbClassMacros.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/xdata/OdResBuf.h"
#include "platform/kernel/OdRxModule.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdDbUnderlayItem, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbUnderlayFile, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(OdDbUnderlayHostPE, OdRxObject)
ODDB_DEFINE_ABSTRACT_CLASS(OdDbUnderlayDefinition, OdDbObject, u"AcDbUnderlayDefinition")
ODDB_DEFINE_DRAWING_CLASS(OdDbDwfDefinition, OdDbUnderlayDefinition, OdDbUnderlayDefinitionImpl,
                          u"AcDbDwfDefinition")
ODDB_DEFINE_DRAWING_CLASS(OdDbDgnDefinition, OdDbUnderlayDefinition, OdDbUnderlayDefinitionImpl,
                          u"AcDbDgnDefinition")
ODDB_DEFINE_DRAWING_CLASS(OdDbPdfDefinition, OdDbUnderlayDefinition, OdDbUnderlayDefinitionImpl,
                          u"AcDbPdfDefinition")

namespace {

// Loads the content module of the definition's kind. Asked only when its service is missing,
// and each definition asks once (its automatic load is tried once); a kernel started again
// (the tests start many) loads the module again.
void loadUnderlayModule(const OdDbUnderlayDefinition* definition) {
  if (definition->isKindOf(OdDbDwfDefinition::desc()))
    OdRxDynamicLinker::loadModule(u"TD_DwfUnderlay", true);
  else if (definition->isKindOf(OdDbDgnDefinition::desc()))
    OdRxDynamicLinker::loadModule(u"TD_DgnUnderlay", true);
  else if (definition->isKindOf(OdDbPdfDefinition::desc()))
    OdRxDynamicLinker::loadModule(u"PdfModuleVI.tx", true);
}

OdDbUnderlayHostPEPtr underlayHostExtension(const OdDbUnderlayDefinition* definition) {
  OdRxClass* kind = definition->isA();
  if (!kind) return OdDbUnderlayHostPEPtr();
  const OdRxObjectPtr extension = kind->getX(OdDbUnderlayHostPE::desc());
  return OdDbUnderlayHostPE::cast(extension.get());
}

// The first string of the "ACAD" extended data is exactly "NOLOAD".
bool markedNotToLoad(const OdDbObject* object) {
  const OdResBufPtr chain = object->xdataForApplication(u"ACAD");
  for (const OdResBuf* item = chain.get(); item; item = item->next())
    if (item->restype() == 1000) return item->getString() == OdString(u"NOLOAD");
  return false;
}

}  // namespace

OdString OdDbUnderlayDefinition::sourceFilePath() const {
  assertReadEnabled();
  return definitionImpl()->m_sourceFilePath;
}

void OdDbUnderlayDefinition::setSourceFilePath(const OdString& path) {
  assertWriteEnabled();
  definitionImpl()->m_sourceFilePath = path;
  // Drops the cached search result; otherwise resolvedFilePath would go on answering with the file
  // found for the old path.
  definitionImpl()->m_resolved = false;
}

OdString OdDbUnderlayDefinition::itemName() const {
  assertReadEnabled();
  return definitionImpl()->m_itemName;
}

void OdDbUnderlayDefinition::setItemName(const OdString& name) {
  assertWriteEnabled();
  definitionImpl()->m_itemName = name;
}

OdString OdDbUnderlayDefinition::resolvedFilePath() const {
  assertReadEnabled();
  OdDbUnderlayDefinitionImpl* impl = definitionImpl();
  if (!impl->m_resolved) {
    OdDbDatabase* db = hostDatabase();
    if (!db) throw OdError(eNoDatabase);
    // Set before the search, so an empty answer counts too: a file that was not found is not
    // searched for again until the path is set or read anew. The database test comes first, so a
    // definition outside a database throws without using up its one search.
    impl->m_resolved = true;
    if (OdDbHostAppServices* services = db->appServices())
      impl->m_resolvedFilePath =
          services->searchFile(impl->m_sourceFilePath, db, OdDbHostAppServices::kUnderlayFile);
  }
  return impl->m_resolvedFilePath;
}

bool OdDbUnderlayDefinition::isContentLoaded() const {
  assertReadEnabled();
  OdDbUnderlayDefinitionImpl* impl = definitionImpl();
  if (impl->m_loadPending) {
    // Cleared before anything is tried, so a NOLOAD mark or a failed load also uses up the
    // automatic attempt. Later loads need a direct call to loadUnderlayFile.
    impl->m_loadPending = false;
    if (!markedNotToLoad(this)) const_cast<OdDbUnderlayDefinition*>(this)->loadUnderlayFile();
  }
  return impl->m_contentLoaded;
}

bool OdDbUnderlayDefinition::isLoadFailed() const {
  assertReadEnabled();
  return definitionImpl()->m_loadFailed;
}

bool OdDbUnderlayDefinition::isLoadTooCostly() const {
  assertReadEnabled();
  return definitionImpl()->m_loadTooCostly;
}

OdResult OdDbUnderlayDefinition::loadResult() const {
  assertReadEnabled();
  return definitionImpl()->m_loadResult;
}

OdDbUnderlayItemPtr OdDbUnderlayDefinition::contentItem() const {
  assertReadEnabled();
  return definitionImpl()->m_contentItem;
}

OdResult OdDbUnderlayDefinition::loadUnderlayFile(const OdString& password) {
  OdDbUnderlayDefinitionImpl* impl = definitionImpl();
  OdDbUnderlayHostPEPtr host = underlayHostExtension(this);
  // Loading the module is what attaches the service to the class, hence the second lookup. If that
  // fails too, the return comes before any load field is written, so isLoadFailed does not report
  // a missing module.
  if (host.isNull()) {
    loadUnderlayModule(this);
    host = underlayHostExtension(this);
    if (host.isNull()) return eBadProtocolExtension;
  }
  OdDbUnderlayFilePtr file;
  const OdResult opened = host->openUnderlayFile(hostDatabase(), resolvedFilePath(), password, file);
  // Reset on each load that gets this far, so that a refusal from an earlier load is not reported
  // for a file that now fails to open.
  impl->m_loadTooCostly = false;
  // An error code from the module is kept as it is; success without a file becomes eKeyNotFound.
  // eOk is provisional here, as the item lookup below can still replace it.
  impl->m_loadResult = opened != eOk ? opened : file.isNull() ? eKeyNotFound : eOk;
  if (opened != eOk || file.isNull()) {
    impl->m_loadFailed = true;
    return impl->m_loadResult;
  }
  impl->m_contentItem = file->itemByName(impl->m_itemName);
  impl->m_contentLoaded = !impl->m_contentItem.isNull();
  if (!impl->m_contentLoaded) {
    impl->m_loadFailed = true;
    // The file answers this for its latest itemByName call, so it has to be asked before another
    // item is requested.
    impl->m_loadTooCostly = file->lastItemTooCostly();
    impl->m_loadResult = eKeyNotFound;
    return eKeyNotFound;
  }
  impl->m_loadFailed = false;
  return eOk;
}
