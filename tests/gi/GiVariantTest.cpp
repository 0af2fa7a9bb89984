// The visual-style variant: typed access, deep copies, table storage and equality.
#include <gtest/gtest.h>
#include "gi/OdGiModule.h"
#include "gi/OdGiVariant.h"
#include "platform/kernel/OdKernel.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "platform/kernel/OdRxSystemServices.h"
#include "tests/support/GiModuleTest.h"

namespace {

using VariantTest = KxGiModuleTest;

TEST_F(VariantTest, TypedAccessRefusesOtherTypes) {
  OdGiVariantPtr v = OdGiVariant::createObject();
  EXPECT_EQ(v->type(), OdGiVariant::kUndefined);
  v->assignInt(7);
  EXPECT_EQ(v->asInt(), 7);
  // Access does not convert between types: an integer 7 is not offered as 7.0. The table query on
  // the next line is refused in the same way.
  EXPECT_THROW(v->asDouble(), OdGiError_InvalidVariantType);
  EXPECT_THROW(v->getElemCount(), OdGiError_InvalidVariantType);
  OdCmEntityColor red;
  red.setColorIndex(1);
  // Assigning replaces the type together with the value, so the integer can no longer be read.
  v->assignColor(red);
  EXPECT_EQ(v->asColor().color(), red.color());
  EXPECT_THROW(v->asInt(), OdGiError_InvalidVariantType);
}

TEST_F(VariantTest, TablesStoreInPlaceCopyDeeplyAndCompareRegardlessOfOrder) {
  OdGiVariantPtr table = OdGiVariant::createObject();
  table->setElem(u"width", *OdGiVariant::createObject(2.5));
  table->setElem(u"name", *OdGiVariant::createObject(OdString(u"edge")));
  OdString key;
  // Gives the table's own element, not a copy, and writes its key to the second argument.
  OdGiVariantPtr held = table->getElemAt(0, key);
  EXPECT_EQ(key, OdString(u"width"));
  table->setElem(u"width", *OdGiVariant::createObject(OdInt32(3)));
  EXPECT_EQ(held->asInt(), 3) << "an existing key is replaced in place";
  EXPECT_EQ(table->getElemCount(), 2);
  // An index equal to the count is past the end and gives null, not an exception.
  EXPECT_TRUE(table->getElemAt(2, key).isNull());

  OdGiVariantPtr copy = OdGiVariant::createObject(*table);
  EXPECT_TRUE(copy->isEqualTo(*table));
  // getElem also returns the live element, so this changes the copy itself and must leave the
  // original alone.
  copy->getElem(u"name")->assignString(u"face");
  EXPECT_FALSE(copy->isEqualTo(*table)) << "copies share no elements";

  OdGiVariantPtr reordered = OdGiVariant::createObject();
  reordered->setElem(u"name", *OdGiVariant::createObject(OdString(u"edge")));
  // Uses 3, not 2.5, because the width in the original table was replaced above.
  reordered->setElem(u"width", *OdGiVariant::createObject(OdInt32(3)));
  EXPECT_TRUE(reordered->isEqualTo(*table));
  EXPECT_FALSE(reordered->isEqualTo(*OdGiVariant::createObject(true)));

  EXPECT_THROW(copy->copyFrom(nullptr), OdError);
  // Copying replaces the whole content, type included: the former table is now a plain double.
  copy->copyFrom(OdGiVariant::createObject(1.5).get());
  EXPECT_EQ(copy->asDouble(), 1.5);
}

}  // namespace
