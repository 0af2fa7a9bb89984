// Contextual colours: the defaults of each view kind, Windows RGB values, copying through a
// redirection, flags, and the empty redirection's refusal.
#include <gtest/gtest.h>
#include "gi/OdGiDrawable.h"
#include "gs/OdGiContextualColors.h"
#include "gs/OdGsRegistration.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

namespace {

class ContextualColors : public ::testing::Test {
 protected:
  void SetUp() override {
    odInitialize(&m_services);
    odgsRegisterInterfaceClasses();
  }
  void TearDown() override {
    odgsUnregisterInterfaceClasses();
    odUninitialize();
  }
  static OdSmartPtr<OdGiContextualColorsImpl> stored() {
    // Made by name, as the drawing context makes it.
    OdRxClassPtr cls = odrxFindClass(OdString(kOdGiContextualColorsImplClassName));
    return OdGiContextualColorsImpl::cast(OdRxMembers::create(cls.get()).get());
  }
  OdStaticRxObject<OdPlainSystemServices> m_services;
};

OdCmEntityColor rgb(OdUInt8 r, OdUInt8 g, OdUInt8 b) { return OdCmEntityColor(r, g, b); }
OdCmEntityColor aci(OdInt16 index) {
  OdCmEntityColor c;
  c.setColorIndex(index);
  return c;
}

TEST_F(ContextualColors, ResetTakesTheDefaultsOfTheKind) {
  OdSmartPtr<OdGiContextualColorsImpl> colors = stored();
  ASSERT_TRUE(colors.get());
  EXPECT_EQ(colors->contextKind(), -1);
  const OdUInt32 fresh = colors->colorAt(5).color();
  colors->resetToDefaults();
  EXPECT_EQ(colors->colorAt(5).color(), fresh) << "no kind, no defaults";

  struct Case {
    int kind, index;
    OdCmEntityColor color;
    OdUInt8 value2;
  } cases[] = {{0, 0, rgb(73, 79, 105), 1},
               {0, 14, aci(153), 1},
               {1, 2, rgb(157, 176, 234), 0},
               {1, 5, rgb(102, 102, 153), 0},
               {2, 2, aci(7), 1},
               {3, 1, rgb(215, 215, 215), 1},
               {4, 2, rgb(140, 140, 140), 1},
               {4, 14, rgb(166, 202, 240), 1},
               {2, 10, rgb(255, 229, 0), 1}};
  for (const Case& c : cases) {
    colors->setContextKind(c.kind);
    colors->resetToDefaults();
    EXPECT_EQ(colors->colorAt(c.index).color(), c.color.color()) << c.kind << "/" << c.index;
    EXPECT_EQ(colors->valueAt(2), c.value2) << c.kind;
  }
  colors->setContextKind(5);
  colors->setColorAt(3, aci(1));
  colors->resetToDefaults();
  EXPECT_EQ(colors->colorAt(3).color(), aci(1).color()) << "kind 5 has no defaults";
  EXPECT_THROW(colors->colorAt(15), OdError);
  EXPECT_THROW(colors->setValueAt(3, 1), OdError);
}

TEST_F(ContextualColors, RgbValuesFlagsAndCopiesThroughARedirection) {
  OdSmartPtr<OdGiContextualColorsImpl> source = stored();
  source->setRgbAt(8, 0x00E5FF);  // Windows order: red in the low byte
  EXPECT_EQ(source->colorAt(8).color(), rgb(255, 229, 0).color());
  source->setValueAt(1, 9);
  source->setFlags(0x6, true);
  source->setFlags(0x2, false);
  EXPECT_TRUE(source->testFlags(0x3 | 0x4)) << "any bit of the mask";
  EXPECT_FALSE(source->testFlags(0x2));

  OdSmartPtr<OdGiContextualColorsRedir> redir = OdGiContextualColorsRedir::createObject();
  EXPECT_THROW(redir->colorAt(0), OdError) << "an empty redirection refuses";
  EXPECT_THROW(redir->testFlags(1), OdError);
  redir->setRedirection(source.get());

  OdSmartPtr<OdGiContextualColorsImpl> copy = stored();
  copy->setContextKind(2);
  copy->copyFrom(redir.get());
  EXPECT_EQ(copy->colorAt(8).color(), rgb(255, 229, 0).color());
  EXPECT_EQ(copy->valueAt(1), 9);
  EXPECT_EQ(copy->contextKind(), 2) << "kind is not copied";
  EXPECT_FALSE(copy->testFlags(0x4)) << "flags are not copied";
  EXPECT_THROW(copy->copyFrom(OdGiContextualColorsRedir::createObject().get()), OdError);
}

}  // namespace
