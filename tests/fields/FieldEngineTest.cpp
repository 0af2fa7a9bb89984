// The field engine: evaluators found by their id, the first that takes a code naming none, the
// engine published once as a service, and the error text of a failed evaluation.
#include <gtest/gtest.h>
#include "platform/fields/OdFdFieldEngine.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"

namespace {
// Test double for the lookup tests: compile, evaluate and format return 0 and leave their
// arguments untouched, so only the id and the code match matter.
class NamedEvaluator : public OdFdFieldEvaluator {
 public:
  void setUp(const OdChar* id, const OdChar* takes) {
    m_id = id;
    m_takes = takes;
  }
  OdString evaluatorId() const override { return m_id; }
  // Matches m_takes anywhere in the code, not just at its start; while m_takes is empty it refuses
  // every code, leaving the evaluator reachable by id alone.
  bool takesCode(const OdString& code) const override {
    return !m_takes.isEmpty() && code.find(m_takes) >= 0;
  }
  void initialize(OdRxObject*) override {}
  OdInt32 compile(OdRxObject*, OdRxObject*, OdFdFieldResult*) override { return 0; }
  OdInt32 evaluate(OdRxObject*, OdInt32, OdRxObject*, OdFdFieldResult*) override { return 0; }
  OdInt32 format(OdRxObject*, OdString&) override { return 0; }

 private:
  OdString m_id, m_takes;
};

// The returned pointer must hold its own reference, since made gives up its own on return.
OdFdFieldEvaluatorPtr evaluator(const OdChar* id, const OdChar* takes = u"") {
  OdSmartPtr<NamedEvaluator> made = OdRxObjectImpl<NamedEvaluator>::createObject();
  made->setUp(id, takes);
  return OdFdFieldEvaluatorPtr(made.get());
}

class FieldEngine : public ::testing::Test {
 protected:
  // The kernel starts before the engine and TearDown stops them in reverse. m_services is handed
  // over by address, so it is a member and outlives both calls.
  void SetUp() override {
    odInitialize(&m_services);
    odFdFieldEngineInit();
  }
  void TearDown() override {
    odFdFieldEngineUninit();
    odUninitialize();
  }
  OdStaticRxObject<OdPlainSystemServices> m_services;
};
}  // namespace

TEST_F(FieldEngine, EvaluatorsAreFoundByIdOrByTheCodesTheyTake) {
  const OdFdFieldEnginePtr engine = odFdFieldEngine();
  ASSERT_FALSE(engine.isNull());
  const OdFdFieldEvaluatorPtr date = evaluator(u"AcVar"),
                              other = evaluator(u"AcObjProp", u"Object(");
  engine->registerEvaluator(date.get());
  engine->registerEvaluator(other.get());
  EXPECT_EQ(engine->findEvaluator(u"acvar").get(), date.get());  // without case
  EXPECT_TRUE(engine->findEvaluator(u"AcExpr").isNull());
  EXPECT_TRUE(engine->findEvaluator(OdString()).isNull());
  OdString id;
  // id is an output: on a match it receives the id of the evaluator found.
  EXPECT_EQ(engine->findEvaluatorForCode(u"Object(1).Length", id).get(), other.get());
  EXPECT_EQ(id, OdString(u"AcObjProp"));
  EXPECT_TRUE(engine->findEvaluatorForCode(u"plain text", id).isNull());

  // An evaluator of an id held replaces the one held; removing an absent id is refused.
  const OdFdFieldEvaluatorPtr newer = evaluator(u"ACVAR");
  // ACVAR equals AcVar without case, so the count stays 2 rather than reaching 3, and the one
  // removal below leaves 1.
  engine->registerEvaluator(newer.get());
  EXPECT_EQ(engine->evaluatorCount(), 2);
  EXPECT_EQ(engine->findEvaluator(u"AcVar").get(), newer.get());
  EXPECT_TRUE(engine->unregisterEvaluator(u"AcVar"));
  EXPECT_FALSE(engine->unregisterEvaluator(u"AcVar"));
  EXPECT_EQ(engine->evaluatorCount(), 1);
}

TEST_F(FieldEngine, IsPublishedOnceAndGoesWithTheStop) {
  const OdFdFieldEnginePtr engine = odFdFieldEngine();
  odFdFieldEngineInit();  // a second start keeps the engine published
  EXPECT_EQ(odFdFieldEngine().get(), engine.get());
  // Starts are not counted: after two of them, this single stop withdraws the service.
  odFdFieldEngineUninit();
  EXPECT_TRUE(odrxGetService(OdFdFieldEngine::kServiceName).isNull());
  odFdFieldEngineInit();  // for TearDown
}

TEST_F(FieldEngine, AFailedEvaluationShowsTheErrorFormat) {
  const OdFdFieldEnginePtr engine = odFdFieldEngine();
  EXPECT_EQ(engine->errorText(u"12.5"), OdString(u"####"));
  // Only %ls gives way to the value; the lone % before the bracket must come through unchanged.
  engine->setErrorFormat(u"#%ls (100%)");
  EXPECT_EQ(engine->errorText(u"12.5"), OdString(u"#12.5 (100%)"));
}
