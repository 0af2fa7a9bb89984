// The groups' part of a drawing's read: an unnamed group that came without members selects
// nothing and goes.
#pragma once

class OdDbDatabase;

// Erases every unnamed group of the group dictionary that has no member ids.
void odDbGroupsAfterLoad(OdDbDatabase* db);
