// Reference counting, smart pointers and the class query of kernel objects.
#include <gtest/gtest.h>
#include <typeinfo>
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "rx_test_support.h"

namespace {

// Lives outside the objects because a destroyed shape can't be asked for its count; a circle adds
// 1 too, through its base destructor.
int g_destroyed = 0;

class RxTestShape : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(RxTestShape);
  ~RxTestShape() override { ++g_destroyed; }
  // Circles inherit this, so they copy as shapes do. An object of an unrelated class throws in the
  // cast, before size is changed.
  void copyFrom(const OdRxObject* other) override {
    OdSmartPtr<RxTestShape> source(other);  // throwing cast
    size = source->size;
  }
  int size = 0;
};

class RxTestCircle : public RxTestShape {
 public:
  ODRX_DECLARE_MEMBERS(RxTestCircle);
};

// Unrelated to the shapes and defined without a constructor, so it serves both as the wrong class
// for casts and as a class that creates nothing.
class RxTestText : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(RxTestText);
};

// A family that counts its own references, and a class below it.
int g_countedDestroyed = 0;

class RxTestCounted : public OdRxObject {
  ODRX_COUNTS_ITS_OWN_REFERENCES;

 public:
  ODRX_DECLARE_MEMBERS(RxTestCounted);
  ~RxTestCounted() override { ++g_countedDestroyed; }
};

// Declares no class members of its own, so isA() answers RxTestCounted's descriptor. Its
// destructor adds 10 and the base adds 1: a total of 11 proves that both ran.
class RxTestCountedBelow : public RxTestCounted {
 public:
  ~RxTestCountedBelow() override { g_countedDestroyed += 10; }
};

}  // namespace

ODRX_CONS_DEFINE_MEMBERS(RxTestShape, OdRxObject, RxTestShape)
ODRX_CONS_DEFINE_MEMBERS(RxTestCircle, RxTestShape, RxTestCircle)
ODRX_NO_CONS_DEFINE_MEMBERS(RxTestText, OdRxObject)
ODRX_CONS_DEFINE_MEMBERS(RxTestCounted, OdRxObject, RxTestCounted)

