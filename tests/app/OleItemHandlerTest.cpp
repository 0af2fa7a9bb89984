// The OLE frames' handler: the picture of an object's compound document is held from the
// conversion's memory budget while it lives, and not kept when the budget has no room for it.
#include <gtest/gtest.h>
#include <memory>
#include "app/OleItemHandlerModule.h"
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

}  // namespace
