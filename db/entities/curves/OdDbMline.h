// OdDbMline: a multiline, parallel element lines along a chain of vertices. The elements, their
// offsets, colours and linetypes, the caps, the joint lines and the fill come from the multiline
// style the entity refers to; the entity keeps per vertex the segment direction, the miter and,
// per element, the parameters that place the element line and its breaks.
#pragma once

#include <memory>
#include <vector>
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbMlineStyle;

struct OdDbMlineElementParams {
  std::vector<double> areaFill;  // kept and written back, never drawn
  // Item 0: distance along the miter from the vertex to the element line. Further items: break
  // parameters along the segment, pairs (start, end) of visible pieces; an odd count lets the
  // last piece run on into the next segment.
  std::vector<double> segment;
};

struct OdDbMlineVertex {
  OdGePoint3d position;
  OdGeVector3d direction;  // of the segment that starts here
  OdGeVector3d miter;      // points to the left of the direction
  std::vector<OdDbMlineElementParams> elements;
  // The vertex as it was before an edit moved it or its joint, kept only until the element
  // parameters are recomputed, so that breaks keep their places along the moved segments.
  std::shared_ptr<OdDbMlineVertex> saved;
};

class OdDbMlineImpl : public OdDbEntityImpl {
 public:
  static constexpr double kUnknownOffset = 1.7976931348623157e308;
  enum Flags : OdUInt16 {
    kHasVertices = 1,
    kClosed = 2,
    kSuppressStart = 4,
    kSuppressEnd = 8,
    kExplodeBare = 0x8000
  };
  enum Justification : OdUInt8 { kTop = 0, kZero = 1, kBottom = 2 };

  // The style, assigning the default style first when the entity has none; null when it cannot
  // be opened.
  OdSmartPtr<OdDbMlineStyle> openStyle(OdDbDatabase* db);
  // The offset of the line through the vertices, in style units (cached).
  double referenceOffset(const OdDbMlineStyle& style);
  // Directions, miters and, when the style's element count asks for them, default element
  // parameters, from the positions.
  void recompute(const OdDbMlineStyle& style);
  // After vertex `index` moved: it is put back into the plane, the directions arriving and
  // leaving and the miters of the joints they touch are recomputed, and those joints get
  // default element parameters with their breaks carried over from the saved copies. 4 without
  // vertices, 28 for an index outside them.
  void updateVertex(const OdDbMlineStyle& style, std::size_t index);
  OdGeVector3d miterOfVertex(const OdDbMlineStyle& style, std::size_t index) const;
  // Default element parameters for every vertex whose records do not match the style's
  // elements; then the breaks of moved vertices are carried over (`carryBreaks`).
  void defaultParameters(const OdDbMlineStyle& style);
  // Moves the break parameters of the vertices that hold a saved copy by how much their
  // segments grew or shrank, starting at the first of them whose records were just made anew,
  // and drops the copies.
  void carryBreaks(const std::vector<bool>& regenerated);
  // Saves a copy of vertex `index` unless it holds one already.
  void saveVertex(std::size_t index);
  // Takes the style's element count as the line count, recomputing when it changed.
  void syncLineCount(const OdDbMlineStyle& style);
  // Directions, miters and parameters anew, with the default style when there is none; nothing
  // when no style opens.
  void recomputeFromStyle(OdDbDatabase* db);
  bool isClosed() const { return (m_flags & kClosed) != 0; }

  double m_referenceOffset = kUnknownOffset;
  double m_scale = 1.0;
  OdGePoint3d m_basePoint;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  OdUInt16 m_flags = 0;
  OdUInt8 m_justification = kZero;
  OdUInt8 m_lineCount = 0;
  std::vector<OdDbMlineVertex> m_vertices;
  OdDbObjectId m_styleId;
};

// The id of the database's "Standard" multiline style, else of its first multiline style.
OdDbObjectId odDbDefaultMlineStyleId(OdDbDatabase* db);

class OdDbMline : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbMline);

  unsigned numVertices() const;
  // The origin for an index outside the vertices.
  OdGePoint3d vertexAt(int index) const;
  OdDbObjectId style() const;
  void setStyle(const OdDbObjectId& styleId);
  OdUInt8 justification() const;
  void setJustification(OdUInt8 justification);
  double scale() const;
  void setScale(double scale);
  OdUInt16 flags() const;
  void setFlags(OdUInt16 flags);
  OdGeVector3d normal() const;
  void setNormal(const OdGeVector3d& normal);
  // Moves a vertex (kept in the plane) and updates the joints next to it. 4 "Not applicable"
  // without vertices, 28 "Invalid index" for an index outside them.
  void moveVertexAt(int index, const OdGePoint3d& position);
  // The pieces as lines and arcs (no fill).
  OdResult explodeDefault(OdRxObjectPtrArray& pieces) const override;
  // Appends a vertex and recomputes directions, miters and element parameters.
  void appendVertex(const OdGePoint3d& position);

  void applyDatabaseDefaultsHook(OdDbDatabase* database, bool propagate) override;
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  void auditObject(OdDbAuditInfo* auditInfo) override;
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
  // 135 "Explode before transform" for a matrix that does not scale evenly.
  OdResult getTransformedCopyDefault(const OdGeMatrix3d& xform, OdDbEntityPtr& copy) const override;
  bool isPlanar() const override { return true; }
  // A multiline changed while open gets its directions, miters and element parameters
  // recomputed from its positions when it is closed (not while the drawing is being read, and
  // not for an undo).
  void closeHook() override;
  // Selection: the fill (face kind, marker -48) and the pieces of edge kind (cap arcs, element
  // lines, joint lines) by the markers the drawing gives them, kept in the path index as marker
  // + 48. 28 for an edge marker the multiline does not draw (5 for the face kind), 189 for
  // another kind.
  OdResult getSubentPathsAtGsMarkerDefault(OdDb::SubentType type, OdGsMarker marker,
                                           const OdGePoint3d& pickPoint,
                                           const OdGeMatrix3d& viewXform,
                                           OdDbFullSubentPathArray& paths,
                                           const OdDbObjectIdArray* insertStack) const override;
  OdResult getGsMarkersAtSubentPathDefault(const OdDbFullSubentPath& path,
                                           OdGsMarkerArray& markers) const override;

  OdDbMlineImpl* mlineImpl() const {
    return static_cast<OdDbMlineImpl*>(OdDbObjectImpl::getImpl(this));
  }

 protected:
  explicit OdDbMline(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbMlinePtr = OdSmartPtr<OdDbMline>;
