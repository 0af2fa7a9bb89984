// The type code a node is written under in the cache file, chosen by its exact class.
#pragma once

class OdGsNode;

// -1 for a class outside the table (a class derived from one of them included).
int odgsCacheFileNodeType(const OdGsNode& node);
// Whether nodes of the type have a record this system writes and reads.
bool odgsCacheFileHasRecord(int nodeType);
