// The object base's steps around file versions: what an entity's extension dictionary keeps when
// its block is saved for an older version, the load step's handling of a damaged dictionary id, the
// repair of the dictionary's owner, and the annotative flag in extended data.
#include "DbDatabaseTestSupport.h"
#include "db/core/entity/OdDbEntityImpl.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"

namespace {

// Puts a small tree under the inherited m_line: its extension dictionary holds ACAD_FIELD and APP,
// and APP holds DATA. The tests call the conversion and repair steps directly and then look at the
// ids kept here.
class ExtDictVersionSteps : public DbLineTest {
 protected:
  // The line's extension dictionary holds "ACAD_FIELD" and, one dictionary down, an xrecord
  // with a 290 code that files before R2000 lack.
  void fillExtensionDictionary() {
    // Has to come first, since the line has no dictionary id to open before this.
    m_line->createExtensionDictionary();
    OdDbDictionaryPtr xdict = m_line->xdictionaryId().openObject(OdDb::kForWrite);
    m_fields = xdict->setAt(u"ACAD_FIELD", OdDbDictionary::createObject().get());
    OdDbDictionaryPtr nested = OdDbDictionary::createObject();
    xdict->setAt(u"APP", nested.get());
    OdDbXrecordPtr record = OdDbXrecord::createObject();
    // The id is kept so that a test can ask whether the record is erased without walking the
    // dictionaries again.
    m_record = nested->setAt(u"DATA", record.get());
    OdResBufPtr data = OdResBuf::newRb(290, OdInt64(1));
    record->setFromRbChain(data.get());
  }
  bool fieldsKept() const {
    // The extension dictionary must still exist, because the pointer is used unchecked.
    OdDbDictionaryPtr xdict = m_line->xdictionaryId().openObject();
    // Compares ids, so an entry of the same name that leads to another object counts as not kept.
    return xdict->getAt(u"ACAD_FIELD") == m_fields;
  }
  OdDbObjectId m_fields, m_record;
};

TEST_F(ExtDictVersionSteps, SaveForOlderVersionsDropsFieldsAndXrecordsOnlyWithoutRoundTrip) {
  struct Case {
    int version;
    int saveRoundTrip;
    bool fieldsKept;
    bool recordErased;
  };
  // The switch decides for AC14: off loses both parts, on keeps both. AC15 without it drops only
  // the fields, and AC18 keeps everything. For AC09 the fields survive with the switch on, but the
  // xrecord is erased even so.
  for (const Case& c : {Case{OdDb::vAC14, 0, false, true}, Case{OdDb::vAC14, 1, true, false},
                        Case{OdDb::vAC15, 0, false, false}, Case{OdDb::vAC18, 0, true, false},
                        Case{OdDb::vAC09, 1, true, true}}) {
    SCOPED_TRACE(testing::Message() << c.version << " round trip " << c.saveRoundTrip);
    // A new line for each case, since the pass before may have removed its fields or erased its
    // record.
    m_line = OdDbLine::createObject();
    OdDbBlockTableRecordPtr(m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite))
        ->appendOdDbEntity(m_line.get());
    fillExtensionDictionary();
    m_host.setSAVEROUNDTRIP(c.saveRoundTrip);
    // The save path: the model space block converts its entities.
    const OdDbObjectId lineId = m_line->selfId();
    // Lets go of the line so that the block can open it for the conversion; the id taken above
    // finds it again.
    m_line.release();
    {
      // The inner scope closes the block before the line is reopened and checked.
      OdDbObjectPtr space = m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite);
      OdDbBlockTableRecordImpl::getImpl(space.get())
          ->convertForSaveVersion(space.get(), 0, c.version);
    }
    m_line = lineId.openObject(OdDb::kForWrite);
    EXPECT_EQ(fieldsKept(), c.fieldsKept);
    EXPECT_EQ(m_record.isErased(), c.recordErased);
  }
  m_host.setSAVEROUNDTRIP(1);
}

