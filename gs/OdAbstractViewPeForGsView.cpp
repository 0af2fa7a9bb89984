/*
 * Lets a graphics view be read and written through the shared view protocol. Each operation first
 * turns the object it is given into a view with one of the helpers below: camera and rectangle
 * calls need an OdGsView and raise on null, while lens, clipping and appearance calls go to
 * OdGsViewImpl and fall back to a default or do nothing on other views. Questions about plots and
 * ids go further, through the view's drawing context to the viewport object it shows and that
 * object's own extension. No state is kept here, so one shared instance serves every view.
 */
#include "gs/OdAbstractViewPeForGsView.h"
#include <cmath>
#include "gi/OdGiContext.h"
#include "gs/OdDbBaseDatabasePE.h"
#include "gs/OdGsBaseVectorizeView.h"
#include "gs/OdGsDbProtocolExtensions.h"
#include "gs/OdGsView.h"
#include "gs/OdGsViewImpl.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxObjectImpl.h"

ODRX_NO_CONS_DEFINE_MEMBERS(OdAbstractViewPeForGsView, OdAbstractViewPE)

OdAbstractViewPeForGsView* odAbstractViewPeForGsView() {
  // Built on the first call and kept until the program ends, so callers hold a pointer to it but
  // do not own it.
  static OdStaticRxObject<OdAbstractViewPeForGsView> instance;
  return &instance;
}

namespace {
// Null for null; another object than a view raises OdError_NotThatKindOfClass.
OdGsView* gsView(const OdRxObject* object) {
  // Null is let through before the cast so that callers can choose between a default answer and an
  // error; only a non-null object of another class raises here.
  if (!object) return nullptr;
  // The const is cast away because this one helper serves both the reading operations, which
  // receive const objects, and the setters.
  auto* view = dynamic_cast<OdGsView*>(const_cast<OdRxObject*>(object));
  if (!view) odThrowNotThatKindOfClass(object->isA(), OdGsView::desc());
  return view;
}

// For operations with no sensible default: null raises too, so the reference returned is bound to
// a real view.
OdGsView& gsViewRef(const OdRxObject* object) {
  OdGsView* view = gsView(object);
  if (!view) odThrowNotThatKindOfClass(nullptr, OdGsView::desc());
  return *view;
}

// The system's own view behind the object; null for other views.
OdGsViewImpl* viewImpl(const OdRxObject* object) {
  // A cast of null yields null, so a null result means either a null object or a view of another
  // implementation; callers treat both alike.
  return dynamic_cast<OdGsViewImpl*>(gsView(object));
}

OdGiContext* contextOf(const OdRxObject* object) {
  const OdGsViewImpl* impl = viewImpl(object);
  return impl ? impl->userGiContext() : nullptr;
}

// The viewport object the view shows, opened through its drawing context; null without one.
OdGiDrawablePtr viewportObjectOf(const OdRxObject* object) {
  // The context is fetched first: a null object ends here with a null context and never reaches
  // gsViewRef below, which would raise.
  OdGiContext* context = contextOf(object);
  if (!context) return OdGiDrawablePtr();
  OdGsClientViewInfo info;
  gsViewRef(object).clientViewInfo(info);
  if (!info.viewportObjectId) return OdGiDrawablePtr();
  return context->openDrawable(info.viewportObjectId);
}
}  // namespace

OdGePoint2d OdAbstractViewPeForGsView::viewportLowerLeft(const OdRxObject* view) const {
  OdGePoint2d lowerLeft, upperRight;
  gsViewRef(view).viewport(lowerLeft, upperRight);
  return lowerLeft;
}

OdGePoint2d OdAbstractViewPeForGsView::viewportUpperRight(const OdRxObject* view) const {
  OdGePoint2d lowerLeft, upperRight;
  gsViewRef(view).viewport(lowerLeft, upperRight);
  return upperRight;
}

void OdAbstractViewPeForGsView::setViewport(OdRxObject* view, const OdGePoint2d& lowerLeft,
                                            const OdGePoint2d& upperRight) const {
  gsViewRef(view).setViewport(lowerLeft, upperRight);
}

bool OdAbstractViewPeForGsView::hasViewport(const OdRxObject* view) const {
  // Called only for its class check; null passes and still gets the answer true.
  gsView(view);
  return true;
}

OdGePoint3d OdAbstractViewPeForGsView::target(const OdRxObject* view) const {
  return gsViewRef(view).target();
}

