// The model's local view ids: sharing, recycling and forgetting dead views.
#include <gtest/gtest.h>
#include "GsTestEnvironment.h"
#include "gs/OdGsBaseModelLocalIds.h"
#include "gs/OdGsBaseVectorizeDevice.h"
#include "gs/OdGsRegistration.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

namespace {

using LocalViewIdsTest = GsTestEnvironment;

// The object is made directly and not through a device's createView, so the view belongs to no
// device.
OdGsViewImplPtr looseView() { return OdRxObjectImpl<OdGsViewImpl>::createObject(); }

TEST_F(LocalViewIdsTest, IdsAreDenseAndRecycledLastInFirstOut) {
  auto table = OdGsBaseModelLocalIds::createTable();
  auto& impl = static_cast<OdGsBaseModelLocalIdsImpl&>(*table);
  auto device = OdRxObjectImpl<OdGsBaseVectorizeDevice>::createObject();  // distinct view ids
  EXPECT_EQ(table->maxId(), 0);
  // All three pointers live to the end of the test, so ids come back only through the removeView
  // calls below, not because a view died.
  OdGsViewPtr a = device->createView(), b = device->createView(), c = device->createView();
  auto* va = static_cast<OdGsViewImpl*>(a.get());
  auto* vb = static_cast<OdGsViewImpl*>(b.get());
  auto* vc = static_cast<OdGsViewImpl*>(c.get());
  EXPECT_EQ(table->findView(va), -1);
  EXPECT_EQ(odgsLocalViewId(*table, va), 0);
  EXPECT_EQ(odgsLocalViewId(*table, vb), 1);
  EXPECT_EQ(odgsLocalViewId(*table, vc), 2);
  EXPECT_EQ(odgsLocalViewId(*table, vb), 1) << "asking again keeps the id";
  // The view with the highest id goes first: 2 is handed back by lowering the next id from 3 to 2.
  // Id 0 lies below the top, so it has to wait in the free list, which therefore holds 0 alone.
  table->removeView(vc);
  EXPECT_EQ(impl.nextId(), 2);
  table->removeView(va);
  EXPECT_EQ(impl.freeIds(), std::vector<int>{0});
  OdGsViewPtr d = device->createView();
  // A freed id is used before a new one: 0 comes from the list although the next id is 2.
  EXPECT_EQ(table->addView(static_cast<OdGsViewImpl*>(d.get())), 0);
}

TEST_F(LocalViewIdsTest, SameViewsShareAnIdUntilTheLastGoes) {
  auto table = OdGsBaseModelLocalIds::createTable();
  auto& impl = static_cast<OdGsBaseModelLocalIdsImpl&>(*table);
  // Views on no device all have id 0 and so show the same picture.
  auto first = looseView();
  auto second = looseView();
  EXPECT_EQ(table->addView(first.get()), 0);
  EXPECT_EQ(table->addView(second.get()), 0);
  // Two holders share id 0, so removing one must neither free the id nor make the other view
  // unknown.
  table->removeView(first.get());
  EXPECT_EQ(table->findView(second.get()), 0);
  EXPECT_EQ(impl.nextId(), 1) << "still held by the second view";
  table->removeView(second.get());
  EXPECT_EQ(impl.nextId(), 0);
}

TEST_F(LocalViewIdsTest, ADyingViewLeavesEveryTableThatHoldsIt) {
  auto table = OdGsBaseModelLocalIds::createTable();
  auto& impl = static_cast<OdGsBaseModelLocalIdsImpl&>(*table);
  auto device = OdRxObjectImpl<OdGsBaseVectorizeDevice>::createObject();
  OdGsViewPtr base = device->createView();
  auto* vb = static_cast<OdGsViewImpl*>(base.get());
  table->addView(vb);
  {
    // No removeView is called for this view. Its last reference ends with the block, and its
    // destruction has to take it out of the table.
    OdGsViewPtr linked = device->createView();
    auto* vl = static_cast<OdGsViewImpl*>(linked.get());
    // The linked call gives the new view the id of its base, 0, where a plain request would have
    // given 1.
    EXPECT_EQ(odgsLocalViewIdLinked(*table, vl, vb), 0);
    EXPECT_EQ(table->findView(vl), 0);
  }
  // The linked view is gone: a new view compared against what the table holds must not meet it.
  OdGsViewPtr fresh = device->createView();
  EXPECT_EQ(table->addView(static_cast<OdGsViewImpl*>(fresh.get())), 1);
  // Id 1 is still held by the fresh view, so 0 cannot be handed back by lowering the next id and
  // goes to the free list.
  base.release();
  EXPECT_EQ(impl.freeIds(), std::vector<int>{0});
}

}  // namespace
