#include "db/tables/OdDbStandardContent.h"

#include "db/core/OdDbDatabase.h"
#include "db/core/OdDbEntityImpl.h"
#include "db/tables/OdDbBlockTableRecord.h"
#include "db/tables/OdDbDictionary.h"
#include "db/tables/OdDbLayerTableRecord.h"
#include "db/tables/OdDbLayout.h"
#include "db/tables/OdDbLinetypeTableRecord.h"
#include "db/tables/OdDbMLeaderStyle.h"
#include "db/tables/OdDbMlineStyle.h"
#include "db/tables/OdDbTableStyle.h"
#include "db/tables/OdDbViewportTableRecord.h"
#include "platform/kernel/OdError.h"

OdDbObjectPtr odCreateStandardMlineStyle(const OdDbObjectId& byLayerLinetypeId) {
  OdDbMlineStylePtr style = OdDbMlineStyle::createObject();
  style->setName(u"Standard");
  style->addElement(0.5, OdDbColorWord::kByLayer, byLayerLinetypeId);
  style->addElement(-0.5, OdDbColorWord::kByLayer, byLayerLinetypeId);
  return OdDbObjectPtr(style.get());
}

namespace {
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
  return addLayout(db, blockId, u"Model", 0);
}

OdDbObjectId odCreatePaperLayout(OdDbDatabase* db, const OdDbObjectId& blockId, int tabOrder) {
  OdString pattern = db->appServices() ? db->appServices()->formatMessage(459) : OdString();
  if (pattern.isEmpty()) pattern = u"Layout%d";
  OdString name;
  name.format(pattern.c_str(), tabOrder);
  return addLayout(db, blockId, name, tabOrder);
}

void odSetUpActiveViewportDefaults(OdDbObject* viewportRecord, int measurement) {
  OdDbViewportTableRecordPtr vport = OdDbViewportTableRecordPtr(viewportRecord);
  vport->setHeight(measurement ? 297.0 : 9.0);
  vport->setGridIncrement(measurement ? 10.0 : 0.5);
  vport->setSnapIncrement(measurement ? 10.0 : 0.5);
}

void odEnsureStandardTableStyle(OdDbDatabase* db) {
  OdDbObjectId styleId;
  {
    OdDbDictionaryPtr styles = OdDbDictionaryPtr(
        db->idOfTableStyleDictionary(true).openReferencedOrThrow(OdDb::kForWrite));
    styleId = styles->getAt(u"Standard");
    if (styleId.isNull()) {
      OdDbTableStylePtr style = OdDbTableStyle::createObject();
      static_cast<OdDbTableStyleImpl*>(style->impl())->m_name = u"Standard";
      styleId = styles->setAt(u"Standard", style.get());
    }
  }
  db->setCTABLESTYLE(styleId);
}

void odEnsureCurrentMLeaderStyle(OdDbDatabase* db, int /*flags*/) {
  const OdDbObjectId dictId = db->idOfMLeaderStyleDictionary(true);
  const OdDbObjectId current = db->getCMLEADERSTYLE();
  OdDbObjectId styleId;
  {
    OdDbDictionaryPtr styles = OdDbDictionaryPtr(dictId.openReferencedOrThrow(OdDb::kForWrite));
    if (!current.isErased() && styles->has(current)) return;
    styleId = styles->getAt(u"Standard");
    if (styleId.isNull()) {
      OdDbMLeaderStylePtr style = OdDbMLeaderStyle::createObject();
      static_cast<OdDbMLeaderStyleImpl*>(style->impl())->m_name = u"Standard";
      styleId = styles->setAt(u"Standard", style.get());
    }
  }
  db->setCMLEADERSTYLE(styleId);
}

void odDbTablesSetContentHooks(OdDbContentHooks& hooks) {
  hooks.setLinetypeComments = [](OdDbObject* record, const OdString& text) {
    OdDbLinetypeTableRecordPtr(record)->setComments(text);
  };
  hooks.setLayerPlotStyleName = [](OdDbObject* layer, const OdDbObjectId& plotStyleId) {
    OdDbLayerTableRecordPtr(layer)->setPlotStyleName(plotStyleId);
  };
  hooks.createStandardMlineStyle = &odCreateStandardMlineStyle;
  hooks.createModelLayout = &odCreateModelLayout;
  hooks.createPaperLayout = &odCreatePaperLayout;
  hooks.setUpActiveViewport = &odSetUpActiveViewportDefaults;
  hooks.ensureStandardTableStyle = &odEnsureStandardTableStyle;
  hooks.ensureCurrentMLeaderStyle = [](OdDbDatabase* db) { odEnsureCurrentMLeaderStyle(db, 0); };
}
