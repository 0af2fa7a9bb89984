// Groups: the name their dictionary keeps, the operations that refuse (a member twice, a rename
// without an owner dictionary), the members' persistent reactors through append, erase, un-erase
// and copying, and the audit of members that lost the group.
#include <functional>
#include <string>
#include <vector>
#include "../core/DbDatabaseTestSupport.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/objects/OdDbGroup.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/kernel/OdError.h"

namespace {

OdResult groupErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const OdError& e) {
    return e.code();
  }
  return eOk;
}

// The value text of every error line (the group's audit puts the member's handle there).
class GroupAuditLines : public OdDbAuditInfo {
 public:
  using OdDbAuditInfo::printError;
  void printError(const OdString&, const OdString& value, const OdString&,
                  const OdString&) override {
    lines.push_back(value.toUtf8());
  }
  std::vector<std::string> lines;
};

class GroupTest : public DbDatabaseTest {
 protected:
  void SetUp() override {
    DbDatabaseTest::SetUp();
    m_db = newDatabase();
    for (int i = 0; i < 2; ++i) {
      OdDbLinePtr line = OdDbLine::createObject();
      OdDbObjectPtr space = m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite);
      m_lines.push_back(OdDbBlockTableRecord::cast(space.get())->appendOdDbEntity(line.get()));
    }
  }
  void TearDown() override {
    m_db.release();
    DbDatabaseTest::TearDown();
  }
  // A new group stored in the group dictionary under `key`.
  OdDbObjectId storedGroup(const OdString& key) {
    OdDbGroupPtr group = OdDbGroup::createObject();
    OdDbObjectPtr dictionary = m_db->idOfGroupDictionary().openObject(OdDb::kForWrite);
    return OdDbDictionary::cast(dictionary.get())->setAt(key, group.get());
  }
  OdDbGroupPtr open(const OdDbObjectId& id, OdDb::OpenMode mode = OdDb::kForRead) {
    return OdDbGroupPtr(id.openObject(mode, true));
  }
  bool memberKnowsGroup(const OdDbObjectId& member, const OdDbObjectId& group) {
    return member.openObject(OdDb::kForRead, true)->hasPersistentReactor(group);
  }
  OdDbDatabasePtr m_db;
  std::vector<OdDbObjectId> m_lines;
};

TEST_F(GroupTest, OperationsThatRefuseRaiseTheirError) {
  const OdDbObjectId stored = storedGroup(u"Pair");
  const struct {
    const char* what;
    std::function<void()> call;
    OdResult expected;
  } cases[] = {
      {"a member appended twice",
       [&] {
         OdDbGroupPtr group = open(stored, OdDb::kForWrite);
         group->append(m_lines[0]);
         group->append(m_lines[0]);
       },
       eEntityAlreadyInGroup},
      {"a member appended twice to a group in no database",
       [&] {
         OdDbGroupPtr group = OdDbGroup::createObject();
         group->append(m_lines[1]);
         group->append(m_lines[1]);
       },
       eEntityAlreadyInGroup},
      {"a rename of a group without owner", [&] { OdDbGroup::createObject()->setName(u"Loose"); },
       eInvalidOwnerObject},
      {"a member that names no object",
       [&] { open(stored, OdDb::kForWrite)->append(OdDbObjectId()); }, eNullObjectId},
  };
  for (const auto& c : cases) EXPECT_EQ(groupErrorOf(c.call), c.expected) << c.what;
  // The refused second append left one member; the id that names nothing was kept before its
  // open failed, as the audit expects to find such ids.
  EXPECT_EQ(open(stored)->memberIds().size(), 2u);
}

TEST_F(GroupTest, TheNameIsTheDictionaryKey) {
  EXPECT_EQ(OdDbGroup::createObject()->name(), OdString(u"*A"));
  const OdDbObjectId id = storedGroup(u"Walls");
  EXPECT_EQ(open(id)->name(), OdString(u"Walls"));

  // The dictionary numbers unnamed keys itself.
  open(id, OdDb::kForWrite)->setName(u"*U");
  const OdString unnamed = open(id)->name();
  EXPECT_EQ(unnamed.left(2), OdString(u"*A"));
  EXPECT_TRUE(open(id)->isAnonymous());
  // An unnamed group stays under its key for another unnamed name.
  open(id, OdDb::kForWrite)->setName(u"*U");
  EXPECT_EQ(open(id)->name(), unnamed);
  open(id, OdDb::kForWrite)->setName(u"Doors");
  EXPECT_EQ(open(id)->name(), OdString(u"Doors"));
  EXPECT_FALSE(open(id)->isAnonymous());
  OdDbObjectPtr dictionary = m_db->idOfGroupDictionary().openObject();
  EXPECT_FALSE(OdDbDictionary::cast(dictionary.get())->has(OdString(u"Walls")));
}

TEST_F(GroupTest, MembersKnowTheGroupWhileItLives) {
  const OdDbObjectId id = storedGroup(u"Pair");
  open(id, OdDb::kForWrite)->append(m_lines[0]);
  EXPECT_TRUE(memberKnowsGroup(m_lines[0], id));

  // A group filled before it is resident gives its members the reactor at its first close.
  OdDbObjectId later;
  {
    OdDbGroupPtr group = OdDbGroup::createObject();
    group->append(m_lines[1]);
    OdDbObjectPtr dictionary = m_db->idOfGroupDictionary().openObject(OdDb::kForWrite);
    later = OdDbDictionary::cast(dictionary.get())->setAt(u"Later", group.get());
  }
  EXPECT_TRUE(memberKnowsGroup(m_lines[1], later));

  ASSERT_EQ(open(id, OdDb::kForWrite)->setErasedState(true), eOk);
  EXPECT_FALSE(memberKnowsGroup(m_lines[0], id));
}

TEST_F(GroupTest, ACopyOfAMemberIsNoMember) {
  const OdDbObjectId id = storedGroup(u"Pair");
  open(id, OdDb::kForWrite)->append(m_lines[0]);
  OdDbObjectPtr copy = m_lines[1].openObject(OdDb::kForWrite);
  copy->attachPersistentReactorId(id);
  OdDbObjectPtr member = m_lines[0].openObject(OdDb::kForRead);
  open(id)->copied(member.get(), copy.get());
  EXPECT_FALSE(copy->hasPersistentReactor(id));
}

TEST_F(GroupTest, TheAuditGivesBackALostReactor) {
  const OdDbObjectId id = storedGroup(u"Pair");
  open(id, OdDb::kForWrite)->append(m_lines[0]);
  m_lines[0].openObject(OdDb::kForWrite)->detachPersistentReactorId(id);

  for (const bool fix : {false, true}) {
    SCOPED_TRACE(fix ? "fixing" : "reporting");
    GroupAuditLines audit;
    audit.setFixErrors(fix);
    open(id, OdDb::kForWrite)->auditObject(&audit);
    EXPECT_EQ(audit.numErrors(), 1);
    EXPECT_EQ(audit.errorsFixed(), fix ? 1 : 0);
    ASSERT_EQ(audit.lines.size(), 1u);
    const std::string handle = OdDbHandle(m_lines[0].handle()).ascii().toUtf8();
    EXPECT_NE(audit.lines[0].find("Entity " + handle +
                                  " in group does not have group as persistent reactor"),
              std::string::npos)
        << audit.lines[0];
    EXPECT_EQ(memberKnowsGroup(m_lines[0], id), fix);
  }
}

}  // namespace
