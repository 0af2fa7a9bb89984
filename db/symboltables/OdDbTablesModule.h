// The classes of this library as the database module sees them: at module start they are bound
// to their registered names, the classes outside the class map are registered, and this
// library's steps of a new database's default content are handed to the core.
#pragma once

void odDbTablesInitClasses();
void odDbTablesUninitClasses();
