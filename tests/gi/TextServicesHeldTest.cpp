// A conversion holds the font services it found at its start for its thread: registrations made
// meanwhile reach that thread only when the holder ends; other threads look them up as before.
#include <gtest/gtest.h>
#include <thread>
#include "gi/OdGiTextServices.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxObjectImpl.h"

namespace {

// The bodies are empty because these tests compare only the address of the service they get back,
// and no text is measured or drawn through it.
class KxIdleTextServices : public OdGiTextServices {
 public:
  void loadStyleFonts(OdGiTextStyle&, OdRxObject*) override {}
  void drawTextToSink(OdGiContext&, OdGiConveyorGeometry*, const OdGePoint3d&, const OdGeVector3d&,
                      const OdGeVector3d&, const OdChar*, OdInt32, bool, const OdGiTextStyle&,
                      const OdGeVector3d*) override {}
  void drawTextInContext(OdGiContext&, OdGiCommonDraw&, OdGePoint3d&, const OdChar*, OdInt32,
                         const OdGiTextStyle&, OdUInt32) override {}
  void measureTextBox(OdGiContext&, const OdGiTextStyle&, const OdChar*, OdInt32, OdUInt32,
                      OdGePoint3d&, OdGePoint3d&, OdGePoint3d*) override {}
  void measureCharBox(OdGiContext&, const OdGiTextStyle&, OdUInt16, OdGePoint3d&,
                      OdGePoint3d&) override {}
};

const OdString kFontServices(u"OdDbFontServices");

// Answers true only for an OdError with this one code. A call that returns normally gives false,
// and an exception of another type passes through and fails the test.
bool raisesNotInitialized() {
  try {
    odGiTextServicesOrFail();
  } catch (const OdError& error) {
    return error.code() == eNotInitializedYet;
  }
  return false;
}

}  // namespace

TEST(TextServicesHeldTest, TheThreadKeepsTheServicesFoundAtTheStartUntilTheHolderEnds) {
  OdStaticRxObject<KxIdleTextServices> first, second;
  odrxPutService(kFontServices, &first);
  {
    OdGiTextServicesHeld held;
    // This replaces the first service under the same name while the holder is alive. The registry
    // now answers with the second, and this thread still gets the first.
    odrxPutService(kFontServices, &second);
    EXPECT_EQ(&odGiTextServicesOrFail(), &first);
    EXPECT_EQ(odGiTextServices().get(), &first);
    OdGiTextServices* elsewhere = nullptr;
    // The join comes before the result is read, so the lookup is complete, and it runs while this
    // thread's holder is still in force.
    std::thread([&] { elsewhere = &odGiTextServicesOrFail(); }).join();
    EXPECT_EQ(elsewhere, &second) << "other threads are not held";
    {
      // A nested holder looks in the registry again instead of copying the outer one, so it finds
      // the service registered since then.
      OdGiTextServicesHeld inner;
      EXPECT_EQ(&odGiTextServicesOrFail(), &second);
    }
    EXPECT_EQ(&odGiTextServicesOrFail(), &first) << "the outer holder serves again";
  }
  EXPECT_EQ(&odGiTextServicesOrFail(), &second);
  // The entry is removed while both service objects, locals of this test, are still alive.
  odrxRemoveService(kFontServices);
}

TEST(TextServicesHeldTest, HoldingWhenNoneAreRegisteredStillRaises) {
  // Removing the name first makes the result independent of what ran before. The holder then has
  // nothing to hold, so the plain lookup gives null and the other one raises.
  odrxRemoveService(kFontServices);
  OdGiTextServicesHeld held;
  EXPECT_TRUE(odGiTextServices().isNull());
  EXPECT_TRUE(raisesNotInitialized());
}
