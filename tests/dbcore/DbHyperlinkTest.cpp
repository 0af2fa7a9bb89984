#include <gtest/gtest.h>
#include "db/core/xdata/OdDbHyperlink.h"
#include "tests/support/DbCoreTestSupport.h"

TEST(DbHyperlink, DisplayStringPrefersTheDescriptionThenJoinsTheSubLocation) {
  struct Case {
    const char16_t *name, *description, *subLocation, *shown;
  };
  const Case cases[] = {
      {u"plan.dwg", u"", u"Sheet 2", u"plan.dwg - Sheet 2"},
      {u"plan.dwg", u"The plan", u"Sheet 2", u"The plan"},
      {u"plan.dwg", u"", u"", u"plan.dwg"},
      {u"", u"", u"", u""},
  };
  for (const Case& c : cases) {
    OdDbHyperlinkImpl link;
    link.setName(OdString(c.name));
    link.setDescription(OdString(c.description));
    link.setSubLocation(OdString(c.subLocation));
    EXPECT_EQ(link.displayString(), OdString(c.shown)) << utf8(link.displayString());
  }
}

class DbHyperlinkClasses : public DbCoreTest {};

TEST_F(DbHyperlinkClasses, TheDatabaseModuleRegistersAndRemovesThem) {
  ASSERT_NE(OdDbHyperlinkCollection::desc(), nullptr);
  ASSERT_NE(OdDbEntityHyperlinkPE::desc(), nullptr);
  EXPECT_EQ(OdDbEntityHyperlinkPE::desc()->name(), OdString(u"OdDbEntityHyperlinkPE"));
  odrxUnloadModule(kOdDbModuleName);
  EXPECT_EQ(OdDbHyperlinkCollection::desc(), nullptr);
  EXPECT_EQ(OdDbEntityHyperlinkPE::desc(), nullptr);
  ASSERT_FALSE(odrxLoadModule(kOdDbModuleName, false).isNull());
}
