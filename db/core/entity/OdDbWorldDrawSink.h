// A world draw that an entity draws itself into when the drawing is not for the screen: its
// extents, its proxy graphics. The sink keeps the traits the entity assigns, the stack of model
// transforms, and hands every primitive to one virtual operation per kind; the base ignores them.
#pragma once

#include <vector>

#include "gi/OdGiCommonDraw.h"
#include "gi/OdGiGeometry.h"
#include "gi/traits/OdGiSubEntityTraits.h"
#include "gi/traits/OdCmEntityColor.h"
#include "platform/kernel/OdRxObjectImpl.h"

class OdGiContext;

// Traits that are stored and answered back.
class OdDbSinkTraits : public OdGiSubEntityTraits {
 public:
  void addRef() override {}
  void release() override {}
  void assignColorIndex(OdUInt16 colorIndex) override { m_color.setColorIndex(OdInt16(colorIndex)); }
  void assignTrueColor(const OdCmEntityColor& color) override { m_color = color; }
  void assignLayer(OdDbStub* layerId) override { m_layer = layerId; }
  void assignLineType(OdDbStub* linetypeId) override { m_linetype = linetypeId; }
  void assignSelectionMarker(OdInt32 marker) override { m_marker = marker; }
  void assignFillType(OdGiFillType fillType) override { m_fill = fillType; }
  void assignLineWeight(OdInt32 lineweight) override { m_lineweight = lineweight; }
  void assignLineTypeScale(double scale) override { m_linetypeScale = scale; }
  void assignThickness(double thickness) override { m_thickness = thickness; }
  void assignPlotStyleName(int kind, OdDbStub* plotStyleId) override {
    m_plotStyleType = kind;
    m_plotStyle = plotStyleId;
  }
  void assignMaterial(OdDbStub* materialId) override { m_material = materialId; }
  void assignMapper(const OdGiMapper* mapper) override { m_mapper = mapper; }
  void assignTransparency(OdUInt32 transparency) override { m_transparency = transparency; }

  OdUInt16 currentColorIndex() const override { return OdUInt16(m_color.colorIndex()); }
  OdCmEntityColor currentTrueColor() const override { return m_color; }
  OdDbStub* currentLayer() const override { return m_layer; }
  OdDbStub* currentLineType() const override { return m_linetype; }
  OdGiFillType currentFillType() const override { return m_fill; }
  OdInt32 currentLineWeight() const override { return m_lineweight; }
  double currentLineTypeScale() const override { return m_linetypeScale; }
  double currentThickness() const override { return m_thickness; }
  int currentPlotStyleNameType() const override { return m_plotStyleType; }
  OdDbStub* currentPlotStyleNameId() const override { return m_plotStyle; }
  OdDbStub* currentMaterial() const override { return m_material; }
  const OdGiMapper* currentMapper() const override { return m_mapper; }
  OdUInt32 currentTransparency() const override { return m_transparency; }

 private:
  OdCmEntityColor m_color;
  OdDbStub* m_layer = nullptr;
  OdDbStub* m_linetype = nullptr;
  OdInt32 m_marker = 0;
  OdGiFillType m_fill = kOdGiFillNever;
  OdInt32 m_lineweight = -1;
  double m_linetypeScale = 1.0;
  double m_thickness = 0.0;
  int m_plotStyleType = 0;
  OdDbStub* m_plotStyle = nullptr;
  OdDbStub* m_material = nullptr;
  const OdGiMapper* m_mapper = nullptr;
  OdUInt32 m_transparency = OdGiTransparency::kByLayer;
};

// World geometry with a model transform stack; primitives go to the overridable operations.
class OdDbSinkGeometry : public OdGiWorldGeometry {
 public:
  void addRef() override {}
  void release() override {}

