// Cutting a solid, region, body or surface by a section plane: the kept part, the part cut
// away, the outline of the cut and its fill, as drawables in the look the section's settings
// give each (OdGiSectionCutRecord). The model offers no booleans, so the cut is made on what the
// entity draws: its edges in the standard display, its faceted faces in hidden-line and shaded
// views. A face the model cannot facet (a curved one) leaves a gap in the outline of the cut,
// and an outline that does not close is drawn as lines without fill.
#pragma once

#include <vector>
#include "gi/section/OdGiSectionGeometry.h"
#include "platform/kernel/OdResult.h"

class OdDbEntity;
class OdDbSection;

// 0 with the record filled; 5 for a section of fewer than two vertices or without a
// direction, for an entity without a solid model (meshes, curves, text...), and when the
// entity draws more than the cut's budget; 4 when the section does not meet what it draws
// (the entity is then drawn whole).
OdResult odDbCutEntityBySection(const OdDbSection& section, const OdDbEntity& entity,
                                OdGiSectionCutRecord& record);
// Gives each piece of the list the entity's own traits (layer, linetype, colour, lineweight,
// transparency) in place of those of its kind.
void odDbSectionPiecesTakeTraitsOf(const std::vector<OdGiDrawablePtr>& pieces,
                                   const OdDbEntity& entity);
