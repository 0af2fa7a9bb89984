// The dimension style record's DWG and DXF fields, and the work a DXF load can only do once the
// whole file is read: the arrowhead blocks named by text and a text style the record left out.
#include "db/annotation/dimensions/OdDbArrowBlocks.h"
#include "db/annotation/dimensions/OdDbDimStyleTableRecord.h"
#include "db/annotation/mtext/OdMTextContentsWriter.h"
#include "db/core/OdDbContainers.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/symboltables/styles/OdDbStyleFiling.h"
#include "platform/dxf/OdDxfLoadResolver.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {
// The filer's database takes precedence over the object's own. The result can still be null, so
// the code that uses it tests for that before looking up blocks.
OdDbDatabase* databaseOf(const OdDbFiler* filer, const OdDbObject* object) {
  OdDbDatabase* db = filer->database();
  return db ? db : object->impl()->database();
}

// The next DXF item ends the record's own groups: another subclass, extended data, the next
// object or the end of the data.
bool underDxfLoader(const OdDbFiler* filer) {
  // The cast gives null for a controller of another kind and for no controller at all. Both DXF
  // readers queue a resolver only when this is true; with other filers the record keeps what was
  // read.
  return dynamic_cast<OdDxfLoaderController*>(filer->controller()) != nullptr;
}

// A name read from a file becomes the arrowhead block (found only: a standard block made now would
// take the name of a block the file may still hold); an empty name leaves the id alone. A
// name whose block is not there yet waits for the end of the load.
bool resolveArrowName(const OdString& name, OdDbDatabase* db, OdDbObjectId& target) {
  // True means that nothing is left to do, which covers the empty name too. On false the target is
  // untouched, and the caller must keep the name for later.
  if (name.isEmpty()) return true;
  if (!db || db->idOfBlockTable().isNull()) return false;
  const OdDbObjectId found = odFindArrowBlock(name, db);
  if (found.isNull()) return false;
  target = found;
  return true;
}

// The full name of a block record, "" for the null id or an id that opens no record.
OdString blockRecordName(const OdDbObjectId& id) {
  // The smart pointer keeps the record open while its name is fetched; record is a plain pointer
  // into that object and must not be used after it goes away.
  if (id.isNull()) return OdString();
  OdDbObjectPtr object = id.openObject(OdDb::kForRead, true);
  OdDbNamedRecord* record = odDbNamedRecord(object.get());
  return record ? record->recordName() : OdString();
}

// An index colour read from a file: negative indices read as 0.
OdCmColor indexColor(OdInt16 index) {
  // Serves the older DWG layout, which stores a colour as a bare index: -7 becomes 0, 3 stays 3.
  OdCmColor color;
  color.setColorIndex(index < 0 ? OdInt16(0) : index);
  return color;
}
// The suffixes go to files before 2007 as 8-bit text, each font's characters in its code page.
OdDimensionInfo varsForFiler(const OdDimensionInfo& vars, const OdDbFiler* filer, OdDbDatabase* db) {
  // The conversion is made on a copy, so saving to an older format never alters the record. The
  // text style goes along because its font decides how the characters are encoded. For other
  // filers the copy goes out unchanged.
  OdDimensionInfo out = vars;
  if (!odFilerHoldsEightBitText(filer)) return out;
  out.dimpost = odContentsForEightBitFile(vars.dimpost, db, vars.dimtxsty);
  out.dimapost = odContentsForEightBitFile(vars.dimapost, db, vars.dimtxsty);
  return out;
}

}  // namespace

// Settles what a DXF record could not: the text style it left out (mode 1 the standard style,
// mode 2 the current one, 0 none) and the arrowhead blocks it named.
class DimStyleDxfLoadResolver : public DxfLoadResolver {
 public:
  // The three names stand in the order of groups 5, 6 and 7, that is dimblk, dimblk1 and dimblk2.
  // An empty name means that there is nothing to settle for that arrowhead.
  void set(const OdDbObjectId& recordId, int mode, const OdString names[3]) {
    m_recordId = recordId;
    m_mode = mode;
    for (int i = 0; i < 3; ++i) m_names[i] = names[i];
  }

  void resolve(OdDbDxfFiler* /*filer*/) override {
    // A record may have been erased between its reading and the end of the load. It is skipped
    // here because the opening below throws on failure.
    if (m_recordId.isErased()) return;
    OdDbObjectPtr object = m_recordId.openReferencedOrThrow(OdDb::kForWrite);
    // The class is confirmed before the implementation is taken and written to.
    if (OdDbDimStyleTableRecord::cast(object.get()).isNull()) throw OdError_NotThatKindOfClass();
    OdDbDimStyleTableRecordImpl* record = OdDbDimStyleTableRecordImpl::getImpl(object.get());
    OdDbDatabase* db = record->database();
    // Without a database there are no styles or blocks to look up, so the record stays as it was
    // read.
    if (!db) return;
    if (m_mode == 1) record->m_vars.dimtxsty = db->idOfStandardTextStyle();
    // The current style is asked for at this point, not when the record was read, so a setting
    // that came later in the file is respected.
    if (m_mode == 2) record->m_vars.dimtxsty = db->getTEXTSTYLE();
    OdDbObjectId* targets[3] = {&record->m_vars.dimblk, &record->m_vars.dimblk1, &record->m_vars.dimblk2};
    // This is the last attempt, so the result is stored without a test: a name that still matches
    // no block leaves the null id. Arrowheads with an empty name keep what the reader gave them.
    for (int i = 0; i < 3; ++i)
      if (!m_names[i].isEmpty()) *targets[i] = odFindArrowBlock(m_names[i], db);
  }

