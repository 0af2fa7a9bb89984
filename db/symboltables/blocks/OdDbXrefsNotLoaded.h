// The external references a picture lacks wherever they stand in it: a reference whose drawing
// cannot be loaded draws its placeholder at its insertion point, and a view that leaves that
// point out would otherwise leave the loss unsaid.
#pragma once

#include <vector>
#include "platform/filers/OdDbObjectId.h"

class OdDbDatabase;
class OdDbStub;

// Whether the drawing names any external reference file, asked of its list of files alone: a
// drawing that names none has nothing for odXrefsNotLoadedUnder to look at.
bool odXrefFilesNamedBy(OdDbDatabase* database);

// The records of the external references that the blocks `spaces` of `database` (the spaces a
// picture draws: model space, a layout's block) insert, directly or through the blocks they
// insert, and whose drawing is not there: each is loaded first, as drawing it would be
// (odXrefLoad), and answered, once, when that leaves it unresolved (file not found, not
// readable), as its insertion would tell it when drawn. The model space of each drawing that
// loads is looked at in its turn. A reference inserted only elsewhere (another layout, a block
// nobody inserts) is not loaded nor answered. A drawing that names no external reference file
// is not looked at any further than its list of files.
std::vector<OdDbObjectId> odXrefsNotLoadedUnder(OdDbDatabase* database,
                                                const std::vector<OdDbStub*>& spaces);
