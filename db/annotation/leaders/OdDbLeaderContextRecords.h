// The per-annotation-scale records of annotative leaders and tolerance frames as drawings file
// them: a leader's vertices and offsets at one scale ("ACDB_LEADEROBJECTCONTEXTDATA_CLASS"), a
// frame's location and direction ("ACDB_FCFOBJECTCONTEXTDATA_CLASS"). They are read and written
// whole; the leader and the frame are drawn with their records of the viewport's scale.
#pragma once

#include <vector>
#include "db/annotation/leaders/OdDbLeader.h"
#include "db/entities/OdDbContextDataRecord.h"
#include "platform/ge/OdGePoint3d.h"
#include "platform/ge/OdGeVector3d.h"

// In memory, among the leader's records: its path and how it meets its note at one scale.
class OdDbLeaderObjectContextData : public OdDbObjectContextData {
 public:
  OdDbLeaderGeometry geometry;
};
using OdDbLeaderObjectContextDataPtr = OdSmartPtr<OdDbLeaderObjectContextData>;

class OdDbLeaderContextRecordImpl : public OdDbAnnotScaleObjectContextDataImpl {
 public:
  std::vector<OdGePoint3d> m_vertices;
  OdGeVector3d m_annotationOffset;
  OdGeVector3d m_blockOffset;
  OdGeVector3d m_horizontalDirection;
  bool m_hookLineFlag = false;
};

class OdDbLeaderContextRecord : public OdDbAnnotScaleObjectContextData {
 public:
  ODRX_DECLARE_MEMBERS(OdDbLeaderContextRecord);
  std::vector<OdGePoint3d> vertices() const;
  void setVertices(const std::vector<OdGePoint3d>& vertices);
  bool hookLineFlag() const;
  OdDbObjectContextDataPtr makeMemoryRecord() const override;

 protected:
  explicit OdDbLeaderContextRecord(OdDbObjectImpl* impl) : OdDbAnnotScaleObjectContextData(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbLeaderContextRecordImpl* leaderRecordImpl() const {
    return static_cast<OdDbLeaderContextRecordImpl*>(OdDbObjectImpl::getImpl(this));
  }
  OdResult readContextDwgFields(OdDbDwgFiler* filer) override;
  void writeContextDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readContextDxfFields(OdDbDxfFiler* filer) override;
  void writeContextDxfFields(OdDbDxfFiler* filer) const override;
};
using OdDbLeaderContextRecordPtr = OdSmartPtr<OdDbLeaderContextRecord>;

// In memory, among the frame's records: where it stands and which way it reads at one scale.
class OdDbFcfObjectContextData : public OdDbObjectContextData {
 public:
  OdGePoint3d location;
  OdGeVector3d direction;
};
using OdDbFcfObjectContextDataPtr = OdSmartPtr<OdDbFcfObjectContextData>;

class OdDbFcfContextRecordImpl : public OdDbAnnotScaleObjectContextDataImpl {
 public:
  OdGePoint3d m_location;
  OdGeVector3d m_direction;
};

class OdDbFcfContextRecord : public OdDbAnnotScaleObjectContextData {
 public:
  ODRX_DECLARE_MEMBERS(OdDbFcfContextRecord);
  OdGePoint3d location() const;
  OdGeVector3d direction() const;
  void setLocation(const OdGePoint3d& location);
  void setDirection(const OdGeVector3d& direction);
  // Location by the whole matrix; the direction negated by a mirroring matrix, else turned and
  // sized by its linear part (not made unit).
  void transformBy(const OdGeMatrix3d& xform);
  OdDbObjectContextDataPtr makeMemoryRecord() const override;

 protected:
  explicit OdDbFcfContextRecord(OdDbObjectImpl* impl) : OdDbAnnotScaleObjectContextData(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbFcfContextRecordImpl* fcfRecordImpl() const {
    return static_cast<OdDbFcfContextRecordImpl*>(OdDbObjectImpl::getImpl(this));
  }
  OdResult readContextDwgFields(OdDbDwgFiler* filer) override;
  void writeContextDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readContextDxfFields(OdDbDxfFiler* filer) override;
  void writeContextDxfFields(OdDbDxfFiler* filer) const override;
};
using OdDbFcfContextRecordPtr = OdSmartPtr<OdDbFcfContextRecord>;

// Registers the record classes of this library: multiline text, dimensions, leader, frame and
// multileader.
void odDbAnnotationContextRecordsInitClasses();
void odDbAnnotationContextRecordsUninitClasses();
