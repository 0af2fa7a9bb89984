// OdDbLinetypeTableRecord: a linetype, the repeating pattern of dashes, gaps, dots and embedded
// shapes or texts that the linetypers cut geometry into. "ByBlock", "ByLayer" and "Continuous"
// are special: they hand no pattern to the linetypers and cannot be erased or renamed.
#pragma once

#include <vector>
#include "db/symboltables/OdDbSymbolTableRecord.h"
#include "platform/ge/OdGeVector2d.h"

// One element of a dash pattern.
struct OdDbLinetypeDash {
  // Element flags.
  static constexpr OdUInt16 kAbsoluteRotation = 1;
  static constexpr OdUInt16 kText = 2;
  static constexpr OdUInt16 kShape = 4;
  static constexpr OdUInt16 kUpright = 8;  // older DXF files keep it only as round-trip data

  double length = 0.0;  // > 0 dash, < 0 gap, 0 dot
  double shapeScale = 0.0;
  double rotation = 0.0;  // radians
  OdUInt16 flags = 0;
  OdInt16 shapeNumber = 0;
  OdGeVector2d offset;
  OdString text;
  OdDbObjectId styleId;
};

// A dash pattern: the elements and a cached total length.
class OdDbLinetypePattern {
 public:
  static constexpr OdUInt32 kPatternLengthKnown = 4;

  // Stores a length: one whose magnitude exceeds 1e-10 is known, anything smaller makes the
  // next read recompute it from the elements.
  void setPatternLength(double length);
  // Resets one element to the default element with that length and forgets the stored total.
  void resetElementAt(std::size_t index, double length);

  OdUInt32 m_patternFlags = kPatternLengthKnown;
  double m_patternLength = 0.0;
  std::vector<OdDbLinetypeDash> m_dashes;
};

// The pattern length: the stored one when known, else the sum of the element lengths' absolute
// values, which is then stored as known.
double odLinetypePatternLength(OdDbLinetypePattern& pattern);

class OdDbLinetypeTableRecordImpl : public OdDbSymbolTableRecordImpl, public OdDbLinetypePattern {
 public:
  static OdDbLinetypeTableRecordImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbLinetypeTableRecordImpl*>(OdDbObjectImpl::getImpl(object));
  }
  static constexpr OdChar kAlignNormal = u'A';
  static constexpr OdChar kAlignScaledToFit = u'S';

  OdString m_comments;
  OdUInt8 m_alignment = OdUInt8(kAlignNormal);

  // The special linetypes keep their names (5 "Invalid input"); otherwise the base's rules.
  void setNameAndIndex(const OdString& name) override;

  // Audit of the pattern and description (one error per problem; repairs when asked).
  void auditPattern(OdDbObject* record, OdDbAuditInfo* auditInfo);
  // Before a save to an older version: DXF up to AC1014 drops the CAD-standards exemption; DXF
  // up to AC1024 keeps the upright element flag (8) in round-trip data and clears it.
  void convertForSave(OdDbObject* record, int format, int version);
  // After a read: the upright flags come back from the round-trip data, which is removed.
  void convertAfterLoad(OdDbObject* record, int format, int version) override;
};

class OdGiDrawableTraits;

class OdDbLinetypeTableRecord : public OdDbSymbolTableRecord {
 public:
  ODRX_DECLARE_MEMBERS(OdDbLinetypeTableRecord);

  static constexpr int kMaxDashes = 127;

  // ---- description and alignment ----
  OdString comments() const;
  void setComments(const OdString& text);
  // Alignment "S": the pattern is scaled to fit the curve.
  bool isScaledToFit() const;
  void setIsScaledToFit(bool scaledToFit);

  // ---- pattern ----
  double patternLength() const;
  void setPatternLength(double length);
  int numDashes() const;
  // At most 127 (else 5 "Invalid input"); afterwards every element holds the default values.
  void setNumDashes(int count);
  // Element accessors: an index outside 0..numDashes()-1 raises 28 "Invalid index".
  double dashLengthAt(int index) const;
  void setDashLengthAt(int index, double length);
  OdDbObjectId shapeStyleAt(int index) const;
  void setShapeStyleAt(int index, const OdDbObjectId& styleId);
  // The shape number only when the element embeds a shape (flag 4), else 0.
  OdUInt16 shapeNumberAt(int index) const;
  void setShapeNumberAt(int index, OdUInt16 number);
  OdGeVector2d shapeOffsetAt(int index) const;
  void setShapeOffsetAt(int index, const OdGeVector2d& offset);
  double shapeScaleAt(int index) const;
  void setShapeScaleAt(int index, double scale);
  double shapeRotationAt(int index) const;
  void setShapeRotationAt(int index, double rotation);
  bool isRotationAbsoluteAt(int index) const;
  void setShapeIsUcsOrientedAt(int index, bool absolute);
  OdString textAt(int index) const;
  void setTextAt(int index, const OdString& text);
  OdUInt16 dashFlagsAt(int index) const;
  void setDashFlagsAt(int index, OdUInt16 flags);
  // The whole pattern (read check), as the linetypers take it.
  OdDbLinetypePattern pattern() const;

  // ---- drawing ----
  // What a linetyper takes from the record. 0x20000 for "Continuous", 0x8000 ByBlock, 0x10000
  // ByLayer: nothing is handed over. Otherwise the pattern (the stored length, so that the
  // receiver applies the pattern-length rule itself), 0x40000 for alignment "S", and the scale
  // multiplier divided by the current annotation scale when TILEMODE and MSLTSCALE are on.
  // The annotation scale reaches a linetyper only here, through the multiplier; the dashes
  // themselves stay unscaled.
  OdUInt32 patternForLinetyper(OdDbLinetypePattern& pattern, double& scaleMultiplier) const;
  // The drawable protocol answers the same bits and, given a linetyper's linetype traits,
  // hands them the pattern, its stored length and the scale multiplier.
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits* traits) const override;

  // ---- erase and rename rules ----
  // "Continuous", "ByLayer", "ByBlock" and the current linetype (CELTYPE) answer 116.
  OdResult eraseHook(bool erasing) override;

  // ---- file fields ----
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;
  void auditObject(OdDbAuditInfo* auditInfo) override;

 protected:
  explicit OdDbLinetypeTableRecord(OdDbObjectImpl* impl) : OdDbSymbolTableRecord(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbLinetypeTableRecordPtr = OdSmartPtr<OdDbLinetypeTableRecord>;

// Which special linetype `id` is in its database: 0x20000 Continuous, 0x8000 ByBlock, 0x10000
// ByLayer, else 0.
OdUInt32 odDbSpecialLinetypeBits(OdDbDatabase* db, const OdDbObjectId& id);