OdGeVector3d OdAbstractViewPeForGsView::direction(const OdRxObject* view) const {
  const OdGsView& v = gsViewRef(view);
  // Not normalised: the length is the distance from target to camera, which setView needs to put
  // the camera back and setViewFrom uses as a clip distance.
  return v.position() - v.target();
}

OdGeVector3d OdAbstractViewPeForGsView::upVector(const OdRxObject* view) const {
  return gsViewRef(view).upVector();
}

double OdAbstractViewPeForGsView::fieldWidth(const OdRxObject* view) const {
  return gsViewRef(view).fieldWidth();
}

double OdAbstractViewPeForGsView::fieldHeight(const OdRxObject* view) const {
  return gsViewRef(view).fieldHeight();
}

bool OdAbstractViewPeForGsView::isPerspective(const OdRxObject* view) const {
  return gsViewRef(view).isPerspective();
}

OdGePoint2d OdAbstractViewPeForGsView::viewOffset(const OdRxObject* view) const {
  // Only the class check matters; the offset reads as zero, in keeping with setView, which drops
  // the one it is given.
  gsView(view);
  return OdGePoint2d(0.0, 0.0);
}

bool OdAbstractViewPeForGsView::wantsCentreAdjustment(const OdRxObject* view) const {
  gsView(view);
  return false;
}

double OdAbstractViewPeForGsView::viewTwist(const OdRxObject* view) const {
  gsViewRef(view);
  return OdAbstractViewPE::viewTwist(view);
}

void OdAbstractViewPeForGsView::setViewFrom(OdRxObject* view, const OdRxObject* source) const {
  // Checks the receiving view before anything is copied, so a null or foreign object raises with
  // nothing changed.
  gsViewRef(view);
  OdAbstractViewPE::setViewFrom(view, source);
  const OdAbstractViewPEPtr from = odAbstractViewPEOrThrow(source);
  // This view has no clip-at-eye switch, so the setting is turned into a distance: the length of
  // the source's direction puts the plane at the camera. A direction of (0, 0, 5) gives 5. It runs
  // after the shared copy so that this distance is the last one written.
  if (from->isFrontClipOn(source) && from->isFrontClipAtEye(source))
    setFrontClipDistance(view, from->direction(source).length());
}

void OdAbstractViewPeForGsView::setView(OdRxObject* view, const OdGePoint3d& target,
                                        const OdGeVector3d& direction, const OdGeVector3d& upVector,
                                        double fieldWidth, double fieldHeight, bool perspective,
                                        const OdGePoint2d& /*viewOffset*/) const {
  OdGsView& v = gsViewRef(view);
  double length = direction.length();
  // Keeps the divisions below defined when the direction is practically zero.
  if (std::fabs(length) <= 1e-7) length = 1.0;
  // The target's signed component along the direction, measured from the world origin. With target
  // (0, 0, 1e6) and direction (0, 0, 0.01), reach is 1e6 and length / reach is 1e-8, under the
  // limit, so the direction is scaled by 10 and the camera stands 0.1 from the target, which is
  // 1e-7 of reach.
  const double reach = (target - OdGePoint3d::kOrigin).dotProduct(direction) / length;
  // A camera almost on a target far from the origin would lose the direction to rounding.
  const OdGePoint3d position = (reach > 1.0 && std::fabs(length / reach) <= 1e-7)
                                   ? target + direction * (1e-7 * reach / length)
                                   : target + direction;
  v.setView(position, target, upVector, fieldWidth, fieldHeight,
            perspective ? OdGsView::kPerspective : OdGsView::kParallel);
}

void OdAbstractViewPeForGsView::setLensLength(OdRxObject* view, double length) const {
  if (OdGsViewImpl* impl = viewImpl(view)) impl->setLensLength(length);
}

double OdAbstractViewPeForGsView::lensLength(const OdRxObject* view) const {
  const OdGsViewImpl* impl = viewImpl(view);
  return impl ? impl->lensLength() : 50.0;
}

bool OdAbstractViewPeForGsView::isFrontClipOn(const OdRxObject* view) const {
  const OdGsViewImpl* impl = viewImpl(view);
  return impl && impl->isFrontClipEnabled();
}

void OdAbstractViewPeForGsView::setFrontClipOn(OdRxObject* view, bool on) const {
  if (OdGsViewImpl* impl = viewImpl(view)) impl->setFrontClipEnabled(on);
}

bool OdAbstractViewPeForGsView::isBackClipOn(const OdRxObject* view) const {
  const OdGsViewImpl* impl = viewImpl(view);
  return impl && impl->isBackClipEnabled();
}