 private:
  OdDbObjectId m_recordId;
  int m_mode = 0;
  OdString m_names[3];
};

namespace {
// The resolver gets the record's id and not a pointer, since it runs later and must open the
// record again by itself. It is filled before it is registered.
void queueResolver(OdDbObject* record, OdDbDxfFiler* filer, int mode, const OdString names[3]) {
  OdSmartPtr<DimStyleDxfLoadResolver> resolver = OdRxObjectImpl<DimStyleDxfLoadResolver>::createObject();
  resolver->set(record->impl()->objectId(), mode, names);
  odRegisterDxfLoadResolver(resolver.get(), filer);
}
}  // namespace

// ---- DWG -------------------------------------------------------------------------------------

OdResult OdDbDimStyleTableRecord::readDwgFields(OdDbDwgFiler* filer) {
  assertWriteEnabled();
  // The base class goes first because its fields precede these in the stream, and because the
  // flags and the name used just below belong to that common part.
  const OdResult base = OdDbSymbolTableRecord::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbDimStyleTableRecordImpl* record = OdDbDimStyleTableRecordImpl::getImpl(this);
  const OdDb::FilerType kind = filer->filerType();
  // This applies to reading a file. With other filer kinds a style that depends on an external
  // reference is read like any other.
  if (kind == OdDb::kFileFiler && (record->flags() & OdDbSymbolTableRecordImpl::kXrefDependent)) {
    // A style of an external reference is not taken over from the file.
    if (OdDbAuditInfo* audit = filer->auditInfo()) {
      // Found and fixed are both counted without asking wantsFixes, since the record is erased
      // below in either case.
      audit->addErrorsFound(1);
      audit->addErrorsFixed(1);
      audit->printError(odDbGetObjectName(this),
                        OdString(u"Duplicate record name \"") + record->m_name + u"\"", OdString(u"Invalid"),
                        OdString(u"Removed"));
    }
    // The remaining fields of this record are left unread; the return code tells the caller that
    // the record is gone.
    setErasedState(true);
    return eWasErased;
  }
  // Relies on the order of the filer kinds: those up to the bag filer count as a change of the
  // record, those after it do not.
  if (kind <= OdDb::kBagFiler) record->noteChange();

  OdDimensionInfo& v = record->m_vars;
  const int version = filer->dwgVersion();
  // The stream carries no field tags, so each read must match the write in the same position of
  // writeDwgFields, under the same version test. From version 22 on the variables are stored
  // separately; before that, some are packed or merged and the arrowheads go by name.
  if (version >= 22) {
    v.dimpost = filer->rdString();
    v.dimapost = filer->rdString();
    v.dimscale = filer->rdDouble();
    v.dimasz = filer->rdDouble();
    v.dimexo = filer->rdDouble();
    v.dimdli = filer->rdDouble();
    v.dimexe = filer->rdDouble();
    v.dimrnd = filer->rdDouble();
    v.dimdle = filer->rdDouble();
    v.dimtp = filer->rdDouble();
    v.dimtm = filer->rdDouble();
    // These fields sit in the middle of the layout, not at its end. Reading them for a lower
    // version would shift everything that follows.
    if (version >= 26) {
      v.dimfxl = filer->rdDouble();
      v.dimjogang = filer->rdDouble();
      v.dimtfill = filer->rdInt16();
      v.dimtfillclr.readDwgColor(filer);
    }
    v.dimtol = filer->rdBool();
    v.dimlim = filer->rdBool();
    v.dimtih = filer->rdBool();
    v.dimtoh = filer->rdBool();
    v.dimse1 = filer->rdBool();
    v.dimse2 = filer->rdBool();
    v.dimtad = filer->rdInt16();
    // The stream holds 16 bits but the variable keeps the low byte: 0x0108 would arrive as 8. The
    // same goes for dimtolj, dimtzin, dimaltz and dimalttz below.
    v.dimzin = OdUInt8(filer->rdInt16());
    v.dimazin = filer->rdInt16();
    if (version >= 26) v.dimarcsym = filer->rdInt16();
    v.dimtxt = filer->rdDouble();
    v.dimcen = filer->rdDouble();
    v.dimtsz = filer->rdDouble();
    v.dimaltf = filer->rdDouble();
    v.dimlfac = filer->rdDouble();
    v.dimtvp = filer->rdDouble();
    v.dimtfac = filer->rdDouble();
    v.dimgap = filer->rdDouble();
    v.dimaltrnd = filer->rdDouble();
    v.dimalt = filer->rdBool();
    v.dimaltd = filer->rdInt16();
    v.dimtofl = filer->rdBool();
    v.dimsah = filer->rdBool();
    v.dimtix = filer->rdBool();
    v.dimsoxd = filer->rdBool();
    v.dimclrd.readDwgColor(filer);
    v.dimclre.readDwgColor(filer);
    v.dimclrt.readDwgColor(filer);
    v.dimadec = filer->rdInt16();
    v.dimdec = filer->rdInt16();
    v.dimtdec = filer->rdInt16();
    v.dimaltu = filer->rdInt16();
    v.dimalttd = filer->rdInt16();
    v.dimaunit = filer->rdInt16();
    v.dimfrac = filer->rdInt16();
    v.dimlunit = filer->rdInt16();
    v.dimdsep = filer->rdInt16();
    v.dimtmove = filer->rdInt16();
    v.dimjust = filer->rdInt16();
    v.dimsd1 = filer->rdBool();
    v.dimsd2 = filer->rdBool();
    v.dimtolj = OdUInt8(filer->rdInt16());
    v.dimtzin = OdUInt8(filer->rdInt16());
    v.dimaltz = OdUInt8(filer->rdInt16());
    v.dimalttz = OdUInt8(filer->rdInt16());
    v.dimupt = filer->rdBool();
    v.dimatfit = filer->rdInt16();
    if (version >= 26) v.dimfxlon = filer->rdBool();
    if (version >= 28) {
      v.dimtxtdirection = filer->rdBool();
      v.dimaltmzf = filer->rdDouble();
      v.dimaltmzs = filer->rdString();
      v.dimmzf = filer->rdDouble();
      v.dimmzs = filer->rdString();
    }
    v.dimlwd = filer->rdInt16();
    v.dimlwe = filer->rdInt16();
  } else {
    // Eight switches share one byte, from dimtol in the highest bit to dimtofl in the lowest. A
    // byte of 0x30 turns on dimtih and dimtoh and turns the other six off.
    const OdUInt8 flags = filer->rdUInt8();
    v.dimtol = (flags & 0x80) != 0;
    v.dimlim = (flags & 0x40) != 0;
    v.dimtih = (flags & 0x20) != 0;
    v.dimtoh = (flags & 0x10) != 0;
    v.dimse1 = (flags & 0x08) != 0;
    v.dimse2 = (flags & 0x04) != 0;
    v.dimalt = (flags & 0x02) != 0;
    v.dimtofl = (flags & 0x01) != 0;
    v.dimsah = filer->rdBool();
    v.dimtix = filer->rdBool();
    v.dimsoxd = filer->rdBool();
    v.dimaltd = filer->rdUInt8();
    v.dimzin = filer->rdUInt8();
    v.dimsd1 = filer->rdBool();
    v.dimsd2 = filer->rdBool();
    v.dimtolj = filer->rdUInt8();
    v.dimjust = filer->rdUInt8();
    // This layout has no place for dimatfit or dimtmove, just this single byte, which the writer
    // takes from legacyDimfit().
    v.applyLegacyDimfit(filer->rdUInt8());
    v.dimupt = filer->rdBool();
    v.dimtzin = filer->rdUInt8();
    v.dimaltz = filer->rdUInt8();
    v.dimalttz = filer->rdUInt8();
    v.dimtad = filer->rdUInt8();
    // Likewise one number stands where the newer layout has dimlunit and dimfrac. The writer's
    // counterpart is legacyDimunit().
    v.applyLegacyDimunit(filer->rdInt16());
    v.dimaunit = filer->rdInt16();
    v.dimdec = filer->rdInt16();
    v.dimtdec = filer->rdInt16();
    v.dimaltu = filer->rdInt16();
    v.dimalttd = filer->rdInt16();
    // The order of this table is the order in the stream and must equal that of the table in
    // writeDwgFields. It holds 17 values; dimaltrnd has no place in this layout and keeps its
    // former value.
    double* reals[] = {&v.dimscale, &v.dimasz, &v.dimexo, &v.dimdli, &v.dimexe, &v.dimrnd,
                       &v.dimdle,   &v.dimtp,  &v.dimtm,  &v.dimtxt, &v.dimcen, &v.dimtsz,
                       &v.dimaltf,  &v.dimlfac, &v.dimtvp, &v.dimtfac, &v.dimgap};
    for (double* real : reals) *real = filer->rdDouble();
    v.dimpost = filer->rdString();
    v.dimapost = filer->rdString();
    OdDbDatabase* db = databaseOf(filer, this);
    OdDbObjectId* blocks[] = {&v.dimblk, &v.dimblk1, &v.dimblk2};
    for (OdDbObjectId* block : blocks) {
      // The name is read before any test, because skipping the read for lack of a database would
      // put all later fields out of step. An empty name leaves the id as it was.
      const OdString name = filer->rdString();
      if (!name.isEmpty() && db) *block = odFindArrowBlock(name, db);
    }
    v.dimclrd = indexColor(filer->rdInt16());
    v.dimclre = indexColor(filer->rdInt16());
    v.dimclrt = indexColor(filer->rdInt16());
  }
  // The value is dropped, but the read is needed to stay in step with the writer, which puts false
  // in this place.
  filer->rdBool();
  v.dimtxsty = filer->rdHardPointerId();
  // Below version 22 the arrowheads have already been set from their names, and dimldrblk is not
  // stored at all.
  if (version >= 22) {
    v.dimldrblk = filer->rdHardPointerId();
    v.dimblk = filer->rdHardPointerId();
    v.dimblk1 = filer->rdHardPointerId();
    v.dimblk2 = filer->rdHardPointerId();
  }
  if (version >= 26) {
    v.dimltype = filer->rdHardPointerId();
    v.dimltex1 = filer->rdHardPointerId();
    v.dimltex2 = filer->rdHardPointerId();
  }
  return eOk;
}

