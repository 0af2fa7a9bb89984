#include "db/symboltables/OdDbStandardContent.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbDatabaseImpl.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/layouts/OdDbLayout.h"
#include "db/symboltables/layouts/OdDbLayoutUpdater.h"
#include "db/symboltables/layouts/OdDbPlotSettingsValidator.h"
#include "db/symboltables/styles/OdDbLayerTableRecord.h"
#include "db/symboltables/styles/OdDbLinetypeTableRecord.h"
#include "db/symboltables/styles/OdDbMLeaderStyle.h"
#include "db/symboltables/styles/OdDbMlineStyle.h"
#include "db/symboltables/styles/OdDbTableStyle.h"
#include "db/symboltables/viewports/OdDbViewportTableRecord.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/kernel/OdError.h"

OdDbObjectPtr odCreateStandardMlineStyle(const OdDbObjectId& byLayerLinetypeId) {
  OdDbMlineStylePtr style = OdDbMlineStyle::createObject();
  style->setName(u"Standard");
  style->addElement(0.5, OdCmColor(), byLayerLinetypeId);
  style->addElement(-0.5, OdCmColor(), byLayerLinetypeId);
  return OdDbObjectPtr(style.get());
}

namespace {
void copyHeaderFlag(OdDbLayoutImpl& layout, OdInt16 bit, bool on) {
  layout.m_layoutFlags =
      on ? OdInt16(layout.m_layoutFlags | bit) : OdInt16(layout.m_layoutFlags & ~bit);
}

OdDbObjectId addLayout(OdDbDatabase* db, const OdDbObjectId& blockId, const OdString& name,
                       int tabOrder) {
  OdDbLayoutPtr layout = OdDbLayout::createObject();
  layout->setLayoutName(name);
  layout->setTabOrder(tabOrder);
  layout->setBlockTableRecordId(blockId);
  OdDbObjectId layoutId;
  {
    OdDbDictionaryPtr layouts =
        OdDbDictionaryPtr(db->idOfLayoutDictionary(true).openReferencedOrThrow(OdDb::kForWrite));
    layoutId = layouts->setAt(name, layout.get());
  }
  if (!blockId.isNull()) {
    OdDbBlockTableRecordPtr block =
        OdDbBlockTableRecordPtr(blockId.openReferencedOrThrow(OdDb::kForWrite));
    block->setLayoutId(layoutId);
  }
  return layoutId;
}
}  // namespace

OdDbObjectId odCreateModelLayout(OdDbDatabase* db, const OdDbObjectId& blockId) {
  const OdDbObjectId layoutId = addLayout(db, blockId, u"Model", 0);
  // Model space plots what it displays, scaled to fit, on the device "None". The plot geometry
  // needs the graphics side's view of the active viewport record; without it the page setup
  // keeps its fields and the geometry waits for the next change through the validator.
  OdDbLayoutPtr layout = OdDbLayoutPtr(layoutId.openReferencedOrThrow(OdDb::kForWrite));
  layout->setModelType(true);
  // The model layout mirrors the model-space header variables; a drawing without layouts of its
  // own (R14 and before) keeps them only there.
  OdDbLayoutImpl* model = OdDbLayoutImpl::getImpl(layout.get());
  model->m_limMax = db->getLIMMAX();
  model->m_extMin = db->getEXTMIN();
  model->m_extMax = db->getEXTMAX();
  model->m_insertionBase = db->getINSBASE();
  copyHeaderFlag(*model, OdDbLayoutImpl::kLimCheck,
                 OdDbDatabaseImpl::getImpl(db)->m_header.limcheck);
  OdDbPlotSettingsValidatorImpl* validator = odDbPlotSettingsValidator();
  validator->changeStandardScaleType(layout.get(), 0);
  validator->changePlotType(layout.get(), 0);
  validator->selectDeviceAndMedia(layout.get(), u"None", OdString());
  return layoutId;
}

OdDbObjectId odCreatePaperLayout(OdDbDatabase* db, const OdDbObjectId& blockId, int tabOrder) {
  OdString pattern = db->appServices() ? db->appServices()->formatMessage(459) : OdString();
  if (pattern.isEmpty()) pattern = u"Layout%d";
  OdString name;
  name.format(pattern.c_str(), tabOrder);
  const OdDbObjectId layoutId = addLayout(db, blockId, name, tabOrder);
  if (tabOrder == 1) {
    // The first sheet is the one the paper-space header variables describe: a drawing without
    // layouts of its own (R14 and before) keeps its sheet's limits, extents, base point,
    // linetype scaling and limits check there.
    OdDbLayoutPtr layout = OdDbLayoutPtr(layoutId.openReferencedOrThrow(OdDb::kForWrite));
    OdDbLayoutImpl* sheet = OdDbLayoutImpl::getImpl(layout.get());
    sheet->m_limMax = db->getPLIMMAX();
    sheet->m_extMin = db->getPEXTMIN();
    sheet->m_extMax = db->getPEXTMAX();
    sheet->m_insertionBase = db->getPINSBASE();
    copyHeaderFlag(*sheet, OdDbLayoutImpl::kPsLtScale, db->getPSLTSCALE());
    copyHeaderFlag(*sheet, OdDbLayoutImpl::kLimCheck, db->getPLIMCHECK());
  }
  // A new drawing's layouts follow its header variables from the first paper layout on; a
  // drawing being read takes the updater once its layouts are in order.
  if (tabOrder == 1 && !db->isBeingLoaded()) odDbAttachLayoutUpdater(db);
  return layoutId;
}

void odSetUpActiveViewportDefaults(OdDbObject* viewportRecord, int measurement) {
  OdDbViewportTableRecordPtr vport = OdDbViewportTableRecordPtr(viewportRecord);
  vport->applyMeasurementDefaults(measurement != 0);
}

