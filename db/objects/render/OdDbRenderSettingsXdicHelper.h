// The values of the render objects that their own file layouts cannot hold: 16-bit items of an
// xrecord, named per class, in the object's extension dictionary.
#pragma once

#include <vector>
#include "db/core/xdata/OdResBuf.h"
#include "platform/kernel/OdString.h"

class OdDbObject;

class OdDbRenderSettingsXdicHelper {
 public:
  virtual ~OdDbRenderSettingsXdicHelper() = default;
  virtual OdString xrecordName() const = 0;
  // Appends the items a new object's xrecord holds.
  virtual void defaultXrecordData(std::vector<OdResBufPtr>& items) const = 0;

  // The first item with `groupCode` of the named xrecord of `object`'s extension dictionary;
  // `defaultValue` when the dictionary, the xrecord or the item is missing. Changes nothing.
  OdInt16 readInt16(const OdDbObject* object, int groupCode, OdInt16 defaultValue) const;
};
