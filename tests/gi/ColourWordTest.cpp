/*
 * Checks the 32-bit colour word, whose top byte holds the method and whose lower bytes hold an
 * index or an RGB value, and the palette that turns indices into colours and back. The word
 * operations run from one table through errorOf, which turns a thrown OdError into a code so that
 * accepted and refused changes share a loop. Further tests cover the index read from a word, the
 * value class around it, and palette entries and nearest-colour searches. The last test joins both
 * halves by sending palette colours through a word and back to an index.
 */
#include <gtest/gtest.h>

#include "gi/traits/OdAciPalette.h"
#include "gi/traits/OdCmEntityColor.h"
#include "platform/kernel/OdError.h"

namespace {

using C = OdCmEntityColor;

// The word is passed by reference, so the caller can still look at it after a throw and see
// whether the refused operation touched it. Only OdError is caught; any other exception fails the
// test.
OdResult errorOf(void (*op)(OdUInt32&, OdUInt32), OdUInt32& word, OdUInt32 argument) {
  try {
    op(word, argument);
  } catch (const OdError& e) {
    return e.code();
  }
  return eOk;
}

// These wrappers give the three operations one signature, so that a table can hold them. The cast
// to 16 bits is how the table passes -1: its argument 0xFFFF becomes -1 here.
void assignIndex(OdUInt32& word, OdUInt32 index) { C::assignColorIndex(word, OdInt16(index)); }
void changeMethod(OdUInt32& word, OdUInt32 method) { C::changeColorMethod(word, OdUInt8(method)); }
void assignRaw(OdUInt32& word, OdUInt32 newWord) { C::assignRawColor(word, newWord); }

// The value of a word is (old word, argument) -> new word, or error 5 with the old word kept.
struct WordCase {
  const char* what;
  void (*op)(OdUInt32&, OdUInt32);
  OdUInt32 before;
  OdUInt32 argument;
  OdUInt32 after;  // ignored when refused
  bool refused;
};

// The two usual starting words, a true colour and an index. They differ in method and in value, so
// anything left over from the old word shows up in the result.
const OdUInt32 kRed = 0xC2FF0000;
const OdUInt32 kAci5 = 0xC3000005;

// Raw index words are normalised by their low 16 bits: 0xC3000101 holds 257 and becomes none,
// 0xC3AB0009 drops the AB and keeps 9, and 0xC300012C holds 300 and is refused. ByPen is not
// normalised in this way, so its 0x123 stays although it is above 255.
const WordCase kWordCases[] = {
    {"index 0 is by block", assignIndex, kRed, 0, 0xC1000000, false},
    {"index 256 is by layer", assignIndex, kRed, 256, 0xC0000000, false},
    {"index 257 is none", assignIndex, kRed, 257, 0xC8000000, false},
    {"index 7 is ACI 7", assignIndex, kRed, 7, 0xC3000007, false},
    {"index 255 is ACI 255", assignIndex, kRed, 255, 0xC30000FF, false},
    {"index 258 refused", assignIndex, kAci5, 258, 0, true},
    {"index -1 refused", assignIndex, kAci5, 0xFFFF, 0, true},
    {"RGB to ByColor is black", changeMethod, 0xC2123456, 0xC2, 0xC2000000, false},
    {"ACI 5 to ByPen keeps 5", changeMethod, kAci5, 0xC4, 0xC4000005, false},
    {"ACI 5 to LayerFrozen keeps 5", changeMethod, kAci5, 0xC7, 0xC7000005, false},
    {"RGB to ByLayer clears", changeMethod, kRed, 0xC0, 0xC0000000, false},
    {"Foreground becomes ACI 7", changeMethod, kRed, 0xC5, 0xC3000007, false},
    {"None clears", changeMethod, kAci5, 0xC8, 0xC8000000, false},
    {"LayerOff method refused", changeMethod, kAci5, 0xC6, 0, true},
    {"method below range refused", changeMethod, kAci5, 0xBF, 0, true},
    {"method above range refused", changeMethod, kAci5, 0xC9, 0, true},
    {"raw true colour kept", assignRaw, kAci5, 0xC2102030, 0xC2102030, false},
    {"raw 0xC7 index 5 is ACI 5", assignRaw, kRed, 0xC7000005, 0xC3000005, false},
    {"raw 0xC7 index 256 is by layer", assignRaw, kRed, 0xC7000100, 0xC0000000, false},
    {"raw 0xC3 index 0 is by block", assignRaw, kRed, 0xC3000000, 0xC1000000, false},
    {"raw 0xC5 is ACI 7", assignRaw, kRed, 0xC5123456, 0xC3000007, false},
    {"raw ByPen keeps index", assignRaw, kRed, 0xC4000123, 0xC4000123, false},
    {"raw ByLayer clears value", assignRaw, kAci5, 0xC0FFFFFF, 0xC0000000, false},
    {"raw ACI high bits dropped", assignRaw, kRed, 0xC3AB0009, 0xC3000009, false},
    {"raw ByBlock clears value", assignRaw, kAci5, 0xC1ABCDEF, 0xC1000000, false},
    {"raw 0xC3 index 1 kept", assignRaw, kRed, 0xC3000001, 0xC3000001, false},
    {"raw 0xC3 index 255 kept", assignRaw, kRed, 0xC30000FF, 0xC30000FF, false},
    {"raw 0xC3 index 256 is by layer", assignRaw, kRed, 0xC3000100, 0xC0000000, false},
    {"raw 0xC3 index 257 is none", assignRaw, kRed, 0xC3000101, 0xC8000000, false},
    {"raw 0xC6 refused", assignRaw, kAci5, 0xC6000001, 0, true},
    {"raw method 0x12 refused", assignRaw, kAci5, 0x12000001, 0, true},
    {"raw ACI index 300 refused", assignRaw, kRed, 0xC300012C, 0, true},
};

TEST(ColourWord, OperationsOnTheWord) {
  for (const WordCase& c : kWordCases) {
    SCOPED_TRACE(c.what);
    OdUInt32 word = c.before;
    const OdResult code = errorOf(c.op, word, c.argument);
    if (c.refused) {
      EXPECT_EQ(code, eInvalidInput);
      EXPECT_EQ(word, c.before) << "a refused change must leave the word as it was";
    } else {
      EXPECT_EQ(code, eOk);
      EXPECT_EQ(word, c.after) << std::hex << word;
    }
  }
}

// ByPen answers 7 whatever index it carries, and an unknown method answers 0. True colours go
// through the palette: pure red gives 1 and white gives 7, although entries 10 and 255 hold the
// same colours.
TEST(ColourWord, ColourIndexOfEachMethod) {
  const struct {
    OdUInt32 word;
    OdInt16 index;
  } cases[] = {
      {0xC0000000, 256}, {0xC1000000, 0},   {0xC3000005, 5},   {0xC4000003, 7},
      {0xC5000000, 7},   {0xC6000000, 0},   {0xC7000009, 9},   {0xC8000000, 257},
      {0x12000000, 0},   {0xC2FF0000, 1},   {0xC2FFFFFF, 7},   {0xC2808080, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.word);
    EXPECT_EQ(C::toColorIndex(c.word), c.index);
  }
}

TEST(ColourWord, ValueWrapsTheWordOperations) {
  OdCmEntityColor colour;
  EXPECT_EQ(colour.color(), 0xC0000000u);
  EXPECT_EQ(colour.colorIndex(), 256);
  // Red goes into the highest of the three value bytes and blue into the lowest, which gives
  // 0x010203.
  colour.setRgbBytes(1, 2, 3);
  EXPECT_EQ(colour.color(), 0xC2010203u);
  EXPECT_EQ(colour.red(), 1);
  EXPECT_EQ(colour.blue(), 3);
  EXPECT_TRUE(colour.isByColor());
  colour.setColorIndex(42);
  EXPECT_TRUE(colour.isByACI());
  EXPECT_EQ(colour.toColorIndex(), 42);
  EXPECT_THROW(colour.setColor(0xC6000000), OdError);
  // 0x2A is 42, the index set before the refused call, so the throw left the value alone.
  EXPECT_EQ(colour.color(), 0xC300002Au);
  EXPECT_EQ(OdCmEntityColor(OdCmEntityColor::kForeground).color(), 0xC3000007u);
}

// The rows past the end show that indices wrap: 256 gives the colour of entry 0, and 263 that of
// entry 7.
TEST(AciPalette, TellingRows) {
  const struct {
    int index;
    OdUInt32 rgb;
  } rows[] = {
      {0, 0x000000},   {1, 0xFF0000},   {2, 0xFFFF00},   {5, 0x0000FF},   {7, 0xFFFFFF},
      {8, 0x808080},   {9, 0xC0C0C0},   {10, 0xFF0000},  {11, 0xFF7F7F},  {12, 0xCC0000},
      {13, 0xCC6666},  {17, 0x7F3F3F},  {19, 0x4C2626},  {21, 0xFF9F7F},  {40, 0xFFBF00},
      {249, 0x4C262F}, {250, 0x333333}, {251, 0x5B5B5B}, {252, 0x848484}, {253, 0xADADAD},
      {254, 0xD6D6D6}, {255, 0xFFFFFF}, {256, 0x000000}, {263, 0xFFFFFF},
      // One full colour per hue sector, and a pale one, to catch a wrong sector rule.
      {50, 0xFFFF00},  {60, 0xBFFF00},  {90, 0x00FF00},  {100, 0x00FF3F}, {130, 0x00FFFF},
      {131, 0x7FFFFF}, {140, 0x00BFFF}, {170, 0x0000FF}, {180, 0x3F00FF}, {210, 0xFF00FF},
      {220, 0xFF00BF},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.index);
    EXPECT_EQ(odAciToRgb(r.index), r.rgb) << std::hex << odAciToRgb(r.index);
  }
}

