// Class descriptors: registration, the class dictionary, protocol extensions and overrules.
#include <gtest/gtest.h>
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdProxyClass.h"
#include "platform/kernel/OdRowText.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxClassKept.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxOverrule.h"
#include "rx_test_support.h"

namespace {

class RxcEntity : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(RxcEntity);
  int id = 0;
};
class RxcLine : public RxcEntity {
 public:
  ODRX_DECLARE_MEMBERS(RxcLine);
};
class RxcUnregisteredParent : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(RxcUnregisteredParent);
};
class RxcOrphan : public RxcUnregisteredParent {
 public:
  ODRX_DECLARE_MEMBERS(RxcOrphan);
};

// A protocol extension interface and two implementations of it.
class RxcGripPE : public OdRxObject {
 public:
  ODRX_DECLARE_MEMBERS(RxcGripPE);
  virtual int grips() const = 0;
};
template <int N>
class RxcGripPEImpl : public RxcGripPE {
 public:
  int grips() const override { return N; }
};

class RxcOverrule : public OdRxOverrule {
 public:
  explicit RxcOverrule(int acceptedId) : m_acceptedId(acceptedId) {}
  bool isApplicable(const OdRxObject* subject) const override {
    return static_cast<const RxcEntity*>(subject)->id == m_acceptedId;
  }

 private:
  int m_acceptedId;
};

}  // namespace

ODRX_CONS_DEFINE_MEMBERS(RxcEntity, OdRxObject, RxcEntity)
ODRX_DEFINE_MEMBERS_EX(
    RxcLine, RxcEntity, []() -> OdRxObjectPtr { return OdRxObjectImpl<RxcLine>::createObject(); },
    20, 42, 32768, u"AcDbRxcLine", u"RXCLINE", u"ObjectDBX Classes", 0, 0x183)
ODRX_NO_CONS_DEFINE_MEMBERS(RxcUnregisteredParent, OdRxObject)
ODRX_NO_CONS_DEFINE_MEMBERS(RxcOrphan, RxcUnregisteredParent)
ODRX_NO_CONS_DEFINE_MEMBERS(RxcGripPE, OdRxObject)