// The mirror image of readDwgFields. A field added, moved or put under a version test here needs
// the same change there, or what is written can no longer be read back.
void OdDbDimStyleTableRecord::writeDwgFields(OdDbDwgFiler* filer) const {
  assertReadEnabled();
  OdDbSymbolTableRecord::writeDwgFields(filer);
  // Taken once, before any field goes out, so that both suffixes are already in the form this
  // filer can hold.
  const OdDimensionInfo v = varsForFiler(OdDbDimStyleTableRecordImpl::getImpl(this)->m_vars, filer, hostDatabase());
  const int version = filer->dwgVersion();
  if (version >= 22) {
    filer->wrString(v.dimpost);
    filer->wrString(v.dimapost);
    filer->wrDouble(v.dimscale);
    filer->wrDouble(v.dimasz);
    filer->wrDouble(v.dimexo);
    filer->wrDouble(v.dimdli);
    filer->wrDouble(v.dimexe);
    filer->wrDouble(v.dimrnd);
    filer->wrDouble(v.dimdle);
    filer->wrDouble(v.dimtp);
    filer->wrDouble(v.dimtm);
    if (version >= 26) {
      filer->wrDouble(v.dimfxl);
      filer->wrDouble(v.dimjogang);
      filer->wrInt16(v.dimtfill);
      v.dimtfillclr.writeDwgColor(filer);
    }
    filer->wrBool(v.dimtol);
    filer->wrBool(v.dimlim);
    filer->wrBool(v.dimtih);
    filer->wrBool(v.dimtoh);
    filer->wrBool(v.dimse1);
    filer->wrBool(v.dimse2);
    filer->wrInt16(v.dimtad);
    filer->wrInt16(v.dimzin);
    filer->wrInt16(v.dimazin);
    if (version >= 26) filer->wrInt16(v.dimarcsym);
    filer->wrDouble(v.dimtxt);
    filer->wrDouble(v.dimcen);
    filer->wrDouble(v.dimtsz);
    filer->wrDouble(v.dimaltf);
    filer->wrDouble(v.dimlfac);
    filer->wrDouble(v.dimtvp);
    filer->wrDouble(v.dimtfac);
    filer->wrDouble(v.dimgap);
    filer->wrDouble(v.dimaltrnd);
    filer->wrBool(v.dimalt);
    filer->wrInt16(v.dimaltd);
    filer->wrBool(v.dimtofl);
    filer->wrBool(v.dimsah);
    filer->wrBool(v.dimtix);
    filer->wrBool(v.dimsoxd);
    v.dimclrd.writeDwgColor(filer);
    v.dimclre.writeDwgColor(filer);
    v.dimclrt.writeDwgColor(filer);
    filer->wrInt16(v.dimadec);
    filer->wrInt16(v.dimdec);
    filer->wrInt16(v.dimtdec);
    filer->wrInt16(v.dimaltu);
    filer->wrInt16(v.dimalttd);
    filer->wrInt16(v.dimaunit);
    filer->wrInt16(v.dimfrac);
    filer->wrInt16(v.dimlunit);
    filer->wrInt16(v.dimdsep);
    filer->wrInt16(v.dimtmove);
    filer->wrInt16(v.dimjust);
    filer->wrBool(v.dimsd1);
    filer->wrBool(v.dimsd2);
    filer->wrInt16(v.dimtolj);
    filer->wrInt16(v.dimtzin);
    filer->wrInt16(v.dimaltz);
    filer->wrInt16(v.dimalttz);
    filer->wrBool(v.dimupt);
    filer->wrInt16(v.dimatfit);
    if (version >= 26) filer->wrBool(v.dimfxlon);
    if (version >= 28) {
      filer->wrBool(v.dimtxtdirection);
      filer->wrDouble(v.dimaltmzf);
      filer->wrString(v.dimaltmzs);
      filer->wrDouble(v.dimmzf);
      filer->wrString(v.dimmzs);
    }
    // The variable is 32 bits wide and the stream has 16. The weights that the audit accepts, -3
    // to 211, fit without loss.
    filer->wrInt16(OdInt16(v.dimlwd));
    filer->wrInt16(OdInt16(v.dimlwe));
  } else {
    // Packs the eight switches with the same masks that the reader tests; dimtol and dimlim alone
    // give 0xC0.
    OdUInt8 flags = 0;
    if (v.dimtol) flags |= 0x80;
    if (v.dimlim) flags |= 0x40;
    if (v.dimtih) flags |= 0x20;
    if (v.dimtoh) flags |= 0x10;
    if (v.dimse1) flags |= 0x08;
    if (v.dimse2) flags |= 0x04;
    if (v.dimalt) flags |= 0x02;
    if (v.dimtofl) flags |= 0x01;
    filer->wrUInt8(flags);
    filer->wrBool(v.dimsah);
    filer->wrBool(v.dimtix);
    filer->wrBool(v.dimsoxd);
    // Several variables shrink to one byte in this layout. Values within the audit's ranges fit; a
    // larger one would lose its upper bits.
    filer->wrUInt8(OdUInt8(v.dimaltd));
    filer->wrUInt8(v.dimzin);
    filer->wrBool(v.dimsd1);
    filer->wrBool(v.dimsd2);
    filer->wrUInt8(v.dimtolj);
    filer->wrUInt8(OdUInt8(v.dimjust));
    filer->wrUInt8(OdUInt8(v.legacyDimfit()));
    filer->wrBool(v.dimupt);
    filer->wrUInt8(v.dimtzin);
    filer->wrUInt8(v.dimaltz);
    filer->wrUInt8(v.dimalttz);
    filer->wrUInt8(OdUInt8(v.dimtad));
    filer->wrInt16(OdInt16(v.legacyDimunit()));
    filer->wrInt16(v.dimaunit);
    filer->wrInt16(v.dimdec);
    filer->wrInt16(v.dimtdec);
    filer->wrInt16(v.dimaltu);
    filer->wrInt16(v.dimalttd);
    const double reals[] = {v.dimscale, v.dimasz, v.dimexo, v.dimdli,  v.dimexe,  v.dimrnd,
                            v.dimdle,   v.dimtp,  v.dimtm,  v.dimtxt,  v.dimcen,  v.dimtsz,
                            v.dimaltf,  v.dimlfac, v.dimtvp, v.dimtfac, v.dimgap};
    for (double real : reals) filer->wrDouble(real);
    filer->wrString(v.dimpost);
    filer->wrString(v.dimapost);
    // An arrowhead that is not set goes out as an empty string, which the reader takes as "leave
    // the id alone". The string is written in any case because the layout has a fixed number of
    // them.
    filer->wrString(blockRecordName(v.dimblk));
    filer->wrString(blockRecordName(v.dimblk1));
    filer->wrString(blockRecordName(v.dimblk2));
    // There is room for the colour index and nothing more, so this is all the reader can restore.
    filer->wrInt16(v.dimclrd.colorIndex());
    filer->wrInt16(v.dimclre.colorIndex());
    filer->wrInt16(v.dimclrt.colorIndex());
  }
  // Fills the place of the flag that the reader reads and drops.
  filer->wrBool(false);
  filer->wrHardPointerId(v.dimtxsty);
  if (version >= 22) {
    filer->wrHardPointerId(v.dimldrblk);
    filer->wrHardPointerId(v.dimblk);
    filer->wrHardPointerId(v.dimblk1);
    filer->wrHardPointerId(v.dimblk2);
  }
  if (version >= 26) {
    filer->wrHardPointerId(v.dimltype);
    filer->wrHardPointerId(v.dimltex1);
    filer->wrHardPointerId(v.dimltex2);
  }
}