  OdGeMatrix3d modelToWorldMatrix() const override;
  OdGeMatrix3d worldToModelMatrix() const override;
  void beginModelTransform(const OdGeMatrix3d& xform) override;
  void beginModelTransformByNormal(const OdGeVector3d& normal) override;
  void endModelTransform() override;

  void drawCircle3pt(const OdGePoint3d&, const OdGePoint3d&, const OdGePoint3d&) override {}
  void drawCircle(const OdGePoint3d&, double, const OdGeVector3d&) override {}
  void drawCircularArc3pt(const OdGePoint3d&, const OdGePoint3d&, const OdGePoint3d&, OdGiArcType) override {}
  void drawCircularArc(const OdGePoint3d&, double, const OdGeVector3d&, const OdGeVector3d&, double,
                       OdGiArcType) override {}
  void drawPolyline(OdInt32, const OdGePoint3d*, const OdGeVector3d*, OdInt32) override {}
  void drawPolygon(OdInt32, const OdGePoint3d*) override {}
  void drawPline(const OdGiPolyline&, OdUInt32, OdUInt32) override {}
  void drawMesh(OdInt32, OdInt32, const OdGePoint3d*, const OdGiEdgeData*, const OdGiFaceData*,
                const OdGiVertexData*) override {}
  void drawShell(OdInt32, const OdGePoint3d*, OdInt32, const OdInt32*, const OdGiEdgeData*, const OdGiFaceData*,
                 const OdGiVertexData*) override {}
  void drawText(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, const OdChar*, OdInt32, bool,
                const OdGiTextStyle*) override {}
  void drawSimpleText(const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&, double, double, double,
                      const OdString&) override {}
  void drawXline(const OdGePoint3d&, const OdGePoint3d&) override {}
  void drawRay(const OdGePoint3d&, const OdGePoint3d&) override {}
  void drawNurbs(const OdGeNurbCurve3d&) override {}
  void drawEllipArc(const OdGeEllipArc3d&, const OdGePoint3d*, OdGiArcType) override {}
  // Nested drawables draw into the same sink.
  void drawNested(const OdGiDrawable* drawable) override;
  void beginClipBoundary(OdGiClipBoundary*) override {}
  void endClipBoundary() override {}
  void drawWorldLine(const OdGePoint3d[2]) override {}
  void drawImage(const OdGiBgraImageData&, const OdGePoint3d&, const OdGeVector3d&, const OdGeVector3d&,
                 int) override {}
  void drawEdge(const OdArray<OdGeCurve2d*>&) override {}
  void declareExtents(const OdGePoint3d*) override {}

  void setWorldDraw(OdGiWorldDraw* draw) { m_draw = draw; }
  OdGiWorldDraw* worldDraw() const { return m_draw; }

 private:
  std::vector<OdGeMatrix3d> m_transforms;  // model to world, innermost last
  OdGiWorldDraw* m_draw = nullptr;
};

// The world draw over a sink geometry and stored traits.
class OdDbSinkWorldDraw : public OdGiWorldDraw {
 public:
  OdDbSinkWorldDraw(OdDbSinkGeometry& geometry, OdGiRegenType regenType, OdGiContext* context = nullptr);
  void addRef() override {}
  void release() override {}

  OdGiRegenType regenerationKind() const override { return m_regenType; }
  bool regenAborted() const override { return false; }
  OdGiSubEntityTraits& entityTraits() const override { return m_traits; }
  OdGiGeometry& plainGeometry() const override { return m_geometry; }
  bool draggingNow() const override { return false; }
  double deviationFor(OdGiDeviationType, const OdGePoint3d&) const override { return 0.0; }
  OdUInt32 isolineCount() const override { return 4; }
  OdGiContext* drawContext() const override { return m_context; }
  OdGiWorldGeometry& worldGeometry() const override { return m_geometry; }

 private:
  OdDbSinkGeometry& m_geometry;
  mutable OdDbSinkTraits m_traits;
  OdGiRegenType m_regenType;
  OdGiContext* m_context;
};
