#include "gs/OdGsBaseVectorizeView.h"
#include <cmath>
#include "gs/OdGsBaseVectorizeDevice.h"
#include "platform/kernel/OdError.h"

namespace {

// A borrowed vectorizer's pass: begun on construction, ended and the vectorizer given back when
// the scope ends, also when drawing throws. The pass may spend what the device's update has
// left of its drawing budget, and is charged for what it spent.
class VectorizerPass {
 public:
  VectorizerPass(OdGsBaseVectorizeView& view, bool registerRunning)
      : m_view(view), m_vectorizer(view.acquireVectorizer(registerRunning)) {
    if (!m_vectorizer) throw OdError(eNullObjectPointer);
    m_savedBudget = m_vectorizer->primitiveBudget();
    try {
      m_vectorizer->beginViewVectorization();
      if (OdGsBaseVectorizeDevice* device = m_view.baseDevice())
        m_vectorizer->setPrimitiveBudget(device->remainingDrawingSteps());
    } catch (...) {
      m_vectorizer->setPrimitiveBudget(m_savedBudget);
      m_view.releaseVectorizer(m_vectorizer);
      throw;
    }
  }
  ~VectorizerPass() {
    if (OdGsBaseVectorizeDevice* device = m_view.baseDevice())
      device->chargeDrawingSteps(m_vectorizer->primitivesSent(),
                                 m_vectorizer->limitReports().budgetExhausted,
                                 m_vectorizer->limitReports().timeSpent);
    m_vectorizer->setPrimitiveBudget(m_savedBudget);
    m_vectorizer->endViewVectorization();
    m_view.releaseVectorizer(m_vectorizer);
  }
  VectorizerPass(const VectorizerPass&) = delete;
  VectorizerPass& operator=(const VectorizerPass&) = delete;
  OdGsBaseVectorizer& operator*() const { return *m_vectorizer; }
  OdGsBaseVectorizer* operator->() const { return m_vectorizer; }

 private:
  OdGsBaseVectorizeView& m_view;
  OdGsBaseVectorizer* m_vectorizer;
  OdUInt64 m_savedBudget = 0;
};

}  // namespace

OdGsBaseVectorizeView::~OdGsBaseVectorizeView() { eraseAll(); }

OdGiContext* OdGsBaseVectorizeView::userGiContext() const {
  if (!m_context.isNull()) return m_context.get();
  return OdGsViewImpl::userGiContext();
}

void OdGsBaseVectorizeView::setUserGiContext(OdGiContext* context) {
  if (m_context.get() != context) m_context = context;
  invalidate();
}

void OdGsBaseVectorizeView::update() {
  mergeFrozenLayers();
  if (!(flags() & kInvalid)) {
    setPassOutcome(false, false);
    return;
  }
  VectorizerPass pass(*this, true);
  pass->runViewUpdate();
  const bool aborted = pass->regenAborted();
  const bool cutShort = takeRegenerationCutShort();
  setPassOutcome(aborted || cutShort, pass->regenAborted());
}

void OdGsBaseVectorizeView::geometryPass() {
  VectorizerPass pass(*this, false);
  pass->regenerateView(true);
}

void OdGsBaseVectorizeView::screenPass() {
  VectorizerPass pass(*this, true);
  pass->beforeDisplay();
  pass->displayViewportAppearance();
  pass->displayRootDrawables(false);
  pass->drawViewportFrame();
}

bool OdGsBaseVectorizeView::eyeExtents(OdGeBoundBlock3d& box) {
  OdGsBaseVectorizer* vectorizer = acquireVectorizer(false);
  if (!vectorizer) throw OdError(eNullObjectPointer);
  struct GiveBack {
    OdGsBaseVectorizeView& view;
    OdGsBaseVectorizer* vectorizer;
    ~GiveBack() { view.releaseVectorizer(vectorizer); }
  } giveBack{*this, vectorizer};
  OdGeExtents3d world;
  if (!vectorizer->measureRootExtents(world)) return false;
  // The box's edges keep their lengths through the eye's rotation.
  const OdGeVector3d edges = world.maxPoint() - world.minPoint();
  if (!(std::fabs(edges.x) + std::fabs(edges.y) + std::fabs(edges.z) > 1e-10)) return false;
  box.set(world.minPoint(), world.maxPoint());
  box.transformBy(worldToEyeMatrix());
  return true;
}

OdRxObject* OdGsBaseViewVectorizer::queryX(const OdRxClass* cls) const {
  // Every entity drawn asks for the sub-entity traits; the view's classes never answer that,
  // and walking them first cost more than the rest of setting an entity's traits.
  if (cls != nullptr && cls == OdGiSubEntityTraits::desc()) return OdGiBaseVectorizer::queryX(cls);
  if (OdRxObject* found = OdGsBaseVectorizeView::queryX(cls)) return found;
  return OdGsBaseVectorizer::queryX(cls);
}

OdGiContext* OdGsBaseViewVectorizer::userGiContext() const {
  if (OdGiContext* own = OdGsBaseVectorizeView::userGiContext()) return own;
  return drawContext();
}
