// The topology records of a model and the B-rep access interfaces they answer: a body owns a
// chain of lumps, a lump a chain of shells, a shell a chain of faces (and may own a wire), a
// face a chain of loops, a loop a ring of coedges; a coedge is one use of an edge, which joins
// two vertices, each on a point record.
//
// Every walk along next references stops after as many steps as the model has records, so a
// ring that never closes cannot hang a caller; the reader rejects such a model outright
// (checkLinks, ABException 2), and a reference to a record of the wrong kind (ABException 6).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>
#include "modeler/model/records/AcisEntity.h"
#include "modeler/model/topology/OdIBr.h"
#include "platform/ge/OdGeCurve3d.h"
#include "platform/ge/OdGeInterval.h"

class OdGePlane;

namespace ACIS {

class Body;
class Lump;
class Shell;
class Face;
class SurfaceDef;
class Loop;
class Coedge;
class Edge;
class Vertex;
class Point;
class Wire;
class Transform;
class CurveDef;

// The base of faces and edges: the colour attributes they carry. Kinds are chosen by a mask:
// 1 colour index, 2 true colour, 4 rgb colour. While the file's operation mode is 1 every
// operation answers false and changes nothing.
class ColoredEntity : public ENTITYPatTemplate {
 public:
  using ENTITYPatTemplate::ENTITYPatTemplate;
  // The first attribute of the kind in the chain gives the value; false when there is none.
  virtual bool colorIndex(std::uint16_t& index) const;
  virtual bool trueColor(std::uint32_t& color) const;
  virtual bool rgbColor(double& red, double& green, double& blue) const;
  // Gives the first colour attribute of each kind in the mask the value (an rgb one the packed
  // true colour) and attaches one where the kind is missing; with removeOthers, colour
  // attributes beyond those are removed. True when one was removed.
  virtual bool setColor(std::uint32_t trueColorValue, std::uint16_t index, bool removeOthers,
                        bool onlyWhenUncoloured, std::uint8_t mask);
  virtual bool hasColor(std::uint8_t mask) const;
  // Removes and destroys every colour attribute of a kind in the mask; true when one was.
  virtual bool removeColor(std::uint8_t mask);
  // Takes the attribute out of the chain and the file's table and destroys it; answers the
  // record number it had.
  int removeAttribute(Attrib* attribute);

  // The first attribute of the chain that is a T, or none.
  template <class T>
  T* firstAttributeOf() const;

  // The record's own answers, for the B-rep access (whose edge `hasColor` shares the name).
  bool hasColorAttribute(std::uint8_t kinds) const { return ColoredEntity::hasColor(kinds); }
  bool ownTrueColor(std::uint32_t& color) const { return ColoredEntity::trueColor(color); }
  bool ownColorIndex(std::uint16_t& index) const { return ColoredEntity::colorIndex(index); }

 protected:
  bool operationLocked() const;
  // The attributes of the chain in order; ABException 6 for a chain that does not end.
  std::vector<Attrib*> attributeChain() const;
};

template <class T>
T* ColoredEntity::firstAttributeOf() const {
  if (operationLocked()) return nullptr;
  for (Attrib* attribute : attributeChain())
    if (T* typed = recordAs<T>(attribute)) return typed;
  return nullptr;
}

class Body : public ENTITYPatTemplate, public OdIBrBrep {
 public:
  using ENTITYPatTemplate::ENTITYPatTemplate;
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int) const override { return "body"; }
  RecordFamily recordFamily() const override { return RecordFamily::kBody; }
  void resolvePointers(bool collect) override;
  void checkLinks() const override;

  Lump* lump() const { return m_lump.as<Lump>(file()); }
  Wire* wire() const { return m_wire.as<Wire>(file()); }
  AUXPointer& lumpCell() { return m_lump; }
  AUXPointer& wireCell() { return m_wire; }
  AUXPointer& transformCell() { return m_transform; }
  Transform* transform() const;
  // Places the body by the matrix, applied after its present placement; a body without a
  // transform record gets one.
  void setBodyTransform(const OdGeMatrix3d& matrix);
  void setLump(Lump* lump);
  // Every lump has one shell with one face, and that face lies on a plane.
  bool isPlanarSheet() const;
  // Makes this a one-face body: a plane surface record from the platform plane, a face on it
  // holding the loop chain, a shell and a lump around it. ABException 1 when a record cannot
  // be made.
  void makePlaneBody(Loop* firstLoop, const OdGePlane& plane);

