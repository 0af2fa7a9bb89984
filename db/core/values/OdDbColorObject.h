// What the database core asks of a colour object (a named colour of a colour book, kept in the
// "ACAD_COLOR" dictionary): its colour. The colour object class lives with the other
// non-graphical objects above the core and implements this interface as well.
#pragma once

#include "db/core/values/OdCmColor.h"
#include "db/core/object/OdDbObject.h"

class OdDbColorObject {
 public:
  virtual ~OdDbColorObject() = default;
  virtual OdCmColor cmColor() const = 0;
  virtual void setCmColor(const OdCmColor& color) = 0;
};

inline OdDbColorObject* odDbColorObject(OdDbObject* object) { return dynamic_cast<OdDbColorObject*>(object); }

// The colour object stored under `key` ("book$colour" or "UNNAMED$colour") in the database's
// "ACAD_COLOR" dictionary. When it is missing and `colorWord` is a true colour (method 0xC2), a
// new colour object of that word and the names of the key is made and added (when the colour
// object class is registered). The null id when none is found or made.
OdDbObjectId odFindOrAddColorObject(OdDbDatabase* database, const OdString& key, OdUInt32 colorWord,
                                    bool createDictionary = true);
