/*
 * Checks that an id about to be given to a system variable belongs to the table or dictionary that
 * variable draws from. A fixed list of rules ties each variable name to its container and says
 * whether a null id is accepted. The check finds the rule, settles which database to look in,
 * opens the container for reading and asks it for the id; a failure is thrown as an OdError or as
 * the invalid-value error.
 */
#include "db/core/OdDbIdVariableCheck.h"

#include "db/core/OdDbCoreHelpers.h"
#include "db/core/OdDbDatabase.h"
#include "platform/kernel/OdError.h"

namespace {
// The order matters: isTable treats everything up to kBlockTable as a symbol table and the rest as
// dictionaries, so a new table must go before kBlockTable and a new dictionary after it.
enum class Container {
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
  Container container;
  // When false, a null id gets no early acceptance and must pass the container check like other
  // values.
  bool nullAllowed;
};

const Rule kRules[] = {
    {u"CLAYER", Container::kLayerTable, false},
    {u"DIMLAYER", Container::kLayerTable, true},
    {u"DIMLTYPE", Container::kLinetypeTable, true},
    {u"DIMLTEX1", Container::kLinetypeTable, true},
    {u"DIMLTEX2", Container::kLinetypeTable, true},
    {u"TEXTSTYLE", Container::kTextStyleTable, false},
    {u"DIMTXSTY", Container::kTextStyleTable, true},
    {u"DIMSTYLE", Container::kDimStyleTable, false},
    {u"UCSNAME", Container::kUCSTable, true},
    {u"PUCSNAME", Container::kUCSTable, true},
    {u"UCSBASE", Container::kUCSTable, true},
    {u"PUCSBASE", Container::kUCSTable, true},
    {u"DIMBLK", Container::kBlockTable, true},
    {u"DIMBLK1", Container::kBlockTable, true},
    {u"DIMBLK2", Container::kBlockTable, true},
    {u"DIMLDRBLK", Container::kBlockTable, true},
    {u"CMLSTYLE", Container::kMlineStyles, false},
    {u"CEPSNID", Container::kPlotStyleNames, true},
    {u"CTABLESTYLE", Container::kTableStyles, false},
    {u"CMLEADERSTYLE", Container::kMLeaderStyles, false},
    {u"CVIEWDETAILSTYLE", Container::kDetailViewStyles, false},
    {u"CVIEWSECTIONSTYLE", Container::kSectionViewStyles, false},
    {u"CMATERIAL", Container::kMaterials, true},
    {u"INTERFEREOBJVS", Container::kVisualStyles, true},
    {u"INTERFEREVPVS", Container::kVisualStyles, true},
    {u"DRAGVS", Container::kVisualStyles, true},
};

// Returns a pointer into the static list, valid for the life of the program, or null for a name
// that is not an id variable.
const Rule* findRule(const OdString& name) {
  for (const Rule& rule : kRules)
    if (name.iCompare(rule.name) == 0) return &rule;
  return nullptr;
}

bool isTable(Container container) { return container <= Container::kBlockTable; }

OdDbObjectId containerId(OdDbDatabase* db, Container container) {
  switch (container) {
    case Container::kLayerTable:
      return db->idOfLayerTable();
    case Container::kLinetypeTable:
      return db->idOfLinetypeTable();
    case Container::kTextStyleTable:
      return db->idOfTextStyleTable();
    case Container::kDimStyleTable:
      return db->idOfDimStyleTable();
    case Container::kUCSTable:
      return db->idOfUCSTable();
    case Container::kBlockTable:
      return db->idOfBlockTable();
    case Container::kMlineStyles:
      return db->idOfMlineStyleDictionary(true);
    case Container::kPlotStyleNames:
      return db->idOfPlotStyleNameDictionary(true);
    case Container::kTableStyles:
      return db->idOfTableStyleDictionary(true);
    case Container::kMLeaderStyles:
      return db->idOfMLeaderStyleDictionary(true);
    case Container::kDetailViewStyles:
      return db->idOfDetailViewStyleDictionary(true);
    case Container::kSectionViewStyles:
      return db->idOfSectionViewStyleDictionary(true);
    case Container::kMaterials:
      return db->idOfMaterialDictionary(true);
    case Container::kVisualStyles:
      return db->idOfVisualStyleDictionary(true);
  }
  // Reached only by a value outside the enum, since each enumerator returns above.
  return OdDbObjectId();
}

bool contains(OdDbDatabase* db, Container container, const OdDbObjectId& id) {
  OdDbObjectPtr holder = containerId(db, container).openObject(OdDb::kForRead);
  // A container that cannot be opened holds nothing, so the value is refused and not let through
  // unchecked.
  if (holder.isNull()) return false;
  if (isTable(container)) {
    OdDbRecordTable* table = odDbRecordTable(holder.get());
    return table && table->hasRecord(id);
  }
  OdDbEntryDictionary* dict = odDbEntryDictionary(holder.get());
  // Tables and dictionaries answer through different helper types; a null helper also counts as
  // not containing the id.
  return dict && dict->hasEntry(id);
}
}  // namespace

bool odIsIdVariable(const OdString& name) { return findRule(name) != nullptr; }

void odCheckIdVariable(const odIdVariableCheck& check) {
  const Rule* rule = findRule(check.name);
  // An unknown name is a caller's mistake and gets a different error from a bad value;
  // odIsIdVariable tells beforehand whether a name has a rule.
  if (!rule) throw OdError(eInvalidInput);
  // Comes before the database is chosen, so clearing DIMLAYER needs no database, while a null
  // CLAYER goes on to the lookup.
  if (rule->nullAllowed && check.value.isNull()) return;
  // The caller's database wins over the id's own, so an id from another drawing is looked for in
  // the target's container.
  OdDbDatabase* db = check.database ? check.database : check.value.owningDatabase();
  if (!db || !contains(db, rule->container, check.value))
    throw makeInvalidSysvarValueError(check.name);
}
