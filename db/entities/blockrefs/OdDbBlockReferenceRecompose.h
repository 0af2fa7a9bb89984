// The read path's pass over the objects that a save for an older version decomposed: the named
// objects dictionary's "ACDB_RECOMPOSE_DATA" lists them, one 330 group each.
#pragma once

class OdDbDatabase;
class OdDbBlockReference;

// Recomposes every listed object that opens and has no per-scale data yet. An object that is no
// block reference, and a reference without decomposition data, runs its recompose step (its
// per-scale layer undone); a reference's SEQEND entity then takes the reference's layer. A
// drawing without the list is left as it is. Answers whether any object ran its recompose step
// (only then may an object have been put in another's place): a list whose objects all keep
// their per-scale data answers false, and the read's closing steps keep the classes they noted
// instead of walking every object again.
bool odRecomposeAfterRead(OdDbDatabase* db);

// The recompose step of a block reference: the entity's, then the SEQEND entity follows the
// reference's layer.
void odDbBlockRefRecomposeAnnotative(OdDbBlockReference* ref);
