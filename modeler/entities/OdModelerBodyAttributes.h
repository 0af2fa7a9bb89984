// One colour, material or mapper given to every face and edge of a model, and the model's
// colours made explicit RGB: what a body takes from its entity when it is handed on alone (the
// body-wide setters and the creator's writing of several entities into one model).
#pragma once

#include "gi/traits/OdCmEntityColor.h"
#include "modeler/entities/OdModelerGeometry.h"
#include "modeler/model/topology/AcisFile.h"

// A true colour goes in as its word and its index, by layer as index 256, by block as 0, an
// index or the foreground colour as its index; any other colour changes nothing.
void odApplyEntityColorToModel(ACIS::File& model, const OdCmEntityColor& color);
void odApplyMaterialToModel(ACIS::File& model, const OdDbObjectId& material);
void odApplyMaterialMapperToModel(ACIS::File& model, const OdModelerMaterialMapper& mapper);
// Every face's and edge's colour as a true colour: an index by the palette, by layer by the
// colour of the entity's layer; by block and the rest stay.
void odResolveModelColorsToRgb(ACIS::File& model, const OdDbEntity& entity);
