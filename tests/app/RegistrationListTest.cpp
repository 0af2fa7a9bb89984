// What the program's start registers, in order: every class of the class dictionary with its
// numbers and parent, and every variable of the variables' dictionary with its callbacks and the
// answer it gives for a new drawing. The start is made cheaper from time to time; none of that
// may change a name, its place, or an answer, nor the rule a header variable is set by. The list
// kept in data/registration-list.txt was written from the program as it stood before;
// KX_WRITE_REGISTRATION_LIST=FILE writes it anew.
#include <gtest/gtest.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include "app/KestrixApp.h"
#include "db/core/database/OdDbDatabase.h"
#include "db/core/header/OdDbSysVars.h"
#include "db/core/header/OdDbVariableRules.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxDictionary.h"

namespace {

std::string utf8(const OdString& text) { return text.toUtf8(); }

void listClasses(std::ostream& out) {
  OdRxDictionaryIteratorPtr it = odrxClassDictionary()->newIterator(OdRx::kDictCollated);
  for (; !it->done(); it->next()) {
    const auto* cls = dynamic_cast<const OdRxClass*>(it->object().get());
    out << "class " << utf8(it->getKey());
    if (!cls) {
      out << " (not a class)\n";
      continue;
    }
    int maint = 0;
    const int version = cls->getClassVersion(&maint);
    out << " name=" << utf8(cls->name()) << " dxf=" << utf8(cls->dxfName())
        << " app=" << utf8(cls->appName())
        << " parent=" << (cls->parent() ? utf8(cls->parent()->name()) : std::string("-"))
        << " version=" << version << '.' << maint << " proxy=" << cls->proxyFlags()
        << " custom=" << cls->customFlags() << " further=" << cls->furtherValue()
        << " made=" << (cls->constructor() ? 1 : 0) << '\n';
  }
}

// The getter's answer for a new drawing: its code and its value as text (the code alone for the
// times and dates, which the clock sets, and the new drawing's own identifiers).
std::string answerOf(const OdSysVarInfo& info, OdDbDatabase* db, const std::string& name) {
  if (!info.getter) return "-";
  OdResBufPtr rb;
  try {
    rb = info.getter(db);
  } catch (...) {
    return "throws";
  }
  if (rb.isNull()) return "null";
  std::ostringstream text;
  text.precision(17);
  text << rb->restype() << ':';
  if (name.rfind("TD", 0) == 0 || name == "DATE" || name == "CDATE" ||
      name.find("GUID") != std::string::npos)
    return text.str();
  // Each kind of value the buffers carry, tried in turn: the first that reads is the answer.
  try {
    text << utf8(rb->getString());
    return text.str();
  } catch (...) {
  }
  try {
    text << rb->getInt64();
    return text.str();
  } catch (...) {
  }
  try {
    text << rb->getDouble();
    return text.str();
  } catch (...) {
  }
  try {
    const OdGePoint3d p = rb->getPoint3d();
    text << p.x << ',' << p.y << ',' << p.z;
    return text.str();
  } catch (...) {
  }
  try {
    text << "handle " << OdUInt64(rb->getHandle());
    return text.str();
  } catch (...) {
  }
  try {
    const OdCmColor color = rb->getColor();
    text << "colour " << int(color.colorMethodByte()) << '/' << color.colorIndex();
    return text.str();
  } catch (...) {
  }
  text << '?';
  return text.str();
}

void listVariables(std::ostream& out, OdDbDatabase* db) {
  auto vars = OdRxDictionary::cast(odrxGetService(u"ODDB_SYSVARDICT"));
  ASSERT_FALSE(vars.isNull());
  OdRxDictionaryIteratorPtr it = vars->newIterator(OdRx::kDictCollated);
  for (; !it->done(); it->next()) {
    const auto* info = dynamic_cast<const OdSysVarInfo*>(it->object().get());
    const std::string key = utf8(it->getKey());
    out << "variable " << key;
    if (!info) {
      out << " (no variable)\n";
      continue;
    }
    out << " get=" << (info->getter ? 1 : 0) << " set=" << (info->setter ? 1 : 0)
        << " convert=" << (info->converter ? 1 : 0) << " new=" << answerOf(*info, db, key) << '\n';
  }
  auto setVars = OdRxDictionary::cast(odrxGetService(u"ODDB_SETVARDICT"));
  ASSERT_FALSE(setVars.isNull());
  out << "set-variables " << setVars->numEntries() << '\n';
}

// The rule each header variable is set by: the checks and undo code of its row.
void listHeaderRules(std::ostream& out) {
  for (int i = 0; i < odDbHeaderVarCount(); ++i) {
    out << "rule " << utf8(odDbHeaderVarAt(i).name.c_str());
    if (const OdDbVariableRule* rule = odDbHeaderVarRule(i))
      out << " row=" << utf8(rule->name.c_str()) << " check=" << int(rule->check)
          << " undo=" << rule->undoCode;
    out << '\n';
  }
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The first line where the two lists part, for a failure one can read.
std::string firstDifference(const std::string& expected, const std::string& actual) {
  std::istringstream a(expected), b(actual);
  std::string lineA, lineB;
  for (int line = 1;; ++line) {
    const bool moreA = bool(std::getline(a, lineA));
    const bool moreB = bool(std::getline(b, lineB));
    if (!moreA && !moreB) return "same";
    if (!moreA || !moreB || lineA != lineB)
      return "line " + std::to_string(line) + ": kept \"" + (moreA ? lineA : "<end>") +
             "\", now \"" + (moreB ? lineB : "<end>") + "\"";
  }
}

TEST(RegistrationListTest, TheStartRegistersTheKeptClassesAndVariablesInTheirOrder) {
  std::ostringstream out, err;
  CKestrixApp app(out, err);
  EXPECT_FALSE(app.InitInstance({"/?"}));
  std::ostringstream list;
  listClasses(list);
  {
    OdDbDatabasePtr db = app.converter.services.newDatabase(true, 1);
    listVariables(list, db.get());
  }
  listHeaderRules(list);
  if (const char* path = std::getenv("KX_WRITE_REGISTRATION_LIST")) {
    std::ofstream(path, std::ios::binary) << list.str();
    GTEST_SKIP() << "written to " << path;
  }
  const std::string kept = readFile(KX_TEST_DATA_DIR "/registration-list.txt");
  ASSERT_FALSE(kept.empty());
  EXPECT_TRUE(kept == list.str()) << firstDifference(kept, list.str());
}

}  // namespace
