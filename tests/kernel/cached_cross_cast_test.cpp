#include <gtest/gtest.h>
#include <functional>
#include <thread>
#include "platform/kernel/OdCachedCrossCast.h"

namespace {

struct CastBase {
  virtual ~CastBase() = default;
  int base = 0;
};
struct CastForms {
  virtual ~CastForms() = default;
  int forms = 0;
};
struct CastPadding {
  virtual ~CastPadding() = default;
  double padding[3] = {};
};
// The interface at a different offset in each class, and a class without it.
struct FormsFirst : CastBase, CastForms {};
struct FormsLater : CastBase, CastPadding, CastForms {};
struct FormsDeeper : FormsLater {
  int more = 0;
};
struct NoForms : CastBase, CastPadding {};

}  // namespace

// The remembered answer is the run-time cast's for every class, whatever class was asked about
// before: alternating classes (each a miss), repeats (each a hit), and a class without the
// interface in between.
TEST(CachedCrossCast, AgreesWithTheRuntimeCastAcrossClassesAndRepeats) {
  FormsFirst first;
  FormsLater later;
  FormsDeeper deeper;
  NoForms none;
  CastBase* const objects[] = {&first, &first,  &later, &later, &none,  &deeper,
                               &first, &deeper, &none,  &none,  &later, &deeper};
  for (CastBase* object : objects) {
    EXPECT_EQ(odCachedCrossCast<CastForms>(object), dynamic_cast<CastForms*>(object));
    EXPECT_EQ(odCachedCrossCast<CastPadding>(object), dynamic_cast<CastPadding*>(object));
  }
  EXPECT_EQ(odCachedCrossCast<CastForms>(static_cast<CastBase*>(nullptr)), nullptr);
}

// Each thread remembers its own last class, so threads casting different classes never take
// each other's offsets.
TEST(CachedCrossCast, ThreadsCastingDifferentClassesKeepTheirOwnAnswers) {
  FormsFirst first;
  FormsLater later;
  auto castMany = [](CastBase* object, bool& agreed) {
    agreed = true;
    for (int i = 0; i < 20000; ++i)
      agreed = agreed && odCachedCrossCast<CastForms>(object) == dynamic_cast<CastForms*>(object);
  };
  bool firstAgreed = false, laterAgreed = false;
  std::thread one(castMany, &first, std::ref(firstAgreed));
  std::thread two(castMany, &later, std::ref(laterAgreed));
  one.join();
  two.join();
  EXPECT_TRUE(firstAgreed);
  EXPECT_TRUE(laterAgreed);
}
