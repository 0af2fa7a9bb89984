#pragma once
// The edges of a hatch fill's pieces that are its outline: views that draw the edges of filled
// faces (hidden-line views) must show the boundary, not the cuts that split the fill.
#include <cstdint>
#include <vector>
#include "gi/simplifier/OdGiHatchStrokes.h"
#include "platform/kernel/OdTypes.h"

// One visibility byte per side of each piece, in the order the fill shell gives its corners
// (x0, lower0), (x1, lower1), (x1, upper1), (x0, upper0): lower side, right side, upper side,
// left side. The lower and upper sides lie on the boundary and are visible. An upright side is a
// cut where the pieces on its other side cover it, and visible where they do not (there it lies
// on the boundary). A piece with an upright side that is partly both is first split, from side
// to side, where the runs of its sides end, so that each side of each piece is one or the other:
// the pieces keep their area and their four corners.
std::vector<OdUInt8> odHatchFillOutline(std::vector<OdGeHatchTrapezoid>& pieces);
