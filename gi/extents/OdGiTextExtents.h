// The one rule for the box of a string in a text style, shared by everything in the pipeline
// that measures text (the extents accumulator, quick text in the simplifier, devices).
#pragma once

#include "platform/ge/OdGeExtents3d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/kernel/OdTypes.h"

class OdGiConveyorContext;
class OdGiTextStyle;

// Measures `text` through the drawing context of `context` (the default context when null):
// the glyph box goes to `glyphBox` when asked; the answer is widened to the text cell (from the
// insertion point to the advance, from the underline to the overline position) unless the style
// is an SHX font or nothing was measured. `flags` 4 measures raw text. `endPosition` receives the
// advance.
void odComputeTextExtents(const OdGiConveyorContext* context, const OdGiTextStyle& style,
                          const OdChar* text, OdInt32 length, OdUInt32 flags, OdGePoint3d& minPoint,
                          OdGePoint3d& maxPoint, OdGePoint3d* endPosition = nullptr,
                          OdGeExtents3d* glyphBox = nullptr);
