// The drawable base, its overrule dispatch, the interface defaults of the geometry and traits
// interfaces, and the value classes the interfaces carry.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "gi/OdGiConveyorGeometry.h"
#include "gi/OdGiDrawableOverrule.h"
#include "gi/OdGiFill.h"
#include "gi/traits/OdGiLayerTraits.h"
#include "gi/traits/OdGiTextStyle.h"
#include "platform/ge/OdGeExtents3d.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/support/RecordingGeometry.h"

namespace {

class GiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    odInitialize(&m_services);
    // Registration comes after the kernel start, and TearDown undoes the two steps in the opposite
    // order.
    odgiRegisterDrawableClasses();
  }
  void TearDown() override {
    // The switch is static and so outlives a test. Clearing it here covers the overrule test,
    // which turns it on and does not turn it off itself.
    OdRxOverrule::setIsOverruling(false);
    odgiUnregisterDrawableClasses();
    odUninitialize();
  }
  // The kernel is given the address of this object, so it is a fixture member: it exists before
  // SetUp and is destroyed only after TearDown has shut the kernel down.
  OdStaticRxObject<OdPlainSystemServices> m_services;
};

// A drawable that draws one line and notes which of its own operations ran.
class Sample : public OdGiDrawable {
 public:
  // Mutable because the Impl operations that append to it are const.
  mutable std::vector<std::string> ran;
  bool residesInDatabase() const override { return false; }
  OdDbStub* objectIdOf() const override { return nullptr; }
  void attachGsNode(OdGsCache*) override {}
  OdGsCache* attachedGsNode() const override { return nullptr; }
  OdUInt32 applyTraitsImpl(OdGiDrawableTraits*) const override {
    ran.push_back("traits");
    // A single low bit, so that a bit added by an overrule can be told apart from the drawable's
    // own answer.
    return 0x1;
  }
  bool drawInWorldImpl(OdGiWorldDraw* draw) const override {
    ran.push_back("world");
    const OdGePoint3d line[2] = {OdGePoint3d(0, 0, 0), OdGePoint3d(1, 0, 0)};
    draw->worldGeometry().drawPolyline(2, line);
    // The opposite of what TakeOver returns, so the result alone shows which of the two handled
    // the call.
    return false;
  }
  void drawInViewportImpl(OdGiViewportDraw*) const override { ran.push_back("viewport"); }
};
using SampleObject = OdStaticRxObject<Sample>;

// Shows both ways an overrule can act: applyTraits forwards to the base class and adds to the
// result, while drawInWorld replaces the drawable's operation altogether. Both count their calls,
// so a test can tell whether dispatch came here.
class TakeOver : public OdGiDrawableOverrule {
 public:
  bool applies = true;
  int calls = 0;
  // Reads the flag at the time of the query, so a test can make the overrule step aside without
  // unregistering it.
  bool isApplicable(const OdRxObject*) const override { return applies; }
  OdUInt32 applyTraits(const OdGiDrawable* drawable, OdGiDrawableTraits* traits) override {
    ++calls;
    return OdGiDrawableOverrule::applyTraits(drawable, traits) | 0x10;  // passes on, marks invisible
  }
  bool drawInWorld(const OdGiDrawable*, OdGiWorldDraw*) override {
    ++calls;
    // Returns without calling the base class, so the drawable's own drawInWorldImpl does not run
    // and no line is logged.
    return true;
  }
};

TEST_F(GiTest, DrawableWithoutOverrulesGoesStraightToItsOwnOperations) {
  SampleObject drawable;
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  EXPECT_EQ(drawable.applyTraits(&draw.traits()), 0x1u);
  EXPECT_FALSE(drawable.drawInWorld(&draw));
  EXPECT_EQ(drawable.viewportDrawFlags(nullptr), 0u);
  EXPECT_EQ(drawable.kindOfDrawable(), 0);
  // The list also fixes the order of the calls. There is no "viewport" entry, since asking for the
  // viewport flags draws nothing.
  EXPECT_EQ(drawable.ran, (std::vector<std::string>{"traits", "world"}));
  EXPECT_EQ(log.lines, (std::vector<std::string>{"drawPolyline 2 (0,0,0) (1,0,0) n- m-1"}));
}

