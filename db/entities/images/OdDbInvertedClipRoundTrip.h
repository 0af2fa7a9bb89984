// Inverted clips kept for older file versions: those versions hold only a plain clip, so the
// outline around the clip was saved in its place, and the clip itself in the round-trip xrecord
// of the entity's extension dictionary (102 "ACAD_INVERTEDCLIP_ROUNDTRIP" then the clip's
// points, 102 "ACAD_INVERTEDCLIP_ROUNDTRIP_COMPARE" then the outline as it was saved).
#pragma once

#include <vector>
#include "db/core/object/OdDbObject.h"
#include "platform/ge/OdGePoint2d.h"

// Reads the entity's round-trip xrecord. When it keeps an inverted clip whose saved outline is
// `storedClip` (point by point and in number), answers true with the clip's own points in
// `clip`. The xrecord is erased when a clip was taken back, and with `eraseAlways` whatever it
// held; an extension dictionary left empty goes with it. The entity must be open for write.
bool odReadInvertedClipRoundtrip(OdDbObject* entity, const std::vector<OdGePoint2d>& storedClip,
                                 bool eraseAlways, std::vector<OdGePoint2d>& clip);
