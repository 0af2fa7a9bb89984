// One piece of a cut entity: the polylines and faces it draws in the standard display and in
// hidden-line and shaded views, with the traits of its kind of section geometry. It lives only
// in the section cache, never in a drawing.
#pragma once

#include <vector>
#include "gi/traits/OdCmEntityColor.h"
#include "gi/OdGiDrawable.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint3d.h"

class OdDbSectionPiece : public OdGiDrawable {
 public:
  struct Geometry {
    std::vector<std::vector<OdGePoint3d>> polylines;
    // Faces as the loops of each (outline first, then its holes).
    std::vector<std::vector<std::vector<OdGePoint3d>>> faces;
    bool empty() const { return polylines.empty() && faces.empty(); }
  };
  Geometry wires;   // standard display, extents
  Geometry shaded;  // hidden-line and shaded views
  bool filled = false;
  OdDbStub* layer = nullptr;
  OdDbStub* linetype = nullptr;
  bool hasColor = false;
  OdCmEntityColor color;
  OdInt32 lineweight = -1;
  bool hasTransparency = false;
  OdUInt32 transparency = 0;

  // Moves every point of both geometries by `xform`.
  void transformBy(const OdGeMatrix3d& xform);

  bool residesInDatabase() const override { return false; }
  OdDbStub* objectIdOf() const override { return nullptr; }
  void attachGsNode(OdGsCache*) override {}
  OdGsCache* attachedGsNode() const override { return nullptr; }
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override;
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  void drawInViewportImpl(OdGiViewportDraw*) const override {}
};
