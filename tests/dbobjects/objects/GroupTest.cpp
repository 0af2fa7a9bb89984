// Groups: the name their dictionary keeps, the operations that refuse (a member twice, a rename
// without an owner dictionary), the members' persistent reactors through append, erase, un-erase
// and copying, the audit of members that lost the group, and the copies a deep or wblock clone
// makes.
#include <functional>
#include <string>
#include <vector>
#include "../core/DbDatabaseTestSupport.h"
#include "db/entities/curves/OdDbLine.h"
#include "db/objects/OdDbGroup.h"
#include "db/objects/OdDbGroupClone.h"
#include "db/symboltables/OdDbDictionary.h"
#include "db/symboltables/blocks/OdDbBlockTableRecord.h"
#include "platform/kernel/OdError.h"

namespace {

// Tests how groups and their members keep track of each other: a group lists member ids, and each
// member should hold the group as a persistent reactor. The fixture puts two lines in model space,
// and groups are mostly stored in the group dictionary and reopened by id for each step. That
// reopening matters, because the temporary pointer closes the object at the end of its statement
// and so lets the next step open it again. Refusals arrive as thrown errors, which groupErrorOf()
// turns into codes, with eOk when nothing was thrown.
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
  // Overriding one form would hide the inherited ones of the same name, hence the using line
  // above. Only the value text is kept.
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
      // Both pointers end with each pass of the loop, which closes the line and the block before a
      // test opens them.
      OdDbObjectPtr space = m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite);
      m_lines.push_back(OdDbBlockTableRecord::cast(space.get())->appendOdDbEntity(line.get()));
    }
  }
  void TearDown() override {
    // The drawing has to go before the base class takes down what it was built on.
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
    // The second argument lets erased objects be opened too.
    return OdDbGroupPtr(id.openObject(mode, true));
  }
  bool memberKnowsGroup(const OdDbObjectId& member, const OdDbObjectId& group) {
    // Asks the member, not the group, so it shows whether the link back exists.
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
         // When the second append throws, the pointer's end closes the group, so the last case can
         // open it for write again.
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
  // The cases run in order, and the first and last share the stored group. A new case that appends
  // to it would change the count checked below.
  for (const auto& c : cases) EXPECT_EQ(groupErrorOf(c.call), c.expected) << c.what;
  // The refused second append left one member; the id that names nothing was kept before its
  // open failed, as the audit expects to find such ids.
  EXPECT_EQ(open(stored)->memberIds().size(), 2u);
}

TEST_F(GroupTest, TheNameIsTheDictionaryKey) {
  // A group that has no dictionary yet still answers with the unnumbered form of an unnamed name.
  EXPECT_EQ(OdDbGroup::createObject()->name(), OdString(u"*A"));
  const OdDbObjectId id = storedGroup(u"Walls");
  EXPECT_EQ(open(id)->name(), OdString(u"Walls"));

  // The dictionary numbers unnamed keys itself.
  open(id, OdDb::kForWrite)->setName(u"*U");
  // The key the dictionary chose is kept, so the next rename can show that it does not change.
  const OdString unnamed = open(id)->name();
  EXPECT_EQ(unnamed.left(2), OdString(u"*A"));
  EXPECT_TRUE(open(id)->isAnonymous());
  // An unnamed group stays under its key for another unnamed name.
  open(id, OdDb::kForWrite)->setName(u"*U");
  EXPECT_EQ(open(id)->name(), unnamed);
  // A real name does move an unnamed group to a new key and makes it a named one.
  open(id, OdDb::kForWrite)->setName(u"Doors");
  EXPECT_EQ(open(id)->name(), OdString(u"Doors"));
  EXPECT_FALSE(open(id)->isAnonymous());
  OdDbObjectPtr dictionary = m_db->idOfGroupDictionary().openObject();
  // The old key is gone: renaming moves the entry and does not add a second one.
  EXPECT_FALSE(OdDbDictionary::cast(dictionary.get())->has(OdString(u"Walls")));
}

