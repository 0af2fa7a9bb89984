// Symbol-table names are ordered caselessly through the kernel's one caseless order.
#include <gtest/gtest.h>

#include "db/core/OdSymbolTableItem.h"
#include "platform/kernel/OdError.h"

namespace {
// Sorting leaves the items where they were appended and orders only the index, so the names are
// read through the positions in sortedIndex().
std::vector<std::string> sortedNames(OdSymbolTableItemStore& store) {
  store.sort();
  std::vector<std::string> names;
  for (OdUInt32 position : store.sortedIndex()) names.push_back(store.items()[position].name.toUtf8());
  return names;
}
}  // namespace

TEST(DbSymbolNameOrder, CaselessOrderOfNames) {
  OdSymbolTableItemStore store;
  for (const char16_t* name : {u"ABC", u"abd", u"Abb", u"0"}) store.append({OdString(name), OdDbObjectId()});
  EXPECT_FALSE(store.isSorted());
  EXPECT_EQ(sortedNames(store), (std::vector<std::string>{"0", "Abb", "ABC", "abd"}));
  EXPECT_TRUE(store.isSorted());
  // The answer is a position among the items, not a rank: "ABC" was appended first, so it is found
  // at 0 although it sorts third.
  EXPECT_EQ(store.findItem(OdString(u"aBc")), 0u);
  EXPECT_EQ(store.findItem(OdString(u"abe")), OdSymbolTableItemStore::kNotFound);
}

TEST(DbSymbolNameOrder, EmptyAndSingleTablesAreSorted) {
  OdSymbolTableItemStore empty;
  EXPECT_TRUE(sortedNames(empty).empty());
  EXPECT_TRUE(empty.isSorted());
  OdSymbolTableItemStore single;
  single.append({OdString(u"Layer1"), OdDbObjectId()});
  EXPECT_EQ(sortedNames(single), (std::vector<std::string>{"Layer1"}));
}

TEST(DbSymbolNameOrder, IndexPastTheItemsIsRefused) {
  OdSymbolTableItemStore store;
  store.append({OdString(u"B"), OdDbObjectId()});
  store.append({OdString(u"A"), OdDbObjectId()});
  // The two items have positions 0 and 1, so 7 points past them.
  store.sortedIndex().append(7);
  store.setSorted(false);
  EXPECT_THROW(store.sort(), OdError);
  // A sort that throws leaves the store marked unsorted, so the bad index does not pass for an
  // ordered one.
  EXPECT_FALSE(store.isSorted());
}
