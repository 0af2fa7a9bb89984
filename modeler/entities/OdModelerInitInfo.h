// Finding the modeler: the creator class that the modeler module publishes, with the module
// loaded on first need. A missing module is looked for again at every call, so a program that
// gains it later (or a test that registers it) is served then.
#pragma once

#include "platform/kernel/OdRxClass.h"

// The class of the modeler geometry creator, loading the static module "ModelerGeometry" when
// it is not published yet; null when no modeler can be had. Loading is serialised by a
// process-wide lock.
OdRxClassPtr odModelerCreatorClass();
