// A model keeps the spelling of a real only where the writer would spell it otherwise: every
// value spelt as "%.*g" spells it at the model's digits (or, for a small whole number, as an
// integer) keeps nothing, and any other spelling is kept and found again.
#include <gtest/gtest.h>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <string>
#include "modeler/model/stream/AcisRealSpellings.h"

namespace {

using ACIS::AcisRealSpellings;

std::string printed(double value, int digits) {
  char text[64];
  const int n = std::snprintf(text, sizeof text, "%.*g", digits, value);
  return std::string(text, std::size_t(n));
}

TEST(RealSpellings, OnlyWhatTheWriterWouldSpellOtherwiseIsKept) {
  const double values[] = {
      1e-6,  1e-10, 0.1,  1.0 / 3.0,        3.75,   -2.5, 1e300, 5e-324,   -1e-300,
      2.0e9, 4.0e9, 1e17, 123456.789012345, 0.5e-7, 7.0,  -7.0,  1e-7 * 3, 6.02e23};
  for (int digits : {17, 19}) {
    AcisRealSpellings spellings;
    for (double value : values)
      spellings.add(std::bit_cast<std::uint64_t>(value), printed(value, digits));
    spellings.add(std::bit_cast<std::uint64_t>(0.25), "0.250");
    spellings.add(std::bit_cast<std::uint64_t>(-0.0), "-0");
    spellings.add(std::bit_cast<std::uint64_t>(12.0), "12.0");
    // Spelt "12.0" first: a later "12" of the same value is not its spelling.
    spellings.add(std::bit_cast<std::uint64_t>(12.0), "12");
    spellings.finish(1e-7, digits);
    SCOPED_TRACE(digits);
    EXPECT_EQ(spellings.size(), 3u);
    for (double value : values)
      EXPECT_FALSE(spellings.find(std::bit_cast<std::uint64_t>(value))) << printed(value, digits);
    EXPECT_EQ(spellings.find(std::bit_cast<std::uint64_t>(0.25)).value_or(""), "0.250");
    EXPECT_EQ(spellings.find(std::bit_cast<std::uint64_t>(-0.0)).value_or(""), "-0");
    EXPECT_EQ(spellings.find(std::bit_cast<std::uint64_t>(12.0)).value_or(""), "12.0");
  }
  // At 17 digits the 19 of another writer are its own spelling, kept.
  AcisRealSpellings other;
  other.add(std::bit_cast<std::uint64_t>(1e-6), "9.999999999999999547e-07");
  other.finish(1e-7, 17);
  EXPECT_EQ(other.size(), 1u);
}

}  // namespace
