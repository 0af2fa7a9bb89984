// The viewport of a draw object that is not bound to a view (a vectorizer without a view, an
// extents calculator): world, eye and model coincide, nothing is in perspective, every layer is
// visible and nothing clips.
#pragma once

#include "gi/OdGiCommonDraw.h"

// One process-wide object; never reference counted.
OdGiViewport& odGiDummyViewport();
