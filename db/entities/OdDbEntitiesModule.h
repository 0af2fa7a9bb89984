// The classes of this library as the database module sees them: at module start they are bound
// to their registered names.
#pragma once

void odDbEntitiesInitClasses();
void odDbEntitiesUninitClasses();