TEST_F(GiTest, OverruleTakesTheCallsOnlyWhileOverrulingIsOnAndItApplies) {
  OdStaticRxObject<TakeOver> overrule;
  // An ASSERT, because the expectations below mean nothing if the overrule was not registered.
  ASSERT_TRUE(OdRxOverrule::addOverrule(OdGiDrawable::desc(), &overrule, OdRxOverrule::kDrawable));
  SampleObject drawable;
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);

  // Registered but switched off: nothing is consulted.
  EXPECT_EQ(drawable.applyTraits(&draw.traits()), 0x1u);
  EXPECT_EQ(overrule.calls, 0);

  OdRxOverrule::setIsOverruling(true);
  // The drawable's 0x1 comes back through the base class and the overrule adds 0x10, giving 0x11.
  EXPECT_EQ(drawable.applyTraits(&draw.traits()), 0x11u);  // the default passes on to the drawable
  EXPECT_TRUE(drawable.drawInWorld(&draw));                 // taken over: nothing drawn
  // One call from applyTraits and one from drawInWorld.
  EXPECT_EQ(overrule.calls, 2);
  EXPECT_TRUE(log.lines.empty());

  // Overruling stays on and the overrule stays registered. Its refusal alone sends the call back
  // to the drawable, which answers false, and the count stays at 2.
  overrule.applies = false;
  EXPECT_FALSE(drawable.drawInWorld(&draw));
  EXPECT_EQ(overrule.calls, 2);
  // The overrule lives in this function's frame, so it has to leave the registry before the
  // function returns, or the registry would keep a dangling pointer.
  OdRxOverrule::removeOverrule(OdGiDrawable::desc(), &overrule, OdRxOverrule::kDrawable);
}

TEST_F(GiTest, ExtentsOfADrawableThatDoesNotKnowThemAreInvalidAndUntouched) {
  SampleObject drawable;
  // Starts from recognisable values, so that a write to the extents on the failing path would
  // show.
  OdGeExtents3d extents(OdGePoint3d(1, 2, 3), OdGePoint3d(4, 5, 6));
  EXPECT_EQ(drawable.geometricExtents(extents), eInvalidExtents);
  EXPECT_EQ(extents.minPoint(), OdGePoint3d(1, 2, 3));
  EXPECT_EQ(extents.maxPoint(), OdGePoint3d(4, 5, 6));
}

TEST_F(GiTest, ClassTreeAndInterfaceQueries) {
  SampleObject drawable;
  // The registered name differs from the C++ class name, so a lookup by name has to use this
  // spelling.
  EXPECT_EQ(OdGiDrawable::desc()->name(), OdString(u"AcGiDrawable"));
  EXPECT_EQ(OdGiWorldGeometry::desc()->parent(), OdGiGeometry::desc());
  EXPECT_EQ(OdGiLayerTraits::desc()->parent(), OdGiDrawableTraits::desc());
  EXPECT_EQ(OdGiDrawableOverrule::desc()->parent(), OdRxOverrule::desc());
  EXPECT_EQ(OdGiDrawable::cast(&drawable).get(), &drawable);

  KxDrawLog log;
  KxRecordingTraits traits(log);
  // Held through the base interface, so that the casts below have to find the derived interface at
  // run time.
  OdGiDrawableTraits* asked = &traits;
  EXPECT_EQ(OdGiSubEntityTraits::cast(asked).get(), &traits);
  EXPECT_EQ(asked->asSubEntityTraits(), OdGiSubEntityTraits::cast(asked).get());
  // A cast to an interface the object lacks gives a null pointer and does not throw.
  EXPECT_TRUE(OdGiLayerTraits::cast(asked).isNull());

  // A second registration and a second removal are refused.
  EXPECT_THROW(OdGiViewport::rxInitClass(), OdError);
  // SetUp has already registered the classes, and in that state the call returns false.
  EXPECT_FALSE(odgiEnsureDrawableClasses());
}

