// OdDbDimension: the base of the dimensions. Every dimension record answers a constant kind code:
// rotated 0 (also the base), aligned 1, two-line angular 2, diametric 3, radial 4, three-point
// angular 5, ordinate 6 (the DXF dimension types), arc length 8, large radial 9.
#pragma once

#include <functional>
#include <memory>
#include <vector>
#include "db/core/OdDimensionInfo.h"
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/entities/OdDbContextDataRecord.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeScale3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdGiCommonDraw;
class OdGiGeometry;

class OdDbDimensionImpl : public OdDbEntityImpl {
 public:
  static OdDbDimensionImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbDimensionImpl*>(OdDbObjectImpl::getImpl(object));
  }
  // Provided: a record made with `new T()` then runs its member initialisers alone, without
  // zeroing the whole record first.
  OdDbDimensionImpl() {}
  bool keepsContextData() const override { return true; }

  virtual int dimensionKind() const { return 0; }
  // The shared part of a transform by a uniformly scaled orthogonal matrix: the normal, the
  // definition point, the text position with the elevation, the horizontal direction when
  // `alsoHorizontal`, the block placement (so the stored block follows the dimension) and every
  // per-scale record. Each kind adds its own points.
  virtual OdResult transformImpl(const OdGeMatrix3d& xform, bool alsoHorizontal);
  // The points the kind keeps per annotation scale, in the filing order of its per-scale record
  // (see OdDbDimensionContextData.h); answers their count (the base keeps none).
  virtual int contextPoints(OdGePoint3d* /*points*/) const { return 0; }
  // Takes those points, in the same order (a rebuild for one scale reads them from its record).
  virtual void setContextPoints(const OdGePoint3d* /*points*/) {}
  void composeForLoad(OdDbObject* object, int format, int version, OdDbAuditInfo* audit) override;
  // The record's block, text place, arrow flips and points become the dimension's own (a copy
  // made by a copy filer has no block of its own).
  OdResult applyContextForDecomposition(OdDbObject* entity, OdDbObjectContextData* context,
                                        OdDbObjectContextData* reference) override;
  // Before a save in an older version: what the version has no place for goes where its readers
  // keep it (OdDbDimensionVersions.cpp).
  void convertForSaveVersion(OdDbObject* object, int format, int version,
                             bool saveRoundTrip = true) override;

  // Bits of the DXF flag word (group 70) above the kind code.
  enum : OdUInt8 { kBlockReferencedOnce = 0x20, kOrdinateX = 0x40, kTextAtUserPosition = 0x80 };

  // The small fields side by side: a drawing holds a record per dimension, by the hundred
  // thousand, each also with a block of its own.
  OdGePoint3d m_textPosition;  // x, y in the dimension's plane; z is the elevation
  OdGePoint3d m_definingPoint;
  OdDbObjectId m_dimStyleId;
  OdDbObjectId m_blockId;
  OdString m_dimensionText;
  OdInt16 m_textAttachment = 0;
  OdInt16 m_lineSpacingStyle = 1;
  OdUInt8 m_flags = 0;
  OdUInt8 m_classVersion = 0;
  bool m_flipArrow1 = false;
  bool m_flipArrow2 = false;
  // Kept only by DWG files: bit 0x40 of the record's flag byte.
  bool m_dwgFlag40 = false;
  // Whether the filed per-scale records were taken into memory.
  mutable OdDbScaleRecordsTaken m_scaleRecordsTaken;
  double m_measurement = 0.0;

  // The fields nearly every dimension has at their defaults, kept with its block placement:
  // the normal (the z axis), the line spacing factor (1) and three angles in radians (0).
  const OdGeVector3d& normal() const { return m_apart ? m_apart->normal : kDefaults.normal; }
  double lineSpacingFactor() const {
    return m_apart ? m_apart->lineSpacingFactor : kDefaults.lineSpacingFactor;
  }
  double horizontalDirection() const { return m_apart ? m_apart->horizontalDirection : 0.0; }
  double obliqueAngle() const { return m_apart ? m_apart->obliqueAngle : 0.0; }
  double textRotation() const { return m_apart ? m_apart->textRotation : 0.0; }
  void setNormalField(const OdGeVector3d& normal);
  void setLineSpacingFactorField(double factor);
  void setHorizontalDirectionField(double angle);
  void setObliqueAngleField(double angle);
  void setTextRotationField(double angle);

  // Where the dimension block goes in the dimension's plane: its insertion point, its rotation
  // (radians) and its scale (the scale only DWG files keep). A block at the origin, neither
  // turned nor scaled, as nearly every dimension's is, keeps nothing apart.
  struct BlockPlacement {
    OdGePoint2d insertion;
    double rotation = 0.0;
    OdGeScale3d scale = OdGeScale3d(1.0, 1.0, 1.0);
  };
  const BlockPlacement& blockPlacement() const {
    return m_apart ? m_apart->placement : kDefaults.placement;
  }
  void setBlockInsertionPoint(const OdGePoint2d& point);
  void setBlockRotation(double rotation);
  void setBlockScale(const OdGeScale3d& scale);

 private:
  // What a dimension keeps apart, made when one of its fields leaves its default (-0.0 is
  // not one): a drawing holds a record per dimension, by the hundred thousand.
  struct Apart {
    BlockPlacement placement;
    OdGeVector3d normal = OdGeVector3d(0.0, 0.0, 1.0);  // constant: the defaults are made first
    double lineSpacingFactor = 1.0;
    double horizontalDirection = 0.0;
    double obliqueAngle = 0.0;
    double textRotation = 0.0;
  };
  static const Apart kDefaults;
  Apart& editApart();
  std::unique_ptr<Apart> m_apart;
};

