// The xrecord under a path of keys in an object's extension dictionary: each key but the last
// names a dictionary, the last the xrecord. With `create` the extension dictionary, the
// dictionaries on the way and the xrecord (given `mergeStyle`) are made where missing; without
// it a missing step gives null. An entry of the wrong kind raises OdError_NotThatKindOfClass.
// The xrecord comes open for write.
#pragma once

#include <vector>
#include "db/core/xdata/OdDbXrecord.h"

OdDbXrecordPtr odXrecordAtPath(OdDbObject* object, const std::vector<OdString>& keys, bool create,
                               OdInt16 mergeStyle = 1);
// The same with a path of one key.
OdDbXrecordPtr odXrecordInExtDict(OdDbObject* object, const OdString& key, bool create,
                                  OdInt16 mergeStyle = 1);