namespace {
// The first entry of a style dictionary that is a style of the class, or the null id.
OdDbObjectId firstStyleOf(const OdDbObjectId& dictionaryId, const OdRxClass* styleClass) {
  OdDbObjectPtr object = dictionaryId.openObject();
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(object.get());
  if (dictionary.isNull()) throw OdError_NotThatKindOfClass();
  for (OdDbDictionaryIteratorPtr it = dictionary->makeIterator(); !it->done(); it->next()) {
    OdDbObjectPtr entry;
    if (it->objectId().tryOpenReferenced(entry, OdDb::kForRead) != eOk || entry.isNull()) continue;
    if (entry->isA() && entry->isA()->isDerivedFrom(styleClass)) return it->objectId();
  }
  return OdDbObjectId();
}

// A header variable that names an object of another class cannot be used. Failing the read for
// it would make the drawing impossible to open, so the variable is treated as unset and the
// host is told.
void warnWrongStyleClass(OdDbDatabase* db, const OdChar* variable, const OdDbObject* found) {
  if (!db->appServices()) return;
  OdString text;
  text.format(u"%ls names %ls, which is not a style of that kind; another style is made current",
              variable, odDbGetObjectName(found).c_str());
  db->appServices()->warning(text);
}

// The key "Standard", or the first "Standard<n>" the dictionary does not hold.
OdString freeStyleKey(const OdDbObjectId& dictionaryId) {
  OdDbObjectPtr object = dictionaryId.openObject();
  OdDbDictionaryPtr dictionary = OdDbDictionary::cast(object.get());
  OdString key = u"Standard";
  for (int n = 1; dictionary && dictionary->containsName(key); ++n) key.format(u"Standard%d", n);
  return key;
}
}  // namespace

void odEnsureStandardTableStyle(OdDbDatabase* db) {
  const OdDbObjectId current = db->getCTABLESTYLE();
  OdDbObjectPtr object;
  if (!current.isNull() && current.tryOpenReferenced(object, OdDb::kForRead) == eOk && object.get()) {
    if (OdDbTableStyle::cast(object.get())) return;
    warnWrongStyleClass(db, u"CTABLESTYLE", object.get());
  }
  object.release();
  const OdDbObjectId dictionaryId = db->idOfTableStyleDictionary(true);
  OdDbObjectId styleId = firstStyleOf(dictionaryId, OdDbTableStyle::desc());
  if (styleId.isNull()) {
    OdDbTableStylePtr style = OdDbTableStyle::createObject();
    style->storeDescription(u"Standard");
    style->setDefaultsFromDatabase(db);
    styleId = style->addToDatabase(db, freeStyleKey(dictionaryId));
  }
  db->setCTABLESTYLE(styleId);
}

void odEnsureCurrentMLeaderStyle(OdDbDatabase* db, OdDbAuditInfo* auditInfo) {
  OdDbObjectId styleId = db->getCMLEADERSTYLE();
  const OdDbObjectId dictionaryId = db->idOfMLeaderStyleDictionary(true);
  if (styleId.isNull()) {
    OdDbObjectPtr object = dictionaryId.openObject();
    OdDbDictionaryPtr dictionary = OdDbDictionary::cast(object.get());
    if (dictionary.isNull()) throw OdError_NotThatKindOfClass();
    OdDbDictionaryIteratorPtr it = dictionary->makeIterator();
    if (!it->done()) {
      styleId = it->objectId();
      if (!auditInfo) {
        object.release();
        it.release();
        // The first entry must itself be usable; otherwise the steps below choose another.
        OdDbObjectPtr first;
        if (styleId.tryOpenReferenced(first, OdDb::kForRead) == eOk && OdDbMLeaderStyle::cast(first.get())) {
          db->setCMLEADERSTYLE(styleId);
          return;
        }
      }
    }
  }
  OdDbObjectPtr found;
  if (!styleId.isNull()) styleId.tryOpenReferenced(found, OdDb::kForWrite);
  if (found.get() && OdDbMLeaderStyle::cast(found.get())) return;
  const bool wrongClass = found.get() != nullptr;
  if (wrongClass && !auditInfo) {
    warnWrongStyleClass(db, u"CMLEADERSTYLE", found.get());
    found.release();
    const OdDbObjectId other = firstStyleOf(dictionaryId, OdDbMLeaderStyle::desc());
    if (!other.isNull()) {
      db->setCMLEADERSTYLE(other);
      return;
    }
  }
  OdDbMLeaderStylePtr style = OdDbMLeaderStyle::createObject();
  style->storeDescription(u"Standard");
  if (wrongClass && auditInfo) {
    OdDbObjectPtr dictionaryObject = dictionaryId.openObject();
    OdDbDictionaryPtr dictionary = OdDbDictionary::cast(dictionaryObject.get());
    OdString dictText, entryText, castText;
    dictText.format(u"%ls Dictionary", u"ACAD_MLEADERSTYLE");
    entryText.format(u"Entry object %ls", (dictionary ? dictionary->nameOfId(styleId) : OdString()).c_str());
    castText.format(u"Object of class %ls can't be cast to %ls.", found->isA()->name().c_str(), u"AcDbMLeaderStyle");
    auditInfo->addErrorsFound(1);
    auditInfo->printError(dictText, entryText, castText, u"Repaired");
    auditInfo->addErrorsFixed(1);
    found->handOverIdentityAndGsNode(style.get());
  } else {
    found.release();
    db->setCMLEADERSTYLE(style->addToDatabase(db, freeStyleKey(dictionaryId)));
  }
  style->setDefaultsFromDatabase(db);
}
