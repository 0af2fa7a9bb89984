// The file forms of an underlay definition: the file's path and the item's name.
#include "db/entities/blockrefs/OdDbReferenceFiler.h"
#include "db/entities/images/OdDbUnderlayDefinition.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"

namespace {
const OdChar* const kUnderlayDefinitionSubclass = u"AcDbUnderlayDefinition";
}  // namespace

OdResult OdDbUnderlayDefinition::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDwgFields(filer);
  // For a reference filer only the base class's part is read. writeDwgFields stops at the same
  // point, and the two must agree, or the reader would take strings that were never written.
  if (base != eOk || odDbIsReferenceFiler(filer)) return base;
  OdDbUnderlayDefinitionImpl* impl = definitionImpl();
  impl->m_sourceFilePath = filer->rdString();
  impl->m_itemName = filer->rdString();
  // The path has just been replaced, so the next resolvedFilePath has to search again.
  impl->m_resolved = false;
  return eOk;
}

void OdDbUnderlayDefinition::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbObject::writeDwgFields(filer);
  if (odDbIsReferenceFiler(filer)) return;
  filer->wrString(definitionImpl()->m_sourceFilePath);
  filer->wrString(definitionImpl()->m_itemName);
}

OdResult OdDbUnderlayDefinition::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  if (!filer->atSubclassData(kUnderlayDefinitionSubclass)) return eOk;
  OdDbUnderlayDefinitionImpl* impl = definitionImpl();
  // Groups may come in any order, and unknown ones are passed over. A missing group leaves its
  // field alone: with no group 2, a new definition keeps the item name "1". The loop stops ahead
  // of extended data, which is not part of these fields.
  while (!filer->atEndOfObject() && !filer->atExtendedData()) {
    switch (filer->nextItem()) {
      case 1:
        impl->m_sourceFilePath = filer->rdString();
        impl->m_resolved = false;
        break;
      case 2:
        impl->m_itemName = filer->rdString();
        break;
      default:
        break;
    }
  }
  return eOk;
}

void OdDbUnderlayDefinition::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbObject::writeDxfFields(filer);
  filer->wrSubclassMarker(kUnderlayDefinitionSubclass);
  filer->wrString(1, definitionImpl()->m_sourceFilePath);
  filer->wrString(2, definitionImpl()->m_itemName);
}
