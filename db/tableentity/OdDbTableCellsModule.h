// Binding and registration of the table classes at the database module's start.
#pragma once

void odDbTableCellsInitClasses();
void odDbTableCellsUninitClasses();
