/*
 * Holds what the records of all symbol tables share: the rules for names, renaming in step with
 * the owning table's index, the external-reference state, and the common fields in DWG and DXF. A
 * public rename is checked for characters first and then goes through setNameAndIndex, which lets
 * the table move its index entry and refuse duplicates. The dependent flag, the block id and a
 * "block|name" name describe one fact in three places, so code that changes one has to mind the
 * others. The read and write methods for DWG must use the same fields in the same order, with the
 * same branches for filer and version.
 */
#include "db/symboltables/OdDbSymbolTableRecord.h"
#include <algorithm>
#include <iterator>
#include "db/core/database/OdDbDatabase.h"
#include "db/core/object/OdDbClassMacros.h"
#include "db/core/object/OdDbResidentObject.h"
#include "db/core/xdata/OdDbXData.h"
#include "db/symboltables/OdDbOldVersionNames.h"
#include "db/symboltables/OdDbSymbolTable.h"
#include "db/symboltables/styles/OdDbStyleFiling.h"
#include "platform/filers/OdDbDwgFiler.h"
#include "platform/filers/OdDbDxfFiler.h"
#include "platform/kernel/OdError.h"

// Markers as views whose length the compiler counts: every record asks for them.
using namespace std::string_view_literals;

ODDB_DEFINE_ABSTRACT_CLASS(OdDbSymbolTableRecord, OdDbObject, u"AcDbSymbolTableRecord")

namespace {
// Characters a record name may hold, as inclusive UTF-16 ranges. Space and "|" are judged by
// their position instead.
struct CharRange {
  char16_t first, last;
};
// Must stay in ascending order without overlaps, because isAcceptedCharacter searches it by
// halves. The surrogates 0xD800 to 0xDFFF fall in a gap, so characters that need two UTF-16 units
// are refused.
constexpr CharRange kAcceptedRanges[] = {
    {0x0021, 0x0021}, {0x0023, 0x0029}, {0x002B, 0x002B}, {0x002D, 0x002E}, {0x0030, 0x0039},
    {0x0040, 0x005B}, {0x005D, 0x005F}, {0x0061, 0x007B}, {0x007D, 0x007E}, {0x00A0, 0x05FF},
    {0x0604, 0x06DC}, {0x06DE, 0x070E}, {0x0710, 0x17B3}, {0x17B6, 0x200A}, {0x2010, 0x2029},
    {0x202F, 0x205F}, {0x2065, 0x2069}, {0x2070, 0x2070}, {0x2072, 0x207E}, {0x2080, 0x208F},
    {0x2095, 0x2101}, {0x2103, 0x2106}, {0x2108, 0x2109}, {0x2114, 0x2114}, {0x2116, 0x2118},
    {0x211E, 0x2123}, {0x2125, 0x2125}, {0x2127, 0x2127}, {0x2129, 0x2129}, {0x212E, 0x212E},
    {0x213A, 0x213B}, {0x2140, 0x2144}, {0x214A, 0x214D}, {0x214F, 0x217F}, {0x2189, 0x2BFF},
    {0x2C2F, 0x2C2F}, {0x2C5F, 0x2C5F}, {0x2C70, 0x2C70}, {0x2C7E, 0x2C7F}, {0x2CE5, 0x2CFF},
    {0x2D26, 0x2D2F}, {0x2D66, 0x2D6E}, {0x2D70, 0x2D7F}, {0x2D97, 0x2D9F}, {0x2DA7, 0x2DA7},
    {0x2DAF, 0x2DAF}, {0x2DB7, 0x2DB7}, {0x2DBF, 0x2DBF}, {0x2DC7, 0x2DC7}, {0x2DCF, 0x2DCF},
    {0x2DD7, 0x2DD7}, {0x2DDF, 0xD7FF}, {0xE000, 0xFEFE}, {0xFF00, 0xFFF8}, {0xFFFC, 0xFFFF},
};
// Stops the build when a range is lost or added by accident; a deliberate change has to update the
// count.
static_assert(std::size(kAcceptedRanges) == 55);

// Finds the first range that starts after c and steps back to the only one that could hold it. For
// "/" (0x2F) the search stops at the range from 0x30, the step back gives 0x2D to 0x2E, and 0x2F
// lies beyond its end, so it is refused.
bool isAcceptedCharacter(char16_t c) {
  const CharRange* end = std::end(kAcceptedRanges);
  const CharRange* it =
      std::upper_bound(std::begin(kAcceptedRanges), end, c,
                       [](char16_t value, const CharRange& r) { return value < r.first; });
  // No range starts at or below c, so there is nothing to step back to.
  if (it == std::begin(kAcceptedRanges)) return false;
  --it;
  return c <= it->last;
}

}  // namespace