namespace {

class RxClassTest : public RxKernelTest {
 protected:
  void SetUp() override {
    RxKernelTest::SetUp();
    RxcEntity::rxInitClass();
    RxcLine::rxInitClass();
    RxcGripPE::rxInitClass();
  }
  void TearDown() override {
    OdRxOverrule::setIsOverruling(false);
    RxcGripPE::rxUninitClass();
    RxcLine::rxUninitClass();
    RxcEntity::rxUninitClass();
    RxKernelTest::TearDown();
  }
};

int codeOf(void (*action)()) {
  try {
    action();
  } catch (const OdError& e) {
    return e.code();
  }
  return 0;
}

TEST_F(RxClassTest, RegisteringTwiceRaises313AndRemovingTwiceRaises255) {
  OdRxClass* first = RxcEntity::desc();
  EXPECT_EQ(codeOf(&RxcEntity::rxInitClass), eExtendedError);
  EXPECT_EQ(RxcEntity::desc(), first);  // the registered class stays
  EXPECT_TRUE(odrxClassDictionary()->has(u"RxcEntity"));

  RxcLine::rxUninitClass();
  EXPECT_EQ(RxcLine::desc(), nullptr);
  EXPECT_FALSE(odrxClassDictionary()->has(u"AcDbRxcLine"));
  EXPECT_EQ(codeOf(&RxcLine::rxUninitClass), eNotInitializedYet);
  RxcLine::rxInitClass();
}

TEST_F(RxClassTest, AParentMustBeRegisteredFirst) {
  EXPECT_EQ(codeOf(&RxcOrphan::rxInitClass), eNotInitializedYet);
  EXPECT_EQ(RxcOrphan::desc(), nullptr);
}

TEST_F(RxClassTest, DescriptorKeepsTheRegisteredValues) {
  OdRxClassPtr cls = odrxFindClass(u"acdbrxcline");  // names are looked up without case
  ASSERT_FALSE(cls.isNull());
  EXPECT_EQ(cls.get(), RxcLine::desc());
  EXPECT_EQ(cls->name(), OdString(u"AcDbRxcLine"));
  EXPECT_EQ(cls->dxfName(), OdString(u"RXCLINE"));
  EXPECT_EQ(cls->appName(), OdString(u"ObjectDBX Classes"));
  EXPECT_EQ(cls->parent(), RxcEntity::desc());
  int maint = -1;
  EXPECT_EQ(cls->getClassVersion(&maint), 20);
  EXPECT_EQ(maint, 42);
  EXPECT_EQ(cls->proxyFlags(), 32768u);
  EXPECT_EQ(cls->customFlags() & 0xF, 3u);
  EXPECT_TRUE(cls->isDerivedFrom(RxcEntity::desc()));
  EXPECT_TRUE(cls->isDerivedFrom(OdRxObject::desc()));
  EXPECT_FALSE(RxcEntity::desc()->isDerivedFrom(cls));

  OdRxObjectPtr made = odrxCreateObject(u"AcDbRxcLine");
  EXPECT_EQ(made->isA(), RxcLine::desc());
  EXPECT_EQ(codeOf([] { odrxCreateObject(u"NoSuchClass"); }), eNotInitializedYet);
}

TEST_F(RxClassTest, ThePseudoConstructorCanBeReplaced) {
  OdRxClass* cls = RxcEntity::desc();
  const OdPseudoConstructorType original = cls->constructor();
  cls->setConstructor([]() -> OdRxObjectPtr {
    OdSmartPtr<RxcEntity> e = OdRxObjectImpl<RxcEntity>::createObject();
    e->id = 99;
    return e;
  });
  EXPECT_EQ(RxcEntity::createObject()->id, 99);
  cls->setConstructor(original);
  EXPECT_EQ(RxcEntity::createObject()->id, 0);
}

// createObject is the checked creation: 255 before the class is registered, the object cast to
// the class, OdError_NotThatKindOfClass when the constructor makes another kind, null for none.
TEST_F(RxClassTest, CheckedCreationRefusesAnUnregisteredClassAndAnotherKind) {
  RxcLine::rxUninitClass();
  EXPECT_EQ(codeOf([] { RxcLine::createObject(); }), eNotInitializedYet);
  RxcLine::rxInitClass();
  EXPECT_FALSE(RxcLine::createObject().isNull());
  OdRxClass* cls = RxcLine::desc();
  const OdPseudoConstructorType original = cls->constructor();
  cls->setConstructor([]() -> OdRxObjectPtr { return OdRxObjectImpl<RxcEntity>::createObject(); });
  EXPECT_THROW(RxcLine::createObject(), OdError_NotThatKindOfClass);
  cls->setConstructor([]() -> OdRxObjectPtr { return OdRxObjectPtr(); });
  EXPECT_TRUE(RxcLine::createObject().isNull());
  cls->setConstructor(original);
}

// What a reader gathers from the registered classes stays true while the generation does: every
// change it could see moves the generation on, and a look-up alone does not.
TEST_F(RxClassTest, TheRegistrationGenerationMovesOnWithEveryChange) {
  OdUInt64 last = odrxClassRegistrationGeneration();
  const auto movedOn = [&last] {
    const OdUInt64 now = odrxClassRegistrationGeneration();
    const bool moved = now != last;
    last = now;
    return moved;
  };
  (void)odrxFindClass(u"AcDbRxcLine");
  EXPECT_FALSE(movedOn());
  RxcLine::rxUninitClass();
  EXPECT_TRUE(movedOn());
  RxcLine::rxInitClass();
  EXPECT_TRUE(movedOn());
  OdRxClass* cls = RxcEntity::desc();
  const OdPseudoConstructorType original = cls->constructor();
  cls->setConstructor(nullptr);
  EXPECT_TRUE(movedOn());
  cls->setConstructor(original);
  EXPECT_TRUE(movedOn());
  odrxClassDictionary()->putAt(u"AcDbRxcLine", RxcLine::desc());  // the same class again
  EXPECT_TRUE(movedOn());
  EXPECT_FALSE(movedOn());
  // An entry renamed: a class found by its old name before is not found by it from the cache.
  const OdRxDictionaryPtr classes = odrxClassDictionary();
  const OdUInt32 id = classes->idAt(u"AcDbRxcLine");
  ASSERT_TRUE(odrxFindClass(u"AcDbRxcLine"));
  classes->resetKey(id, u"AcDbRxcLineRenamed");
  EXPECT_TRUE(movedOn());
  EXPECT_FALSE(odrxFindClass(u"AcDbRxcLine"));
  classes->resetKey(id, u"AcDbRxcLine");
  EXPECT_TRUE(movedOn());
  EXPECT_TRUE(odrxFindClass(u"AcDbRxcLine"));
}

TEST_F(RxClassTest, ProtocolExtensionsAreFoundThroughParents) {
  OdStaticRxObject<RxcGripPEImpl<4>> onEntity;
  OdStaticRxObject<RxcGripPEImpl<2>> onLine;
  OdSmartPtr<RxcLine> line = RxcLine::createObject();
  OdSmartPtr<RxcEntity> entity = RxcEntity::createObject();

  EXPECT_TRUE(OdSmartPtr<RxcGripPE>::queryOrNull(line).isNull());
  EXPECT_TRUE(RxcEntity::desc()->addX(RxcGripPE::desc(), &onEntity).isNull());
  EXPECT_EQ(OdSmartPtr<RxcGripPE>(line)->grips(), 4);  // attached to the parent
  EXPECT_EQ(RxcLine::desc()->getX(RxcGripPE::desc()).get(), &onEntity);
  EXPECT_TRUE(RxcLine::desc()->getOwnX(RxcGripPE::desc()).isNull());

  RxcLine::desc()->addX(RxcGripPE::desc(), &onLine);
  EXPECT_EQ(OdSmartPtr<RxcGripPE>(line)->grips(), 2);    // the nearer one wins
  EXPECT_EQ(OdSmartPtr<RxcGripPE>(entity)->grips(), 4);  // the parent keeps its own

  EXPECT_EQ(RxcLine::desc()->delX(RxcGripPE::desc()).get(), &onLine);
  EXPECT_TRUE(RxcLine::desc()->delX(RxcGripPE::desc()).isNull());
  EXPECT_EQ(OdSmartPtr<RxcGripPE>(line)->grips(), 4);

  // Attaching again for the same interface replaces and answers the previous extension.
  EXPECT_EQ(RxcEntity::desc()->addX(RxcGripPE::desc(), &onLine).get(), &onEntity);
  EXPECT_EQ(RxcEntity::desc()->delX(RxcGripPE::desc()).get(), &onLine);
}

TEST_F(RxClassTest, ExtensionsAnswerWithAReference) {
  OdSmartPtr<RxcGripPE> pe = OdRxObjectImpl<RxcGripPEImpl<1>, RxcGripPE>::createObject();
  RxcEntity::desc()->addX(RxcGripPE::desc(), pe);
  EXPECT_EQ(pe->numRefs(), 2);  // the class holds one
  OdSmartPtr<RxcEntity> entity = RxcEntity::createObject();
  OdRxObject* answer = entity->queryX(RxcGripPE::desc());
  EXPECT_EQ(answer, pe.get());
  EXPECT_EQ(pe->numRefs(), 3);
  answer->release();
  RxcEntity::desc()->delX(RxcGripPE::desc());
  EXPECT_EQ(pe->numRefs(), 1);
}

TEST_F(RxClassTest, OverrulesApplyOnlyWhileOverrulingIsOn) {
  OdStaticRxObject<RxcOverrule> forOne(1), forTwo(2), alsoForOne(1);
  const int kind = OdRxOverrule::kObject;
  ASSERT_TRUE(OdRxOverrule::addOverrule(RxcEntity::desc(), &forOne, kind));
  ASSERT_TRUE(OdRxOverrule::addOverrule(RxcEntity::desc(), &forTwo, kind));
  ASSERT_TRUE(OdRxOverrule::addOverrule(RxcEntity::desc(), &alsoForOne, kind));
  EXPECT_FALSE(OdRxOverrule::addOverrule(RxcEntity::desc(), &forOne, kind));  // no duplicates
  EXPECT_FALSE(OdRxOverrule::addOverrule(RxcEntity::desc(), &forOne, OdRxClass::kOverruleKinds));

  OdSmartPtr<RxcLine> line = RxcLine::createObject();
  line->id = 1;
  EXPECT_EQ(OdRxOverrule::findApplicable(line, kind), nullptr);  // the switch starts off
  OdRxOverrule::setIsOverruling(true);
  OdRxOverrule* found = OdRxOverrule::findApplicable(line, kind);
  EXPECT_EQ(found, &forOne);  // inherited from the parent's chain
  EXPECT_EQ(found->next(), &forTwo);
  line->id = 2;
  EXPECT_EQ(OdRxOverrule::findApplicable(line, kind), &forTwo);
  EXPECT_EQ(forTwo.next(), &alsoForOne);
  EXPECT_EQ(OdRxOverrule::findApplicable(line, OdRxOverrule::kGrip), nullptr);
  // A class that never had an overrule of its own holds no chains at all.
  EXPECT_TRUE(RxcLine::desc()->overrules(kind).empty());
  EXPECT_FALSE(OdRxOverrule::removeOverrule(RxcLine::desc(), &forOne, kind));
  EXPECT_EQ(RxcEntity::desc()->overrules(kind).size(), 3u);

  EXPECT_TRUE(OdRxOverrule::removeOverrule(RxcEntity::desc(), &forTwo, kind));
  EXPECT_FALSE(OdRxOverrule::removeOverrule(RxcEntity::desc(), &forTwo, kind));
  EXPECT_EQ(OdRxOverrule::findApplicable(line, kind), nullptr);
  OdRxOverrule::removeOverrule(RxcEntity::desc(), &forOne, kind);
  OdRxOverrule::removeOverrule(RxcEntity::desc(), &alsoForOne, kind);
}

TEST_F(RxClassTest, DescriptorsInitialisedInPlaceIgnoreCounting) {
  // The way a fixed class map holds its entries: static storage, filled in place.
  static OdStaticRxObject<OdRxClass> entry;
  entry.init(nullptr, RxcEntity::desc(), nullptr, u"AcDbRxcMapped", u"MAPPED", u"ObjectDBX Classes",
             0, 19, 0, 0, 0x180);
  EXPECT_TRUE(odrxClassDictionary()->putAt(entry.name(), &entry).isNull());
  EXPECT_EQ(odrxFindClass(u"AcDbRxcMapped").get(), &entry);
  EXPECT_EQ(entry.numRefs(), 1);
  EXPECT_EQ(entry.isA(), OdRxClass::desc());
  EXPECT_EQ(odrxClassDictionary()->remove(entry.name()).get(), &entry);
  EXPECT_EQ(entry.customFlags() & 0xF, 0u);
}

TEST_F(RxClassTest, ANameTakenByAnotherClassCannotBeRegisteredButAProxyGivesWay) {
  EXPECT_EQ(codeOf([] { newOdRxClass(u"RxcEntity", OdRxObject::desc()); }), eExtendedError);
  EXPECT_EQ(odrxFindClass(u"RxcEntity").get(), RxcEntity::desc());

  OdProxyClass::rxInitClass();
  // The kept lookup by a literal's address gives what the lookup by name gives, at each step.
  static const OdChar* const kLater = u"AcDbLater";
  // Each answer looked up first, so that a kept one would show: a name not found is found once
  // it is added, and a name whose class is replaced gives the new one.
  EXPECT_TRUE(odrxFindClass(u"AcDbLater").isNull());
  EXPECT_EQ(odrxFindClassKept(kLater), nullptr);
  {
    OdSmartPtr<OdProxyClass> proxy = OdProxyClass::createObject();
    proxy->init(nullptr, RxcEntity::desc(), nullptr, u"AcDbLater", u"LATER", u"", 0, 27, 0, 1, 0);
    odrxClassDictionary()->putAt(proxy->name(), proxy);  // a class read from a drawing
    EXPECT_EQ(odrxFindClass(u"AcDbLater").get(), proxy.get());
    EXPECT_EQ(odrxFindClassKept(kLater), proxy.get());
  }
  OdRxClass* real = newOdRxClass(u"AcDbLater", RxcEntity::desc());
  EXPECT_EQ(odrxFindClass(u"AcDbLater").get(), real);
  EXPECT_EQ(odrxFindClassKept(kLater), real);
  EXPECT_FALSE(real->isKindOf(OdProxyClass::desc()));
  deleteOdRxClass(real);
  EXPECT_TRUE(odrxFindClass(u"AcDbLater").isNull());
  EXPECT_EQ(odrxFindClassKept(kLater), nullptr);
  OdProxyClass::rxUninitClass();
}

TEST_F(RxClassTest, ProxyClassesCopyAnotherDescriptor) {
  OdProxyClass::rxInitClass();
  OdSmartPtr<OdProxyClass> proxy = OdProxyClass::createObject();
  ASSERT_FALSE(proxy.isNull());
  proxy->copyFrom(RxcLine::desc());
  EXPECT_EQ(proxy->name(), OdString(u"AcDbRxcLine"));
  EXPECT_EQ(proxy->dxfName(), OdString(u"RXCLINE"));
  int maint = 0;
  EXPECT_EQ(proxy->getClassVersion(&maint), 20);
  EXPECT_EQ(maint, 42);
  EXPECT_EQ(proxy->proxyFlags(), 32768u);
  EXPECT_TRUE(proxy->isKindOf(OdRxClass::desc()));
  OdSmartPtr<RxcEntity> notAClass = RxcEntity::createObject();
  EXPECT_THROW(proxy->copyFrom(notAClass), OdError_NotThatKindOfClass);
  proxy = nullptr;
  OdProxyClass::rxUninitClass();
}

}  // namespace