  OdIBrFile* getFile() const override;
  bool isPlaceholder() const override { return false; }
  // The transform record's matrix, scaled by its factor; false without one.
  bool getTransform(OdGeMatrix3d& matrix) const override;

 private:
  AUXPointer m_lump;
  AUXPointer m_wire;
  AUXPointer m_transform;
};

class Lump : public ENTITYPatTemplate, public OdIBrComplex {
 public:
  using ENTITYPatTemplate::ENTITYPatTemplate;
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int) const override { return "lump"; }
  RecordFamily recordFamily() const override { return RecordFamily::kLump; }
  void resolvePointers(bool collect) override;
  void checkLinks() const override;

  Lump* nextLump() const { return m_nextLump.as<Lump>(file()); }
  Shell* shell() const { return m_shell.as<Shell>(file()); }
  Body* body() const { return m_body.as<Body>(file()); }
  AUXPointer& nextLumpCell() { return m_nextLump; }
  AUXPointer& shellCell() { return m_shell; }
  AUXPointer& bodyCell() { return m_body; }
  void setShell(Shell* shell);
  void insertLumpAfter(Lump* other);

  OdIBrFile* getFile() const override;
  bool isPlaceholder() const override { return false; }
  OdIBrShell* nextShell(OdIBrShell* first, OdIBrShell*& current) override;

 private:
  AUXPointer m_nextLump;
  AUXPointer m_shell;
  AUXPointer m_body;
};

class Shell : public ENTITYPatTemplate, public OdIBrShell {
 public:
  using ENTITYPatTemplate::ENTITYPatTemplate;
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int) const override { return "shell"; }
  RecordFamily recordFamily() const override { return RecordFamily::kShell; }
  void resolvePointers(bool collect) override;
  void checkLinks() const override;

  Shell* nextShell() const { return m_nextShell.as<Shell>(file()); }
  Face* face() const { return m_face.as<Face>(file()); }
  Wire* wire() const { return m_wire.as<Wire>(file()); }
  Lump* lump() const { return m_lump.as<Lump>(file()); }
  ENTITY* subshell() const { return m_subshell.target(file()); }
  AUXPointer& nextShellCell() { return m_nextShell; }
  AUXPointer& faceCell() { return m_face; }
  AUXPointer& lumpCell() { return m_lump; }

  OdIBrFile* getFile() const override;
  bool isPlaceholder() const override { return false; }
  OdIBrComplex* getComplex() const override;
  OdIBrFace* nextFace(OdIBrFace* first, OdIBrFace*& current) override;

 private:
  AUXPointer m_nextShell;
  AUXPointer m_subshell;
  AUXPointer m_face;
  AUXPointer m_wire;
  AUXPointer m_lump;
};