TEST_F(ExtDictVersionSteps, LoadStepForgetsADictionaryIdThatIsNoDictionary) {
  OdDbObjectImpl* impl = OdDbObjectImpl::getImpl(m_line.get());
  OdDbLinePtr other = OdDbLine::createObject();
  const OdDbObjectId notADictionary =
      m_db->addObjectWithOwner(other.get(), m_db->idOfModelSpaceBlock());
  // Released so that the load step can open the object and see its class.
  other.release();
  // Set directly in the implementation, to plant an id that leads to a line instead of a
  // dictionary.
  impl->rareForWrite().m_xDictionaryId = notADictionary;
  impl->convertExtDictForVersion(m_line.get(), 0, OdDb::vAC09);  // R12 files have none to convert
  EXPECT_EQ(impl->rare().m_xDictionaryId, notADictionary);
  impl->convertExtDictForVersion(m_line.get(), 0, OdDb::vAC15);
  EXPECT_TRUE(impl->rare().m_xDictionaryId.isNull());

  // The id is null again after the step above, so a real dictionary can be made now.
  fillExtensionDictionary();
  const OdDbObjectId sound = m_line->xdictionaryId();
  // The pass over the whole database must leave a sound dictionary id alone.
  odDbConvertExtDictsAfterLoad(m_db.get(), 0, OdDb::vAC15);
  EXPECT_EQ(m_line->xdictionaryId(), sound);
}

TEST_F(ExtDictVersionSteps, OwnerRepairReportsOnceAndMakesTheObjectTheOwner) {
  fillExtensionDictionary();
  OdDbObjectImpl* impl = OdDbObjectImpl::getImpl(m_line.get());
  {
    OdDbObjectPtr xdict = m_line->xdictionaryId().openObject(OdDb::kForWrite);
    // Makes the model space block the owner while the line still refers to the dictionary, so the
    // two sides disagree. The scope ends before the repair starts.
    xdict->assignOwner(m_db->idOfModelSpaceBlock());
  }
  AuditLog log;
  EXPECT_EQ(impl->fixExtDictionaryOwner(m_line.get(), &log), m_line->xdictionaryId());
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("|Owner Id "), std::string::npos) << log.lines[0];
  EXPECT_EQ(log.numErrors(), 1);
  EXPECT_EQ(log.errorsFixed(), 1);
  EXPECT_EQ(m_line->xdictionaryId().openObject()->owningObjectId(), m_line->selfId());
  impl->fixExtDictionaryOwner(m_line.get(), &log);  // sound now: no second line
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(ExtDictVersionSteps, AnnotativeFlagNeedsTheFourthItemToBeOne) {
  // The application name is registered before extended data is attached under it.
  m_db->addRegisteredApplication(u"AcadAnnotative");
  struct Case {
    std::vector<OdInt64> flags;  // the 1070 items after "AnnotativeData" and "{"
    bool annotative;
  };
  // Counted after the application name, {1, 1} gives "AnnotativeData", "{", 1, 1, so the fourth
  // item is 1. With {1} the fourth item is the closing brace, and with no flags there are only
  // three items.
  for (const Case& c :
       {Case{{1, 1}, true}, Case{{1, 0}, false}, Case{{1}, false}, Case{{}, false}}) {
    OdResBufPtr chain = OdResBuf::newRb(1001, OdString(u"AcadAnnotative"));
    // setNext returns the item just added, so last stays at the tail and chain keeps the head.
    OdResBuf* last = chain->setNext(OdResBuf::newRb(1000, OdString(u"AnnotativeData")).get());
    last = last->setNext(OdResBuf::newRb(1002, OdString(u"{")).get());
    for (OdInt64 flag : c.flags) last = last->setNext(OdResBuf::newRb(1070, flag).get());
    last->setNext(OdResBuf::newRb(1002, OdString(u"}")).get());
    m_line->setXData(chain.get());
    EXPECT_EQ(OdDbObjectImpl::getImpl(m_line.get())->annotativeDataRead(m_line.get()), c.annotative)
        << c.flags.size();
  }
}

}  // namespace