// The class members enter a class under its name hashed as the program was compiled; a lookup
// hashes the name it is given at run time. Both must agree for every length (groups of four
// units and the units after them) and whatever the case of the name asked.
TEST_F(RxClassTest, NamesHashedAtCompileTimeAreFoundByTheirNameInAnyCase) {
  static constexpr OdLiteralKey kKeys[] = {
      u"", u"A", u"Ab", u"AcD", u"AcDb", u"AcDbT", u"AcDb_3", u"AcDbLine", u"AcDbLine3", u"Z@[`z{"};
  for (const OdLiteralKey& key : kKeys) {
    OdString upper(key.text);
    upper.makeUpper();
    OdString lower(key.text);
    lower.makeLower();
    SCOPED_TRACE(upper.toUtf8());
    EXPECT_EQ(key.length, std::uint32_t(upper.getLength()));
    EXPECT_EQ(key.hash, OdKeyHash::caseless(upper.view()));
    EXPECT_EQ(key.hash, OdKeyHash::caseless(lower.view()));
    EXPECT_EQ(key.hash, OdLiteralKey::measured(key.text).hash);
  }
  // Beyond ASCII the run time folds each unit of a group.
  EXPECT_EQ(OdKeyHash::caseless(u"\u00c4cDbLine"), OdKeyHash::caseless(u"\u00e4CDBLINE"));

  EXPECT_EQ(odrxFindClass(u"RXCENTITY").get(), RxcEntity::desc());
  EXPECT_EQ(odrxFindClassHashed(u"acdbrxcline", OdKeyHash::caseless(u"acdbrxcline")).get(),
            RxcLine::desc());
  EXPECT_TRUE(odrxFindClassHashed(u"RxcNone", OdKeyHash::caseless(u"RxcNone")).isNull());
}

