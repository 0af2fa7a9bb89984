// How many overrules are attached to classes, process-wide: the search for an applicable one
// runs on every object close and draw, and nearly always finds that no class has any.
#pragma once

#include <atomic>

// Called by the class with +1 when it attaches an overrule and -1 when it removes one.
void odRxCountAttachedOverrules(int change);
// The count itself, read in line by the asks below.
extern std::atomic<long> g_attachedOverrules;
// False only while no class has an overrule attached.
inline bool odRxAnyOverruleAttached() { return g_attachedOverrules.load() > 0; }