class Face : public ColoredEntity, public OdIBrFace {
 public:
  using ColoredEntity::ColoredEntity;
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int) const override { return "face"; }
  RecordFamily recordFamily() const override { return RecordFamily::kFace; }
  void resolvePointers(bool collect) override;
  void checkLinks() const override;

  Face* nextFace() const { return m_nextFace.as<Face>(file()); }
  Loop* loop() const { return m_loop.as<Loop>(file()); }
  Shell* shell() const { return m_shell.as<Shell>(file()); }
  ENTITY* subshell() const { return m_subshell.target(file()); }
  // The surface record, and its definition (none for a record of a kind not built here).
  ENTITY* surface() const { return m_surface.target(file()); }
  SurfaceDef* surfaceDefinition() const;
  AUXPointer& nextFaceCell() { return m_nextFace; }
  AUXPointer& loopCell() { return m_loop; }
  AUXPointer& shellCell() { return m_shell; }
  AUXPointer& subshellCell() { return m_subshell; }
  AUXPointer& surfaceCell() { return m_surface; }
  bool isReversed() const { return m_sense; }
  bool isDoubleSided() const { return m_sides; }
  void setSided(bool doubleSided) { m_sides.set(doubleSided); }
  void setReversed(bool reversed) { m_sense.set(reversed); }
  void setShell(Shell* shell);
  void insertFaceAfter(Face* other);
  // The face's number in the model's face list, kept in the record's own word.
  int listIndex() const { return m_ownWord; }
  void setListIndex(int index) { m_ownWord = index; }
  // The parameter box of a face on an unbounded surface, worked out from its boundary on the
  // first surface request and kept: both ranges of a plane face, the axial (u) range of a
  // cone or cylinder face; unbounded otherwise.
  OdGeInterval uRange() const {
    return m_uBounded ? OdGeInterval(m_uLower, m_uUpper, 1e-12) : OdGeInterval(1e-12);
  }
  OdGeInterval vRange() const {
    return m_vBounded ? OdGeInterval(m_vLower, m_vUpper, 1e-12) : OdGeInterval(1e-12);
  }
  // For each direction the boundary point furthest along it (first of equals wins): straight
  // edges give their vertices, ellipse edges their ends and own extremes, NURBS edges
  // their control points, other edges their start vertex. A point stays unset when no edge
  // gives one.
  void boundaryExtremes(const OdGeVector3d* directions, int count, OdGePoint3d* points) const;

  OdIBrFile* getFile() const override;
  bool isPlaceholder() const override { return false; }
  int getSubentityId(int& type, int& index) const override;
  bool getSurfaceAsNurb(OdGeNurbSurface& surface) override;
  OdGeSurface* getSurface() override;
  bool getSurfaceType(int& kind) const override;
  bool getOrientToSurface() const override { return !m_sense; }
  OdIBrShell* getShell() const override;
  OdIBrLoop* nextLoop(OdIBrLoop* first, OdIBrLoop*& current) override;
  bool getTrueColor(std::uint32_t& color) const override { return ownTrueColor(color); }
  bool getColorIndex(std::uint16_t& index) const override { return ownColorIndex(index); }
  bool getMaterial(std::uint64_t& material) const override;
  bool getMaterialMapper(OdGeMatrix3d& transform, std::uint8_t& projection, std::uint8_t& tiling,
                         std::uint8_t& autoTransform) const override;

 private:
  void ensurePlaneParamBox();
  void ensureConeAxialRange();

  // The parameter box worked out on the first request, as bounds (the lower first) and flags:
  // not two platform intervals, whose tolerance here is always 1e-12, as every face holds one.
  void setURange(double low, double high) {
    m_uLower = std::min(low, high), m_uUpper = std::max(low, high), m_uBounded = true;
  }
  void setVRange(double low, double high) {
    m_vLower = std::min(low, high), m_vUpper = std::max(low, high), m_vBounded = true;
  }

  AUXLogicalReverse m_sense;
  AUXLogicalSided m_sides;
  bool m_uBounded = false;
  bool m_vBounded = false;
  AUXPointer m_nextFace;
  AUXPointer m_loop;
  AUXPointer m_shell;
  AUXPointer m_subshell;
  AUXPointer m_surface;
  double m_uLower = 0.0, m_uUpper = 0.0, m_vLower = 0.0, m_vUpper = 0.0;
};

