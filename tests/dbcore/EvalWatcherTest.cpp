// The watcher extension reaches only the classes that attach one, with the object that changed.
#include "db/core/OdDbEvalWatcherPE.h"
#include "db/core/xdata/OdDbXrecord.h"
#include "tests/support/DbCoreTestSupport.h"

namespace {

// Keeps what it is told in order, as bare pointers that are only compared while the test still
// holds the objects.
class RecordingWatcher : public OdDbEvalWatcherPE {
 public:
  void watchedObjectModified(OdDbObject* watcher, const OdDbObject* changed) override {
    calls.emplace_back(watcher, changed);
  }
  void auxiliaryNotify(OdDbObject* /*watcher*/, int flag) override { flags.push_back(flag); }
  std::vector<std::pair<const OdDbObject*, const OdDbObject*>> calls;
  std::vector<int> flags;
};

using EvalWatcherTest = DbCoreTest;

TEST_F(EvalWatcherTest, NotifiesOnlyClassesWithAWatcher) {
  OdDbXrecordPtr watching = OdDbXrecord::createObject();
  OdDbXrecordPtr changed = OdDbXrecord::createObject();
  // Lives on the stack, while the class description it is attached to outlasts the test. It must
  // therefore be detached with delX before the test ends.
  OdStaticRxObject<RecordingWatcher> watcher;

  odNotifyEvalWatcherModified(watching.get(), changed.get());  // no watcher attached: nothing
  odNotifyEvalWatcherAux(nullptr, 1);

  OdDbXrecord::desc()->addX(OdDbEvalWatcherPE::desc(), &watcher);
  odNotifyEvalWatcherModified(watching.get(), changed.get());
  odNotifyEvalWatcherAux(watching.get(), 7);
  OdDbXrecord::desc()->delX(OdDbEvalWatcherPE::desc());
  odNotifyEvalWatcherModified(watching.get(), changed.get());

  // Three modified notices were sent, but only the one between addX and delX arrives. Likewise
  // flag 1, sent with a null watcher, is absent and only 7 is recorded.
  ASSERT_EQ(watcher.calls.size(), 1u);
  EXPECT_EQ(watcher.calls[0].first, watching.get());
  EXPECT_EQ(watcher.calls[0].second, changed.get());
  EXPECT_EQ(watcher.flags, std::vector<int>{7});
}

}  // namespace