// ---- DXF -------------------------------------------------------------------------------------

namespace {
// Writes the groups of the R2000-and-later form that leave defaults out (a bag filer keeps them).
class DefaultsWriter {
 public:
  // The filer kind is looked at once. The DXF reader does not reset a variable whose group is
  // missing, so each default passed to these methods has to equal the value a fresh record starts
  // with; otherwise an omitted group would come back as something else.
  explicit DefaultsWriter(OdDbDxfFiler* filer) : m_filer(filer), m_all(filer->filerType() == OdDb::kBagFiler) {}
  // The comparison is exact on purpose: only the default itself may be left out, and a value that
  // differs in the last digit is still written.
  void real(int code, double value, double defaultValue) {
    if (m_all || value != defaultValue) m_filer->wrDouble(code, value);
  }
  // The comparison is made on the full int, before the cast to 16 bits. Switches can be passed
  // directly, since a bool arrives as 0 or 1.
  void int16(int code, int value, int defaultValue) {
    if (m_all || value != defaultValue) m_filer->wrInt16(code, OdInt16(value));
  }
  void int8(int code, int value, int defaultValue) {
    if (m_all || value != defaultValue) m_filer->wrInt8(code, OdInt8(value));
  }
  // For ids the null id plays the part of the default.
  void id(int code, const OdDbObjectId& value) {
    if (m_all || !value.isNull()) m_filer->wrObjectId(code, value);
  }
  bool all() const { return m_all; }