// A constant table's row holds its names' units, not their addresses: the key a row gives must
// be its literal's (a class entered from a row is found by the name it was given), stand on the
// row itself, and be null where the row was given no name, as the pointer it replaced was.
TEST_F(RxClassTest, RowsHoldingTheirNamesGiveTheKeysOfTheirLiterals) {
  static constexpr OdRowKey<12> kRows[] = {u"", u"A", u"AcDb", u"AcDbLine3", u"Z@[`z{abcde"};
  static constexpr OdLiteralKey kLiterals[] = {u"", u"A", u"AcDb", u"AcDbLine3", u"Z@[`z{abcde"};
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    const OdLiteralKey key = kRows[i];
    SCOPED_TRACE(OdString(kLiterals[i].text).toUtf8());
    EXPECT_EQ(key.text, kRows[i].c_str());
    EXPECT_EQ(key.view(), kLiterals[i].view());
    EXPECT_EQ(key.length, kLiterals[i].length);
    EXPECT_EQ(key.hash, kLiterals[i].hash);
  }
  static constexpr OdRowKey<4> kNoName = nullptr;
  EXPECT_FALSE(kNoName.present());
  EXPECT_EQ(kNoName.key().text, nullptr);
  EXPECT_EQ(kNoName.key().hash, OdLiteralKey(nullptr).hash);

  static constexpr OdRowText<8> kText = u"DIMADEC";
  static constexpr OdRowText<8> kNoText = nullptr;
  EXPECT_EQ(std::u16string_view(kText.c_str()), u"DIMADEC");
  EXPECT_EQ(kText.view(), u"DIMADEC");
  EXPECT_EQ(kNoText.c_str(), nullptr);
  EXPECT_TRUE(kNoText.view().empty());
}
