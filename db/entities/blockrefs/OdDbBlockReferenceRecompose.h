// The read path's pass over the objects that a save for an older version decomposed: the named
// objects dictionary's "ACDB_RECOMPOSE_DATA" lists them, one 330 group each.
#pragma once

#include <utility>
#include <vector>
#include "platform/filers/OdDbObjectId.h"

class OdDbDatabase;
class OdDbBlockReference;

// Recomposes every listed object that opens and has no per-scale data yet. A reference with
// decomposition data becomes the object its block's per-scale copies stand for, one with
// decomposed attributes the first of its block's references with the attributes' records of
// every scale; another object, and a reference without such data, runs its recompose step (its
// per-scale layer undone), a reference's SEQEND entity then taking the reference's layer. A
// drawing without the list is left as it is. Answers whether any object ran its recompose step
// (only then may an object have been put in another's place): a list whose objects all keep
// their per-scale data answers false, and the read's closing steps keep the classes they noted
// instead of walking every object again.
bool odRecomposeAfterRead(OdDbDatabase* db);

// The recompose step of a block reference: the entity's, then the SEQEND entity follows the
// reference's layer.
void odDbBlockRefRecomposeAnnotative(OdDbBlockReference* ref);

// The filed per-scale records of the attributes of decomposed references, one list an attribute
// position: each record with whether it is to be the default (those of the first reference).
using OdDbAttributeScaleLists = std::vector<std::vector<std::pair<OdDbObjectId, bool>>>;
// Adds the records of the copy's attributes (forward, erased ones passed over) to the lists,
// made by the first copy; each attribute runs its recompose step first. A copy with more
// attributes than the first raises 28 "Invalid index".
void odGatherAttributeScaleData(OdDbBlockReference* copy, OdDbAttributeScaleLists& lists);
// Gives each attribute of the recomposed reference copies of the records of its position (its
// own are erased); an attribute beyond the lists raises 28 "Invalid index".
void odRebuildAttributeScaleData(OdDbBlockReference* ref, const OdDbAttributeScaleLists& lists);