 private:
  OdDbDxfFiler* m_filer;
  bool m_all;
};
// The groups an R12 record holds, which later files of up to AC1018 write first as well.
void writeR12Groups(OdDbDxfFiler* filer, const OdDimensionInfo& v) {
  // Nothing is left out here, whatever the values are. The arrowheads go by name, with an empty or
  // built-in name settled by odArrowBlockNameFromId.
  filer->wrString(3, v.dimpost);
  filer->wrString(4, v.dimapost);
  filer->wrString(5, odArrowBlockNameFromId(v.dimblk));
  filer->wrString(6, odArrowBlockNameFromId(v.dimblk1));
  filer->wrString(7, odArrowBlockNameFromId(v.dimblk2));
  // The group code follows from the position: dimscale is 40, dimdli at index 3 is 43, dimtm is
  // 48. Inserting a value would renumber all those after it, and readCommonGroup would then put
  // them into the wrong variables.
  const double first[] = {v.dimscale, v.dimasz, v.dimexo, v.dimdli, v.dimexe, v.dimrnd, v.dimdle, v.dimtp, v.dimtm};
  for (int i = 0; i < 9; ++i) filer->wrDouble(40 + i, first[i]);
  // Codes 140 to 147 by the same rule, from dimtxt to dimgap.
  const double second[] = {v.dimtxt, v.dimcen, v.dimtsz, v.dimaltf, v.dimlfac, v.dimtvp, v.dimtfac, v.dimgap};
  for (int i = 0; i < 8; ++i) filer->wrDouble(140 + i, second[i]);
  // Codes 71 to 78. The first six are switches written as 0 or 1, the last two are numbers.
  const int flags[] = {v.dimtol, v.dimlim, v.dimtih, v.dimtoh, v.dimse1, v.dimse2, v.dimtad, v.dimzin};
  for (int i = 0; i < 8; ++i) filer->wrInt16(71 + i, OdInt16(flags[i]));
  // Codes 170 to 175; dimaltd at 171 is the one number among switches.
  const int alt[] = {v.dimalt, v.dimaltd, v.dimtofl, v.dimsah, v.dimtix, v.dimsoxd};
  for (int i = 0; i < 6; ++i) filer->wrInt16(170 + i, OdInt16(alt[i]));
  filer->wrInt16(176, v.dimclrd.colorIndex());
  filer->wrInt16(177, v.dimclre.colorIndex());
  filer->wrInt16(178, v.dimclrt.colorIndex());
}

}  // namespace

