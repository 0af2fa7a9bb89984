// The OLE frames' handler: the picture of an object's compound document is held from the
// conversion's memory budget while it lives, and not kept when the budget has no room for it; a
// picture embedded as a Paintbrush object is its picture again.
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include "app/KestrixApp.h"
#include "app/OleItemHandlerModule.h"
#include "app/PixelRasterImage.h"
#include "platform/gfx/Image.h"
#include "platform/kernel/OdMemoryBudget.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "tests/gfx/CompoundDocumentFixture.h"

namespace {

TEST(OleItemHandler, APictureIsHeldFromTheMemoryBudgetOrNotKept) {
  using namespace kx::gfx::test;
  const std::vector<std::uint8_t> document =
      makeCompoundDocument({{u"\u0001Ole10Native", makeNativeStream(makeBmpFile())}});
  const struct {
    std::uint64_t budget;
    bool kept;
  } cases[] = {{1 << 20, true}, {15, false}};  // the fixture's picture: 2 x 2 pixels, 16 bytes
  for (const auto& c : cases) {
    SCOPED_TRACE(c.budget);
    auto budget = std::make_shared<OdMemoryBudget>(c.budget);
    const OdMemoryBudgetScope scope(budget);
    {
      OdRxObjectImpl<OdOleItemHandlerImpl> handler;
      OdOleBytesReader reader(document);
      handler.readData(OdUInt32(document.size()), reader);
      EXPECT_EQ(handler.picture().isNull(), !c.kept);
      EXPECT_EQ(budget->taken(), c.kept ? 16u : 0u);
    }
    EXPECT_EQ(budget->taken(), 0u) << "given back with the handler";
  }
}

TEST(OleItemHandler, APictureEmbeddedAsAPaintbrushObjectIsItsPictureAgain) {
  std::ostringstream out, err;
  CKestrixApp app(out, err);
  app.InitInstance({"/?"});  // the raster services, among the program's modules
  {
    OdRxObjectImpl<OdOleItemHandlerImpl> handler;
    EXPECT_FALSE(handler.embedRasterImage(nullptr));
    EXPECT_EQ(handler.compoundDocumentSize(), 0u);
    const OdGiRasterImagePtr image =
        PixelRasterImage::fromImage(kx::gfx::Image::filled(3, 2, 96.0, 0xFF2040C0));
    ASSERT_TRUE(handler.embedRasterImage(image.get()));
    EXPECT_GT(handler.compoundDocumentSize(), 3u * 2u * 3u);
    EXPECT_EQ(handler.viewAspect(), 1u);
    EXPECT_EQ(handler.itemKind(), 2);
    EXPECT_EQ(handler.userTypeName(), u"PBrush");
    const OdGiRasterImagePtr back = handler.picture();
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back->widthInPixels(), 3u);
    EXPECT_EQ(back->heightInPixels(), 2u);
  }
  app.ExitInstance();
}

}  // namespace