TEST_F(GroupTest, MembersKnowTheGroupWhileItLives) {
  const OdDbObjectId id = storedGroup(u"Pair");
  open(id, OdDb::kForWrite)->append(m_lines[0]);
  EXPECT_TRUE(memberKnowsGroup(m_lines[0], id));

  // A group filled before it is resident gives its members the reactor at its first close.
  OdDbObjectId later;
  {
    // The group has no id yet that a member could hold, so append alone cannot set the reactor.
    // The inner block ends both pointers, and the close that follows does it.
    OdDbGroupPtr group = OdDbGroup::createObject();
    group->append(m_lines[1]);
    OdDbObjectPtr dictionary = m_db->idOfGroupDictionary().openObject(OdDb::kForWrite);
    later = OdDbDictionary::cast(dictionary.get())->setAt(u"Later", group.get());
  }
  EXPECT_TRUE(memberKnowsGroup(m_lines[1], later));

  // Erasing the group takes its reactor off the members, so none is left pointing at an erased
  // object.
  ASSERT_EQ(open(id, OdDb::kForWrite)->setErasedState(true), eOk);
  EXPECT_FALSE(memberKnowsGroup(m_lines[0], id));
}

TEST_F(GroupTest, ACopyOfAMemberIsNoMember) {
  const OdDbObjectId id = storedGroup(u"Pair");
  open(id, OdDb::kForWrite)->append(m_lines[0]);
  OdDbObjectPtr copy = m_lines[1].openObject(OdDb::kForWrite);
  // Set by hand to imitate a copy that carried the member's reactors along; the second line was
  // never appended to the group.
  copy->attachPersistentReactorId(id);
  OdDbObjectPtr member = m_lines[0].openObject(OdDb::kForRead);
  // The copy is handed over still open for write, and the group takes its reactor off this object
  // directly.
  open(id)->copied(member.get(), copy.get());
  EXPECT_FALSE(copy->hasPersistentReactor(id));
}

TEST_F(GroupTest, TheAuditGivesBackALostReactor) {
  const OdDbObjectId id = storedGroup(u"Pair");
  open(id, OdDb::kForWrite)->append(m_lines[0]);
  // Breaks the link on one side only: the group still lists the line.
  m_lines[0].openObject(OdDb::kForWrite)->detachPersistentReactorId(id);

  // Reporting has to run first. It must leave the damage in place, or the fixing pass would find
  // nothing to count.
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
    // The reactor is back only after the fixing pass.
    EXPECT_EQ(memberKnowsGroup(m_lines[0], id), fix);
  }
}

OdUInt16 groupFlags(const OdDbGroup* group) {
  return static_cast<const OdDbGroupImpl*>(OdDbObjectImpl::getImpl(group))->m_flags;
}