// Both tables keep the same channel order, and the fourth byte of each entry must be 0.
TEST(AciPalette, FourByteCopyMatchesThreeByteTable) {
  const auto& rgb = odAciPaletteRgb();
  const auto& quads = odAciPaletteRgbQuad();
  for (int i = 0; i < 256; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(quads[i][0], rgb[i][0]);
    EXPECT_EQ(quads[i][1], rgb[i][1]);
    EXPECT_EQ(quads[i][2], rgb[i][2]);
    EXPECT_EQ(quads[i][3], 0);
  }
}

TEST(AciPalette, NearestIndex) {
  const int red = odNearestAciForRgb(255, 0, 0);
  // Entries 1 and 10 are both pure red, so either is a correct answer. White has the same choice
  // between 7 and 255.
  EXPECT_TRUE(red == 1 || red == 10) << red;
  const int white = odNearestAciForRgb(255, 255, 255);
  EXPECT_TRUE(white == 7 || white == 255) << white;
  // Black is entry 0's colour, but entry 0 means "by block": the answer must be a real colour.
  const int black = odNearestAciForRgb(0, 0, 0);
  EXPECT_GE(black, 1);
  EXPECT_LE(black, 255);
  // The same rule seen through a word: a black true colour must not come back as 0, which would
  // read as by block.
  EXPECT_GE(OdCmEntityColor::toColorIndex(0xC2000000), 1);
  // Between entries: just off 12 (204,0,0) and off 40 (255,191,0).
  EXPECT_EQ(odNearestAciForRgb(200, 3, 2), 12);
  EXPECT_EQ(odNearestAciForRgb(250, 188, 4), 40);
  // The device-order form takes 0x00BBGGRR.
  EXPECT_EQ(odAciPaletteNearestIndex(0x00FF0000), 5);
}