TEST_F(GiTest, InterfaceDefaultsOfPointsAndDots) {
  KxDrawLog log;
  KxRecordingGeometry geometry(log);
  const OdGePoint3d points[3] = {OdGePoint3d(1, 0, 0), OdGePoint3d(2, 0, 0), OdGePoint3d(3, 0, 0)};
  // Each point becomes a polyline whose two vertices coincide. Without normals and markers the log
  // shows n- and m-1.
  geometry.drawPolypointWithNormals(3, points, nullptr, nullptr);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"drawPolyline 2 (1,0,0) (1,0,0) n- m-1",
                                                  "drawPolyline 2 (2,0,0) (2,0,0) n- m-1",
                                                  "drawPolyline 2 (3,0,0) (3,0,0) n- m-1"}));
  log.lines.clear();
  const OdInt32 markers[2] = {7, 8};
  const OdGeVector3d normals[2] = {OdGeVector3d(0, 0, 1), OdGeVector3d(0, 1, 0)};
  // Normals and markers are taken by point index: point 0 gets (0,0,1) and 7, point 1 gets (0,1,0)
  // and 8. The count of 2 leaves the third point undrawn.
  geometry.drawPolypoint(2, points, nullptr, nullptr, normals, markers, 5);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"drawPolyline 2 (1,0,0) (1,0,0) n(0,0,1) m7",
                                                  "drawPolyline 2 (2,0,0) (2,0,0) n(0,1,0) m8"}));
  log.lines.clear();
  // A count of zero or below draws nothing.
  geometry.drawRowOfDots(0, points[0], OdGeVector3d(1, 0, 0));
  geometry.drawRowOfDots(-2, points[0], OdGeVector3d(1, 0, 0));
  EXPECT_TRUE(log.lines.empty());
  // Dot i lies at the start plus i times the step: (1,0,0), then (1,0,0) + (0,2,0) = (1,2,0).
  geometry.drawRowOfDots(2, points[0], OdGeVector3d(0, 2, 0));
  EXPECT_EQ(log.lines, (std::vector<std::string>{"drawPolyline 2 (1,0,0) (1,0,0) n- m-1",
                                                  "drawPolyline 2 (1,2,0) (1,2,0) n- m-1"}));
}

TEST_F(GiTest, TraitsSinkDefaults) {
  KxDrawLog log;
  KxRecordingTraits traits(log);
  EXPECT_EQ(traits.currentSecondaryTrueColor().color(), 0xC2000000u);
  EXPECT_EQ(traits.currentLineStyleModifiers(), nullptr);
  EXPECT_FALSE(traits.beginLineweightOverride());
  OdGeVector3d normal;
  EXPECT_FALSE(traits.currentFillPlane(normal));
  EXPECT_EQ(OdGiLineStyleModifiers().dashScale, 1.0);
}

TEST_F(GiTest, DefaultContextAnswersAsADrawingWithoutDatabase) {
  OdGiContext* context = odGiDefaultContextObject();
  EXPECT_EQ(context->database(), nullptr);
  // A null id gives a null drawable, not an exception.
  EXPECT_TRUE(context->openDrawable(nullptr).isNull());
  EXPECT_EQ(context->isolineCount(), 4u);
  EXPECT_TRUE(context->fillModeEnabled());
  EXPECT_TRUE(context->textFillEnabled());
  EXPECT_FALSE(context->quickTextEnabled());
  EXPECT_FALSE(context->regenAborted());
  EXPECT_EQ(context->circleZoomPercent(nullptr), 100);
  EXPECT_EQ(context->kindSetting(2), 70);
  EXPECT_EQ(context->kindSetting(0), 50);
  EXPECT_FALSE(context->xrefOverride());
  KxDrawLog log;
  KxRecordingWorldDraw draw(log);
  EXPECT_FALSE(draw.silhouettesWanted());
}

