// OdDbBreakData: where a dimension's lines are broken. It stands in the dimension's extension
// dictionary under "ACAD_BREAKDATA", names its dimension and owns a list of break point
// references: each either names an object whose crossings break the dimension, or carries two
// fixed points between which one of the dimension's lines is broken. The break data listens to
// the objects it names: an erased one leaves the list, a changed one marks the dimension for a
// rebuild.
#pragma once

#include <vector>
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "platform/ge/OdGeMatrix3d.h"
#include "platform/ge/OdGePoint3d.h"

// The path from the drawing to the object a break follows; its first id is the object.
struct OdDbBreakReferencePath {
  std::vector<OdDbObjectId> ids;
  OdInt32 subentType = 0;
  OdInt32 subentIndex = 0;
  std::vector<OdUInt64> xrefHandles;  // kept as they come
};

class OdDbBreakPointRefImpl : public OdDbObjectImpl {
 public:
  OdInt16 m_referenceKind = 0;
  OdGePoint3d m_point1, m_point2;
  OdInt32 m_lineIndex = 0;
  OdDbBreakReferencePath m_path;
};

class OdDbBreakPointRef : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbBreakPointRef);
  // A break between the two fixed points; every other kind follows the object of the path.
  enum { kFixedPoints = 2 };

  OdInt16 referenceKind() const;
  OdInt32 lineIndex() const;
  OdGePoint3d point1() const;
  OdGePoint3d point2() const;
  OdDbBreakReferencePath referencePath() const;
  void setReferenceKind(OdInt16 kind);
  void setLineIndex(OdInt32 index);
  void setPoint1(const OdGePoint3d& point);
  void setPoint2(const OdGePoint3d& point);
  void setReferencePath(const OdDbBreakReferencePath& path);
  // The first id of the path, or the null id.
  OdDbObjectId referencedObject() const;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  // The reference's own groups, as the break data holds them inside its record: false (and
  // nothing read) when the "AcDbBreakPointRef" marker is not next.
  bool readOwnDxfGroups(OdDbDxfFiler* filer);
  void writeOwnDxfGroups(OdDbDxfFiler* filer) const;

 protected:
  explicit OdDbBreakPointRef(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbBreakPointRefImpl* refImpl() const {
    return static_cast<OdDbBreakPointRefImpl*>(OdDbObjectImpl::getImpl(this));
  }
};
using OdDbBreakPointRefPtr = OdSmartPtr<OdDbBreakPointRef>;

class OdDbBreakDataImpl : public OdDbObjectImpl {
 public:
  OdDbObjectId m_dimensionId;
  // Owned here; never in the database.
  std::vector<OdDbBreakPointRefPtr> m_pointRefs;
  // Set while the notification of a ring of dimensions breaking at each other is dropped.
  bool m_inCycle = false;
};

class OdDbBreakData : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbBreakData);

  OdDbObjectId fetchDimensionId() const;
  void setDimensionId(const OdDbObjectId& id);
  // The point references; they are shared with the break data.
  std::vector<OdDbBreakPointRefPtr> fetchPointArray() const;
  void addPointRef(const OdDbBreakPointRefPtr& ref);
  // Moves the fixed points of every fixed-point reference; the others follow their objects.
  void transformFixedPoints(const OdGeMatrix3d& xform);

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

  // Heard from the objects the references name.
  void erased(const OdDbObject* object, bool erasing) override;
  void modified(const OdDbObject* object) override;

 protected:
  explicit OdDbBreakData(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
  OdDbBreakDataImpl* dataImpl() const {
    return static_cast<OdDbBreakDataImpl*>(OdDbObjectImpl::getImpl(this));
  }
};
using OdDbBreakDataPtr = OdSmartPtr<OdDbBreakData>;

// The break data under "ACAD_BREAKDATA" of the object's extension dictionary, opened in `mode`;
// null without one or when the entry is of another class.
OdDbBreakDataPtr odDbBreakDataOf(const OdDbObject* dimension, OdDb::OpenMode mode = OdDb::kForRead);

// The id of the entry "ACAD_BREAKDATA" of the object's extension dictionary (null without one).
OdDbObjectId odDbBreakDataIdOf(const OdDbObject* dimension);

// Whether the break data of `dimension` leads, through the dimensions its references name, back
// to a dimension already met (`visited` collects them). `hearing`, when given, is a break data
// already open (one hearing a notification), read as it is rather than opened again.
bool odDbBreakDataInCycle(const OdDbObject* dimension, std::vector<OdDbObjectId>& visited,
                          const OdDbBreakData* hearing = nullptr);

void odDbBreakDataInitClasses();
void odDbBreakDataUninitClasses();
