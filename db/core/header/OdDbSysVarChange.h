// The change of a variable kept outside the header, set by name. Its setter has compared the new
// value with the current one (and returned for an equal one) and checked it; what follows is
// the same for every such variable: the opening undo record (412 with the name), the notices
// that the variable will change to the database's reactors and to the editor reactors, the
// store, the notices that it changed, and the closing undo record (411). A store that fails
// leaves the opening record and the will-change notices sent and nothing after them.
#pragma once

#include <functional>
#include "platform/kernel/OdString.h"

class OdDbDatabase;

// `name` is told in upper case whatever case the caller gave.
void odSysVarChangeByName(OdDbDatabase* db, const OdString& name,
                          const std::function<void()>& store);
