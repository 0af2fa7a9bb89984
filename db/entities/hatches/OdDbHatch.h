// OdDbHatch: a hatched or filled area. Only the fields a new hatch starts with so far.
#pragma once

#include <vector>
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/core/values/OdCmColor.h"
#include "db/core/xdata/OdResBuf.h"
#include "db/entities/OdDbContextDataRecord.h"
#include "gi/OdGiFill.h"
#include "gi/simplifier/OdGiHatchStrokes.h"
#include "platform/ge/OdGeMatrix2d.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector2d.h"
#include "platform/ge/OdGeVector3d.h"

// One boundary edge in the hatch plane, of the kind the files name (1 line, 2 circular arc,
// 3 elliptical arc, 4 spline).
class OdDbBlockReference;
class OdDbHatch;

struct OdDbHatchEdge {
  int kind = 1;
  OdGePoint2d start, end;  // line
  OdGePoint2d center;      // arcs
  OdGeVector2d majorAxis;  // elliptical arc
  double radius = 0.0, ratio = 1.0, startAngle = 0.0, endAngle = 0.0;
  bool counterClockwise = true;
  int degree = 3;  // spline
  bool rational = false, periodic = false;
  std::vector<double> knots, weights;
  std::vector<OdGePoint2d> controlPoints, fitPoints;
  OdGeVector2d startTangent, endTangent;
};

struct OdDbHatchLoop {
  enum Bits { kExternal = 1, kPolyline = 2, kDerived = 4, kTextbox = 8, kOutermost = 0x10 };
  OdInt32 flags = 0;
  // Polyline loops.
  bool hasBulges = false, closed = true;
  std::vector<OdGePoint2d> vertices;
  std::vector<double> bulges;
  // Edge loops.
  std::vector<OdDbHatchEdge> edges;
  std::vector<OdDbObjectId> sources;
  bool isPolyline() const { return (flags & kPolyline) != 0; }
};

// One pattern line as DWG files store it (angle, base, offset, counted dashes); shared by the
// hatch and the MPolygon, whose fill is a hatch.
OdHatchPatternLine odDbReadDwgPatternLine(OdDbDwgFiler* filer);

// The DWG form of a polyline loop's chain (bulge flag, closed flag, counted vertices) and of one
// edge of the kind `edge.kind` names (the writer's kind byte included); the extended data that
// keeps a hatch for old versions goes through them too.
void odDbReadHatchPolyline(OdDbDwgFiler* filer, OdDbHatchLoop& loop);
void odDbWriteHatchPolyline(OdDbDwgFiler* filer, const OdDbHatchLoop& loop);
void odDbReadHatchEdge(OdDbDwgFiler* filer, OdDbHatchEdge& edge);
void odDbWriteHatchEdge(OdDbDwgFiler* filer, const OdDbHatchEdge& edge);

class OdDbHatchImpl;
// Library lines (angles in radians, offsets across the line) placed in the hatch plane: turned
// by `rotation` about `origin` and scaled.
void odDbPlaceHatchPatternLines(OdHatchPattern& lines, const OdGePoint2d& origin, double scale,
                                double rotation);
// The lines of the record's pattern placed at `origin`; none for an unknown name or a scale of 0.
OdHatchPattern odDbHatchPatternLinesFor(const OdDbHatchImpl& impl, const OdGePoint2d& origin,
                                        bool metric);

class OdDbHatchImpl : public OdDbEntityImpl {
 public:
  // Provided: a record made with `new T()` then runs its member initialisers alone, without
  // zeroing the whole record first.
  OdDbHatchImpl() {}
  bool keepsContextData() const override { return true; }

