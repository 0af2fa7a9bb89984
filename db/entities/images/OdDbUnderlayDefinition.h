// Underlay definitions: the objects that name an external DWF, DGN or PDF file and the sheet,
// model or page inside it that underlay references place in a drawing. A definition finds its
// file through the host's search, loads it through the content module of its kind (a protocol
// extension, OdDbUnderlayHostPE, attached to the definition's class by that module) and keeps
// the loaded item for the references to draw. The automatic load is tried once.
#pragma once

#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"
#include "platform/ge/OdGePoint2d.h"

class OdGiWorldDraw;
class OdGiViewportDraw;
class OdDbDatabase;

// What a reference hands its content to draw.
struct OdUnderlayDrawRecord {
  OdUInt8 contrast = 75;
  OdUInt8 fade = 25;
  bool monochrome = false;
  bool adjustForBackground = false;
};

// A loaded sheet, model or page. Its coordinates are the reference's own.
class OdDbUnderlayItem : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbUnderlayItem);
  // The corners of the content; false when the item cannot tell.
  virtual bool itemExtents(OdGePoint2d& lowerLeft, OdGePoint2d& upperRight) const = 0;
  virtual bool drawItemInWorld(OdGiWorldDraw* worldDraw, const OdUnderlayDrawRecord& record) const = 0;
  virtual void drawItemInViewport(OdGiViewportDraw* viewportDraw,
                                  const OdUnderlayDrawRecord& record) const = 0;
  virtual int itemLayerCount() const { return 0; }
};
using OdDbUnderlayItemPtr = OdSmartPtr<OdDbUnderlayItem>;

// An opened underlay file: hands out its items by name.
class OdDbUnderlayFile : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbUnderlayFile);
  // Null when the file holds no such item, or when loading it was refused.
  virtual OdDbUnderlayItemPtr itemByName(const OdString& name) const = 0;
  // Whether the last itemByName that answered null refused the item as too costly: loading it
  // would have passed the memory budget of the conversion.
  virtual bool lastItemTooCostly() const { return false; }
};
using OdDbUnderlayFilePtr = OdSmartPtr<OdDbUnderlayFile>;

// The content module's service on a definition class.
class OdDbUnderlayHostPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbUnderlayHostPE);
  // 0 with `file` set; 307 "The password is incorrect" for a wrong password; any other code is
  // a failure of the file (missing, not a file of the kind, damaged).
  virtual OdResult openUnderlayFile(OdDbDatabase* database, const OdString& path,
                                    const OdString& password, OdDbUnderlayFilePtr& file) const = 0;
};
using OdDbUnderlayHostPEPtr = OdSmartPtr<OdDbUnderlayHostPE>;

class OdDbUnderlayDefinitionImpl : public OdDbObjectImpl {
 public:
  OdString m_sourceFilePath;
  OdString m_itemName = OdString(u"1");
  bool m_loadPending = true;
  bool m_contentLoaded = false;
  bool m_loadFailed = false;
  // The failed load's item was refused as too costly (never stored).
  bool m_loadTooCostly = false;
  // What the last load that reached the content module answered (never stored).
  OdResult m_loadResult = eOk;
  OdString m_resolvedFilePath;
  bool m_resolved = false;
  OdDbUnderlayItemPtr m_contentItem;
};

class OdDbUnderlayDefinition : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbUnderlayDefinition);

  OdString sourceFilePath() const;
  void setSourceFilePath(const OdString& path);
  OdString itemName() const;
  void setItemName(const OdString& name);
  // The file the host's search finds for the stored path (asked once); empty when none.
  OdString resolvedFilePath() const;
  // Tries the automatic load once (unless the "ACAD" extended data says "NOLOAD"), then answers
  // whether content is loaded.
  bool isContentLoaded() const;
  // Whether the last load reached the content module and failed.
  bool isLoadFailed() const;
  // Whether it failed because the item was too costly to load (see OdDbUnderlayFile).
  bool isLoadTooCostly() const;
  // The content module's answer to the last load (0 when it loaded): 3 "Not implemented yet"
  // for a file of a version the module does not read.
  OdResult loadResult() const;
  OdDbUnderlayItemPtr contentItem() const;
  // Loads the file through the content module of the definition's kind: 303 "Protocol
  // extension object is bad" when there is none (nothing changes), the module's answer when the
  // file fails (the definition is then failed), 26 "Key not found" when the file lacks the item.
  OdResult loadUnderlayFile(const OdString& password = OdString());

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

  OdDbUnderlayDefinitionImpl* definitionImpl() const {
    return static_cast<OdDbUnderlayDefinitionImpl*>(OdDbObjectImpl::getImpl(this));
  }

 protected:
  explicit OdDbUnderlayDefinition(OdDbObjectImpl* impl) : OdDbObject(impl) {}
};
using OdDbUnderlayDefinitionPtr = OdSmartPtr<OdDbUnderlayDefinition>;

class OdDbDwfDefinition : public OdDbUnderlayDefinition {
 public:
  ODRX_DECLARE_MEMBERS(OdDbDwfDefinition);

 protected:
  explicit OdDbDwfDefinition(OdDbObjectImpl* impl) : OdDbUnderlayDefinition(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};

class OdDbDgnDefinition : public OdDbUnderlayDefinition {
 public:
  ODRX_DECLARE_MEMBERS(OdDbDgnDefinition);

 protected:
  explicit OdDbDgnDefinition(OdDbObjectImpl* impl) : OdDbUnderlayDefinition(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};

class OdDbPdfDefinition : public OdDbUnderlayDefinition {
 public:
  ODRX_DECLARE_MEMBERS(OdDbPdfDefinition);

 protected:
  explicit OdDbPdfDefinition(OdDbObjectImpl* impl) : OdDbUnderlayDefinition(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