// ---- implementation ---------------------------------------------------------------------------

int OdDbSymbolTableRecordImpl::verifyNameCharacters(const OdString& name, bool allowAnonymous) {
  const int length = name.getLength();
  // An empty name has no bad character and passes, so callers that need a name must test for
  // emptiness themselves.
  if (length == 0) return -1;
  int i = 0;
  if (name[0] == u'*') {
    // A "*" alone is refused even where anonymous names are allowed: something has to follow it.
    if (!allowAnonymous || length == 1) return 0;
    i = 1;
  }
  for (; i < length; ++i) {
    const char16_t c = name[i];
    if (c == u' ' || c == u'|') {
      // Spaces and bars are fine inside a name but not at its ends: "A B" passes, " A" gives 0 and
      // "A " gives 1.
      if (i == 0 || i == length - 1) return i;
      continue;
    }
    if (!isAcceptedCharacter(c)) return i;
  }
  return -1;
}

int OdDbSymbolTableRecordImpl::verifyName(const OdString& name, bool allowAnonymous) const {
  return verifyNameCharacters(name, allowAnonymous);
}

bool OdDbSymbolTableRecordImpl::hasXdataForVersion(int version) const {
  return xdata() != nullptr && version > 16;
}

// Keeps the dependent flag in step with the id: a null id clears it. The resolved flag is left
// alone.
void OdDbSymbolTableRecordImpl::setXrefBlockId(const OdDbObjectId& id) {
  m_xrefBlockId = id;
  setFlag(kXrefDependent, !id.isNull());
}

// Looks up the part before the bar, "XREF" for "XREF|WALLS", among the live blocks. Without a bar,
// or with one at position 0, the id keeps its value; otherwise it takes the result of the lookup.
// The dependent flag is not touched here, unlike in setXrefBlockId.
void OdDbSymbolTableRecordImpl::resolveXrefBlockFromName(const OdDbObjectId& blockTableId) {
  const int bar = m_name.find(u'|');
  if (bar <= 0) return;
  OdDbSymbolTablePtr table = OdDbSymbolTable::cast(blockTableId.openObject().get());
  if (table.isNull()) return;
  m_xrefBlockId = table->findIdByName(m_name.left(bar), false);
}

// Clears the resolved flag together with the dependent one, since it only has meaning for a
// dependent record.
void OdDbSymbolTableRecordImpl::dropXrefFlagsWithoutBar() {
  if ((flags() & kXrefDependent) && m_name.find(u'|') < 0)
    setFlags(OdUInt8(flags() & ~(kXrefDependent | kXrefResolved)));
}

// For names changed without renameInIndex. It only marks the owning table as unsorted, and the
// sort itself waits for the next ensureSorted. A record without a stub has no owner to tell.
void OdDbSymbolTableRecordImpl::nameChangedBesideIndex() const {
  if (!stub()) return;
  // The index is not part of the drawing, only the table's order of it: the table in memory is
  // told, without an open (it may be open already); one not in memory sorts when it comes in.
  OdRxObject* owner = const_cast<OdRxObject*>(odStubResidentObject(stub()->owner().stub()));
  if (owner && owner->isKindOf(OdDbSymbolTable::desc()))
    OdDbSymbolTableImpl::getImpl(static_cast<OdDbSymbolTable*>(owner))->m_sorted = false;
}

// Renames through the table, so that its sorted index follows and a live record of the same name
// is noticed. Throws for an empty name and for a duplicate once the record has a stub.
void OdDbSymbolTableRecordImpl::setNameAndIndex(const OdString& newName) {
  if (newName == name()) return;
  OdDbDatabase* db = database();
  // A record with no stub yet has no table to ask. During an undo the name is put back directly,
  // without the duplicate check, which could otherwise refuse a state that is only passed through.
  if (!stub() || (db && db->isUndoing())) {
    assignName(newName);
    return;
  }
  if (newName.isEmpty()) throw OdError(eEmptyRecordName);
  OdDbObjectPtr table = stub()->owner().openObject(OdDb::kForWrite, true);
  OdDbSymbolTable* symbolTable =
      table.isNull() ? nullptr : OdDbSymbolTable::cast(table.get()).get();
  if (!symbolTable) {
    assignName(newName);
    return;
  }
  // On success renameInIndex has already assigned the name, so eOk returns without another
  // assignment.
  const OdResult result =
      OdDbSymbolTableImpl::getImpl(symbolTable)->renameInIndex(name(), newName, objectId());
  switch (result) {
    case eOk:
      return;
    // The table does not list this record in its index, as with records it holds apart, so only
    // the name itself has to change.
    case eKeyNotFound:
      assignName(newName);
      return;
    case eDuplicateRecordName: {
      // The rename reports only that the name is taken; the second lookup finds the record that
      // holds it, so the exception can carry its handle.
      const OdDbObjectId clash =
          OdDbSymbolTableImpl::getImpl(symbolTable)->findIdOfName(newName, false);
      throw OdError_DuplicateRecordName(clash.handle());
    }
    default:
      throw OdError(result);
  }
}

