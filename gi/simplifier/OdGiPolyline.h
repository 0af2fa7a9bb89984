// A lightweight polyline as the conveyor carries it: a chain of straight and circular-arc
// segments in one plane (given by a normal and an elevation), with an optional thickness and
// either one constant width or a start and end width per segment. The database polyline and
// the metafile's stored polyline implement it.
#pragma once

#include "platform/ge/OdGeCircArc2d.h"
#include "platform/ge/OdGeCircArc3d.h"
#include "platform/ge/OdGeLineSeg2d.h"
#include "platform/ge/OdGeLineSeg3d.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGeVector3d.h"
#include "platform/kernel/OdRxMembers.h"
#include "platform/kernel/OdRxObject.h"

class OdGiPolyline : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdGiPolyline);

  enum SegType { kLine = 0, kArc = 1, kCoincident = 2, kPoint = 3, kEmpty = 4 };

  virtual unsigned int numVerts() const = 0;
  virtual bool isClosed() const = 0;
  virtual OdGeVector3d normal() const = 0;
  virtual double thickness() const = 0;
  // The width of every segment; 0 when segments carry their own widths.
  virtual double getConstantWidth() const = 0;
  virtual bool hasWidth() const = 0;
  // The linetype pattern runs on through the vertices instead of starting afresh at each.
  virtual bool hasPlinegen() const { return false; }
  virtual double elevation() const = 0;
  // kLine, kArc, kCoincident (both ends coincide), kPoint (the end of an open polyline),
  // kEmpty (index out of range).
  virtual SegType segType(unsigned int index) const = 0;
  virtual void getLineSegAt(unsigned int index, OdGeLineSeg3d& line) const = 0;
  virtual void getLineSegAt(unsigned int index, OdGeLineSeg2d& line) const = 0;
  // In world coordinates (elevation and normal applied).
  virtual void getArcSegAt(unsigned int index, OdGeCircArc3d& arc) const = 0;
  virtual void getArcSegAt(unsigned int index, OdGeCircArc2d& arc) const = 0;
  virtual void getPointAt(unsigned int index, OdGePoint2d& point) const = 0;
  virtual double getBulgeAt(unsigned int index) const = 0;
  // Full widths at the segment's start and end.
  virtual void getWidthsAt(unsigned int index, double& startWidth, double& endWidth) const = 0;
  // The object the polyline was drawn from, or null.
  virtual OdRxObject* sourceObject() const { return nullptr; }
};
using OdGiPolylinePtr = OdSmartPtr<OdGiPolyline>;