void OdDbDimStyleTableRecord::writeDxfFields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbSymbolTableRecord::writeDxfFields(filer);
  const OdDimensionInfo v = varsForFiler(OdDbDimStyleTableRecordImpl::getImpl(this)->m_vars, filer, hostDatabase());
  const int version = filer->dwgVersion();
  // Up to version 21 the record is written in the older form and the method ends there. Defaults
  // are not left out in that form, apart from a zero dimadec and a zero fit value.
  if (version <= 21) {
    writeR12Groups(filer, v);
    if (v.dimadec != 0) filer->wrInt16(179, v.dimadec);
    // Versions 17 to 21 add the groups that came after R12, among them the text style; at 16 and
    // below the record ends here.
    if (version > 16) {
      filer->wrInt16(270, OdInt16(v.legacyDimunit()));
      filer->wrInt16(271, v.dimdec);
      filer->wrInt16(272, v.dimtdec);
      filer->wrInt16(273, v.dimaltu);
      filer->wrInt16(274, v.dimalttd);
      filer->wrObjectId(340, v.dimtxsty);
      filer->wrInt16(275, v.dimaunit);
      // Codes 280 to 286 by position, dimjust first. Code 287 is kept out of the loop because it
      // is written only when it is not zero.
      const int bytes[] = {v.dimjust, v.dimsd1, v.dimsd2, v.dimtolj, v.dimtzin, v.dimaltz, v.dimalttz};
      for (int i = 0; i < 7; ++i) filer->wrInt8(280 + i, OdInt8(bytes[i]));
      if (v.legacyDimfit() != 0) filer->wrInt8(287, OdInt8(v.legacyDimfit()));
      filer->wrInt8(288, OdInt8(v.dimupt));
    }
    return;
  }

  DefaultsWriter w(filer);
  if (w.all() || !v.dimpost.isEmpty()) filer->wrString(3, v.dimpost);
  if (w.all() || !v.dimapost.isEmpty()) filer->wrString(4, v.dimapost);
  // A file of this form refers to the arrowheads by the ids in groups 342 to 344. A bag filer gets
  // the names as well; on reading, the ids come later and therefore win.
  if (filer->filerType() == OdDb::kBagFiler) {
    filer->wrString(5, odArrowBlockNameFromId(v.dimblk));
    filer->wrString(6, odArrowBlockNameFromId(v.dimblk1));
    filer->wrString(7, odArrowBlockNameFromId(v.dimblk2));
  }
  w.real(40, v.dimscale, 1.0);
  w.real(41, v.dimasz, 0.18);
  w.real(42, v.dimexo, 0.0625);
  w.real(43, v.dimdli, 0.38);
  w.real(44, v.dimexe, 0.18);
  w.real(45, v.dimrnd, 0.0);
  w.real(46, v.dimdle, 0.0);
  w.real(47, v.dimtp, 0.0);
  w.real(48, v.dimtm, 0.0);
  if (version >= 26) {
    w.real(49, v.dimfxl, 1.0);
    w.real(50, v.dimjogang, 0.7853981633974483);
    w.int16(69, v.dimtfill, 0);
    // The colour has to follow group 69 directly. Code 70 otherwise means the record's flags, and
    // the reader tells the two apart only by looking at what comes right after 69. When dimtfill
    // is not 0, group 69 has certainly been written.
    if (v.dimtfill != 0) filer->wrInt16(70, v.dimtfillclr.colorIndex());
    if (w.all() || v.dimarcsym != 0) filer->wrInt32(90, v.dimarcsym);
    if (w.all() || v.dimfxlon) filer->wrBool(290, v.dimfxlon);
  }
  w.int16(71, v.dimtol, 0);
  w.int16(72, v.dimlim, 0);
  // These two are on by default, so here it is the switched-off state that gets written.
  w.int16(73, v.dimtih, 1);
  w.int16(74, v.dimtoh, 1);
  w.int16(75, v.dimse1, 0);
  w.int16(76, v.dimse2, 0);
  w.int16(77, v.dimtad, 0);
  w.int16(78, v.dimzin, 0);
  w.int16(79, v.dimazin, 0);
  w.real(140, v.dimtxt, 0.18);
  w.real(141, v.dimcen, 0.09);
  w.real(142, v.dimtsz, 0.0);
  w.real(143, v.dimaltf, 25.4);
  w.real(144, v.dimlfac, 1.0);
  w.real(145, v.dimtvp, 0.0);
  w.real(146, v.dimtfac, 1.0);
  w.real(147, v.dimgap, 0.09);
  w.real(148, v.dimaltrnd, 0.0);
  w.int16(170, v.dimalt, 0);
  w.int16(171, v.dimaltd, 2);
  w.int16(172, v.dimtofl, 0);
  w.int16(173, v.dimsah, 0);
  w.int16(174, v.dimtix, 0);
  w.int16(175, v.dimsoxd, 0);
  // A colour is left out when it equals the by-block colour as a whole, not merely when the index
  // agrees.
  const OdCmColor byBlock = odDimByBlockColor();
  if (w.all() || !v.dimclrd.equalsColor(byBlock)) filer->wrInt16(176, v.dimclrd.colorIndex());
  if (w.all() || !v.dimclre.equalsColor(byBlock)) filer->wrInt16(177, v.dimclre.colorIndex());
  if (w.all() || !v.dimclrt.equalsColor(byBlock)) filer->wrInt16(178, v.dimclrt.colorIndex());
  if (v.dimadec != 0) filer->wrInt16(179, v.dimadec);
  // Files of this form carry dimfrac and dimlunit in 276 and 277 instead. A bag filer gets all
  // three, and the later two overrule this one when read back.
  if (filer->filerType() == OdDb::kBagFiler) filer->wrInt16(270, OdInt16(v.legacyDimunit()));
  w.int16(271, v.dimdec, 4);
  w.int16(272, v.dimtdec, 4);
  w.int16(273, v.dimaltu, 2);
  w.int16(274, v.dimalttd, 2);
  w.int16(275, v.dimaunit, 0);
  w.int16(276, v.dimfrac, 0);
  w.int16(277, v.dimlunit, 2);
  w.int16(278, v.dimdsep, 46);
  w.int16(279, v.dimtmove, 0);
  w.int8(280, v.dimjust, 0);
  w.int8(281, v.dimsd1, 0);
  w.int8(282, v.dimsd2, 0);
  w.int8(283, v.dimtolj, 1);
  w.int8(284, v.dimtzin, 0);
  w.int8(285, v.dimaltz, 0);
  w.int8(286, v.dimalttz, 0);
  w.int8(288, v.dimupt, 0);
  w.int8(289, v.dimatfit, 3);
  // Written without a test for a default, because the reader takes a missing group 340 as a style
  // still to be settled and asks for the standard one.
  filer->wrObjectId(340, v.dimtxsty);
  w.id(341, v.dimldrblk);
  w.id(342, v.dimblk);
  w.id(343, v.dimblk1);
  w.id(344, v.dimblk2);
  // The default is the same -2 that the audit puts in place of an invalid weight.
  w.int16(371, v.dimlwd, -2);
  w.int16(372, v.dimlwe, -2);
  if (version >= 26) {
    w.id(345, v.dimltype);
    w.id(346, v.dimltex1);
    w.id(347, v.dimltex2);
  }
}

