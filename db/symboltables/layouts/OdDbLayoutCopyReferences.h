// What a layout copied into another drawing refers to outside the layout: the tables and the
// root dictionary become the destination's, a record of a table (a layer, a linetype, a block,
// a style) the destination's record of that name, copied there when it has none, and an entry of
// a dictionary of the root dictionary (a material, a visual style, a plot style name) the
// destination's entry of the same keys, copied when the destination's dictionary has none.
#pragma once

#include <cstddef>

class OdDbMappedCopy;

// Maps every reference of the copies made so far, and of what mapping them copies in turn.
// Answers how many references are left without a destination (objects of no table and no
// dictionary of the root dictionary): the copies name nothing in their place.
std::size_t odDbMapLayoutCopyReferences(OdDbMappedCopy& copy);