// ---- public record ----------------------------------------------------------------------------

OdString OdDbSymbolTableRecord::getName() const {
  assertReadEnabled();
  return recordImpl()->name();
}

// An empty name passes the character check; it is setNameAndIndex that refuses it, and only for a
// record that has a stub.
void OdDbSymbolTableRecord::setName(const OdString& name) {
  assertWriteEnabled();
  // Block records answer for "*" names themselves (anonymous and space blocks).
  if (recordImpl()->verifyName(name, false) != -1) throw OdError(eInvalidSymbolTableName);
  recordImpl()->setNameAndIndex(name);
}

void OdDbSymbolTableRecord::setRecordName(const OdString& name) {
  assertWriteEnabled();
  // The loaders and the default contents also name system records ("*Active" viewports, hidden
  // layers), which the public setter refuses.
  if (recordImpl()->verifyName(name, true) != -1) throw OdError(eInvalidSymbolTableName);
  recordImpl()->setNameAndIndex(name);
}

// Changes the flag alone and leaves the block id as it is.
void OdDbSymbolTableRecord::setXrefDependentRecord(bool dependent) {
  assertWriteEnabled();
  recordImpl()->setFlag(OdDbSymbolTableRecordImpl::kXrefDependent, dependent);
}

bool OdDbSymbolTableRecord::isXrefDependent() const {
  assertReadEnabled();
  return (recordImpl()->flags() & OdDbSymbolTableRecordImpl::kXrefDependent) != 0;
}

bool OdDbSymbolTableRecord::isResolved() const {
  assertReadEnabled();
  return (recordImpl()->flags() & OdDbSymbolTableRecordImpl::kXrefResolved) != 0;
}

OdDbObjectId OdDbSymbolTableRecord::xrefBlockId() const {
  assertReadEnabled();
  return recordImpl()->m_xrefBlockId;
}

// Erasing is let through without a check. Bringing a record back is refused when another live
// record has taken its name meanwhile: erase "WALLS", add a new "WALLS", and the first can't
// return until the second is renamed or erased. Tables or records outside the duplicate-name rules
// skip the test.
OdResult OdDbSymbolTableRecord::eraseHook(bool erasing) {
  if (erasing) return eOk;
  OdDbObjectPtr table = owningObjectId().openObject(OdDb::kForRead, true);
  OdDbSymbolTable* symbolTable =
      table.isNull() ? nullptr : OdDbSymbolTable::cast(table.get()).get();
  if (!symbolTable) return eOk;
  OdDbSymbolTableImpl* tableImpl = OdDbSymbolTableImpl::getImpl(symbolTable);
  if (!tableImpl->takesPartInNameCheck(this)) return eOk;
  const OdDbObjectId live = tableImpl->findIdOfName(recordImpl()->name(), false);
  return (!live.isNull() && live != selfId()) ? eDuplicateRecordName : eOk;
}

// Reads in the order writeDwgFields writes. All the fields are taken from the filer before the
// record is judged, so even the erased result leaves the filer behind them.
OdResult OdDbSymbolTableRecord::readDwgFields(OdDbDwgFiler* filer) {
  const OdResult base = OdDbObject::readDwgFields(filer);
  if (base != eOk) return base;
  OdDbSymbolTableRecordImpl* record = recordImpl();
  using Impl = OdDbSymbolTableRecordImpl;
  record->m_name = filer->rdString();
  const bool file = OdDbStyleFiling::isFileFiler(filer);
  const int version = filer->dwgVersion();
  // Outside files the whole flag byte is carried over, so no state is lost. Files hold only some
  // of the flags, in a form that depends on the version.
  if (!file) {
    record->setFlags(filer->rdUInt8());
  } else if (version > 25) {
    record->setFlag(Impl::kXrefDependent, (filer->rdInt16() & 0x100) != 0);
  } else {
    record->setFlag(Impl::kReferenced, filer->rdBool());
    // The external-reference index plus one: only "resolved or not" survives.
    record->setFlag(Impl::kXrefResolved, (filer->rdInt16() & 0x1) != 0);
    record->setFlag(Impl::kXrefDependent, filer->rdBool());
  }
  record->m_xrefBlockId = filer->rdHardPointerId();
  // A dependent record from a file starts out unresolved. If it has a block id or a bar in its
  // name it is kept only with VISRETAIN on; otherwise it is marked erased and the caller is told
  // by eWasErased. With neither, nothing backs the dependence and the flag is dropped.
  if (file && (record->flags() & Impl::kXrefDependent)) {
    record->setFlag(Impl::kXrefResolved, false);
    if (!record->m_xrefBlockId.isNull() || record->m_name.find(u'|') > 0) {
      if (!odDbVisRetain(hostDatabase())) {
        setErasedState(true);
        return eWasErased;
      }
    } else {
      record->setFlag(Impl::kXrefDependent, false);
    }
  }
  return eOk;
}

