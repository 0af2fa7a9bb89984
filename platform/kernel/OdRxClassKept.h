// A registered class found by a name that stays in memory for the whole run (a literal),
// remembered on this thread by the name's address until class registration changes: for callers
// that ask for a few fixed classes many thousand times (odrxFindClass builds a key each time).
// Not a reference: the class lives while it is registered.
#pragma once

#include "platform/kernel/OdRxClass.h"

const OdRxClass* odrxFindClassKept(const OdChar* literalName);
