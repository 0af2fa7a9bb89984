#include "db/core/header/OdDbIdVariableCheck.h"

#include "db/core/OdDbCoreHelpers.h"
#include "db/core/database/OdDbDatabase.h"
#include "platform/kernel/OdError.h"

namespace {
enum class IdContainer {
  kLayerTable,
  kLinetypeTable,
  kTextStyleTable,
  kDimStyleTable,
  kUCSTable,
  kBlockTable,
  kMlineStyles,
  kPlotStyleNames,
  kTableStyles,
  kMLeaderStyles,
  kDetailViewStyles,
  kSectionViewStyles,
  kMaterials,
  kVisualStyles
};

struct Rule {
  const OdChar* name;
  IdContainer container;
  bool nullAllowed;
};

const Rule kRules[] = {
    {u"CLAYER", IdContainer::kLayerTable, false},
    {u"CELTYPE", IdContainer::kLinetypeTable, false},
    {u"DIMLAYER", IdContainer::kLayerTable, true},
    {u"DIMLTYPE", IdContainer::kLinetypeTable, true},
    {u"DIMLTEX1", IdContainer::kLinetypeTable, true},
    {u"DIMLTEX2", IdContainer::kLinetypeTable, true},
    {u"TEXTSTYLE", IdContainer::kTextStyleTable, false},
    {u"DIMTXSTY", IdContainer::kTextStyleTable, true},
    {u"DIMSTYLE", IdContainer::kDimStyleTable, false},
    {u"UCSNAME", IdContainer::kUCSTable, true},
    {u"PUCSNAME", IdContainer::kUCSTable, true},
    {u"UCSBASE", IdContainer::kUCSTable, true},
    {u"PUCSBASE", IdContainer::kUCSTable, true},
    {u"DIMBLK", IdContainer::kBlockTable, true},
    {u"DIMBLK1", IdContainer::kBlockTable, true},
    {u"DIMBLK2", IdContainer::kBlockTable, true},
    {u"DIMLDRBLK", IdContainer::kBlockTable, true},
    {u"CMLSTYLE", IdContainer::kMlineStyles, false},
    {u"CEPSNID", IdContainer::kPlotStyleNames, true},
    {u"CTABLESTYLE", IdContainer::kTableStyles, false},
    {u"CMLEADERSTYLE", IdContainer::kMLeaderStyles, false},
    {u"CVIEWDETAILSTYLE", IdContainer::kDetailViewStyles, false},
    {u"CVIEWSECTIONSTYLE", IdContainer::kSectionViewStyles, false},
    {u"CMATERIAL", IdContainer::kMaterials, true},
    {u"INTERFEREOBJVS", IdContainer::kVisualStyles, true},
    {u"INTERFEREVPVS", IdContainer::kVisualStyles, true},
    {u"DRAGVS", IdContainer::kVisualStyles, true},
};

const Rule* findRule(const OdString& name) {
  for (const Rule& rule : kRules)
    if (name.iCompare(rule.name) == 0) return &rule;
  return nullptr;
}

bool isTable(IdContainer container) { return container <= IdContainer::kBlockTable; }

OdDbObjectId containerId(OdDbDatabase* db, IdContainer container) {
  switch (container) {
    case IdContainer::kLayerTable:
      return db->idOfLayerTable();
    case IdContainer::kLinetypeTable:
      return db->idOfLinetypeTable();
    case IdContainer::kTextStyleTable:
      return db->idOfTextStyleTable();
    case IdContainer::kDimStyleTable:
      return db->idOfDimStyleTable();
    case IdContainer::kUCSTable:
      return db->idOfUCSTable();
    case IdContainer::kBlockTable:
      return db->idOfBlockTable();
    case IdContainer::kMlineStyles:
      return db->idOfMlineStyleDictionary(true);
    case IdContainer::kPlotStyleNames:
      return db->idOfPlotStyleNameDictionary(true);
    case IdContainer::kTableStyles:
      return db->idOfTableStyleDictionary(true);
    case IdContainer::kMLeaderStyles:
      return db->idOfMLeaderStyleDictionary(true);
    case IdContainer::kDetailViewStyles:
      return db->idOfDetailViewStyleDictionary(true);
    case IdContainer::kSectionViewStyles:
      return db->idOfSectionViewStyleDictionary(true);
    case IdContainer::kMaterials:
      return db->idOfMaterialDictionary(true);
    case IdContainer::kVisualStyles:
      return db->idOfVisualStyleDictionary(true);
  }
  return OdDbObjectId();
}

bool contains(OdDbDatabase* db, IdContainer container, const OdDbObjectId& id) {
  OdDbObjectPtr holder = containerId(db, container).openObject(OdDb::kForRead);
  if (holder.isNull()) return false;
  if (isTable(container)) {
    OdDbRecordTable* table = odDbRecordTable(holder.get());
    return table && table->hasRecord(id);
  }
  OdDbEntryDictionary* dict = odDbEntryDictionary(holder.get());
  return dict && dict->hasEntry(id);
}
}  // namespace

bool odIsIdVariable(const OdString& name) { return findRule(name) != nullptr; }

void odCheckIdVariable(const odIdVariableCheck& check) {
  const Rule* rule = findRule(check.name);
  if (!rule) throw OdError(eInvalidInput);
  if (rule->nullAllowed && check.value.isNull()) return;
  OdDbDatabase* db = check.database ? check.database : check.value.owningDatabase();
  if (!db || !contains(db, rule->container, check.value))
    throw makeInvalidSysvarValueError(check.name);
}
