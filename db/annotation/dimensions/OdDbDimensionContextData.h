// The per-annotation-scale records of annotative dimensions: the dimension block built for one
// scale, the text's place and turn, five variables a scale may set differently, and the arrow
// flips; each dimension kind adds its own points. The dimension draws the block of the record of
// the viewport's scale.
#pragma once

#include "db/entities/OdDbContextDataRecord.h"
#include "platform/ge/OdGePoint2d.h"
#include "platform/ge/OdGePoint3d.h"

class OdGeMatrix3d;

// In memory, among the dimension's records.
class OdDbDimensionObjectContextData : public OdDbObjectContextData {
 public:
  OdDbObjectId m_blockId;
  OdGePoint2d m_textPosition;
  double m_textRotation = 0.0;
  bool m_defaultTextPosition = false;
  bool m_flipArrow1 = false;
  bool m_flipArrow2 = false;
  // The kind's points of this scale, in the filing order of the kind's record (see below);
  // unused ones stay at the origin. `m_pointCount` of them are the record's own (0 when the
  // record came without the kind's section).
  OdGePoint3d m_points[3];
  int m_pointCount = 0;
  // The five variables this scale may set otherwise than the style, each counting only with its
  // bit in `m_overrideFlags` (the bits of OdDbDimensionContextRecordImpl).
  OdUInt8 m_overrideFlags = 0;
  bool m_dimtofl = false;
  bool m_dimsoxd = false;
  bool m_dimtix = false;
  OdInt16 m_dimatfit = 0;
  OdInt16 m_dimtmove = 0;

  // Moves the record with its dimension: the text position as the point (x, y, 0) under the full
  // matrix (its x and y kept), every point under the matrix.
  void transformBy(const OdGeMatrix3d& xform);
};
using OdDbDimensionObjectContextDataPtr = OdSmartPtr<OdDbDimensionObjectContextData>;

class OdDbDimensionContextRecordImpl : public OdDbAnnotScaleObjectContextDataImpl {
 public:
  // Override bits of the five variables.
  enum : OdUInt8 {
    kDimtofl = 0x1,
    kDimsoxd = 0x2,
    kDimatfit = 0x4,
    kDimtix = 0x8,
    kDimtmove = 0x10
  };
  OdDbObjectId m_blockId;
  bool m_flag293 = false;
  bool m_defaultTextPosition = false;
  bool m_dimsoxd = false;
  bool m_dimtofl = false;
  bool m_dimtix = false;
  bool m_flag295 = false;
  bool m_flipArrow2 = false;
  bool m_flipArrow1 = false;
  OdGePoint2d m_textPosition;
  double m_textRotation = 0.0;
  OdInt16 m_dimatfit = 0;
  OdInt16 m_dimtmove = 0;
  OdUInt8 m_overrideFlags = 0;
  // The kind's points in their filing order (see each kind); unused ones stay at the origin.
  OdGePoint3d m_points[3];
};

// As drawings file it ("ACDB_DIMENSIONOBJECTCONTEXTDATA_CLASS"), and the base of the kinds'
// records.
class OdDbDimensionContextRecord : public OdDbAnnotScaleObjectContextData {
 public:
  ODRX_DECLARE_MEMBERS(OdDbDimensionContextRecord);

  OdDbObjectId blockId() const;
  void setBlockId(const OdDbObjectId& id);
  OdGePoint2d textPosition() const;
  bool flipArrow1() const;
  bool flipArrow2() const;
  OdInt16 dimatfit() const;
  OdUInt8 overrideFlags() const;
  // Stores DIMTOFL with its override bit (set when true, cleared when false).
  void setDimtofl(bool value);
  void setDimatfit(OdInt16 value);
  void setOverrideFlags(OdUInt8 flags);
  // The kind's point `index` (0 to 2) in filing order.
  OdGePoint3d point(int index) const;
  void setPoint(int index, const OdGePoint3d& point);
  // How many of the kind's points the record files (0 for the base record).
  int pointCount() const;
  // What a rebuild for the record's scale gives back: its block, its text place and the
  // kind's points.
  void storeRebuilt(const OdDbDimensionObjectContextData& rebuilt);

  OdDbObjectContextDataPtr makeMemoryRecord() const override;

 protected:
  explicit OdDbDimensionContextRecord(OdDbObjectImpl* impl)
      : OdDbAnnotScaleObjectContextData(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbDimensionContextRecordImpl* dimRecordImpl() const {
    return static_cast<OdDbDimensionContextRecordImpl*>(OdDbObjectImpl::getImpl(this));
  }
  OdResult readContextDwgFields(OdDbDwgFiler* filer) override;
  void writeContextDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readContextDxfFields(OdDbDxfFiler* filer) override;
  void writeContextDxfFields(OdDbDxfFiler* filer) const override;

  // One section of a kind's points: its marker, and the group code of each point in order.
  struct KindSection {
    const OdChar* marker;
    int firstPoint;
    int groupCodes[3];
    int pointCount;
  };
  // The kind's sections in filing order; the base record has none.
  virtual int kindSections(const KindSection*& sections) const {
    sections = nullptr;
    return 0;
  }
};
using OdDbDimensionContextRecordPtr = OdSmartPtr<OdDbDimensionContextRecord>;

#define ODDB_DECLARE_DIM_CONTEXT_RECORD(ClassName)                                 \
  class ClassName : public OdDbDimensionContextRecord {                            \
   public:                                                                         \
    ODRX_DECLARE_MEMBERS(ClassName);                                               \
                                                                                   \
   protected:                                                                      \
    explicit ClassName(OdDbObjectImpl* impl) : OdDbDimensionContextRecord(impl) {} \
    template <class, class>                                                        \
    friend class OdObjectWithImpl;                                                 \
    int kindSections(const KindSection*& sections) const override;                 \
  };

// Aligned and rotated: the dimension line point. Angular (two-line, three-point, arc length):
// the arc point. Diametric: definition and chord point. Ordinate: definition and leader end
// point. Radial: the chord point. Large radial: chord point, override centre and jog point.
ODDB_DECLARE_DIM_CONTEXT_RECORD(OdDbAlignedDimensionContextRecord)
ODDB_DECLARE_DIM_CONTEXT_RECORD(OdDbAngularDimensionContextRecord)
ODDB_DECLARE_DIM_CONTEXT_RECORD(OdDbDiametricDimensionContextRecord)
ODDB_DECLARE_DIM_CONTEXT_RECORD(OdDbOrdinateDimensionContextRecord)
ODDB_DECLARE_DIM_CONTEXT_RECORD(OdDbRadialDimensionContextRecord)
ODDB_DECLARE_DIM_CONTEXT_RECORD(OdDbRadialDimensionLargeContextRecord)
#undef ODDB_DECLARE_DIM_CONTEXT_RECORD

void odDbDimensionContextRecordsInitClasses();
void odDbDimensionContextRecordsUninitClasses();
