// OdDbBlockReference ("INSERT"): places a block table record in the drawing with an insertion
// point, three scale factors, a rotation about its normal and the normal, and owns a list of
// attributes closed by a SEQEND entity. The insertion matrix maps block coordinates to world
// coordinates; the block's base point lands on the insertion point.
#pragma once

#include <string_view>
#include <vector>
#include "db/core/entity/OdDbEntity.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/entities/OdDbContextDataRecord.h"
#include "db/entities/polylines/OdEntitySeqEndContainer.h"
#include "platform/ge/OdGe.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePlane.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeScale3d.h"
#include "platform/ge/OdGeVector3d.h"

class OdDbAuditInfo;
class OdDbBlockReference;
class OdDbSequenceEnd;

class OdDbBlockReferenceImpl : public OdDbEntityImpl {
 public:
  static constexpr std::u16string_view kDxfSubclass = u"AcDbBlockReference";
  // Provided: a record made with `new T()` then runs its member initialisers alone, without
  // zeroing the whole record first.
  OdDbBlockReferenceImpl() {}
  bool keepsContextData() const override { return true; }

  static OdDbBlockReferenceImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbBlockReferenceImpl*>(OdDbObjectImpl::getImpl(object));
  }

  // The position in the object coordinate system of the normal (unchanged for (0, 0, 1)).
  OdGePoint3d positionInOcs() const;
  // Sets the position from a point given in the object coordinate system.
  void setPositionFromOcs(const OdGePoint3d& ocsPoint);

  // The inserted block: the held record when there is one, else the record of the id opened for
  // read; null when neither opens as a block table record.
  OdDbObjectPtr openBlockRecord() const;
  bool isAnnotative() const;
  // The place, turn and size of a per-scale record become the reference's own.
  OdResult applyContextForDecomposition(OdDbObject* entity, OdDbObjectContextData* context,
                                        OdDbObjectContextData* reference) override;
  // Block coordinates to world: Rot(rotation about the normal) x Frame(normal) x Scale, with the
  // insertion point as translation, then the base point moved to the origin.
  OdGeMatrix3d blockTransform() const;
  // The same with the place, turn and size of one annotation scale's record (the position in the
  // object coordinate system of the normal).
  OdGeMatrix3d blockTransformAt(const OdGePoint3d& ocsPosition, double rotation,
                                const OdGeScale3d& scale) const;

  // Stores a new block record id, moving the reference from the old record's list of
  // references to the new one's (owner: the reference itself).
  void setBlockRecordId(OdDbObject* owner, const OdDbObjectId& id);

  // Repairs scale factors read from a file: every factor outside (1e-15, 1e99), NaN included,
  // becomes 1.0; reported to the audit information, or as a warning without one. An audit that
  // does not fix (`repair` false) only reports. The warning goes to the host of the reference's
  // database, or of `readingInto` for a reference read outside one. Answers whether the factors
  // were bad.
  bool fixScaleFactors(OdDbObject* owner, OdDbAuditInfo* auditInfo, bool repair = true,
                       OdDbDatabase* readingInto = nullptr);

  // Column and row counts and spacings of a multiple insert, fed by the R12 groups 70, 71, 44 and
  // 45; a plain reference ignores them.
  virtual void setColumnCountR12(OdInt16 /*count*/) {}
  virtual void setRowCountR12(OdInt16 /*count*/) {}
  virtual void setColumnSpacingR12(double /*spacing*/) {}
  virtual void setRowSpacingR12(double /*spacing*/) {}
  // The DXF subclass the reference's own groups follow (a view of known length: every INSERT
  // of a file asks for its marker).
  virtual std::u16string_view dxfSubclass() const { return kDxfSubclass; }
  // Whether a further subclass of the record follows the reference's groups (its 100 marker
  // ends them); a plain reference reads to the end of the record.
  virtual bool readsUpToNextSubclass() const { return false; }
  // The array groups 70, 71, 44 and 45 after the scale and rotation: a plain reference writes
  // them only as the bag filer's placeholders, and none in R12 form.
  virtual void writeDxfArray(OdDbDxfFiler* filer, bool bag, bool r12) const;

  // After a file read: the entity's round-trip data restored, the SEQEND settled, the per-scale
  // data brought in line with the inserted block, and the reference registered with its block.
  void composeForLoad(OdDbObject* object, int format, int version, OdDbAuditInfo* audit) override;
  // A reference that stands for one annotative object decomposed by a save (its block holds one
  // copy a scale, each on its scale's layer) becomes that object again, with a record a scale,
  // under the reference's handle; `application` names the decomposition data it carries.
  // Answers whether it was rebuilt: a copy whose layer names no scale leaves the reference.
  bool recomposeFromBlock(OdDbBlockReference* ref, const OdString& application);
  // A reference whose block holds one reference a scale, each with that scale's attributes,
  // becomes the first of them with every attribute's records of all scales. Answers whether it
  // was rebuilt: an entity of the block that is no reference leaves it.
  bool recomposeAttributes(OdDbBlockReference* ref);
  // Before a save in an older version: the reference's own conversion, then each attribute's
  // (they are written with it, not as entities of the block).
  void convertForSaveVersion(OdDbObject* object, int format, int version,
                             bool saveRoundTrip = true) override;

  OdEntitySeqEndContainer m_attributes;
  // Whether the filed per-scale records were taken into memory.
  mutable OdDbScaleRecordsTaken m_scaleRecordsTaken;
  OdEntityContainer* entityContainer() override { return &m_attributes; }
  OdGePoint3d m_position;
  OdGeScale3d m_scale;
  double m_rotation = 0.0;
  OdGeVector3d m_normal = OdGeVector3d::kZAxis;
  OdRxObjectPtr m_extra;
  OdDbObjectPtr m_heldBlock;
  OdDbObjectId m_blockId;
  bool m_registered = false;
};

