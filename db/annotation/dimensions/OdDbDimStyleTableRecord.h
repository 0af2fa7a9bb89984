// OdDbDimStyleTableRecord: a named dimension style, one complete set of the 78 dimension
// variables. Every variable has a read-checked getter `fetchDim...` and a checked setter
// `storeDim...`; the file readers store what the file holds without checks (the audit repairs).
#pragma once

#include "db/core/header/OdDbDimStyleAccess.h"
#include "db/core/OdDimensionInfo.h"
#include "db/symboltables/OdDbSymbolTableRecord.h"

// X(accessor suffix, member of OdDimensionInfo, kind), in the binding order of the variables.
#define ODDB_DIMSTYLE_ACCESSORS(X)          \
  X(Dimadec, dimadec, Int16)                \
  X(Dimalt, dimalt, Bool)                   \
  X(Dimaltd, dimaltd, Int16)                \
  X(Dimaltf, dimaltf, Real)                 \
  X(Dimaltrnd, dimaltrnd, Real)             \
  X(Dimalttd, dimalttd, Int16)              \
  X(Dimalttz, dimalttz, UInt8)              \
  X(Dimaltu, dimaltu, Int16)                \
  X(Dimaltz, dimaltz, UInt8)                \
  X(Dimapost, dimapost, String)             \
  X(Dimasz, dimasz, Real)                   \
  X(Dimatfit, dimatfit, Int16)              \
  X(Dimaunit, dimaunit, Int16)              \
  X(Dimazin, dimazin, Int16)                \
  X(Dimblk, dimblk, Id)                     \
  X(Dimblk1, dimblk1, Id)                   \
  X(Dimblk2, dimblk2, Id)                   \
  X(Dimcen, dimcen, Real)                   \
  X(Dimclrd, dimclrd, Color)                \
  X(Dimclre, dimclre, Color)                \
  X(Dimclrt, dimclrt, Color)                \
  X(Dimdec, dimdec, Int16)                  \
  X(Dimdle, dimdle, Real)                   \
  X(Dimdli, dimdli, Real)                   \
  X(Dimdsep, dimdsep, Int16)                \
  X(Dimexe, dimexe, Real)                   \
  X(Dimexo, dimexo, Real)                   \
  X(Dimfrac, dimfrac, Int16)                \
  X(Dimgap, dimgap, Real)                   \
  X(Dimjust, dimjust, Int16)                \
  X(Dimldrblk, dimldrblk, Id)               \
  X(Dimlfac, dimlfac, Real)                 \
  X(Dimlim, dimlim, Bool)                   \
  X(Dimlunit, dimlunit, Int16)              \
  X(Dimlwd, dimlwd, LineWeight)             \
  X(Dimlwe, dimlwe, LineWeight)             \
  X(Dimpost, dimpost, String)               \
  X(Dimrnd, dimrnd, Real)                   \
  X(Dimsah, dimsah, Bool)                   \
  X(Dimscale, dimscale, Real)               \
  X(Dimsd1, dimsd1, Bool)                   \
  X(Dimsd2, dimsd2, Bool)                   \
  X(Dimse1, dimse1, Bool)                   \
  X(Dimse2, dimse2, Bool)                   \
  X(Dimsoxd, dimsoxd, Bool)                 \
  X(Dimtad, dimtad, Int16)                  \
  X(Dimtdec, dimtdec, Int16)                \
  X(Dimtfac, dimtfac, Real)                 \
  X(Dimtih, dimtih, Bool)                   \
  X(Dimtix, dimtix, Bool)                   \
  X(Dimtm, dimtm, Real)                     \
  X(Dimtmove, dimtmove, Int16)              \
  X(Dimtofl, dimtofl, Bool)                 \
  X(Dimtoh, dimtoh, Bool)                   \
  X(Dimtol, dimtol, Bool)                   \
  X(Dimtolj, dimtolj, UInt8)                \
  X(Dimtp, dimtp, Real)                     \
  X(Dimtsz, dimtsz, Real)                   \
  X(Dimtvp, dimtvp, Real)                   \
  X(Dimtxsty, dimtxsty, Id)                 \
  X(Dimtxt, dimtxt, Real)                   \
  X(Dimtzin, dimtzin, UInt8)                \
  X(Dimupt, dimupt, Bool)                   \
  X(Dimzin, dimzin, UInt8)                  \
  X(Dimfxl, dimfxl, Real)                   \
  X(Dimfxlon, dimfxlon, Bool)               \
  X(Dimjogang, dimjogang, Real)             \
  X(Dimtfill, dimtfill, Int16)              \
  X(Dimtfillclr, dimtfillclr, Color)        \
  X(Dimarcsym, dimarcsym, Int16)            \
  X(Dimltype, dimltype, Id)                 \
  X(Dimltex1, dimltex1, Id)                 \
  X(Dimltex2, dimltex2, Id)                 \
  X(Dimtxtdirection, dimtxtdirection, Bool) \
  X(Dimmzf, dimmzf, Real)                   \
  X(Dimmzs, dimmzs, String)                 \
  X(Dimaltmzf, dimaltmzf, Real)             \
  X(Dimaltmzs, dimaltmzs, String)

class OdDbDimStyleTableRecordImpl : public OdDbSymbolTableRecordImpl {
 public:
  static OdDbDimStyleTableRecordImpl* getImpl(const OdDbObject* style) {
    return static_cast<OdDbDimStyleTableRecordImpl*>(OdDbObjectImpl::getImpl(style));
  }