class OdDbDimension : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbDimension);

  // The kind code of the dimension record (see above).
  int dimensionKind() const;
  OdDbObjectId dimensionBlockId() const;
  OdDbObjectId dimensionStyle() const;
  OdGePoint3d textPosition() const;
  OdString dimensionText() const;

  // Where the dimension block goes: plane-to-world of the normal, the translation to the block
  // insertion point at the elevation, the block scale, the block rotation about z.
  OdGeMatrix3d blockTransform() const;
  // The dimension block, when the id opens to a block table record that does not hold the
  // dimension itself; otherwise nothing.
  OdDbObjectPtr findDimBlock() const;

  // The variables the dimension is built with: its style's (the standard style's when its own
  // does not open as one, the defaults of the drawing's measurement without either), then its
  // own overrides ("DSTYLE" extended data). `skipped`, when given, is the number of overrides
  // left out as unusable.
  OdDimensionInfo effectiveDimensionVariables(int* skipped = nullptr) const;

  // A change of its dimension style reaches the dimension's watcher (OdDbEvalWatchers.h).
  void modified(const OdDbObject* object) override;
  // Closing a new or changed dimension of a drawing (not while the drawing is read, nor during
  // undo) builds its block again when the recompute module is loaded; a constraint's display is
  // built when drawn. From its first close its style tells it of its changes (until erased).
  void closeHook() override;

  // Drawing: the block nested under the block transform. A dimension without a block draws
  // nothing and tells the drawing context so.
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override;
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  // An annotative dimension draws the block of its record of the viewport's annotation scale.
  void drawInViewportImpl(OdGiViewportDraw* viewportDraw) const override;
  // The same through any pass (extents take the drawing's current annotation scale).
  void drawAtAnnotationScale(const OdGiCommonDraw* draw, OdGiGeometry& geometry) const;
  // A dimensional constraint (see isConstraintDimension): nothing while the drawing's
  // DYNCONSTRAINTDISPLAY is off; else, per viewport, a block built for that viewport alone in
  // RGB 186,186,186 with closed blank arrowheads and text 12 pixels high in simplex.shx.
  void drawConstraintDisplay(OdGiViewportDraw* viewportDraw) const;

  // Editing. A transform must be uniformly scaled and orthogonal (137 otherwise, nothing
  // changes); the dimension's points, plane, per-scale records, jag position and extended data
  // move with it, and its block is placed anew (then rebuilt, when the dimension is in a drawing
  // and the recompute module is loaded, as the measurement may have changed).
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
  // The entities of the dimension's block placed by the block transform; their by-block colour,
  // linetype and lineweight become the dimension's. A dimension without a block gives 5 "Invalid
  // input", as does the display of a dimensional constraint.
  OdResult explodeDefault(OdRxObjectPtrArray& pieces) const override;
  // A copy moved by the matrix, its block placement with it; it shows this dimension's block
  // (shared) until it gets one of its own.
  OdResult getTransformedCopyDefault(const OdGeMatrix3d& xform, OdDbEntityPtr& copy) const override;
  OdResult getCompoundObjectTransformDefault(OdGeMatrix3d& xform) const override;
  void objectCoordinateSystem(OdGeMatrix3d& xform) const override;
  bool isPlanar() const override { return true; }
  OdResult planeOf(OdGePlane& plane) const override;
  // The entity's checks, then the style reference (a style that does not open becomes the
  // standard one, with the drawing's current variables as overrides), the "DSTYLE" overrides,
  // angles above 1e10 (set to 0) and the text style of the text (the standard one when it has
  // none that opens).
  void auditObject(OdDbAuditInfo* auditInfo) override;
  // Whether the dimension stands for a dimensional constraint (its layer is "*ADSK_CONSTRAINTS").
  bool isConstraintDimension() const;

  // Per-scale records ("ACDB_ANNOTATIONSCALES"), filed ones taken into memory first: all of
  // them, in the order the dimension keeps them; and the current one (the drawing's current
  // annotation scale) when it exists and is not the default record, else null.
  std::vector<OdDbObjectContextDataPtr> scaleRecords() const;
  OdDbObjectContextData* currentScaleRecord() const;
  // Context-aware: the current scale's record's values when there is one (see above), else the
  // dimension's own.
  OdDbObjectId fetchDimBlockId() const;
  OdGePoint3d fetchTextPosition() const;  // world coordinates
  double fetchTextRotation() const;
  bool isTextAtDefaultPosition() const;
  bool fetchFlipArrow1() const;
  bool fetchFlipArrow2() const;

  // The groups every dimension record shares (subclass "AcDbDimension"); the kinds add theirs.
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbDimension(OdDbObjectImpl* impl) : OdDbEntity(impl) {}

  // A kind's reader of one group: answers true when the group was its own.
  using KindGroupReader = std::function<bool(int code)>;
  // The shared groups, then, when the kind's marker follows, the kind's groups up to the next
  // marker. Groups the kind does not take go to the entity's group reader when `othersToEntity`,
  // else they are dropped.
  OdResult readDxfWithKind(OdDbDxfFiler* filer, const OdChar* marker,
                           const KindGroupReader& kindGroup, bool othersToEntity);
  // The R12 record: the shared groups and the kind's, in any order.
  OdResult readDxfR12WithKind(OdDbDxfFiler* filer, const KindGroupReader& kindGroup);
  // Writes a point of an R12 record: files before AC1005 hold plane points only.
  static void writeR12Point(OdDbDxfFiler* filer, int code, const OdGePoint3d& point,
                            bool threeD = false);
  // Angles go to DXF in degrees.
  static double toDegrees(double radians);
  static double toRadians(double degrees);
  // A point read piecewise from an R12 record (x, y, z under code, code + 10, code + 20).
  static bool readR12Coordinate(OdDbDxfFiler* filer, int code, int pointCode, OdGePoint3d& point);

  // The radial and diametric kinds keep the same DXF groups: a chord point (15) and a leader
  // length (40) after their own marker.
  void writeChordDxfFields(OdDbDxfFiler* filer, const OdChar* marker, const OdGePoint3d& chordPoint,
                           double leaderLength) const;
  OdResult readChordDxfFields(OdDbDxfFiler* filer, const OdChar* marker, OdGePoint3d& chordPoint,
                              double& leaderLength);
  void writeChordDxfR12Fields(OdDbDxfFiler* filer, const OdGePoint3d& chordPoint,
                              double leaderLength) const;
  OdResult readChordDxfR12Fields(OdDbDxfFiler* filer, OdGePoint3d& chordPoint,
                                 double& leaderLength);
};
using OdDbDimensionPtr = OdSmartPtr<OdDbDimension>;