TEST_F(GroupTest, ADeepCloneMapsTheMembersIntoAnUnnamedCopy) {
  const OdDbObjectId source = storedGroup(u"Pair");
  {
    OdDbGroupPtr group = open(source, OdDb::kForWrite);
    group->append(m_lines[0]);
    group->append(m_lines[1]);
    // Sets the clone mark on the source by hand, so the copy's flags can show that it is not
    // carried over.
    static_cast<OdDbGroupImpl*>(OdDbObjectImpl::getImpl(group.get()))->m_flags = 2;
  }
  // The first line was copied with the group; the second was not and stays a member.
  OdDbLinePtr lineCopy = OdDbLine::createObject();
  OdDbObjectPtr space = m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite);
  const OdDbObjectId copiedLine =
      OdDbBlockTableRecord::cast(space.get())->appendOdDbEntity(lineCopy.get());
  // The block and the new line are closed here, so that cloning can open the line and give it a
  // reactor.
  space.release();
  lineCopy.release();
  OdDbIdMapping mapping(m_db.get(), m_db.get());
  OdDbIdPair pair;
  // The mapping knows only the first line, from the original to its copy; the second is left out
  // on purpose.
  pair.key = m_lines[0];
  pair.value = copiedLine;
  mapping.assign(pair);

  OdDbObjectPtr groups = m_db->idOfGroupDictionary().openObject(OdDb::kForWrite);
  const OdDbObjectId copyId =
      odDbCloneGroup(open(source).get(), groups.get(), mapping, OdDbGroupCloneKind::kDeepClone);
  groups.release();
  // Cloning enters the group itself into the mapping, next to the pair put there above.
  EXPECT_EQ(mapping.destinationOf(source), copyId);
  OdDbGroupPtr copy = open(copyId);
  EXPECT_TRUE(copy->isAnonymous());
  EXPECT_EQ(copy->name().left(2), OdString(u"*A")) << copy->name().toUtf8();
  EXPECT_NE(copy->name(), OdString(u"*A")) << "the dictionary numbered the key";
  // The source had 2; the copy has only the 1 of an unnamed group.
  EXPECT_EQ(groupFlags(copy.get()), 1) << "a deep clone clears the clone mark";
  const OdDbObjectIdArray members = copy->memberIds();
  ASSERT_EQ(members.size(), 2u);
  // Members keep their order: the mapped one is replaced by its copy, and the unmapped one stays
  // because both groups are in the same drawing.
  EXPECT_EQ(members[0], copiedLine);
  EXPECT_EQ(members[1], m_lines[1]);
  EXPECT_TRUE(memberKnowsGroup(copiedLine, copyId));
  EXPECT_TRUE(memberKnowsGroup(m_lines[1], copyId));
  // The original line belongs to the source only, so it must not learn of the copy.
  EXPECT_FALSE(memberKnowsGroup(m_lines[0], copyId));
  EXPECT_EQ(open(source)->name(), OdString(u"Pair")) << "the source keeps its name";
}

TEST_F(GroupTest, AWblockCloneMarksItsCopyInItsContextsAndLeavesUnmappedMembersBehind) {
  const OdDbObjectId source = storedGroup(u"Pair");
  open(source, OdDb::kForWrite)->append(m_lines[0]);
  OdDbDatabasePtr target = newDatabase();
  const struct {
    int context;
    // The flags expected on the copy: 3 is the 1 of an unnamed group plus the clone mark 2.
    // Contexts 3 and 9 set the mark; 0 and 4 do not.
    OdUInt16 flags;
  } cases[] = {{3, 3}, {9, 3}, {0, 1}, {4, 1}};
  for (const auto& c : cases) {
    // A fresh mapping for each context, so no earlier clone of the group is found in it. It holds
    // no pair for the line, which is why the copies stay empty.
    OdDbIdMapping mapping(m_db.get(), target.get());
    mapping.setDeepCloneContext(OdDbIdMapping::DeepCloneContext(c.context));
    OdDbObjectPtr groups = target->idOfGroupDictionary().openObject(OdDb::kForWrite);
    const OdDbObjectId copyId =
        odDbCloneGroup(open(source).get(), groups.get(), mapping, OdDbGroupCloneKind::kWblockClone);
    groups.release();
    OdDbGroupPtr copy = open(copyId);
    EXPECT_EQ(groupFlags(copy.get()), c.flags) << "context " << c.context;
    EXPECT_TRUE(copy->memberIds().empty()) << "a member of the other drawing is not taken over";
  }

  // An owner that is no dictionary is refused before anything is made.
  OdDbIdMapping mapping(m_db.get(), m_db.get());
  // Model space is a valid open object but no dictionary, so it tests the owner's type and not a
  // null.
  OdDbObjectPtr space = m_db->idOfModelSpaceBlock().openObject(OdDb::kForWrite);
  EXPECT_EQ(groupErrorOf([&] {
              odDbCloneGroup(open(source).get(), space.get(), mapping,
                             OdDbGroupCloneKind::kDeepClone);
            }),
            eInvalidOwnerObject);
  // The refused clone left no pair in the mapping.
  EXPECT_EQ(mapping.size(), 0u);
}

}  // namespace