namespace {
// One group shared by the R13-and-later and the R12 readers; false when the group is not one.
bool readCommonGroup(OdDbDxfFiler* filer, int code, OdDbDimStyleTableRecordImpl* record, const OdDbObject* self) {
  OdDimensionInfo& v = record->m_vars;
  // Each call consumes one value from the filer, so it may be used only inside the case of a
  // colour group. The index passes through odValidateColorIndex before it is put into a colour,
  // unlike the indices of the older DWG layout.
  auto index = [&] {
    OdInt16 value = filer->rdInt16();
    odValidateColorIndex(value, filer, self);
    OdCmColor color;
    color.setColorIndex(value);
    return color;
  };
  switch (code) {
    case 2: record->m_name = filer->rdString(); return true;
    // Reached for the record's own flags. The fill colour that shares this code is taken by
    // readDxfFields together with group 69 and does not come through here.
    case 70: record->m_recordFlags = OdUInt8(filer->rdInt16()); return true;
    case 3: v.dimpost = filer->rdString(); return true;
    case 4: v.dimapost = filer->rdString(); return true;
    case 40: v.dimscale = filer->rdDouble(); return true;
    case 41: v.dimasz = filer->rdDouble(); return true;
    case 42: v.dimexo = filer->rdDouble(); return true;
    case 43: v.dimdli = filer->rdDouble(); return true;
    case 44: v.dimexe = filer->rdDouble(); return true;
    case 45: v.dimrnd = filer->rdDouble(); return true;
    case 46: v.dimdle = filer->rdDouble(); return true;
    case 47: v.dimtp = filer->rdDouble(); return true;
    case 48: v.dimtm = filer->rdDouble(); return true;
    // Any number other than 0 turns a switch on, so a 2 in the file is read as true and written
    // back as 1.
    case 71: v.dimtol = filer->rdInt16() != 0; return true;
    case 72: v.dimlim = filer->rdInt16() != 0; return true;
    case 73: v.dimtih = filer->rdInt16() != 0; return true;
    case 74: v.dimtoh = filer->rdInt16() != 0; return true;
    case 75: v.dimse1 = filer->rdInt16() != 0; return true;
    case 76: v.dimse2 = filer->rdInt16() != 0; return true;
    case 77: v.dimtad = filer->rdInt16(); return true;
    case 78: v.dimzin = OdUInt8(filer->rdInt16()); return true;
    case 140: v.dimtxt = filer->rdDouble(); return true;
    case 141: v.dimcen = filer->rdDouble(); return true;
    case 142: v.dimtsz = filer->rdDouble(); return true;
    case 143: v.dimaltf = filer->rdDouble(); return true;
    case 144: v.dimlfac = filer->rdDouble(); return true;
    case 145: v.dimtvp = filer->rdDouble(); return true;
    case 146: v.dimtfac = filer->rdDouble(); return true;
    case 147: v.dimgap = filer->rdDouble(); return true;
    case 170: v.dimalt = filer->rdInt16() != 0; return true;
    case 171: v.dimaltd = filer->rdInt16(); return true;
    case 172: v.dimtofl = filer->rdInt16() != 0; return true;
    case 173: v.dimsah = filer->rdInt16() != 0; return true;
    case 174: v.dimtix = filer->rdInt16() != 0; return true;
    case 175: v.dimsoxd = filer->rdInt16() != 0; return true;
    case 176: v.dimclrd = index(); return true;
    case 177: v.dimclre = index(); return true;
    case 178: v.dimclrt = index(); return true;
    // Nothing has been read from the item yet, so the caller can still fetch its value in the type
    // it expects.
    default: return false;
  }
}
}  // namespace