class Loop : public ENTITYPatTemplate, public OdIBrLoop {
 public:
  using ENTITYPatTemplate::ENTITYPatTemplate;
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int) const override { return "loop"; }
  RecordFamily recordFamily() const override { return RecordFamily::kLoop; }
  void resolvePointers(bool collect) override;
  void checkLinks() const override;

  Loop* nextLoop() const { return m_nextLoop.as<Loop>(file()); }
  Coedge* coedge() const { return m_coedge.as<Coedge>(file()); }
  Face* face() const { return m_face.as<Face>(file()); }
  AUXPointer& nextLoopCell() { return m_nextLoop; }
  AUXPointer& coedgeCell() { return m_coedge; }
  AUXPointer& faceCell() { return m_face; }
  // The first coedge at which following next references begins to repeat (the ring past any
  // tail); null when the walk reaches a null next.
  Coedge* startCoedge() const;
  void setCoedgeRing(Coedge* coedge);
  void setFace(Face* face);
  void appendLoop(Loop* loop);
  bool hasVertex(const Vertex* vertex) const;
  Coedge* coedgeStartingAt(const Vertex* vertex) const;
  Coedge* coedgeOnEdge(const Edge* edge) const;

  OdIBrFile* getFile() const override;
  bool isPlaceholder() const override { return false; }
  OdIBrFace* getFace() const override;
  OdIBrCoedge* nextCoedge(OdIBrCoedge* first, OdIBrCoedge*& current) override;
  OdIBrVertex* nextVertex(OdIBrVertex* first, OdIBrVertex*& current) override;
  OdIBrCoedge* coedgeOfEdge(OdIBrEdge* edge) const override;
  OdGeNurbCurve2d* newParamCurve(OdIBrCoedge* coedge) const override;
  bool getParamCurve(OdIBrCoedge* coedge, OdGeNurbCurve2d& curve) const override;
  OdGeCurve3d* newOrientedCurve(OdIBrCoedge* coedge) const override;
  bool getOrientedCurve(OdIBrCoedge* coedge, OdGeCurve3d& curve) const override;
  bool getEdgeOrientToLoop(OdIBrCoedge* coedge) const override;

 private:
  AUXPointer m_nextLoop;
  AUXPointer m_coedge;
  AUXPointer m_face;
  mutable Coedge* m_startCoedge = nullptr;
};

class Coedge : public ENTITYPatTemplate, public OdIBrCoedge {
 public:
  using ENTITYPatTemplate::ENTITYPatTemplate;
  // A ring of one on the edge, added to the edge's partner ring.
  Coedge(File* file, Edge* edge, bool reversed);
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int) const override { return "coedge"; }
  RecordFamily recordFamily() const override { return RecordFamily::kCoedge; }
  void resolvePointers(bool collect) override;
  void checkLinks() const override;

  Coedge* next() const { return m_next.as<Coedge>(file()); }
  Coedge* previous() const { return m_previous.as<Coedge>(file()); }
  Coedge* partner() const { return m_partner.as<Coedge>(file()); }
  Edge* edge() const { return m_edge.as<Edge>(file()); }
  // The owner: a loop or a wire (each answers null for the other kind).
  Loop* loop() const;
  Wire* wire() const;
  ENTITY* pcurve() const { return m_pcurve.target(file()); }
  AUXPointer& nextCell() { return m_next; }
  AUXPointer& previousCell() { return m_previous; }
  AUXPointer& partnerCell() { return m_partner; }
  bool isForward() const { return !isReversed(); }
  // The sense, kept in the edge link's first spare flag.
  bool isReversed() const { return m_edge.spareFlag(0); }
  // The edge's end vertex when reversed, else its start vertex; ABException 2 without edge.
  Vertex* startVertex() const;
  // The edge's Ge curve: modes 0 and 1 as the edge makes it, mode 2 running the way this
  // coedge runs around its loop. Null without edge or curve.
  std::unique_ptr<OdGeCurve3d> orientedCurve(int mode) const;
  bool orientedCurveInto(OdGeCurve3d& curve, int mode) const;
  void linkAfter(Coedge* other);
  Loop* setLoop(Loop* loop);
  // A new parameter-curve record on the interpolated curve's parameter-space curve, in this
  // coedge's sense, as this coedge's pcurve. ABException 1 when it cannot be made.
  void attachParamCurve(ENTITY* curve);
  // The integer after the owner from version 21800, kept in the record's own word.
  std::int32_t ownerTail() const { return m_ownWord; }

  OdIBrFile* getFile() const override;
  bool isPlaceholder() const override { return false; }
  OdIBrEdge* getEdge() const override;
  OdIBrLoop* getLoop() const override;
  OdIBrCoedge* nextPartner(OdIBrCoedge* first, OdIBrCoedge*& current) override;

 private:
  AUXPointer m_next;
  AUXPointer m_previous;
  AUXPointer m_partner;
  AUXPointer m_edge;
  // The data's one owner field, a loop or a wire.
  AUXPointer m_owner;
  AUXPointer m_pcurve;
  void setSense(bool reversed) { m_edge.setSpareFlag(0, reversed); }
};

