// The layer state manager of a database (OdDbLayerStateManager.h in the core): its states are
// xrecords in "ACAD_LAYERSTATES", the layer table's extension dictionary's entry, each holding,
// in this order:
//   91 the mask of the properties it restores, 301 its description, 302 the current layer's name;
//   per layer: 8 its name, 330 the layer, 90 its flags (0x1 off, 0x2 frozen, 0x4 locked, 0x8 not
//   plotted, 0x10 frozen in new viewports), 62 its colour index, 421 its colour word when that
//   is no index colour, 370 its lineweight, 6 its linetype's name, 1 its plot style's name, 440
//   its transparency word.
// A state restores by layer name; the 330 items follow the layers when a drawing's objects are
// mapped into another.
#pragma once

void odDbLayerStatesInitClass();
void odDbLayerStatesUninitClass();