void OdAbstractViewPeForGsView::setBackClipOn(OdRxObject* view, bool on) const {
  if (OdGsViewImpl* impl = viewImpl(view)) impl->setBackClipEnabled(on);
}

bool OdAbstractViewPeForGsView::isFrontClipAtEye(const OdRxObject* view) const {
  // Reads false because a front clip is held here purely as a distance; see setViewFrom.
  gsView(view);
  return false;
}

void OdAbstractViewPeForGsView::setFrontClipAtEye(OdRxObject* view, bool /*atEye*/) const {
  gsView(view);
}

double OdAbstractViewPeForGsView::frontClipDistance(const OdRxObject* view) const {
  const OdGsViewImpl* impl = viewImpl(view);
  return impl ? impl->frontClip() : 0.0;
}

void OdAbstractViewPeForGsView::setFrontClipDistance(OdRxObject* view, double distance) const {
  if (OdGsViewImpl* impl = viewImpl(view)) impl->setFrontClip(distance);
}

double OdAbstractViewPeForGsView::backClipDistance(const OdRxObject* view) const {
  const OdGsViewImpl* impl = viewImpl(view);
  return impl ? impl->backClip() : 0.0;
}

void OdAbstractViewPeForGsView::setBackClipDistance(OdRxObject* view, double distance) const {
  if (OdGsViewImpl* impl = viewImpl(view)) impl->setBackClip(distance);
}

void OdAbstractViewPeForGsView::setRenderMode(OdRxObject* view, int mode) const {
  OdGsView* v = gsView(view);
  // The range test keeps the cast within the modes the view numbers; a null view is ignored.
  if (v && mode >= 0 && mode <= 6) v->setMode(static_cast<OdGsView::RenderMode>(mode));
}

int OdAbstractViewPeForGsView::renderMode(const OdRxObject* view) const {
  const OdGsView* v = gsView(view);
  const int mode = v ? int(v->mode()) : 0;
  // Any value outside 1 to 6 reads as 0, so the result can be handed straight to setRenderMode.
  return mode >= 1 && mode <= 6 ? mode : 0;
}

void OdAbstractViewPeForGsView::setVisualStyle(OdRxObject* view, OdDbStub* visualStyleId) const {
  if (OdGsViewImpl* impl = viewImpl(view)) impl->setVisualStyle(visualStyleId);
}

OdDbStub* OdAbstractViewPeForGsView::visualStyle(const OdRxObject* view) const {
  const OdGsViewImpl* impl = viewImpl(view);
  return impl ? impl->visualStyle() : nullptr;
}

void OdAbstractViewPeForGsView::setSecondViewObjectId(OdRxObject* view, OdDbStub* id) const {
  if (OdGsViewImpl* impl = viewImpl(view)) impl->setBackground(id);
}

OdDbStub* OdAbstractViewPeForGsView::secondViewObjectId(const OdRxObject* view) const {
  const OdGsViewImpl* impl = viewImpl(view);
  return impl ? impl->background() : nullptr;
}

bool OdAbstractViewPeForGsView::viewOptionFlag(const OdRxObject* view) const {
  const OdGsViewImpl* impl = viewImpl(view);
  return impl ? impl->isDefaultLightingOn() : true;
}

void OdAbstractViewPeForGsView::setViewOptionFlag(OdRxObject* view, bool on) const {
  // The view takes switch and kind in one call, so the current kind is passed back to keep it
  // unchanged; setViewOptionKind does the reverse with the switch.
  if (OdGsViewImpl* impl = viewImpl(view))
    impl->setDefaultLighting(on, impl->defaultLightingType());
}

int OdAbstractViewPeForGsView::viewOptionKind(const OdRxObject* view) const {
  const OdGsViewImpl* impl = viewImpl(view);
  const int kind = impl ? impl->defaultLightingType() : 1;
  // A kind outside 0 to 2 reads as 1, the same value a view without the setting reports.
  return kind >= 0 && kind <= 2 ? kind : 1;
}

void OdAbstractViewPeForGsView::setViewOptionKind(OdRxObject* view, int kind) const {
  if (OdGsViewImpl* impl = viewImpl(view))
    impl->setDefaultLighting(impl->isDefaultLightingOn(), kind == 0 || kind == 2 ? kind : 1);
}

void OdAbstractViewPeForGsView::setFrozenLayers(OdRxObject* view,
                                                const std::vector<OdDbStub*>& layers) const {
  OdGsViewImpl* impl = viewImpl(view);
  if (!impl) return;
  // Clearing first makes the list replace the earlier one instead of adding to it; an empty list
  // leaves no layer frozen.
  impl->clearFrozenLayers();
  for (OdDbStub* layer : layers) impl->freezeLayer(layer);
}

