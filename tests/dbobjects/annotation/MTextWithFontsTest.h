// Multiline texts measured by the text services `Fonts`, registered for each test, through a
// `Context` bound to the test's drawing.
#pragma once

#include "MTextDbTest.h"
#include "gi/linetypers/OdGiTextExtentsCache.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxObjectImpl.h"

template <class Fonts, class Context>
class MTextWithFontsTest : public MTextDbTest {
 protected:
  void SetUp() override {
    MTextDbTest::SetUp();
    // Text measures are kept by the addresses of the context and the fonts, which may be those
    // of an earlier test's, freed: each test starts without them, as each conversion does.
    odForgetTextExtents();
    odrxPutService(OdString(u"OdDbFontServices"), &m_fonts);
    m_context.bindDatabase(m_db.get(), false);
  }
  void TearDown() override {
    odrxRemoveService(OdString(u"OdDbFontServices"));
    MTextDbTest::TearDown();
  }
  OdStaticRxObject<Fonts> m_fonts;
  Context m_context;
};