namespace {

class RxObjectTest : public RxKernelTest {
 protected:
  // Parents go before children, since registering a class under an unregistered parent raises
  // eNotInitializedYet.
  void SetUp() override {
    RxKernelTest::SetUp();
    RxTestShape::rxInitClass();
    RxTestCircle::rxInitClass();
    RxTestText::rxInitClass();
    RxTestCounted::rxInitClass();
    g_destroyed = 0;
    g_countedDestroyed = 0;
  }
  // Runs in the reverse order of SetUp. Each class must still be registered here, so a test that
  // takes one off has to put it back.
  void TearDown() override {
    RxTestCounted::rxUninitClass();
    RxTestText::rxUninitClass();
    RxTestCircle::rxUninitClass();
    RxTestShape::rxUninitClass();
    RxKernelTest::TearDown();
  }
};

TEST_F(RxObjectTest, CountStartsAtOneAndTheLastReleaseDestroys) {
  OdSmartPtr<RxTestShape> shape = RxTestShape::createObject();
  EXPECT_EQ(shape->numRefs(), 1);
  {
    // The same-class copy and the upcast one each add a reference, 1 + 2 = 3, and both give it
    // back at the closing brace.
    OdSmartPtr<RxTestShape> second = shape;
    OdRxObjectPtr asObject = shape;
    EXPECT_EQ(shape->numRefs(), 3);
  }
  EXPECT_EQ(shape->numRefs(), 1);
  RxTestShape* raw = shape.detach();  // the reference now belongs to us
  EXPECT_EQ(raw->numRefs(), 1);
  // Without the attach flag the count would be 2, and clearing this pointer would leave the object
  // alive.
  OdSmartPtr<RxTestShape> attached(raw, kOdRxObjAttach);  // taken over without a new one
  EXPECT_EQ(raw->numRefs(), 1);
  EXPECT_EQ(g_destroyed, 0);
  attached = nullptr;
  EXPECT_EQ(g_destroyed, 1);
}

TEST_F(RxObjectTest, StaticObjectsIgnoreCounting) {
  {
    OdStaticRxObject<RxTestShape> shape;
    OdSmartPtr<RxTestShape> p1 = &shape;
    OdSmartPtr<RxTestShape> p2 = p1;
    EXPECT_EQ(shape.numRefs(), 1);
    // Released inside the scope, so that the zero below is checked after the pointers let go but
    // while the object still exists.
    p1.release();
    p2.release();
    EXPECT_EQ(g_destroyed, 0);
  }
  EXPECT_EQ(g_destroyed, 1);  // destroyed by its scope only
}

// A class that counts itself is made as itself, by its class and by OdRxObjectImpl alike (no
// wrapper class over it), and counts as a wrapped one does: from 1, the last release deleting
// the whole object, a class below it included; embedded, it still ignores counting.
TEST_F(RxObjectTest, ClassesCountingThemselvesAreMadeAsThemselves) {
  struct Case {
    const char* maker;
    OdRxObjectPtr made;
    const std::type_info& type;
    int destroyed;
  };
  Case cases[] = {
      {"pseudo-constructor", RxTestCounted::createObject(), typeid(RxTestCounted), 1},
      {"createObject", OdRxObjectImpl<RxTestCounted>::createObject(), typeid(RxTestCounted), 1},
      {"createObject below", OdRxObjectImpl<RxTestCountedBelow>::createObject(),
       typeid(RxTestCountedBelow), 11},
  };
  // Taken by reference: a copied Case would hold a second reference, making the first count 2 and
  // keeping the object alive after made is cleared.
  for (Case& c : cases) {
    SCOPED_TRACE(c.maker);
    // The objects of the later cases are still held by the array, so only the current one can add
    // to this count.
    g_countedDestroyed = 0;
    ASSERT_FALSE(c.made.isNull());
    // Compares the dynamic type, which would expose a wrapper class; isA() could not, as it gives
    // the same descriptor even for the class below.
    EXPECT_TRUE(typeid(*c.made) == c.type);
    EXPECT_EQ(c.made->isA(), RxTestCounted::desc());
    EXPECT_EQ(c.made->numRefs(), 1);
    {
      OdRxObjectPtr second = c.made;
      OdSmartPtr<RxTestCounted> third = c.made;
      EXPECT_EQ(c.made->numRefs(), 3);
    }
    EXPECT_EQ(c.made->numRefs(), 1);
    EXPECT_EQ(g_countedDestroyed, 0);
    // Drops the last reference through a base pointer: 1 for the class itself, 11 for the one
    // below it.
    c.made = nullptr;
    EXPECT_EQ(g_countedDestroyed, c.destroyed);
  }
  g_countedDestroyed = 0;
  {
    OdStaticRxObject<RxTestCounted> embedded;
    OdRxObjectPtr p = &embedded;
    p.release();
    EXPECT_EQ(embedded.numRefs(), 1);
    EXPECT_EQ(g_countedDestroyed, 0);
  }
  EXPECT_EQ(g_countedDestroyed, 1);
}

TEST_F(RxObjectTest, QueryAnswersOwnAndAncestorClassesWithANewReference) {
  OdSmartPtr<RxTestCircle> circle = RxTestCircle::createObject();
  for (OdRxClass* cls : {RxTestCircle::desc(), RxTestShape::desc(), OdRxObject::desc()}) {
    OdRxObject* answer = circle->queryX(cls);
    ASSERT_EQ(answer, static_cast<OdRxObject*>(circle.get())) << cls->name().toUtf8();
    EXPECT_EQ(circle->numRefs(), 2);
    // queryX hands its reference to the caller as a raw pointer. Unreleased, the count would be 3
    // on the next pass instead of 2.
    answer->release();
  }
  // A refused query must add no reference either, which the count of 1 below confirms for both the
  // unrelated class and null.
  EXPECT_EQ(circle->queryX(RxTestText::desc()), nullptr);
  EXPECT_EQ(circle->queryX(nullptr), nullptr);
  EXPECT_EQ(circle->numRefs(), 1);
  EXPECT_TRUE(circle->isKindOf(RxTestShape::desc()));
  EXPECT_FALSE(circle->isKindOf(RxTestText::desc()));
  EXPECT_EQ(circle->isA(), RxTestCircle::desc());
}

TEST_F(RxObjectTest, ThrowingCastNamesBothClasses) {
  // Held as a base pointer, so the conversion to a circle has to be decided at run time.
  OdRxObjectPtr shape = RxTestShape::createObject();
  try {
    OdSmartPtr<RxTestCircle> circle = shape;
    FAIL() << "a shape is no circle";
  } catch (const OdError_NotThatKindOfClass& e) {
    EXPECT_EQ(e.code(), eNotThatKindOfClass);
    EXPECT_EQ(e.description(),
              OdString(u"Object of class RxTestShape can't be cast to RxTestCircle."));
  }
  EXPECT_EQ(shape->numRefs(), 1);  // the failed cast took no reference

  OdSmartPtr<RxTestCircle> target;
  EXPECT_THROW(target.assignCast(shape), OdError_NotThatKindOfClass);
  EXPECT_TRUE(target.isNull());
  // Where queryX answers null for an unrelated class, x throws.
  EXPECT_THROW(shape->x(RxTestText::desc()), OdError_NotThatKindOfClass);
}

TEST_F(RxObjectTest, NonThrowingCastsAnswerNull) {
  OdRxObjectPtr shape = RxTestShape::createObject();
  EXPECT_TRUE(OdSmartPtr<RxTestCircle>::queryOrNull(shape).isNull());
  EXPECT_TRUE(RxTestCircle::cast(shape).isNull());
  EXPECT_TRUE(RxTestCircle::cast(nullptr).isNull());
  // A successful cast gives the same object with one more reference, hence the count of 2.
  OdSmartPtr<RxTestShape> same = RxTestShape::cast(shape);
  EXPECT_EQ(same.get(), shape.get());
  EXPECT_EQ(shape->numRefs(), 2);
  // Null converts to null through the throwing cast too.
  OdSmartPtr<RxTestCircle> none = OdRxObjectPtr();
  EXPECT_TRUE(none.isNull());
}

TEST_F(RxObjectTest, CloneMakesAnObjectOfTheSameClassWithTheSameContents) {
  OdSmartPtr<RxTestCircle> circle = RxTestCircle::createObject();
  circle->size = 7;
  OdRxObjectPtr copy = circle->clone();
  ASSERT_FALSE(copy.isNull());
  EXPECT_NE(copy.get(), circle.get());
  EXPECT_EQ(copy->isA(), RxTestCircle::desc());
  // The temporary pointer made by this cast is gone by the end of the statement, so the next line
  // still counts 1.
  EXPECT_EQ(OdSmartPtr<RxTestCircle>(copy)->size, 7);
  EXPECT_EQ(copy->numRefs(), 1);
  // The test classes define no comparison of their own, so equal contents do not make two objects
  // equal or orderable.
  EXPECT_EQ(circle->comparedTo(copy), OdRx::kNotOrderable);
  EXPECT_FALSE(circle->isEqualTo(copy));
}

TEST_F(RxObjectTest, CreatingWithoutConstructorOrRegistration) {
  // Two outcomes are kept apart: a registered class without a constructor gives null, while an
  // unregistered one throws.
  EXPECT_TRUE(RxTestText::createObject().isNull());  // an interface class creates nothing
  RxTestText::rxUninitClass();
  EXPECT_EQ(RxTestText::desc(), nullptr);
  try {
    RxTestText::createObject();
    FAIL();
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eNotInitializedYet);
  }
  RxTestText::rxInitClass();  // for TearDown
}

}  // namespace