OdResult OdDbDimStyleTableRecord::readDxfFields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  const OdResult base = OdDbSymbolTableRecord::readDxfFields(filer);
  if (base != eOk) return base;
  // Data of another class, or none, is not an error: the record simply keeps its present
  // variables.
  if (!filer->atSubclassData(u"AcDbDimStyleTableRecord")) return eOk;
  OdDbDimStyleTableRecordImpl* record = OdDbDimStyleTableRecordImpl::getImpl(this);
  record->noteChange();
  OdDimensionInfo& v = record->m_vars;
  OdDbDatabase* db = databaseOf(filer, this);
  // Slots 0 to 2 belong to groups 5 to 7. A slot is filled only when the name could not be
  // resolved at once, so the resolver later touches just those arrowheads.
  OdString pendingNames[3];
  bool anyPending = false;
  bool textStyleRead = false;
  while (!OdDbStyleFiling::atSubclassEnd(filer)) {
    const int code = filer->nextItem();
    // The common groups are tried first, so a case added below for one of their codes would never
    // be reached.
    if (readCommonGroup(filer, code, record, this)) continue;
    switch (code) {
      case 5:
      case 6:
      case 7: {
        // Code 6 gives index 1 and so dimblk1, both among the targets and among the pending names.
        const int which = code - 5;
        OdDbObjectId* targets[3] = {&v.dimblk, &v.dimblk1, &v.dimblk2};
        const OdString name = filer->rdString();
        if (!resolveArrowName(name, db, *targets[which])) {
          pendingNames[which] = name;
          anyPending = true;
        }
        break;
      }
      case 49: v.dimfxl = filer->rdDouble(); break;
      case 50: v.dimjogang = filer->rdDouble(); break;
      case 69:
        v.dimtfill = filer->rdInt16();
        // Looking ahead without consuming leaves a 70 elsewhere in the record to be read as its
        // flags.
        if (filer->peekGroupCode() == 70) v.dimtfillclr.readDxfColor(filer, 8);
        break;
      case 79: v.dimazin = filer->rdInt16(); break;
      case 90: v.dimarcsym = OdInt16(filer->rdInt32()); break;
      case 148: v.dimaltrnd = filer->rdDouble(); break;
      case 179: v.dimadec = filer->rdInt16(); break;
      // Sets the newer variables from the merged older one. If groups 276 or 277 follow, they
      // overwrite the result, so the order in the file decides.
      case 270: v.applyLegacyDimunit(filer->rdInt16()); break;
      case 271: v.dimdec = filer->rdInt16(); break;
      case 272: v.dimtdec = filer->rdInt16(); break;
      case 273: v.dimaltu = filer->rdInt16(); break;
      case 274: v.dimalttd = filer->rdInt16(); break;
      case 275: v.dimaunit = filer->rdInt16(); break;
      case 276: v.dimfrac = filer->rdInt16(); break;
      case 277: v.dimlunit = filer->rdInt16(); break;
      case 278: v.dimdsep = filer->rdInt16(); break;
      case 279: v.dimtmove = filer->rdInt16(); break;
      // The value passes through an unsigned byte, so a file's -1 becomes 255. The audit then
      // finds it outside 0..4 and can set it to 0.
      case 280: v.dimjust = OdInt16(OdUInt8(filer->rdInt16())); break;
      case 281: v.dimsd1 = OdUInt8(filer->rdInt16()) != 0; break;
      case 282: v.dimsd2 = OdUInt8(filer->rdInt16()) != 0; break;
      case 283: v.dimtolj = OdUInt8(filer->rdInt16()); break;
      case 284: v.dimtzin = OdUInt8(filer->rdInt16()); break;
      case 285: v.dimaltz = OdUInt8(filer->rdInt16()); break;
      case 286: v.dimalttz = OdUInt8(filer->rdInt16()); break;
      case 287: v.applyLegacyDimfit(filer->rdInt16()); break;
      case 288: v.dimupt = filer->rdInt16() != 0; break;
      case 289: v.dimatfit = filer->rdInt16(); break;
      case 290: v.dimfxlon = filer->rdBool(); break;
      case 340:
        v.dimtxsty = filer->rdObjectId();
        // What counts is that the group was present, not that its id is usable; a null id read
        // here is not replaced later.
        textStyleRead = true;
        break;
      case 341: v.dimldrblk = filer->rdObjectId(); break;
      case 342: v.dimblk = filer->rdObjectId(); break;
      case 343: v.dimblk1 = filer->rdObjectId(); break;
      case 344: v.dimblk2 = filer->rdObjectId(); break;
      case 345: v.dimltype = filer->rdObjectId(); break;
      case 346: v.dimltex1 = filer->rdObjectId(); break;
      case 347: v.dimltex2 = filer->rdObjectId(); break;
      case 371: v.dimlwd = filer->rdInt16(); break;
      case 372: v.dimlwe = filer->rdInt16(); break;
      // An unknown group is passed over without an error, and the loop moves on to the next item.
      default: break;
    }
  }
  // The usual case for a complete record: no resolver is needed.
  if (textStyleRead && !anyPending) return eOk;
  // Mode 0 is for a record that has its style and waits only for arrowheads, mode 1 for one
  // without group 340. In the second case the pending names may all be empty.
  if (underDxfLoader(filer)) queueResolver(this, filer, textStyleRead ? 0 : 1, pendingNames);
  return eOk;
}

OdResult OdDbDimStyleTableRecord::readDxfR12Fields(OdDbDxfFiler* filer) {
  assertWriteEnabled();
  OdDbDimStyleTableRecordImpl* record = OdDbDimStyleTableRecordImpl::getImpl(this);
  record->noteChange();
  OdString names[3];
  while (!filer->atEOF() && !filer->atEndOfObject() && !filer->atExtendedData()) {
    const int code = filer->nextItem();
    // The names are only collected, without a lookup during reading. Group 5 is an arrowhead name
    // in this record and goes to slot 0.
    if (code >= 5 && code <= 7) {
      names[code - 5] = filer->rdString();
      continue;
    }
    // The result is ignored, since a group that is not a common one has no meaning in this form
    // and is passed over.
    readCommonGroup(filer, code, record, this);
  }
  // Queued for every record, even without names, because this form has no group for the text
  // style. Mode 2 gives it the current style, whereas a newer record without one gets the standard
  // style.
  if (underDxfLoader(filer)) queueResolver(this, filer, 2, names);
  return eOk;
}

void OdDbDimStyleTableRecord::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  assertReadEnabled();
  OdDbSymbolTableRecord::writeDxfR12Fields(filer);
  // The suffixes need the text style for their conversion, although the style itself is not
  // written in this form. Variables outside the common groups, such as dimdec or dimtmove, are not
  // written either.
  const OdDimensionInfo v = varsForFiler(OdDbDimStyleTableRecordImpl::getImpl(this)->m_vars, filer, hostDatabase());
  writeR12Groups(filer, v);
}