TEST(AciPalette, EveryEntryIsItsOwnNearestColour) {
  // Starts at 1 because the search must not answer with entry 0.
  for (int i = 1; i < 256; ++i) {
    SCOPED_TRACE(i);
    const OdUInt32 rgb = odAciToRgb(i);
    const int nearest = odNearestAciForRgb(OdUInt8(rgb >> 16), OdUInt8(rgb >> 8), OdUInt8(rgb));
    ASSERT_GE(nearest, 1);
    // The range is checked before the colour because odAciToRgb accepts larger indices: an answer
    // of 263 would give the right white and go unnoticed.
    ASSERT_LE(nearest, 255);
    // Compares colours rather than indices, since several entries share one colour and the search
    // may return another of them.
    EXPECT_EQ(odAciToRgb(nearest), rgb) << "index " << nearest;
  }
}

TEST(ColourWord, TrueColourRoundTrip) {
  // A palette colour stored as a true colour comes back as an index of the same colour.
  for (int i : {1, 3, 11, 40, 123, 249, 252}) {
    SCOPED_TRACE(i);
    OdUInt32 word = 0;
    // The method can simply be combined with the colour because odAciToRgb leaves the top byte 0:
    // entry 40 gives 0xC2FFBF00.
    C::assignRawColor(word, 0xC2000000 | odAciToRgb(i));
    EXPECT_EQ(odAciToRgb(C::toColorIndex(word)), odAciToRgb(i));
    // The stored value must be the exact RGB, not one already replaced by an index.
    EXPECT_EQ(word & 0x00FFFFFF, odAciToRgb(i));
  }
}

}  // namespace
