// The detail and section view styles of the corpus drawings read into their own classes, with the
// values their files hold, from DWG (proxies of older files included) and from DXF alike.
#include <gtest/gtest.h>
#include <map>
#include <string>
#include "DbDump.h"
#include "DwgReadTwinCompare.h"
#include "db/objects/styles/OdDbDetailViewStyle.h"
#include "db/objects/styles/OdDbSectionViewStyle.h"
#include "db/symboltables/OdDbDictionary.h"
#include "platform/filers/OdDbMemoryDxfFiler.h"
#include "tests/support/Corpus.h"

namespace {

// Each style of the two dictionaries by "dictionary/key", as the groups of its own fields (ids
// by handle, so that two databases compare); a style that is not of its class is "not read".
std::map<std::string, std::string> viewStyles(OdDbDatabase* db) {
  std::map<std::string, std::string> styles;
  const std::pair<const char*, OdDbObjectId> dictionaries[] = {
      {"detail", db->idOfDetailViewStyleDictionary(false)},
      {"section", db->idOfSectionViewStyleDictionary(false)}};
  for (const auto& [kind, id] : dictionaries) {
    OdDbObjectPtr object = id.openObject();
    const OdDbDictionary* dictionary = OdDbDictionary::cast(object.get()).get();
    if (!dictionary) continue;
    for (const auto& [key, entry] : dictionary->entries()) {
      OdDbObjectPtr style = entry.openObject();
      std::string& text = styles[std::string(kind) + "/" + key.toUtf8()];
      if (!OdDbModelDocViewStyle::cast(style.get())) {
        text = "not read";
        continue;
      }
      auto dxf = OdDbMemoryDxfFiler::createObject(OdDb::kFileFiler, OdDb::vAC32, db);
      style->writeDxfFields(dxf.get());
      bool own = false;
      for (const OdDbDxfGroup& group : dxf->groups()) {
        if (group.code == 100) own = true;
        if (!own || group.code == 330 || group.code == 360) continue;
        text += std::to_string(group.code) + "=";
        if (const auto* s = std::get_if<OdString>(&group.value))
          text += s->toUtf8();
        else if (const auto* i = std::get_if<OdInt64>(&group.value))
          text += std::to_string(*i);
        else if (const auto* d = std::get_if<double>(&group.value))
          text += std::to_string(*d);
        else if (const auto* b = std::get_if<bool>(&group.value))
          text += *b ? "1" : "0";
        else if (const auto* h = std::get_if<OdDbObjectId>(&group.value))
          text += std::to_string(h->handle());
        text += ";";
      }
    }
  }
  return styles;
}

TEST(ViewStyleCorpus, TwinsReadTheSameStylesIntoTheirClasses) {
  KX_SKIP_WITHOUT_CORPUS();
  kxdump::Kernel kernel;
  int compared = 0;
  for (const twin::Twin& pair : twin::corpusTwins()) {
    if (twin::kUnrelatedTwins.count(pair.name)) continue;
    SCOPED_TRACE(pair.name);
    kxdump::ReadResult dwg = kxdump::readFile(kernel, pair.dwg);
    kxdump::ReadResult dxf = kxdump::readFile(kernel, pair.dxf);
    if (!dwg.db || !dxf.db) continue;
    const auto fromDwg = viewStyles(dwg.db.get());
    auto fromDxf = viewStyles(dxf.db.get());
    // The later DXF writer adds the default styles to twins whose DWG has none.
    for (const auto& [key, text] : fromDxf) EXPECT_NE(text, "not read") << key;
    for (const auto& [key, text] : fromDwg) {
      EXPECT_NE(text, "not read") << key;
      // gh209_1's DWG names a current section view style it does not hold, so the read makes
      // the default one with the database defaults (flags 76); the later writer's has 78.
      if (pair.name == "2010/gh209_1" && key == "section/Imperial24") {
        EXPECT_NE(text.find(";90=76;"), std::string::npos) << text;
        continue;
      }
      EXPECT_EQ(text, fromDxf[key]) << key;
      ++compared;
    }
  }
  EXPECT_GT(compared, 0);
}

TEST(ViewStyleCorpus, ValuesOfTheLeaderDrawing) {
  KX_SKIP_WITHOUT_CORPUS();
  kxdump::Kernel kernel;
  for (const char* file : {"2018/Leader.dxf", "2018/Leader.dwg", "2000/Leader.dwg"}) {
    SCOPED_TRACE(file);
    kxdump::ReadResult read =
        kxdump::readFile(kernel, (kxtest::corpusDrawingsDir() / file).string());
    ASSERT_TRUE(read.db);
    OdDbDatabase* db = read.db.get();
    OdDbObjectPtr dictionary = db->idOfSectionViewStyleDictionary(false).openObject();
    ASSERT_TRUE(OdDbDictionary::cast(dictionary.get()));
    OdDbSectionViewStylePtr section = OdDbSectionViewStyle::cast(
        OdDbDictionary::cast(dictionary.get())->getAt(u"Imperial24").openObject().get());
    ASSERT_FALSE(section.isNull());
    const auto* s = OdDbSectionViewStyleImpl::getImpl(section.get());
    EXPECT_EQ(section->displayName(), OdString(u"Imperial24"));
    EXPECT_EQ(s->m_viewStyleFlags, 78);
    EXPECT_EQ(s->m_identifierExcludeCharacters, OdString(u"I, O, Q, S, X, Z"));
    EXPECT_EQ(s->m_hatchPatternName, OdString(u"ANSI31"));
    EXPECT_EQ(s->m_hatchAngles.size(), 6u);
    EXPECT_EQ(s->m_line2Lineweight, 50);
    EXPECT_EQ(s->m_hatchSecondColor.colorIndex(), 257);
    EXPECT_EQ(s->m_identifierTextStyleId, db->idOfStandardTextStyle());
  }
}

}  // namespace
