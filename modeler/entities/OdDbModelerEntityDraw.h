// The drawing the three modeler entities share: their modeler object draws the model's edges;
// an entity whose model could not be drawn is told to the context as not drawn.
#pragma once

class OdDbEntity;
class OdDbModelerGeometryImpl;
class OdGiWorldDraw;
class OdGiViewportDraw;

// `regionEdges`: a region in the standard display shows the edges of its faces alone.
// Answers false (but for a null draw object), so that the viewport part follows: silhouettes
// depend on the view.
bool odDbDrawModelerInWorld(const OdDbEntity* entity, OdDbModelerGeometryImpl* impl,
                            OdGiWorldDraw* draw, bool regionEdges = false);
void odDbDrawModelerInViewport(const OdDbEntity* entity, OdDbModelerGeometryImpl* impl,
                               OdGiViewportDraw* draw);
// The drawing for a file version (explode: 16, proxy graphics: the target's): shaded faces when
// the host's "AcisSaveAsMode" is 0, else the edges, with isolines after R12.
void odDbDrawModelerForVersion(const OdDbEntity* entity, OdDbModelerGeometryImpl* impl,
                               OdGiWorldDraw* draw, int version);
