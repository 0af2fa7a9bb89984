// OdModelerGeometryImpl: the modeler object the rest of the system gets from the modeler
// module (class "OdModelerGeometryImpl"): the model of OdModelerGeometryNRImpl drawn through
// its own B-rep renderer, which reads the module's global render settings.
#pragma once

#include "modeler/entities/OdModelerGeometryNRImpl.h"
#include "modeler/render/OdBrepRenderer.h"

class OdModelerGeometryImpl : public OdModelerGeometryNRImpl {
 public:
  ODRX_DECLARE_MEMBERS(OdModelerGeometryImpl);

  // Stores the angle of a resolution from 0.01 to 10 into the global settings while their
  // facet-resolution byte is set; false otherwise.
  bool setFacetResolution(double resolution) override;
  bool drawInWorld(OdGiWorldDraw* draw, OdUInt32 flags, const OdModelerIsolines* isolines) override;
  bool drawInViewport(OdGiViewportDraw* draw) override;
  void applyTransform(const OdGeMatrix3d& xform) override;
  void clearCaches() override;
  void enableRenderCache() override;
  void disableRenderCache(bool deleteCache) override;
  bool isRenderCacheEnabled() const override;
  int lastUndrawnEdges() const override { return m_undrawnEdges; }
  int lastUnshadedFaces() const override { return m_unshadedFaces; }
  int lastFacesWithoutIsolines() const override { return m_facesWithoutIsolines; }

 protected:
  OdModelerGeometryImpl();

 private:
  // The renderer with the B-rep bound to the model; null without a model.
  OdBrepRendererImpl* boundRenderer();

  // The two small fields first, in the padding after the base's last byte: a drawing holds one
  // object for each of its solids, which then falls into the allocator's 128-byte size.
  bool m_brepBound = false;
  int m_undrawnEdges = 0;
  OdBrBrep m_brep;
  OdBrepRendererImpl m_renderer;
  int m_unshadedFaces = 0;
  int m_facesWithoutIsolines = 0;
};

// The module's render settings, read by every renderer (ModelerModule.cpp).
wrRenderSettings& odModelerRenderSettings();
