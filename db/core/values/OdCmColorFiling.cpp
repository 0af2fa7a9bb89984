// The colour's file forms, the repair of indices read from files and the audit of colours.
#include "db/core/values/OdCmColor.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/database/OdDbHostAppServices.h"
#include "db/core/object/OdDbObject.h"
#include "platform/filers/OdDbAuditInfo.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdMessageTable.h"

namespace {
const OdChar kIndexRule[] = u"Not 1..255, ByBlock, or ByLayer";
const OdChar kIndexFix[] = u"Set to ByLayer";

OdString indexValueText(int index) {
  OdString text;
  return text.format(u"Color index %d", index);
}

OdString objectText(const OdDbObject* object) { return object ? odDbGetObjectName(object) : OdString(); }

bool isFileFiler(const OdDbFiler* filer) { return filer->filerType() == OdDb::kFileFiler; }

// The colour's own groups end where another subclass or another object begins.
bool atEndOfColorGroups(OdDbDxfFiler* filer) {
  return filer->atEndOfObject() || filer->peekGroupCode() == 100;
}
}  // namespace

// The caller has already judged the index bad, for nothing here tests it: whatever comes in goes
// out as ByLayer. The text is built first so that the message still shows the bad number. With
// audit info the repair is logged and counted as both found and fixed; otherwise it becomes a
// warning, or passes silently when there are no application services.
void odRepairColorIndex(OdInt16& index, OdDbFiler* filer, const OdDbObject* object) {
  const OdString value = indexValueText(index);
  if (OdDbAuditInfo* auditInfo = filer->auditInfo()) {
    auditInfo->printError(objectText(object), value, kIndexRule, kIndexFix);
    auditInfo->addErrorsFound(1);
    auditInfo->addErrorsFixed(1);
  } else if (OdDbDatabase* database = filer->database(); database && database->appServices()) {
    database->appServices()->warning(object ? objectText(object) + u": " + value : value);
  }
  index = OdCmEntityColor::kACIbyLayer;
}

void OdCmColor::writeDwgColor(OdDbDwgFiler* filer) const {
  // Files up to this version hold one 16-bit index, so the true colour and its names are not
  // written. readDwgColor branches on the same version, and the two tests must stay in step or the
  // fields that follow are misread.
  if (filer->dwgVersion() <= OdDb::vAC15) {
    filer->wrInt16(colorIndex());
    return;
  }
  writeDwgTrueColorPart(filer);
}

void OdCmColor::writeDwgTrueColorPart(OdDbDwgFiler* filer) const {
  // The leading zero fills a field that the reader takes and drops. The whole word follows, method
  // byte included, so the kind of colour needs no field of its own.
  filer->wrInt16(0);
  filer->wrInt32(OdInt32(m_word));
  // Only a true colour carries its names in the file.
  OdUInt8 flags = 0;
  // Bit 1 announces the colour name and bit 2 the book name, and the strings follow in that order.
  // With both present the flags are 3; an empty name costs no string, and the reader knows from
  // its clear bit not to expect one.
  if (isByColor()) {
    if (!m_colorName.isEmpty()) flags |= 1;
    if (!m_bookName.isEmpty()) flags |= 2;
  }
  filer->wrUInt8(flags);
  if (flags & 1) filer->wrString(m_colorName);
  if (flags & 2) filer->wrString(m_bookName);
}

void OdCmColor::readDwgColor(OdDbDwgFiler* filer) {
  if (filer->dwgVersion() > OdDb::vAC15) {
    readDwgTrueColorPart(filer);
    return;
  }
  OdInt16 index = filer->rdInt16();
  if (!isFileFiler(filer)) return;
  odValidateColorIndex(index, filer);
  setColorIndex(index);
}

void OdCmColor::readDwgTrueColorPart(OdDbDwgFiler* filer) {
  filer->rdInt16();
  m_word = OdUInt32(filer->rdInt32());
  const OdUInt8 flags = filer->rdUInt8();
  if (flags & 1) m_colorName = filer->rdString();
  if (flags & 2) m_bookName = filer->rdString();
  // A recover read leaves bad indices to the audit pass.
  if (isFileFiler(filer) && !filer->auditInfo() && isByACI()) {
    // The low 16 bits are taken as a signed number, so 0xFFFF is seen as -1. setColorIndex then
    // stores the validated index back into the colour.
    OdInt16 index = OdInt16(m_word & 0xFFFF);
    odValidateColorIndex(index, filer);
    setColorIndex(index);
  }
}