  // The small fields side by side: a drawing holds a record per hatch, by the hundred thousand.
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  double m_elevation = 0.0;
  OdString m_patternName;
  int m_loopCount = 0;
  OdUInt8 m_associative = 1;
  OdUInt8 m_solidFill = 0;
  OdUInt8 m_gradient = 0;
  OdUInt8 m_patternDouble = 0;
  OdInt16 m_hatchStyle = 0;
  OdInt16 m_patternType = 0;
  OdUInt8 m_gradientOneColor = 1;
  // Whether the filed per-scale records were taken into memory.
  mutable OdDbScaleRecordsTaken m_scaleRecordsTaken;
  double m_patternAngle = 0.0;
  double m_patternScale = 1.0;
  double m_pixelSize = 0.0;
  std::vector<OdGePoint2d> m_seedPoints;
  OdString m_gradientName;
  double m_gradientShift = 0.0;
  double m_gradientTint = 0.0;
  std::vector<OdDbHatchLoop> m_loops;
  OdHatchPattern m_patternLines;
  std::vector<double> m_gradientValues;
  std::vector<OdCmColor> m_gradientColors;

  bool anyDerivedLoop() const;
  void repairGradientFill();
  // The pattern lines placed in the hatch plane: the kept ones, else built from the library (a
  // name's ",_I" or ",_O" left out) or the user-defined parameters and kept. A library pattern
  // needs the hatch in a database (122); an unknown name or a scale of 0 gives no lines.
  const OdHatchPattern& buildPatternLines(const OdDbObject* hatch);
  // The first 1010 point of the hatch's "ACAD" extended data, else the plane's origin.
  OdGePoint2d patternOrigin(const OdDbObject* hatch) const;
  // Moves everything the hatch holds in its plane by `xform`, which may scale unevenly (a copy
  // may): the plane follows the transformed normal.
  void transformBy(const OdGeMatrix3d& xform);
  // A solid fill from a file before R2004 marks the loops that repeat an earlier one (0x100).
  void composeForLoad(OdDbObject* object, int format, int version, OdDbAuditInfo* audit) override;
  // Marks with 0x100 every loop that traces the same segments as an earlier unmarked loop,
  // whichever way round and from whichever vertex.
  void markDuplicateLoops();
  // The area filled under the island style: 5 "Invalid input" when a loop crosses itself or no
  // loop counts.
  OdResult computeArea(double& area) const;

  // Versions before R2004 have no gradient fields: saving for one copies the first gradient
  // colour into the entity colour (up to R2000) and, with round-trip saving on, keeps the
  // gradient in the extension dictionary's round-trip xrecord.
  // The record's pattern lines, when it keeps any, become the hatch's own.
  OdResult applyContextForDecomposition(OdDbObject* entity, OdDbObjectContextData* context,
                                        OdDbObjectContextData* reference) override;
  void convertForSaveVersion(OdDbObject* object, int format, int version,
                             bool saveRoundTrip = true) override;
  void writeGradientRoundTrip(OdDbObject* object) const;
  // Takes a gradient kept by such a save back into the hatch and removes the xrecord. Damaged
  // data throws and leaves the hatch and the xrecord as they were.
  void convertAfterLoad(OdDbObject* object, int format, int version) override;
  void readGradientRoundTrip(OdDbObject* object);

  // The "ACAD" extended data that keeps the hatch on the block reference standing for it in
  // files before R14: "HATCH" with the pattern (and the boundary handles of an associative
  // hatch), then "R14_HATCH_DATA" with every field, loops and edges as extended-data items.
  OdResBufPtr buildHatchXdata(const OdDbObject* hatch) const;
  // The save conversion for a version before R14 (none above R13, after the gradient record of
  // versions before R2004): a block reference to a new anonymous block ("*U" solid, "*X"
  // otherwise) of the hatch's pieces, carrying that data when round-trip saving is on.
  OdDbObjectPtr buildRoundTripData(OdDbHatch* hatch, int version);
  // Rebuilds the hatch from such data (the reference's properties, placed by its insertion):
  // false when the data is not there or damaged (the hatch may then be half filled).
  bool setFromHatchXdata(OdDbHatch* hatch, OdResBuf* first, const OdDbBlockReference* reference);

