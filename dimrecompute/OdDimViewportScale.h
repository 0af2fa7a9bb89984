// DIMSCALE 0 asks for the dimension to be sized for the viewport it is seen through: its sizes
// are multiplied by the model units one paper unit shows in the paper-space viewport that shows
// the dimension's space, so that it reads on the sheet as a dimension of DIMSCALE 1 would.
#pragma once

#include "db/annotation/dimensions/OdDbDimension.h"

// The DIMSCALE a dimension with DIMSCALE 0 is built with: view height / height of the paper
// viewport showing model space (the one whose view holds the dimension's text, else the first
// one switched on), for a dimension that is not in a layout's paper space; 1 for one in paper
// space, outside a database, or when no paper viewport shows model space.
double odDimViewportDimscale(const OdDbDimension* dimension);
