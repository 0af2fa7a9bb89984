// OdDbMotionPath ("ACDBMOTIONPATH"): the settings of a camera motion path: three references, two
// counts and a flag. Kept through reading and writing; nothing in this program interprets them.
#pragma once

#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"

class OdDbMotionPathImpl : public OdDbObjectImpl {
 public:
  static OdDbMotionPathImpl* getImpl(const OdDbObject* path) {
    return static_cast<OdDbMotionPathImpl*>(OdDbObjectImpl::getImpl(path));
  }
  OdDbObjectId m_references[3];  // hard pointers
  OdInt32 m_counts[2] = {30, 30};
  bool m_flag = false;
};

class OdDbMotionPath : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbMotionPath);

  // A class version other than 1 answers 1 "Make me proxy"; a DXF record whose first group is
  // not the version answers 67 "Invalid group code".
  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbMotionPath(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbMotionPathPtr = OdSmartPtr<OdDbMotionPath>;

// The end of a path record's own groups in DXF: the next record, a subclass marker, 101 or the
// extended data.
bool odDbPathAtBoundary(OdDbDxfFiler* filer);