 private:
  void readHatchXdata(OdDbHatch* hatch, OdResBuf* first, const OdDbBlockReference* reference);
};

// The edge-level operations the hatch's loop editing and transforms share.
namespace odDbHatchLoops {
// The curve c + u cos t + v sin t for t from `start` to `end` as an edge: an elliptical arc on
// its principal axes, or a circular arc when they are equal.
OdDbHatchEdge ellipticalEdge(const OdGePoint2d& center, const OdGeVector2d& u,
                             const OdGeVector2d& v, double start, double end);
// The start and end of an edge in the hatch plane.
OdGePoint2d edgeStart(const OdDbHatchEdge& edge);
OdGePoint2d edgeEnd(const OdDbHatchEdge& edge);
// The same curve run the other way.
void reverseEdge(OdDbHatchEdge& edge);
// Moves the loop by a 2D transform; an uneven one turns circular arcs into elliptical arcs and a
// polyline with bulges into an edge loop, since neither keeps its kind.
void transformLoop(OdDbHatchLoop& loop, const OdGeMatrix2d& xform);
// Checks that the loop closes and puts its edges in one chain, each taken the way it fits: 5
// "Invalid input" when no chain closes.
void chainEdges(OdDbHatchLoop& loop);
}  // namespace odDbHatchLoops

