#include "db/tables/OdDbBlockTable.h"

#include "db/core/OdDbClassMacros.h"

ODDB_DEFINE_DRAWING_CLASS(OdDbBlockTable, OdDbSymbolTable, OdDbBlockTableImpl, u"AcDbBlockTable")

namespace {
OdDbBlockTableImpl* blockTableImpl(const OdDbObject* table) {
  return static_cast<OdDbBlockTableImpl*>(OdDbObjectImpl::getImpl(table));
}
const OdChar* const kModelSpaceName = u"*Model_Space";
const OdChar* const kPaperSpaceName = u"*Paper_Space";
}  // namespace

OdDbObjectId OdDbBlockTable::getModelSpaceId() const {
  assertReadEnabled();
  return blockTableImpl(this)->m_modelSpaceId;
}

OdDbObjectId OdDbBlockTable::getPaperSpaceId() const {
  assertReadEnabled();
  return blockTableImpl(this)->m_paperSpaceId;
}

OdDbObjectId OdDbBlockTable::specialRecordId(Special which) const {
  if (which == kModelSpace) return getModelSpaceId();
  if (which == kPaperSpace) return getPaperSpaceId();
  return OdDbObjectId();
}

// The space blocks are named records too; they are found through the named list.
OdDbObjectId OdDbBlockTable::specialByName(const OdString& /*name*/) const {
  return OdDbObjectId();
}

bool OdDbBlockTable::addSpecial(OdDbObject* record, const OdString& name, OdDbObjectId& /*id*/) {
  // A further paper space block gets a name of its own before it is entered.
  OdDbBlockTableImpl* table = blockTableImpl(this);
  if (name.iCompare(kPaperSpaceName) == 0 && !table->m_paperSpaceId.isErased()) {
    OdDbNamedRecord* named = odDbNamedRecord(record);
    for (int number = 0;; ++number) {
      OdString candidate;
      candidate.format(u"%ls%d", kPaperSpaceName, number);
      if (getAt(candidate, true).isNull()) {
        named->setRecordName(candidate);
        break;
      }
    }
  }
  return false;
}

void OdDbBlockTable::recordAdded(OdDbObject* record, const OdDbObjectId& id) {
  OdDbBlockTableImpl* table = blockTableImpl(this);
  const OdString name = odDbNamedRecord(record)->recordName();
  if (name.iCompare(kModelSpaceName) == 0)
    table->m_modelSpaceId = id;
  else if (name.iCompare(kPaperSpaceName) == 0)
    table->m_paperSpaceId = id;
}