double OdAbstractViewPeForGsView::elevation(const OdRxObject* view) const {
  gsView(view);
  return 0.0;
}

bool OdAbstractViewPeForGsView::viewExtents(const OdRxObject* view,
                                            OdGeBoundBlock3d& extents) const {
  // Measuring needs a vectorizing view; for null or any other view the answer is false and the
  // extents stay untouched.
  auto* drawing = dynamic_cast<OdGsBaseVectorizeView*>(gsView(view));
  return drawing && drawing->eyeExtents(extents);
}

bool OdAbstractViewPeForGsView::plotExtents(const OdRxObject* view, OdGeBoundBlock3d& extents,
                                            bool useGiven, bool givenAnswer,
                                            const OdGeMatrix3d* /*worldToEye*/) const {
  // With useGiven set nothing is measured, and the caller's extents go on as they came in.
  bool answer = useGiven ? givenAnswer : viewExtents(view, extents);
  const OdGiDrawablePtr viewport = viewportObjectOf(view);
  if (viewport.isNull()) return answer;
  // A viewport object without a view extension raises here, whereas idInViewDatabase passes over
  // it.
  const OdAbstractViewPEPtr pe = odAbstractViewPEOrThrow(viewport.get());
  const OdGeMatrix3d toEye = worldToEye(view);
  // The answer so far is handed on as given, together with this view's own world-to-eye matrix, so
  // that what the viewport object adds lands in the same eye frame as the extents already held.
  answer = pe->plotExtents(viewport.get(), extents, true, answer, &toEye);
  return answer;
}

OdGeMatrix3d OdAbstractViewPeForGsView::worldToEye(const OdRxObject* view) const {
  return gsViewRef(view).viewingMatrix();
}

bool OdAbstractViewPeForGsView::contextOption(const OdRxObject* view) const {
  const OdGiContext* context = contextOf(view);
  return context && context->plotOutputActive();
}

bool OdAbstractViewPeForGsView::sharesAppearance(const OdRxObject* first,
                                                 const OdRxObject* second) const {
  if (!dynamic_cast<const OdGsView*>(first)) return false;
  // Two graphics views answer false; only a mixed pair is passed on, and then to the second
  // object's extension, with the arguments in the same order.
  if (dynamic_cast<const OdGsView*>(second)) return false;
  return odAbstractViewPEOrThrow(second)->sharesAppearance(first, second);
}

OdDbStub* OdAbstractViewPeForGsView::idInViewDatabase(const OdRxObject* view, OdDbStub* id) const {
  if (!id) return nullptr;
  OdGiContext* context = contextOf(view);
  if (!context) return nullptr;
  const OdGiDrawablePtr viewport = viewportObjectOf(view);
  if (!viewport.isNull()) {
    const OdAbstractViewPEPtr pe = odAbstractViewPEOf(viewport.get());
    // The viewport object's answer is final, even when it is null; the ownership test below serves
    // views without such an object or extension.
    if (!pe.isNull()) return pe->idInViewDatabase(viewport.get(), id);
  }
  OdRxObject* database = context->database();
  OdRxObject* owner = context->databaseOf(id);
  const OdRxObjectPtr databasePE =
      OdGsDbProtocolExtensions::extensionFor(OdGsDbProtocolExtensions::kDatabase, database);
  // The database extension's answer replaces the context's whenever that extension is found.
  if (const auto* pe = dynamic_cast<const OdDbBaseDatabasePE*>(databasePE.get()))
    owner = pe->databaseOfId(id);
  // This path does not translate ids: one owned by the context's database comes back as it is, any
  // other becomes null. Testing owner first stops an unknown owner from matching a null database.
  return owner && owner == database ? id : nullptr;
}

bool OdAbstractViewPeForGsView::plotShadingApplies(const OdRxObject* view) const {
  return contextOption(view);
}

bool OdAbstractViewPeForGsView::applyPlotShading(OdRxObject* graphicsView,
                                                 const OdRxObject* source) const {
  const OdAbstractViewPEPtr from = odAbstractViewPEOf(source);
  // The comparison with this prevents endless recursion: when the source is itself a graphics
  // view, its extension is this very instance, and the call would come straight back here. False
  // then tells the caller to copy the source's own appearance.
  return !from.isNull() && from.get() != this && from->applyPlotShading(graphicsView, source);
}
