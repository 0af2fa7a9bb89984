// The boxes that texts, multiline texts and dimensions give a hatch loop made from them, attached
// to their classes as the hatch boundary protocol of db/entities.
#pragma once

void odDbAttachTextHatchBoundaries();
void odDbDetachTextHatchBoundaries();