class OdDbHatch : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbHatch);

  // What stands for the hatch in a file of `version` (buildRoundTripData); null above R13.
  // The out values are always the null id and false.
  OdDbObjectPtr replacementForVersion(int version, OdDbObjectId& replacementId,
                                      bool& exchangeXData);

  // ---- fill kinds ----
  // 1 makes a gradient object (solid, predefined "SOLID"); anything else a hatch.
  void storeHatchObjectType(OdInt32 type);
  bool isGradientFill() const;
  // 4 for a hatch that is not a gradient object.
  void storeGradientName(const OdString& name);
  void storeGradientAngle(double angle);
  // Exactly two colours at 0.0 and 1.0: fewer, another count of values or other ends give 5,
  // more colours 3 (checked before 4 for a hatch that is not a gradient).
  void storeGradientColors(const std::vector<OdCmColor>& colors, const std::vector<double>& values);
  // The colour painted under a pattern ("HATCHBACKGROUNDCOLOR" extended data); none without.
  OdCmColor fetchBackgroundColor() const;
  void storeBackgroundColor(const OdCmColor& color);

  // ---- pattern (each change rebuilds the pattern lines) ----
  // A name ending ",_I" or ",_O" sets the island style 2 or 1 and is stored without it; "SOLID"
  // (type 1 only, 5 otherwise) makes a solid fill, chaining the edge loops. 304 when the new
  // pattern gives no lines (type and name stay stored).
  void assignPattern(OdInt16 type, const OdString& name);
  // 4 for a solid fill.
  void changePatternAngle(double angle);
  // The one scale-or-spacing value: 5 (scale) or 4 (spacing) for a solid fill.
  void changePatternScale(double scale);
  void changePatternSpacing(double spacing);
  // 5 unless user-defined, 4 for a solid fill.
  void storePatternDouble(bool isDouble);
  // A placed line (built when none are kept): 4 for a solid fill, 28 for a missing one.
  OdHatchPatternLine patternDefinitionAt(int index);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  // An annotative hatch's pattern at the viewport's annotation scale.
  void drawInViewportImpl(OdGiViewportDraw* viewportDraw) const override;

  // ---- loops (indexes from 0; a missing loop raises 28 "Invalid index") ----
  int numLoops() const;
  OdInt32 boundaryLoopKind(int index) const;
  // 4 "Not applicable" for a loop of the other kind.
  const std::vector<OdDbHatchEdge>& boundaryLoopEdges(int index) const;
  void boundaryLoopVertices(int index, std::vector<OdGePoint2d>& vertices,
                            std::vector<double>& bulges) const;
  // A type with the polyline bit raises 4. A solid fill needs the edges to close into one chain
  // (5 otherwise) and stores them chained.
  void addEdgeBoundaryLoop(OdInt32 type, const std::vector<OdDbHatchEdge>& edges);
  // A type without the polyline bit raises 4. A last vertex repeating the first is dropped; the
  // loop is closed.
  void addPolylineBoundaryLoop(OdInt32 type, const std::vector<OdGePoint2d>& vertices,
                               const std::vector<double>& bulges);
  // As above at `index`; the loop count appends, beyond it 28.
  void insertPolylineBoundaryLoop(int index, OdInt32 type, const std::vector<OdGePoint2d>& vertices,
                                  const std::vector<double>& bulges);
  // A loop made of the edges of boundary objects (their geometry in the hatch plane), chained
  // for a solid fill. An associative hatch keeps their ids and becomes their persistent reactor.
  // 5 when they give no edge (or do not close for a solid fill); 4 for a polyline type.
  void appendLoopFromObjects(OdInt32 type, const std::vector<OdDbObjectId>& ids);
  // 4 without loops, 28 for a missing one.
  void deleteBoundaryLoop(int index);
  bool associative() const;
  // Switching it off detaches the hatch from its boundary objects and forgets them.
  void storeAssociative(bool associative);
  // A new associative hatch becomes the persistent reactor of its boundary objects when it is
  // closed; one that cannot be opened makes it non-associative instead.
  void closeHook() override;
  OdInt16 hatchStyle() const;
  void storeHatchStyle(OdInt16 style);
  bool fetchSolidFill() const;
  // The area the hatch fills (holes taken away); 5 for a boundary that crosses itself.
  OdResult area(double& area) const;

  // HPCOLOR, HPLAYER (made when missing) and HPTRANSPARENCY replace the colour, layer and
  // transparency a new hatch took from the drawing's current ones.
  void applyDatabaseDefaultsHook(OdDbDatabase* database, bool propagate) override;

  // ---- plane and transforms ----
  OdResult planeOf(OdGePlane& plane) const override;
  bool isPlanar() const override { return true; }
  void objectCoordinateSystem(OdGeMatrix3d& xform) const override;
  // Uniform scales only (else 137); a mirror mirrors the pattern with the geometry.
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
  // Any matrix: a copy may be scaled unevenly.
  OdResult getTransformedCopyDefault(const OdGeMatrix3d& xform, OdDbEntityPtr& copy) const override;
  // The pattern strokes in the hatch plane, in the order the drawing gives them (their markers
  // count from 1 in that order); none for a solid or gradient fill.
  std::vector<OdGeHatchSegment> patternStrokes() const;
  // Selection by stroke: edge paths whose index is a stroke's marker. 5 for a fill, 189 for
  // another kind of path, 28 for a marker that names no stroke.
  OdResult getSubentPathsAtGsMarkerDefault(OdDb::SubentType type, OdGsMarker marker,
                                           const OdGePoint3d& pickPoint,
                                           const OdGeMatrix3d& viewXform,
                                           OdDbFullSubentPathArray& paths,
                                           const OdDbObjectIdArray* insertStack) const override;
  OdResult getGsMarkersAtSubentPathDefault(const OdDbFullSubentPath& path,
                                           OdGsMarkerArray& markers) const override;
  // The stroke as a line in world coordinates; null for anything else.
  OdDbEntityPtr subentityObjectDefault(const OdDbFullSubentPath& path) const override;
  // The drawing as entities: strokes as lines, each piece of a solid fill a solid.
  OdResult explodeDefault(OdRxObjectPtrArray& pieces) const override;

  OdDbHatchImpl* hatchImpl() const {
    return static_cast<OdDbHatchImpl*>(OdDbObjectImpl::getImpl(this));
  }

 protected:
  explicit OdDbHatch(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbHatchPtr = OdSmartPtr<OdDbHatch>;