class OdDbBlockReference : public OdDbEntity {
 public:
  ODRX_DECLARE_MEMBERS(OdDbBlockReference);

  // ---- data (read check / write check) ----
  OdDbObjectId blockTableRecord() const;
  OdDbObjectId insertedBlockId() const { return blockTableRecord(); }
  virtual void setBlockTableRecord(const OdDbObjectId& blockId);
  virtual OdGePoint3d position() const;
  virtual void setPosition(const OdGePoint3d& position);
  OdGeScale3d scaleFactors() const;
  // 5 "Invalid input" unless every factor lies within (1e-15, 1e99) in magnitude; 137 when the
  // block scales only uniformly and the magnitudes differ by more than 1e-10.
  virtual void setScaleFactors(const OdGeScale3d& scale);
  double rotation() const;
  // The angle is normalized into [0, 2*pi); NaN and magnitudes above 1e15 become 0.
  virtual void setRotation(double angle);
  OdGeVector3d normal() const;
  OdGeVector3d normalValue() const { return normal(); }
  // Keeps the position fixed in the object coordinate system: the point moves with the plane.
  virtual void setNormal(const OdGeVector3d& normal);

  // ---- transform ----
  OdGeMatrix3d blockTransform() const;
  OdGeMatrix3d insertionMatrix() const { return blockTransform(); }
  OdGeMatrix3d compoundTransform() const { return blockTransform(); }
  // Decomposes a scaled orthogonal matrix into position, scale, rotation and normal: 5 when it is
  // not one, 137 when the block scales uniformly and the matrix does not.
  virtual OdResult setBlockTransform(const OdGeMatrix3d& xform);
  // 137 unless the matrix is uniformly scaled orthogonal (nothing changes then).
  OdResult transformByDefault(const OdGeMatrix3d& xform) override;
  // 5 unless scaled orthogonal, 137 unless uniformly scaled; otherwise a transformed clone.
  OdResult getTransformedCopyDefault(const OdGeMatrix3d& xform, OdDbEntityPtr& copy) const override;
  OdResult getCompoundObjectTransformDefault(OdGeMatrix3d& xform) const override;
  // The plane through the position with the normal; 4 when the block cannot be opened.
  OdResult planeOf(OdGePlane& plane) const override;
  bool isPlanar() const override { return true; }
  // The block's extents under the insertion matrix, with the visible attributes; 35 when
  // neither gives any.
  OdResult computeGeometricExtents(OdGeExtents3d& extents) const override;
  // The block's entities placed by the insertion matrix (attributes are not part of it): 153
  // when the block may not be exploded or gives nothing; an id that does not open throws.
  OdResult explodeDefault(OdRxObjectPtrArray& pieces) const override;
  // Adds the extents of the exploded pieces, transformed by `xform`, nested references through
  // their own explode; a block met again inside itself adds nothing. 0 when anything was added.
  OdResult extentsByExplode(OdGeExtents3d& extents, const OdGeMatrix3d& xform) const;
  // Answers false for the plain reference (kinds that explode as a reference answer true).
  virtual bool treatAsBlockRefForExplode() const { return false; }

  // ---- attributes ----
  // Appends an attribute (only OdDbAttribute entities: 39 otherwise) and answers its id.
  OdDbObjectId appendAttribute(OdDbEntity* attribute);
  OdDbObjectId attachAttribute(OdDbEntity* attribute) { return appendAttribute(attribute); }
  // The attribute ids, forward, erased ones skipped.
  std::vector<OdDbObjectId> attributeIds() const;
  // The SEQEND entity (null when there is none; OdError_NotThatKindOfClass for another class).
  OdSmartPtr<OdDbSequenceEnd> openSequenceEnd(OdDb::OpenMode mode = OdDb::kForRead);

  // ---- filing ----
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;
  void auditObject(OdDbAuditInfo* auditInfo) override;
  // A modified reference that its block does not list yet (it got its block before it was
  // made resident) is added to the block's list of references when it is closed.
  void closeHook() override;

  // ---- drawing ----
  // The entity's traits, marked as a compound object (ByBlock resolves against it) and, for an
  // external reference, as one.
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override;
  bool drawInWorldImpl(OdGiWorldDraw* worldDraw) const override;
  void drawInViewportImpl(OdGiViewportDraw* viewportDraw) const override;

  OdDbBlockReferenceImpl* refImpl() const { return OdDbBlockReferenceImpl::getImpl(this); }

 protected:
  explicit OdDbBlockReference(OdDbObjectImpl* impl) : OdDbEntity(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbBlockReferencePtr = OdSmartPtr<OdDbBlockReference>;

// The angle as stored after every read and by setRotation (see setRotation).
double odDbBlockRefNormalizedAngle(double angle);
