// The drawing the three modeler entities share: their modeler object draws the model's edges;
// an entity whose model could not be drawn is told to the context as not drawn.
#pragma once

class OdDbEntity;
class OdDbModelerGeometryImpl;
class OdGiWorldDraw;
class OdGiViewportDraw;

// `regionEdges`: a region in the standard display shows the edges of its faces alone.
bool odDbDrawModelerInWorld(const OdDbEntity* entity, OdDbModelerGeometryImpl* impl,
                            OdGiWorldDraw* draw, bool regionEdges = false);
void odDbDrawModelerInViewport(const OdDbEntity* entity, OdDbModelerGeometryImpl* impl,
                               OdGiViewportDraw* draw);
