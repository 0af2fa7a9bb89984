// The core's part of the drawing-database module: the object bases, the reactor and overrule
// classes, the database class, the 76 drawing classes of the class map, the drawing-entry and
// spatial-filter classes. The module itself belongs to the top database library, which starts
// the core first and every library above it after, and stops them in reverse.
#pragma once

#include "platform/kernel/OdRxModule.h"

// The name the module is loaded under.
inline constexpr const OdChar* kOdDbModuleName = u"RU_Do";

// Registers the core's classes with `module` as their owner; classes another module registered
// already are left to it.
void odDbCoreInitClasses(OdRxModule* module);
// Removes what `odDbCoreInitClasses` registered; the libraries above must be stopped first.
void odDbCoreUninitClasses();
