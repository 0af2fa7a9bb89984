// OdDbViewTableRecord: a named view: the view data of the abstract record, in model space or on
// a paper-space layout (flags bit 1), with its own UCS while one is saved, a live section and,
// for a perspective view of model space, the camera entity that shows it.
#pragma once

#include "db/symboltables/viewports/OdDbAbstractViewTableRecord.h"

class OdDbViewTableRecordImpl : public OdDbAbstractViewTableRecordImpl {
 public:
  static OdDbViewTableRecordImpl* getImpl(const OdDbObject* object) {
    return static_cast<OdDbViewTableRecordImpl*>(OdDbObjectImpl::getImpl(object));
  }
  enum { kPaperspaceFlag = 1 };
  bool keepsOwnUcs() const override { return true; }
  bool isModelSpaceView() const override { return !isPaperspaceView(); }
  bool isPaperspaceView() const { return (m_recordFlags & kPaperspaceFlag) != 0; }
  void setPaperspaceView(bool on) {
    m_recordFlags =
        on ? OdUInt16(m_recordFlags | kPaperspaceFlag) : OdUInt16(m_recordFlags & ~kPaperspaceFlag);
  }

  // Before a save to `version` (format 0 DWG, else DXF), R2004 or older with SAVEROUNDTRIP on:
  // the fields the version has none for are appended to the "ACAD_XREC_ROUNDTRIP" xrecord, and
  // a sun written there becomes the xrecord's. Nothing calls it yet: this program saves no
  // drawings.
  void convertForSave(OdDbObject* record, int format, int version);
  // After a read: the entries of that xrecord come back into the fields (the sun back to the
  // view) and leave it; entries it does not know stay, else the xrecord goes.
  void restoreFromExtDictAfterLoad(OdDbObject* record, int format, int version) override;

  bool m_cameraPlottable = false;
  OdDbObjectId m_liveSectionId;
  // The camera entity that shows the view: kept in memory only, set by the camera's link.
  OdDbObjectId m_cameraId;
};

class OdDbViewTableRecord : public OdDbAbstractViewTableRecord {
 public:
  ODRX_DECLARE_MEMBERS(OdDbViewTableRecord);

  bool isPaperspaceView() const;
  void setIsPaperspaceView(bool on);
  bool isUcsAssociatedToView() const;
  // The view no longer carries a UCS of its own.
  void disassociateUcsFromView();
  bool isCameraPlottable() const;
  void setIsCameraPlottable(bool on);
  OdDbObjectId liveSection() const;
  void setLiveSection(const OdDbObjectId& id);
  OdDbObjectId camera() const;
  void setCamera(const OdDbObjectId& cameraId);
  // The origin and axes of a UCS record (63 "Not that kind of class" for another object), which
  // becomes the view's named UCS.
  void setUcs(const OdDbObjectId& ucsId);
  using OdDbAbstractViewTableRecord::setUcs;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;

  // The view data's audit; a paper-space view keeps a lens of 50.
  void auditObject(OdDbAuditInfo* auditInfo) override;

  // A changed view brings its camera up to date (or makes one, or erases it when the view is no
  // longer perspective); an erased view erases its camera.
  void closeHook() override;

 protected:
  explicit OdDbViewTableRecord(OdDbObjectImpl* impl) : OdDbAbstractViewTableRecord(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbViewTableRecordPtr = OdSmartPtr<OdDbViewTableRecord>;