class Edge : public ColoredEntity, public OdIBrEdge {
 public:
  using ColoredEntity::ColoredEntity;
  // A builder's edge: the vertices take this edge as theirs.
  Edge(File* file, ENTITY* curve, Vertex* start, Vertex* end, bool reversed);
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int) const override { return "edge"; }
  RecordFamily recordFamily() const override { return RecordFamily::kEdge; }
  void resolvePointers(bool collect) override;
  void checkLinks() const override;

  Vertex* startVertex() const { return m_start.as<Vertex>(file()); }
  Vertex* endVertex() const { return m_end.as<Vertex>(file()); }
  Coedge* coedge() const { return m_coedge.as<Coedge>(file()); }
  // The curve record; null for a point edge.
  ENTITY* curve() const { return m_curve.target(file()); }
  // The curve record's definition; null without curve or for a curve kind not known here.
  CurveDef* curveDefinition() const;
  AUXPointer& coedgeCell() { return m_coedge; }
  // The sense and whether the parameters are known: the start vertex link's spare flags.
  bool isReversed() const { return m_start.spareFlag(0); }
  double startParam() const { return m_startParam; }
  double endParam() const { return m_endParam; }
  bool paramsKnown() const { return m_start.spareFlag(1); }
  // The convexity word as read ("unknown" by default).
  std::string_view convexity() const;
  void setConvexity(std::string_view text);
  void setCoedge(Coedge* coedge);
  void addCoedge(Coedge* coedge);
  int coedgeCount() const;
  bool isPointEdge() const;
  bool hasVertex(const Vertex* vertex) const;
  // The parameter range of the edge from its vertices on the curve, moved by whole periods
  // into the curve's range; (0, 0) without a curve definition. Never throws.
  void computeEdgeRange();
  // The Ge kind of the curve: 23 straight, 17 ellipse, 42 an interpolated curve with a NURBS
  // form, 54 any other curve and no curve.
  int curveKind() const;
  // A new Ge curve over the edge's range: mode 0 in the curve's direction, mode 1 from the
  // start vertex to the end vertex. A closed edge gives the whole curve. Null without curve,
  // for another mode, or when the curve definition fails.
  std::unique_ptr<OdGeCurve3d> edgeCurve(int mode) const;
  // The same into the caller's curve, which must be of the curve's Ge kind.
  bool edgeCurveInto(OdGeCurve3d& curve, int mode) const;
  // The edge's number in the model's edge list, kept in the record's own word.
  int listIndex() const { return m_ownWord; }
  void setListIndex(int index) { m_ownWord = index; }

  OdIBrFile* getFile() const override;
  bool isPlaceholder() const override { return false; }
  int getSubentityId(int& type, int& index) const override;
  OdIBrVertex* getVertex1() const override;
  OdIBrVertex* getVertex2() const override;
  int getCurveType() const override { return curveKind(); }
  int getCurveWithStatus(OdGeCurve3d*& curve) const override;
  // The caller owns the curve.
  OdGeCurve3d* getCurve() const override { return edgeCurve(0).release(); }
  bool getCurveInto(OdGeCurve3d& curve) const override { return edgeCurveInto(curve, 0); }
  bool getOrientToCurve() const override { return !isReversed(); }
  OdIBrCoedge* nextCoedge(OdIBrCoedge* first, OdIBrCoedge*& current) override;
  bool hasColor(std::uint8_t kinds) const override { return hasColorAttribute(kinds); }
  bool getTrueColor(std::uint32_t& color) const override;
  bool getColorIndex(std::uint16_t& index) const override { return ownColorIndex(index); }

 private:
  // 0 straight, 1 ellipse, 2 interpolated, -1 another kind or none.
  int curveRecordKind() const;

  void setSense(bool reversed) { m_start.setSpareFlag(0, reversed); }
  void setParamsKnown() { m_start.setSpareFlag(1, true); }
  // The convexity as one of the words writers use (kConvexityWords), or a text of its own kept
  // with the record's rare parts: every edge has one, nearly always a common word. Its number
  // (below 8) is kept in the spare flags of the end vertex and coedge links, so that the small
  // fields take no word of their own: a model holds many edges, and the allocator rounds each
  // up to its next size.
  std::uint8_t convexityWord() const {
    return std::uint8_t(int(m_end.spareFlag(0)) | int(m_end.spareFlag(1)) << 1 |
                        int(m_coedge.spareFlag(0)) << 2);
  }
  void setConvexityWord(std::uint8_t word) {
    m_end.setSpareFlag(0, word & 1);
    m_end.setSpareFlag(1, word & 2);
    m_coedge.setSpareFlag(0, word & 4);
  }
  double m_startParam = 0.0;
  double m_endParam = 1.0;
  AUXPointer m_start;
  AUXPointer m_end;
  AUXPointer m_coedge;
  AUXPointer m_curve;
};