TEST_F(GiTest, TextStyleNormalisesItsValues) {
  OdGiTextStyle style;
  EXPECT_EQ(style.textSize(), 0.2);
  // Only a positive factor is kept; zero, a negative value and NaN become 1.0. NaN has its own
  // case because it compares false with every number, so a plain "less than or equal to zero" test
  // would let it through.
  struct Case {
    double in, xScale;
  } xScales[] = {{2.0, 2.0}, {0.0, 1.0}, {-1.0, 1.0}, {std::nan(""), 1.0}};
  for (const Case& c : xScales) {
    style.assignXScale(c.in);
    EXPECT_EQ(style.xScale(), c.xScale) << c.in;
  }
  const double degree = std::numbers::pi / 180.0;
  // Angles are first brought into one turn: -10 becomes 350 and 370 becomes 10. The steep 90 is
  // stored as 0, while 85 and 275 on either side of it are kept.
  struct Oblique {
    double degrees, stored;
  } obliques[] = {{90, 0}, {-10, 350}, {85, 85}, {275, 275}, {30, 30}, {370, 10}};
  for (const Oblique& c : obliques) {
    style.assignObliqueAngle(c.degrees * degree);
    // The style works in radians, so the comparison allows for rounding in the conversion and the
    // reduction to one turn.
    EXPECT_NEAR(style.obliquingAngle(), c.stored * degree, 1e-12) << c.degrees;
  }
  // Tracking is clamped, not refused: 0.5 rises to 0.75 and 5.0 drops to 4.0.
  style.assignTrackingPercent(0.5);
  EXPECT_EQ(style.trackingPercent(), 0.75);
  style.assignTrackingPercent(5.0);
  EXPECT_EQ(style.trackingPercent(), 4.0);

  style.assignTypeface(u"Arial", true, false, 0xA1, 0x22);
  OdString face;
  // Both flags start opposite to the expected results, so the checks fail if typefaceInfo leaves
  // them unwritten.
  bool bold = false, italic = true;
  int charset = 0, pitch = 0;
  style.typefaceInfo(face, bold, italic, charset, pitch);
  EXPECT_EQ(face, OdString(u"Arial"));
  EXPECT_TRUE(bold);
  EXPECT_FALSE(italic);
  EXPECT_EQ(charset, 0xA1);
  EXPECT_EQ(pitch, 0x22);
  EXPECT_FALSE(style.isShxFont());

  // Naming a font file drops the typeface set above and makes the style an SHX one. The width
  // factor of -1.0 follows the same rule as assignXScale and reads back as 1.0. Besides kShxFont,
  // the expected mask has one flag for each of the three true arguments.
  style.assignAll(u"txt", u"bigfont", 2.5, -1.0, 0.0, 1.0, true, false, true, true, false);
  EXPECT_EQ(style.fontFileName(), OdString(u"txt"));
  EXPECT_TRUE(style.typeface().isEmpty());
  EXPECT_EQ(style.flags(), OdGiTextStyle::kShxFont | OdGiTextStyle::kBackward | OdGiTextStyle::kVertical |
                               OdGiTextStyle::kOverlined);
  EXPECT_EQ(style.xScale(), 1.0);
}

TEST_F(GiTest, FillEqualityAndCopy) {
  OdSmartPtr<OdGiFill> a = OdGiFill::createObject();
  OdSmartPtr<OdGiFill> b = OdGiFill::createObject();
  // Against the default deviation of 0, a difference of 1e-10 still counts as equal and 2e-10 does
  // not. Equality with a tolerance is not transitive, so it cannot serve as a key.
  b->setDeviation(1e-10);
  EXPECT_TRUE(*a == *b);
  b->setDeviation(2e-10);
  EXPECT_FALSE(*a == *b);
  a->copyFrom(b.get());
  // Copying takes the exact value, not one that is merely within tolerance.
  EXPECT_EQ(a->deviation(), 2e-10);
  SampleObject other;
  // The source has to be a fill; a drawable is refused with an exception.
  EXPECT_THROW(a->copyFrom(&other), OdError);
}

TEST_F(GiTest, LocalDescriptorsPopThemselves) {
  OdGiDrawableDesc* head = nullptr;
  {
    // The descriptor takes the head by reference, makes itself the new head and keeps the previous
    // one as its parent. Its destructor puts the previous head back, so descriptors must end in
    // the reverse order of their creation, as nested scopes ensure.
    OdGiLocalDrawableDesc outer(head);
    EXPECT_EQ(head, &outer);
    {
      OdGiLocalDrawableDesc inner(head);
      EXPECT_EQ(inner.parent(), &outer);
      EXPECT_EQ(head, &inner);
    }
    EXPECT_EQ(head, &outer);
  }
  EXPECT_EQ(head, nullptr);
}

}  // namespace
