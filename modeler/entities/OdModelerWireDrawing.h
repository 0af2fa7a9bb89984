// How a modeler entity draws with the wires it keeps: isolines are produced once per isoline
// count (captured through OdGeomGrabber while the modeler draws them) and replayed from the
// entity afterwards; silhouettes likewise once per viewport view. Edges are always drawn by the
// modeler. A capture is kept only when the modeler did draw what it was asked for, so a model
// that cannot be read (or a drawer still to come) never replaces wires a file brought along.
#pragma once

#include <vector>
#include "gi/OdGiCommonDraw.h"
#include "modeler/entities/OdModelerGeometry.h"
#include "modeler/entities/OdModelerWires.h"

class OdDbDatabase;
class OdDbEntity;
class OdDbModelerGeometryImpl;

// The draw context's database; null without one, OdError_NotThatKindOfClass for a database of
// another kind.
OdDbDatabase* odModelerContextDatabase(OdGiCommonDraw& draw);

// What the modeler drew of the edges: whether it drew at all, and how many edges it left out.
struct OdModelerEdgeDrawing {
  bool drawn = false;
  int undrawnEdges = 0;
  // Faces a shaded drawing could not shade.
  int unshadedFaces = 0;
  // Faces drawn without their isolines.
  int facesWithoutIsolines = 0;
};

// The modeler's drawing by `flags` (no wire capture), as the edges of a drawing are drawn.
OdModelerEdgeDrawing odDrawModelerEdges(OdDbModelerGeometryImpl& impl, OdGiWorldDraw& draw,
                                        OdUInt32 flags, const OdModelerIsolines* counts);

// The isolines (stored ones replayed, else drawn and captured; a transient drawing such as the
// extents keeps nothing), then the edges by `edgeFlags`.
OdModelerEdgeDrawing odDrawModelerWire(const OdDbEntity& entity, OdDbModelerGeometryImpl& impl,
                                       OdGiWorldDraw& draw, OdUInt32 edgeFlags,
                                       bool withIsolines, bool transient);

// Replays the stored isolines when they stand for the isoline key `key`; false when the modeler
// must draw them.
bool odDrawStoredIsolines(const OdDbEntity& entity, OdDbModelerGeometryImpl& impl,
                          OdGiCommonDraw& draw, OdGiGeometry& geometry, OdInt32 key);

// Draws wires in their colours and with their faces' selection markers, then puts the colour
// back. An edge-curve wire (kind 4) draws the curve of the entity's cached edge model at its
// index, a NURBS curve or an elliptical arc; other curves, an index outside them (-1 for a
// NURBS curve the grabber saw) or no entity draw nothing.
void odReplayWires(OdGiCommonDraw& draw, OdGiGeometry& geometry, const std::vector<wrWire>& wires,
                   OdDbModelerGeometryImpl* impl = nullptr);

// The view-dependent silhouettes of one viewport: stored ones replayed when the record matches
// the view, else drawn and captured into the viewport's record.
void odDrawModelerSilhouettes(const OdDbEntity& entity, OdDbModelerGeometryImpl& impl,
                              OdGiViewportDraw& draw);
