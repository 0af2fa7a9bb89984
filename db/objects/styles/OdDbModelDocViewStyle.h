// OdDbModelDocViewStyle: what the styles of detail and section drawing views share: a
// description, a state flag, a display name and a flags word. A style's name is its key in the
// owning dictionary ("ACAD_DETAILVIEWSTYLE" or "ACAD_SECTIONVIEWSTYLE" of the named objects
// dictionary); the display name and flags, which files before AC1032 cannot hold, travel in the
// style's "ACAD_XREC_ROUNDTRIP" xrecord.
#pragma once

#include "db/core/object/OdDbObject.h"
#include "db/core/object/OdDbObjectImpl.h"

class OdDbDatabase;

class OdDbModelDocViewStyleImpl : public OdDbObjectImpl {
 public:
  static OdDbModelDocViewStyleImpl* getImpl(const OdDbObject* style) {
    return static_cast<OdDbModelDocViewStyleImpl*>(OdDbObjectImpl::getImpl(style));
  }

  OdString m_description = u"Imperial24";
  bool m_stateFlag = false;
  OdString m_displayName = u"Imperial24";
  OdInt32 m_flags = 0;

  // The base step: the style's dictionary key follows the drawing's measurement ("Metric50" or
  // "Imperial24") when it has an owner, and the state flag is cleared. The styles add their own
  // values after it. `db` may be null (imperial).
  virtual void setDatabaseDefaults(OdDbObject* style, OdDbDatabase* db);
  // The dictionary of the named objects dictionary that holds styles of this kind, made when
  // missing.
  virtual OdDbObjectId styleDictionaryId(OdDbDatabase* db) const = 0;

  // Before a save to `version`: erased for files before AC1015 (the proxy that would carry it
  // with round-trip saving on is the proxy machinery's), and below AC1032 a display name goes
  // into the round-trip xrecord with the flags.
  void convertForSaveVersion(OdDbObject* style, int format, int version);
  // After a read: the round-trip xrecord's display name and flags come back and the xrecord goes;
  // a style still without a display name takes its dictionary key.
  void convertAfterLoad(OdDbObject* style, int format, int version) override;

  // The base fields; the readers answer 1 "Make me proxy" for an unknown class version or a
  // group out of sequence.
  OdResult readBaseDwg(OdDbDwgFiler* filer);
  void writeBaseDwg(OdDbDwgFiler* filer) const;
  OdResult readBaseDxf(OdDbDxfFiler* filer);
  void writeBaseDxf(OdDbDxfFiler* filer) const;
};

class OdDbModelDocViewStyle : public OdDbObject {
 public:
  ODRX_DECLARE_MEMBERS(OdDbModelDocViewStyle);

  // The key under which the owning dictionary holds the style: 188 "Owner not set" without an
  // owner, 187 "Invalid owner Object" when the owner is no dictionary.
  OdString name() const;
  // 5 "Invalid input" for a name of 255 or more characters, one the symbol-name check refuses or
  // one the dictionary holds already; 188 and 187 as for name().
  void setName(const OdString& name);
  OdString description() const;
  // 5 "Invalid input" for 256 or more characters.
  void setDescription(const OdString& description);
  // The drawing's defaults for a new style (its own database when `db` is null; 122 "No
  // Database" without any).
  void setDatabaseDefaults(OdDbDatabase* db = nullptr);
  // Stores the style under `name` in its kind's dictionary of `db` (made when missing) and
  // answers its id; a style in a database already answers its own id. An empty name is 5.
  OdDbObjectId postViewStyleToDb(OdDbDatabase* db, const OdString& name);

  OdString displayName() const;
  OdInt32 flags() const;
  bool stateFlag() const;

 protected:
  explicit OdDbModelDocViewStyle(OdDbObjectImpl* impl) : OdDbObject(impl) {}
};
using OdDbModelDocViewStylePtr = OdSmartPtr<OdDbModelDocViewStyle>;

// The two DXF helpers the styles share: the next group must have `code` (false, nothing read,
// when another group or the end of the record comes).
bool odDbViewStyleNextGroup(OdDbDxfFiler* filer, int code);
// A colour of a style: reset to `reset`, then read (62 with its 420 and 430) when 62 comes next.
// Always true: a colour may be missing, and the step stands in a chain of steps that may not.
class OdCmColor;
bool odDbViewStyleReadColor(OdDbDxfFiler* filer, OdCmColor& color, const OdCmColor& reset);
// Written only after AC1015: 62, 420 for a true colour, 430 for a named one.
void odDbViewStyleWriteColor(OdDbDxfFiler* filer, const OdCmColor& color);