class Point : public ENTITYPatTemplate {
 public:
  using ENTITYPatTemplate::ENTITYPatTemplate;
  Point(File* file, const OdGePoint3d& position) : ENTITYPatTemplate(file), m_position(position) {}
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int) const override { return "point"; }
  RecordFamily recordFamily() const override { return RecordFamily::kPoint; }

  const OdGePoint3d& position() const { return m_position; }
  void setPosition(const OdGePoint3d& position) { m_position = position; }

 private:
  OdGePoint3d m_position;
};

class Vertex : public ENTITYPatTemplate, public OdIBrVertex {
 public:
  using ENTITYPatTemplate::ENTITYPatTemplate;
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int) const override { return "vertex"; }
  RecordFamily recordFamily() const override { return RecordFamily::kVertex; }
  void resolvePointers(bool collect) override;
  void checkLinks() const override;

  Edge* edge() const { return m_edge.as<Edge>(file()); }
  Point* point() const { return m_point.as<Point>(file()); }
  AUXPointer& edgeCell() { return m_edge; }
  void setEdge(Edge* edge);
  void setPoint(Point* point);
  // The point record's position; ABException 2 without a point.
  OdGePoint3d position() const;
  // Which end of its edge the vertex is (0 start, 1 end, 2 either or not said), as read from
  // version 21200: kept in the edge link's spare flags, any other number read with the record's
  // parts as read.
  std::int32_t endIndex() const;
  // The vertex's number in the model's vertex list, kept in the record's own word.
  int listIndex() const { return m_ownWord; }
  void setListIndex(int index) { m_ownWord = index; }

  OdIBrFile* getFile() const override;
  bool isPlaceholder() const override { return false; }
  int getSubentityId(int& type, int& index) const override;
  OdGePoint3d& getPoint(OdGePoint3d& point) const override;
  OdIBrEdge* nextEdge(OdIBrEdge* first, OdIBrEdge*& current) override;
  OdIBrLoop* nextLoop(OdIBrLoop* first, OdIBrLoop*& current) override;
  // The parameters of the vertex's position on the surface of the loop's face; false when the
  // loop is not a model loop or its face gives no surface.
  bool getParamOnLoop(OdGePoint2d& parameters, OdIBrLoop* loop) const override;

 private:
  std::int32_t computedEndIndex() const;
  void setEndIndex(std::int32_t index);
  AUXPointer m_edge;
  AUXPointer m_point;
};

// A new point record at the position and a vertex on it.
Vertex* acisNewVertexAt(File* file, const OdGePoint3d& position);

class Wire : public ENTITYPatTemplate {
 public:
  using ENTITYPatTemplate::ENTITYPatTemplate;
  void readFields(AUXStreamIn& in) override;
  void writeFields(AUXStreamOut& out) override;
  std::string typeName(int) const override { return "wire"; }
  RecordFamily recordFamily() const override { return RecordFamily::kWire; }
  void resolvePointers(bool collect) override;
  void checkLinks() const override;

  Wire* nextWire() const { return m_nextWire.as<Wire>(file()); }
  Coedge* coedge() const { return m_coedge.as<Coedge>(file()); }
  bool containment() const { return m_containment; }

 private:
  AUXPointer m_nextWire;
  AUXPointer m_coedge;
  AUXPointer m_third;
  AUXPointer m_fourth;
  AUXLogicalContainment m_containment;
};

// The most steps a walk along next references takes in a model: its record count, at least 1.
int acisWalkLimit(const File* file);

}  // namespace ACIS