void OdCmColor::writeDxfColor(OdDbDxfFiler* filer, int offset) const {
  // The index goes out for a true colour too, so a reader that knows no group 420 still gets a
  // colour. The offset shifts all three codes alike, and readDxfColor must be given the same one.
  filer->wrInt16(62 + offset, colorIndex());
  if (filer->dwgVersion() <= OdDb::vAC15 || !isByColor()) return;
  // The method byte is masked off here and put back by readDxfColor: the word 0xC2FF0000 is
  // written as 0x00FF0000.
  filer->wrInt32(420 + offset, OdInt32(m_word & 0x00FFFFFF));
  if (!m_colorName.isEmpty()) filer->wrString(430 + offset, namesKey());
}

void OdCmColor::readDxfColor(OdDbDxfFiler* filer, int offset) {
  // Each group is optional but expected in the order 62, 420, 430. Peeking leaves a foreign group
  // unread for the caller, and a 420 replaces the colour that the 62 before it has set.
  if (filer->peekGroupCode() == 62 + offset) {
    filer->nextItem();
    OdInt16 index = filer->rdInt16();
    odValidateColorIndex(index, filer);
    setColorIndex(index);
  }
  if (atEndOfColorGroups(filer)) return;
  if (filer->peekGroupCode() == 420 + offset) {
    filer->nextItem();
    // Only the 24 RGB bits: stray high bits would make the method byte invalid.
    m_word = (OdUInt32(filer->rdInt32()) & 0x00FFFFFF) | (OdUInt32(OdCmEntityColor::kByColor) << 24);
  }
  if (atEndOfColorGroups(filer)) return;
  if (filer->peekGroupCode() == 430 + offset) {
    filer->nextItem();
    setNamesFromKey(filer->rdString());
  } else {
    setNames(OdString(), OdString());
  }
}

bool odAuditColorIndex(OdInt16& index, OdDbAuditInfo* auditInfo, OdDbHostAppServices* services,
                       const OdDbObject* object, int messageId, const OdString& text) {
  // Both ends are valid: 0 is ByBlock and the upper bound is ByLayer. A negative index fails as
  // well as one past ByLayer.
  if (index >= 0 && index <= OdCmEntityColor::kACIbyLayer) return true;
  auditInfo->addErrorsFound(1);
  // Without services the error is still counted, but no message is printed.
  if (services) {
    OdString name = objectText(object);
    if (messageId) name += OdString(u": ") + odFormatMessage(messageId, text.c_str());
    auditInfo->printError(name, indexValueText(index), kIndexRule, kIndexFix);
  }
  // The index changes only when fixes are wanted. The answer is false in both cases: it tells that
  // the index was bad, not that it still is.
  if (auditInfo->wantsFixes()) {
    index = OdCmEntityColor::kACIbyLayer;
    auditInfo->addErrorsFixed(1);
  }
  return false;
}

bool odAuditColor(OdCmColorBase& color, OdDbAuditInfo* auditInfo, OdDbHostAppServices* services,
                  const OdDbObject* object, int messageId, const OdString& text) {
  // The low bits are an index only under this method, so a colour of another method passes
  // unchecked.
  if (color.colorMethodByte() != OdCmEntityColor::kByACI) return true;
  OdInt16 index = OdInt16(color.color() & 0xFFFF);
  if (odAuditColorIndex(index, auditInfo, services, object, messageId, text)) return true;
  // The helper has corrected just the local copy of the index. The colour itself is repaired by
  // changing its method, under the same condition by which the helper counted the fix.
  if (auditInfo->wantsFixes()) color.setColorMethod(OdCmEntityColor::kByLayer);
  return false;
}

bool odAuditColorNoObject(OdCmColorBase& color, OdDbAuditInfo* auditInfo, OdDbHostAppServices* services) {
  return odAuditColor(color, auditInfo, services);
}

// The filer call deals in signed numbers; the casts here and in the writer keep all 32 bits, so a
// value with its top bit set survives the round trip.
OdUInt32 odTransparencyReadDwg(OdDbDwgFiler* filer) { return OdUInt32(filer->rdInt32()); }

void odTransparencyWriteDwg(OdDbDwgFiler* filer, OdUInt32 transparency) { filer->wrInt32(OdInt32(transparency)); }