  // Clearing the object's modified state also clears the style's own modified flag, which tells
  // the dimensions that use the style to rebuild their blocks.
  void setModified(bool modified) override;
  // After a load: the variables an older file version kept in round-trip containers come back.
  void composeForLoad(OdDbObject* object, int format, int version, OdDbAuditInfo* audit) override;
  // Before a save in an older `version` (format 0 DWG, else DXF), with SAVEROUNDTRIP on: the
  // variables the version has no field for go where the load above takes them from (the R2007
  // ones as extended style data for R2000 and R2004; the R2000 and R2010 ones as round-trip
  // sections of a DWG file).
  void convertForSave(OdDbObject* record, int format, int version);
  // A change of the variables: the counter only grows; the flag goes up.
  void noteChange() {
    ++m_changeCounter;
    m_styleModified = true;
  }
  // Arrowhead blocks by handle, straight into the variables (round-trip data of older files).
  void setDimblkFromHandle(const OdDbHandle& handle);
  void setDimldrblkFromHandle(const OdDbHandle& handle);
  void setDimblk1FromHandle(const OdDbHandle& handle);
  void setDimblk2FromHandle(const OdDbHandle& handle);

  OdDimensionInfo m_vars;
  OdUInt32 m_changeCounter = 0;
  bool m_styleModified = false;
};

class OdDbDimStyleTableRecord : public OdDbSymbolTableRecord, public OdDbDimStyleVariableSource {
 public:
  ODRX_DECLARE_MEMBERS(OdDbDimStyleTableRecord);

#define ODDB_DIMSTYLE_DECLARE(Suffix, member, kind) \
  OdDimVarType::kind fetch##Suffix() const;         \
  void store##Suffix(const OdDimVarType::kind& value);
  ODDB_DIMSTYLE_ACCESSORS(ODDB_DIMSTYLE_DECLARE)
#undef ODDB_DIMSTYLE_DECLARE

  // The whole set (read check).
  OdDimensionInfo dimensionVariables() const override;
  // Write check only: the undo is the caller's (OdDbDatabase::copyDimVarsTo).
  void assignDimensionVariables(const OdDimensionInfo& vars) override;
  // All variables to their defaults for the measurement (0 imperial, else metric).
  void setDefaults(int measurement);

  // The arrowhead block of one end of the dimension line: DIMBLK1 (index 0) or DIMBLK2
  // (index 1) when DIMSAH is on and that block is set, DIMBLK otherwise.
  OdDbObjectId arrowBlockIdFor(int index) const;
  // The linetype ids without the read check.
  OdDbObjectId fetchDimltypeRaw() const;
  OdDbObjectId fetchDimltex1Raw() const;
  OdDbObjectId fetchDimltex2Raw() const;
  // Values the style keeps only as extended data.
  bool fetchDimtaln() const;
  double fetchDimbreak() const;
  // How many times the variables changed (never reset).
  OdUInt32 changeCount() const;

  // Whether the style carries the annotative mark (read check).
  bool isAnnotative() const;

  // Shorter names kept for the callers that set up default content.
  OdDbObjectId dimtxsty() const { return fetchDimtxsty(); }
  void setDimtxsty(const OdDbObjectId& id) { storeDimtxsty(id); }
  double dimasz() const { return fetchDimasz(); }
  double dimtxt() const { return fetchDimtxt(); }
  OdDbObjectId dimblk() const { return fetchDimblk(); }
  void setDimblk(const OdDbObjectId& id) { storeDimblk(id); }

  // Checks every variable (and DIMLFAC 0); fixes go straight into the variables.
  void auditObject(OdDbAuditInfo* auditInfo) override;

  // The current dimension style of its database refuses to be erased (116).
  OdResult eraseHook(bool erasing) override;

  OdResult readDwgFields(OdDbDwgFiler* filer) override;
  void writeDwgFields(OdDbDwgFiler* filer) const override;
  OdResult readDxfFields(OdDbDxfFiler* filer) override;
  void writeDxfFields(OdDbDxfFiler* filer) const override;
  OdResult readDxfR12Fields(OdDbDxfFiler* filer) override;
  void writeDxfR12Fields(OdDbDxfFiler* filer) const override;

 protected:
  explicit OdDbDimStyleTableRecord(OdDbObjectImpl* impl) : OdDbSymbolTableRecord(impl) {}
  template <class, class>
  friend class OdObjectWithImpl;
};
using OdDbDimStyleTableRecordPtr = OdSmartPtr<OdDbDimStyleTableRecord>;

// The style's modified flag when the object is a dimension style, else false.
bool odDimStyleIsModified(const OdDbObject* object);

// Checks a value of the variable at `index` (odDimVarAt) as the variable's setter does, raising
// OdError_InvalidSysvarValue that names the variable; ids are looked for in the tables of
// `context`'s drawing.
void odCheckDimVarValue(const OdDbObject* context, int index, const OdDimVarValue& value);

// Audits a set of dimension variables: one entry per failed check (the owner's description, or
// "Database header" for the header's set), and with fixes the value of the drawing's units.
void odAuditDimensionVariables(OdDimensionInfo& variables, OdDbAuditInfo* audit, OdDbDatabase* db,
                               const OdDbObject* owner);
