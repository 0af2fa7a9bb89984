// OdDbColor ("AcDbColor", DXF "DBCOLOR"): a named colour of a colour book, kept in the
// "ACAD_COLOR" dictionary. Entities that use such a colour refer to the object and take their
// colour from it. The object holds one OdCmColor: its word, colour name and book name.
//
// Files before AC1018 cannot hold the names; saving to them keeps the colour in the object's
// "ACAD" extended data behind the marker "DBColXD", and the after-load step takes it back.
#pragma once

#include "db/core/values/OdCmColor.h"
#include "db/core/values/OdDbColorObject.h"
#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"

class OdDbColorImpl : public OdDbObjectImpl {
 public:
  OdCmColor m_color;  // by layer, no names

  // Before a DWG save (format 0) to a version of AC1015 or older: the colour goes into the
  // object's "ACAD" extended data as 1000 "DBColXD", 1070 nearest palette index, 1071 colour
  // word, 1000 names key, right after the 1001 "ACAD" item.
  void convertForSaveVersion(OdDbObject* object, int format, int version);
  // After a read: the items behind "DBColXD" become the colour again and leave the extended
  // data. Items of the wrong kind or a short group raise "Invalid ResBuf" before anything is
  // changed (the loader reports it and keeps the object as read).
  void composeForLoad(OdDbObject* object, int format, int version, OdDbAuditInfo* audit) override;
};

class OdDbColor : public OdDbObject, public OdDbColorObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbColor);

  const OdCmColor& colorReference() const;
  // Copies the word, the colour name and the book name.
  void setColor(const OdCmColor& color);
  // The colour as a true colour (method 0xC2) of the colour's red, green and blue.
  OdCmEntityColor entityColor() const;

  // ---- OdDbColorObject ----
  OdCmColor cmColor() const override { return colorReference(); }
  void setCmColor(const OdCmColor& color) override { setColor(color); }

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbColor(OdDbObjectImpl* impl) : OdDbObject(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbColorPtr = OdSmartPtr<OdDbColor>;
