/*
 * Maps arrow names to block ids and back, and recognises the tick-style names. Blocks may be
 * stored with a leading underscore that users of these functions need not give: lookup tries both
 * forms, and the reverse mapping strips it.
 */
#include "db/annotation/dimensions/OdDbArrowBlocks.h"

#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "platform/kernel/OdError.h"

// Throws on a null database before looking at the name, so even an empty name needs a database.
OdDbObjectId odFindArrowBlock(const OdString& name, OdDbDatabase* db) {
  if (!db) throw OdError(eNoDatabase);
  if (name.isEmpty() || name == OdString(u".")) return OdDbObjectId();
  OdDbSymbolTablePtr blocks = OdDbSymbolTable::cast(db->idOfBlockTable().openObject().get());
  if (blocks.isNull()) return OdDbObjectId();
  OdDbObjectId found = blocks->getAt(name);
  // If "Oblique" is not found, "_Oblique" is tried. Reading name[0] relies on the empty name
  // having returned above.
  if (found.isNull() && name[0] != u'_') found = blocks->getAt(OdString(u"_") + name);
  return found;
}

// A block is created only when lookup finds none. An empty name or "." also gives a null id, so it
// too reaches the creation call.
OdDbObjectId odArrowBlockIdFromName(const OdString& name, OdDbDatabase* db) {
  const OdDbObjectId found = odFindArrowBlock(name, db);
  return found.isNull() ? odCreateStandardArrowBlock(name, db) : found;
}

OdString odArrowBlockNameFromId(const OdDbObjectId& id) {
  if (id.isNull()) return OdString();
  OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
  OdDbNamedRecord* record = odDbNamedRecord(object.get());
  if (!record) return OdString();
  OdString name = record->recordName();
  // Removes one underscore at most: "_Oblique" becomes "Oblique", which odFindArrowBlock can
  // resolve again.
  if (!name.isEmpty() && name[0] == u'_') name = name.mid(1);
  return name;
}

bool odIsTickArrowName(const OdString& name) {
  OdString rest = name;
  // Prefixes are cut in order: "Plan|A$0$_Oblique" becomes "A$0$_Oblique", then "_Oblique", then
  // "Oblique", which matches. Searching from the end keeps only the last part.
  int bar = rest.reverseFind(u'|');
  if (bar >= 0) rest = rest.mid(bar + 1);
  int dollar = rest.reverseFind(u'$');
  if (dollar >= 0) rest = rest.mid(dollar + 1);
  if (!rest.isEmpty() && rest[0] == u'_') rest = rest.mid(1);
  static const OdChar* const kTicks[] = {u"None", u"Oblique", u"ArchTick", u"DotSmall", u"Integral", u"Small"};
  for (const OdChar* tick : kTicks)
    if (rest.iCompare(tick) == 0) return true;
  return false;
}
