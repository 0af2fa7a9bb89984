// Fills and hatch patterns (equality, sharing and byte form), material textures, tone operator
// settings, and the run-time classes they are made through.
#include <gtest/gtest.h>
#include <cmath>
#include "gi/OdGiDrawable.h"
#include "gi/OdGiFill.h"
#include "gi/materials/OdGiMaterialTextures.h"
#include "gi/OdGiModule.h"
#include "gi/raster/OdGiRasterImages.h"
#include "gi/materials/OdGiToneOperatorParameters.h"
#include "gi/OdGiVariant.h"
#include "platform/kernel/OdError.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxClass.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxSystemServices.h"

namespace {

// Checks how the value classes compare, copy, store themselves and get created. The fixture starts
// the kernel, registers the drawable classes and loads the module, in that order, and takes them
// down in reverse. Objects come from createObject, or from their class descriptor in the last
// test. The usual pattern is to change one value and expect inequality, then copy or reload and
// expect equality, with a mismatched class at the end to show what is refused.
class GiValues : public ::testing::Test {
 protected:
  void SetUp() override {
    odInitialize(&m_services);
    odgiRegisterDrawableClasses();
    odLoadGiModule();
  }
  void TearDown() override {
    odReleaseGiModule();
    odgiUnregisterDrawableClasses();
    odUninitialize();
  }
  OdStaticRxObject<OdPlainSystemServices> m_services;
};

// Builds a line with fixed base and offset, so that lines made here differ only in angle and
// dashes. An empty list gives a line without dashes.
OdHatchPatternLine patternLine(double angle, std::initializer_list<double> dashes) {
  OdHatchPatternLine line;
  line.angle = angle, line.baseX = 1, line.baseY = 2, line.offsetX = 0.5, line.offsetY = 3;
  line.dashes = dashes;
  return line;
}

TEST_F(GiValues, FillEqualityAndByteForm) {
  OdGiFillPtr a = OdGiFill::createObject(), b = OdGiFill::createObject();
  b->setDeviation(1e-10);
  EXPECT_TRUE(*a == *b);
  b->setDeviation(2e-10);
  EXPECT_TRUE(*a != *b);
  OdGiHatchPatternPtr pattern = OdGiHatchPattern::createObject();
  // A pattern derives from a fill, yet the class counts in the comparison. Both operand orders are
  // tried because each calls the operator on a different class.
  EXPECT_FALSE(*a == *pattern) << "a fill is never equal to a pattern";
  EXPECT_FALSE(*pattern == *a);

  OdArray<OdUInt8> bytes;
  a->saveToBytes(bytes);
  // One tag byte and the eight bytes of the deviation. The tag of a plain fill is 0 and so is the
  // default deviation, hence nine zero bytes.
  ASSERT_EQ(bytes.length(), 9u);
  for (OdUInt8 byte : bytes) EXPECT_EQ(byte, 0);
  b->setDeviation(0.25);
  bytes.clear();
  b->saveToBytes(bytes);
  // The result is the number of bytes consumed, which lets a caller go on to whatever follows.
  EXPECT_EQ(a->loadFromBytes(bytes.getPtr(), bytes.length()), 9u);
  EXPECT_TRUE(*a == *b);
  // 1 is the tag that opens a hatch pattern's form, so a plain fill refuses it.
  bytes[0] = 1;
  EXPECT_THROW(a->loadFromBytes(bytes.getPtr(), bytes.length()), OdError);
  EXPECT_THROW(a->loadFromBytes(bytes.getPtr(), 4), OdError) << "a short form is refused";

  EXPECT_THROW(a->copyFrom(OdGiVariant::createObject().get()), OdError);
  // Replaces the 0.25 loaded earlier with the pattern's default deviation of 0.
  a->copyFrom(pattern.get());  // a pattern is a fill
  EXPECT_EQ(a->deviation(), 0.0);
}

TEST_F(GiValues, HatchPatternsShareLinesAndRoundTrip) {
  OdGiHatchPatternPtr empty = OdGiHatchPattern::createObject();
  OdArray<OdUInt8> bytes;
  empty->saveToBytes(bytes);
  // Nine bytes of the pattern's own, with the tag at 0, the flag from 1 and the line count from 5,
  // then the nine bytes of the fill part.
  ASSERT_EQ(bytes.length(), 18u);
  EXPECT_EQ(bytes[0], 1);
  EXPECT_EQ(bytes[9], 0) << "the fill part's tag follows the lines";

  OdGiHatchPatternPtr pattern = OdGiHatchPattern::createObject();
  OdHatchPattern lines;
  lines.append(patternLine(0.5, {1.0, -0.5}));
  lines.append(patternLine(1.5, {}));
  pattern->setPatternLines(lines);
  pattern->setPatternFlag(true);
  pattern->setDeviation(0.01);
  // Compares addresses, not contents: setting the lines copies no line data.
  EXPECT_EQ(pattern->patternLines().getPtr(), lines.getPtr()) << "lines are shared until written";

  bytes.clear();
  pattern->saveToBytes(bytes);
  OdGiHatchPatternPtr loaded = OdGiHatchPattern::createObject();
  EXPECT_EQ(loaded->loadFromBytes(bytes.getPtr(), bytes.length()), bytes.length());
  EXPECT_TRUE(*loaded == *pattern);
  // The flag takes part in equality, so changing it alone is enough.
  loaded->setPatternFlag(false);
  EXPECT_FALSE(*loaded == *pattern);

  bytes[1] = 2;  // a stored flag other than 1 is clear
  loaded->loadFromBytes(bytes.getPtr(), bytes.length());
  EXPECT_FALSE(loaded->patternFlag());
  // The count is stored low byte first, so these bytes read as 0x7FFFFFFF, or 2147483647. The
  // array holds nowhere near that many lines, and the load has to throw instead of believing the
  // count.
  bytes[5] = 0xFF, bytes[6] = 0xFF, bytes[7] = 0xFF, bytes[8] = 0x7F;  // two billion lines
  EXPECT_THROW(loaded->loadFromBytes(bytes.getPtr(), bytes.length()), OdError);

  OdGiHatchPatternPtr copy = OdGiHatchPattern::createObject();
  copy->copyFrom(pattern.get());
  EXPECT_TRUE(*copy == *pattern);
  // The reverse of copying a pattern into a fill: a plain fill has no lines to give, so it is
  // refused.
  EXPECT_THROW(copy->copyFrom(OdGiFill::createObject().get()), OdError);
  // Writing through lines first detaches it from the array that pattern shares, so pattern keeps
  // its dash of 1.0 and the two now differ by 2e-10.
  lines[0].dashes[0] = 1.0 + 2e-10;
  OdGiHatchPatternPtr nearly = OdGiHatchPattern::createObject();
  // Copying first makes the flag and the deviation equal, which leaves the changed dash as the
  // only difference.
  nearly->copyFrom(pattern.get());
  nearly->setPatternLines(lines);
  EXPECT_FALSE(*nearly == *pattern) << "dashes are compared one by one";
}

TEST_F(GiValues, TexturesCompareByClassAndValue) {
  OdSmartPtr<OdGiGenericTexture> g1 = OdGiGenericTexture::createObject(),
                                 g2 = OdGiGenericTexture::createObject();
  EXPECT_TRUE(g1->isEqualTo(g2.get())) << "neither holds a variant";
  g1->setVariantData(OdGiVariant::createObject(OdInt32(4)).get());
  EXPECT_FALSE(g1->isEqualTo(g2.get()));
  // Makes g2 hold a variant of its own with the same value, so the change to 5 below does not
  // reach g1.
  g2->copyFrom(g1.get());
  EXPECT_TRUE(g1->isEqualTo(g2.get()));
  // Refers to the variant inside g2, not to a snapshot, so later changes to g2 show through it.
  OdGiVariantPtr held = g2->variantDataReference();
  g2->setVariantData(OdGiVariant::createObject(OdInt32(5)).get());
  EXPECT_EQ(held->asInt(), 5) << "a held variant takes the new value in place";
  EXPECT_NE(g1->variantDataReference().get(), held.get()) << "copies do not share the variant";

  OdSmartPtr<OdGiWoodTexture> wood = OdGiWoodTexture::createObject();
  EXPECT_EQ(wood->firstColor().color.color(), 0xC2000000u);
  EXPECT_EQ(wood->firstColor().factor, 1.0);
  EXPECT_EQ(wood->proceduralKind(), 0);
  OdSmartPtr<OdGiWoodTexture> wood2 = OdGiWoodTexture::createObject();
  wood2->setParameter3(0.5);
  // One differing parameter is enough to make two woods unequal.
  EXPECT_FALSE(wood->isEqualTo(wood2.get()));
  wood->copyFrom(wood2.get());
  EXPECT_TRUE(wood->isEqualTo(wood2.get()));
  // A texture of another class is handled in two ways: comparing returns false, while copying
  // throws.
  EXPECT_FALSE(wood->isEqualTo(OdGiMarbleTexture::createObject().get()));
  EXPECT_THROW(wood->copyFrom(OdGiMarbleTexture::createObject().get()), OdError);

  OdGiRasterImagePtr a = odGiMakeRasterImage(2, 2, 0, 0, 0);
  OdSmartPtr<OdGiRasterImageTexture> ta = OdGiRasterImageTexture::createObject();
  OdSmartPtr<OdGiRasterImageTexture> tb = OdGiRasterImageTexture::createObject();
  ta->setRasterImage(a.get());
  // The clone has the same content but is another object, and the texture compares images by
  // identity.
  tb->setRasterImage(OdGiRasterImage::cast(a->clone().get()).get());
  EXPECT_FALSE(ta->isEqualTo(tb.get())) << "a copy of the image is another image";
  // Unlike the variant above, the image is shared by the copy, which is why the two textures now
  // compare equal.
  tb->copyFrom(ta.get());
  EXPECT_TRUE(ta->isEqualTo(tb.get()));

  OdSmartPtr<OdGiImageFileTexture> f1 = OdGiImageFileTexture::createObject();
  OdSmartPtr<OdGiImageFileTexture> f2 = OdGiImageFileTexture::createObject();
  f1->setSourceFileName(u"wood.png");
  f2->setSourceFileName(u"Wood.png");
  EXPECT_FALSE(f1->isEqualTo(f2.get())) << "file names compare case-sensitively";
}

TEST_F(GiValues, ToneOperatorRangesAndExposureMapping) {
  OdSmartPtr<OdGiPhotographicExposureParameters> p =
      OdGiPhotographicExposureParameters::createObject();
  EXPECT_EQ(p->brightness(), 65.0);
  EXPECT_EQ(p->exposure(), 8.8);
  EXPECT_EQ(p->referenceColor().color(), 0xC2FFFFFFu);
  // The initial 8.8 is a stored default. Setting the same brightness of 65 computes the exposure
  // afresh and gives the slightly different 8.8044.
  EXPECT_TRUE(p->setBrightness(65));
  EXPECT_NEAR(p->exposure(), 8.8044, 1e-4);
  // Brightness runs from 0 to 200 while exposure falls from 21 to -6. A straight line between
  // these ends would give 21 - 0.135 * 150 = 0.75 at 150, as expected here, but 12.225 at 65
  // instead of 8.8044, so the mapping is not linear over the whole range.
  struct Case {
    double brightness, exposure;
  } cases[] = {{200, -6.0}, {0, 21.0}, {150, 0.75}};
  for (const Case& c : cases) {
    EXPECT_TRUE(p->setBrightness(c.brightness));
    EXPECT_NEAR(p->exposure(), c.exposure, 1e-5) << c.brightness;
  }
  // A value out of range is reported by the result, not by an exception, and leaves the 150 from
  // the last case in place.
  EXPECT_FALSE(p->setBrightness(201));
  EXPECT_EQ(p->brightness(), 150.0);
  EXPECT_TRUE(p->setExposure(3));
  EXPECT_EQ(p->brightness(), 150.0) << "exposure does not move brightness";
  EXPECT_FALSE(p->setModeCode(3));
  EXPECT_FALSE(p->setThirdLevel(0.005));
  EXPECT_TRUE(p->setColorTemperature(1000));
  EXPECT_FALSE(p->setColorTemperature(20000.5));

  OdStaticRxObject<OdGiPhotographicExposureParameters> copy;
  // At this point p pairs brightness 150 with exposure 3, where setBrightness would have given
  // 0.75. The copy therefore has to take over both values and not derive one from the other.
  copy.assignValues(*p);
  EXPECT_TRUE(copy == *p);
  EXPECT_THROW(copy.copyFrom(p.get()), OdError) << "only plain assignment copies settings";
}

TEST_F(GiValues, ClassesAreRegisteredWithTheirParentsAndCreators) {
  EXPECT_EQ(OdGiHatchPattern::desc()->parent(), OdGiFill::desc());
  EXPECT_EQ(OdGiFill::desc()->parent(), OdRxObject::desc());
  EXPECT_EQ(OdGiPhotographicExposureParameters::desc()->parent(),
            OdGiToneOperatorParameters::desc());
  OdGiHatchPatternPtr pattern = OdGiHatchPattern::createObject();
  // A cast to a base class succeeds, while one to an unrelated class gives null.
  EXPECT_TRUE(OdGiFill::cast(pattern.get()).get());
  EXPECT_TRUE(OdGiMaterialTexture::cast(pattern.get()).isNull());

  OdRxObjectPtr wood = OdRxMembers::create(OdGiWoodTexture::desc());
  ASSERT_TRUE(wood.get());
  // The smart pointer takes over the reference the object was created with and adds none, so
  // releasing it destroys the object.
  EXPECT_EQ(wood->numRefs(), 1);
  EXPECT_TRUE(OdRxMembers::create(OdGiImageTexture::desc()).isNull())
      << "an interface has no creator";
}

}  // namespace