void OdDbSymbolTableRecord::writeDwgFields(OdDbDwgFiler* filer) const {
  OdDbObject::writeDwgFields(filer);
  const OdDbSymbolTableRecordImpl* record = recordImpl();
  using Impl = OdDbSymbolTableRecordImpl;
  filer->wrString(record->nameForFile());
  const OdUInt8 flags = record->flags();
  // The flag decides what goes out: without it a null id is written, even if the record still
  // holds a block id.
  const bool dependent = (flags & Impl::kXrefDependent) != 0;
  if (!OdDbStyleFiling::isFileFiler(filer)) {
    filer->wrUInt8(flags);
  } else if (filer->dwgVersion() > 25) {
    filer->wrInt16(dependent ? 0x100 : 0);
  } else {
    filer->wrBool(true);
    filer->wrInt16((flags & Impl::kXrefResolved) ? 1 : 0);
    filer->wrBool(dependent);
  }
  // Written as it is read, a hard pointer: a soft one would let a purge or a wblock drop the
  // external-reference block the record still names.
  filer->wrHardPointerId(dependent ? record->m_xrefBlockId : OdDbObjectId());
}

OdResult OdDbSymbolTableRecord::readDxfFields(OdDbDxfFiler* filer) {
  const OdResult base = OdDbObject::readDxfFields(filer);
  if (base != eOk) return base;
  // Passes over the rest of this section and stops before the next subclass marker, extended data
  // or the end of the object. The name and flags are written after the second marker, so they are
  // left for the reader of that section.
  if (filer->atSubclassNamed(u"AcDbSymbolTableRecord"sv)) {
    while (!filer->atEOF() && !filer->atEndOfObject() && filer->peekGroupCode() != 100 &&
           !filer->atExtendedData())
      filer->nextItem();
  }
  return eOk;
}

void OdDbSymbolTableRecord::writeDxfFields(OdDbDxfFiler* filer) const {
  OdDbObject::writeDxfFields(filer);
  const OdDbSymbolTableRecordImpl* record = recordImpl();
  const OdString name = record->nameForFile();
  // Checked before this method writes its first marker, so a nameless record doesn't leave a
  // half-written section of its own.
  if (name.isEmpty() && record->requiresNameInDxf()) throw OdError(eInvalidSymbolTableName);
  filer->wrSubclassMarker(u"AcDbSymbolTableRecord");
  // The second marker names the record's actual class; name and flags belong to that section. The
  // referenced bit is masked out of group 70.
  filer->wrSubclassMarker(isA() ? isA()->name() : OdString());
  filer->wrName(2, name);
  if (record->writesDxfFlags())
    filer->wrInt16(70, OdInt16(record->flags() & ~OdDbSymbolTableRecordImpl::kReferenced));
}

// This form has no subclass markers and doesn't call the base class. The flags are written without
// asking writesDxfFlags.
void OdDbSymbolTableRecord::writeDxfR12Fields(OdDbDxfFiler* filer) const {
  const OdDbSymbolTableRecordImpl* record = recordImpl();
  filer->wrName(2, record->nameForFile());
  filer->wrInt16(70, OdInt16(record->flags() & ~OdDbSymbolTableRecordImpl::kReferenced));
}

// The long name is restored only after the base conversion has run.
void OdDbSymbolTableRecordImpl::convertAfterLoad(OdDbObject* record, int format, int version) {
  OdDbObjectImpl::convertAfterLoad(record, format, version);
  restoreLongNameFromRoundTrip(record);
}

void OdDbSymbolTableRecordImpl::restoreLongNameFromRoundTrip(OdDbObject* record) {
  OdDbOldNames::restoreRecordLongName(record);
}
