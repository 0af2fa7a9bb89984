// A lightweight polyline copied into a value: one segment entry per vertex (an open polyline
// gets a closing entry from its last vertex to its first, so there are always as many entries
// as vertices) and the scalar answers of the source. Recordings and metafiles keep polylines
// this way; it answers the polyline queries from its copy.
#pragma once

#include <vector>
#include "gi/simplifier/OdGiPolyline.h"
#include "platform/kernel/OdRxObjectImpl.h"

class OdGiRPlPlineProc : public OdStaticRxObject<OdGiPolyline> {
 public:
  struct Segment {
    OdInt32 type = 0;  // OdGiPolyline::SegType
    OdInt32 padding = 0;
    OdGePoint2d start, end;
    double bulge = 0.0, startWidth = 0.0, endWidth = 0.0;
  };

  OdGiRPlPlineProc() = default;
  // Copies every answer of `source`.
  explicit OdGiRPlPlineProc(const OdGiPolyline& source) { assignFrom(source); }
  void assignFrom(const OdGiPolyline& source);

  std::vector<Segment> segments;
  bool closed = false;
  OdGeVector3d normalVector = OdGeVector3d::kZAxis;
  double thicknessValue = 0.0;
  double constantWidth = 0.0;
  bool plinegen = false;
  double elevationValue = 0.0;
  bool segmentWidths = false;

  unsigned int numVerts() const override { return static_cast<unsigned>(segments.size()); }
  bool isClosed() const override { return closed; }
  OdGeVector3d normal() const override { return normalVector; }
  double thickness() const override { return thicknessValue; }
  double getConstantWidth() const override { return constantWidth; }
  bool hasWidth() const override { return segmentWidths; }
  bool hasPlinegen() const override { return plinegen; }
  double elevation() const override { return elevationValue; }
  SegType segType(unsigned int index) const override;
  void getLineSegAt(unsigned int index, OdGeLineSeg3d& line) const override;
  void getLineSegAt(unsigned int index, OdGeLineSeg2d& line) const override;
  void getArcSegAt(unsigned int index, OdGeCircArc3d& arc) const override;
  void getArcSegAt(unsigned int index, OdGeCircArc2d& arc) const override;
  void getPointAt(unsigned int index, OdGePoint2d& point) const override;
  double getBulgeAt(unsigned int index) const override;
  void getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const override;

 private:
  const Segment& at(unsigned int index) const;
};
