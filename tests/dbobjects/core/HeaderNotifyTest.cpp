// Header-variable change notices: database reactors (the generic slot and TILEMODE's own) and
// editor reactors of the event object hear every typed setter, before and after the value is
// stored, under the rule that a reactor removed during a broadcast hears nothing more of it and
// one added during it hears nothing of it.
#include <functional>
#include <string>
#include <vector>
#include "DbDatabaseTestSupport.h"
#include "db/core/header/OdDbHeaderNotify.h"
#include "db/core/object/OdDbObjectReactor.h"
#include "platform/kernel/OdRxEvent.h"

namespace {

using Log = std::vector<std::string>;

std::string text(const OdString& s) { return s.toUtf8(); }

class LoggingDbReactor : public OdStaticRxObject<OdDbDatabaseReactor> {
 public:
  LoggingDbReactor(const char* name, Log& log) : m_name(name), m_log(log) {}
  void headerSysVarWillChange(const OdDbDatabase* m_db, const OdString& var) override {
    m_log.push_back(m_name + " will " + text(var) + " " + ltscaleOf(m_db));
    if (onWill) onWill();
  }
  void headerSysVarChanged(const OdDbDatabase* m_db, const OdString& var) override {
    m_log.push_back(m_name + " changed " + text(var) + " " + ltscaleOf(m_db));
  }
  void headerSysVar_TILEMODE_WillChange(const OdDbDatabase*) override {
    m_log.push_back(m_name + " tilemode will");
  }
  void headerSysVar_TILEMODE_Changed(const OdDbDatabase*) override {
    m_log.push_back(m_name + " tilemode changed");
  }
  std::function<void()> onWill;

 private:
  static std::string ltscaleOf(const OdDbDatabase* m_db) {
    return std::to_string(int(const_cast<OdDbDatabase*>(m_db)->getLTSCALE()));
  }
  std::string m_name;
  Log& m_log;
};

class LoggingEditorReactor : public OdEditorReactor {
 public:
  Log* log = nullptr;
  void sysVarWillChange(OdDbDatabase*, const OdString& var) override {
    log->push_back("editor will " + text(var));
  }
  void sysVarChanged(OdDbDatabase*, const OdString& var) override {
    log->push_back("editor changed " + text(var));
  }
};

class PlainEventReactor : public OdRxEventReactor {};

class HeaderNotifyTest : public DbNewDatabaseTest {
 protected:
  Log log;
};

TEST_F(HeaderNotifyTest, ReactorsHearTheOldValueBeforeAndTheNewAfter) {
  LoggingDbReactor reactor("a", log);
  m_db->addReactor(&reactor);
  OdRxObjectPtr editor = OdRxObjectImpl<LoggingEditorReactor>::createObject();
  static_cast<LoggingEditorReactor*>(editor.get())->log = &log;
  OdRxObjectPtr plain = OdRxObjectImpl<PlainEventReactor>::createObject();
  OdRxEventPtr events = odrxEvent();
  ASSERT_FALSE(events.isNull());
  events->addReactor(static_cast<OdRxEventReactor*>(plain.get()));  // hears no variable
  events->addReactor(static_cast<OdRxEventReactor*>(editor.get()));

  m_db->setLTSCALE(3.0);
  EXPECT_EQ(log, (Log{"a will LTSCALE 1", "editor will LTSCALE", "a changed LTSCALE 3",
                      "editor changed LTSCALE"}));

  // TILEMODE is also told through its own slot.
  log.clear();
  m_db->setTILEMODE(false);
  EXPECT_EQ(log, (Log{"a will TILEMODE 3", "a tilemode will", "editor will TILEMODE",
                      "a changed TILEMODE 3", "a tilemode changed", "editor changed TILEMODE"}));

  events->removeReactor(static_cast<OdRxEventReactor*>(editor.get()));
  events->removeReactor(static_cast<OdRxEventReactor*>(plain.get()));
  m_db->removeReactor(&reactor);
  log.clear();
  m_db->setLTSCALE(2.0);
  EXPECT_TRUE(log.empty());
}

TEST_F(HeaderNotifyTest, ReactorsLeavingOrJoiningDuringABroadcast) {
  LoggingDbReactor first("a", log), second("b", log), late("c", log);
  m_db->addReactor(&first);
  m_db->addReactor(&second);
  // The first removes itself and the second, and brings in a third, while it is told.
  first.onWill = [&] {
    m_db->removeReactor(&first);
    m_db->removeReactor(&second);
    m_db->addReactor(&late);
  };
  m_db->setLTSCALE(3.0);
  EXPECT_EQ(log, (Log{"a will LTSCALE 1", "c changed LTSCALE 3"}));

  log.clear();
  m_db->setLTSCALE(4.0);
  EXPECT_EQ(log, (Log{"c will LTSCALE 3", "c changed LTSCALE 4"}));
  m_db->removeReactor(&late);
}

TEST_F(HeaderNotifyTest, RefusedValueTellsNobody) {
  LoggingDbReactor reactor("a", log);
  m_db->addReactor(&reactor);
  EXPECT_THROW(m_db->setINSUNITS(25), OdError);
  EXPECT_TRUE(log.empty());
  m_db->removeReactor(&reactor);
}

}  // namespace
