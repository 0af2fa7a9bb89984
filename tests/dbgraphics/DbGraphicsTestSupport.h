// The graphics adapters' fixture: the object model without the read path.
#pragma once

#include "db/objects/OdDbObjectsModule.h"
#include "tests/support/DbGraphicsTestSupport.h"

using DbGraphicsTest = DbGraphicsTestWith<&odDbCreateObjectModelModule>;
