// The drawing the three modeler entities share: their modeler object draws the model's edges;
// an entity whose model could not be drawn is told to the context as not drawn.
#pragma once

class OdDbEntity;
class OdDbModelerGeometryImpl;
class OdGiWorldDraw;
class OdGiViewportDraw;

bool odDbDrawModelerInWorld(const OdDbEntity* entity, OdDbModelerGeometryImpl* impl,
                            OdGiWorldDraw* draw);
void odDbDrawModelerInViewport(const OdDbEntity* entity, OdDbModelerGeometryImpl* impl,
                               OdGiViewportDraw* draw);
