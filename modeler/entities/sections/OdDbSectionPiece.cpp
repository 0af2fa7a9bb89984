/*
 * Carries one cut result to the graphics system: it assigns the piece's traits, then draws one of
 * two prepared geometries, chosen by the kind of regeneration. The filled flag steers both the
 * fill trait and the treatment of face edges.
 */
#include "modeler/entities/sections/OdDbSectionPiece.h"
#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiGeometry.h"
#include "gi/simplifier/OdGiShellData.h"
#include "gi/traits/OdGiSubEntityTraits.h"

void OdDbSectionPiece::transformBy(const OdGeMatrix3d& xform) {
  for (Geometry* g : {&wires, &shaded}) {
    for (auto& polyline : g->polylines)
      for (OdGePoint3d& p : polyline) p.transformBy(xform);
    for (auto& face : g->faces)
      for (auto& loop : face)
        for (OdGePoint3d& p : loop) p.transformBy(xform);
  }
}

OdUInt32 OdDbSectionPiece::applyTraitsImpl(OdGiDrawableTraits* traits) const {
  auto* t = dynamic_cast<OdGiSubEntityTraits*>(traits);
  if (!t) return 0;
  // Layer, linetype, colour and transparency are assigned only when the piece has them, so
  // otherwise the traits object keeps what it held; lineweight and fill type are assigned every
  // time.
  if (layer) t->assignLayer(layer);
  if (linetype) t->assignLineType(linetype);
  if (hasColor) t->assignTrueColor(color);
  t->assignLineWeight(lineweight);
  if (hasTransparency) t->assignTransparency(transparency);
  t->assignFillType(filled ? kOdGiFillAlways : kOdGiFillNever);
  return 0;
}

bool OdDbSectionPiece::drawInWorldImpl(OdGiWorldDraw* worldDraw) const {
  const OdGiRegenType kind = worldDraw->regenerationKind();
  const bool shadedKind = kind == kOdGiHideOrShadeCommand || kind == kOdGiRenderCommand;
  const Geometry& g = shadedKind ? shaded : wires;
  OdGiWorldGeometry& geometry = worldDraw->worldGeometry();
  for (const auto& polyline : g.polylines)
    geometry.drawPolyline(OdInt32(polyline.size()), polyline.data(), nullptr, -1);
  for (const auto& face : g.faces) {
    std::vector<OdGePoint3d> points;
    std::vector<OdInt32> list;
    for (size_t k = 0; k < face.size(); ++k) {
      // Each loop goes in as its count, negative for a hole, then its indices: an outline of 4
      // with a hole of 3 gives 4 0 1 2 3 -3 4 5 6.
      list.push_back(k == 0 ? OdInt32(face[k].size()) : -OdInt32(face[k].size()));
      for (const OdGePoint3d& p : face[k]) {
        list.push_back(OdInt32(points.size()));
        points.push_back(p);
      }
    }
    // The faces of what is kept are the faceted faces of the model: their edges stay
    // hidden, the model's own edges are drawn as polylines. A fill's edges are its outline.
    OdGiEdgeData edges;
    // A closed loop has as many edges as points, so one flag per point covers outline and holes, 7
    // in that example.
    std::vector<OdUInt8> hidden(points.size(), kOdGiInvisible);
    if (!filled) edges.setVisibility(hidden.data());
    geometry.drawShell(OdInt32(points.size()), points.data(), OdInt32(list.size()), list.data(),
                       filled ? nullptr : &edges);
  }
  return true;
}
