// Multiline texts measured by the text services `Fonts`, registered for each test, through a
// `Context` bound to the test's drawing.
#pragma once

#include "MTextDbTest.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxObjectImpl.h"

template <class Fonts, class Context>
class MTextWithFontsTest : public MTextDbTest {
 protected:
  void SetUp() override {
    MTextDbTest::SetUp();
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
