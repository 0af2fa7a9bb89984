/*
 * Checks how a font request becomes a font: a descriptor is turned into a style key, the key is
 * looked up in a font table, files are loaded with built-in fonts as the fallback, and a mapping
 * file can put another name in place of the requested one. Tables and most mappers are made fresh
 * in each test. The process-wide mapper is shared state, so its test releases it before and after
 * use. Font table scopes keep entries of their own, apart from those added outside them.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>
#include "ShxTestSupport.h"
#include "fonts/OdBuiltinFonts.h"
#include "fonts/OdFontMapper.h"
#include "fonts/OdFontTable.h"
#include "gi/OdGiConversion.h"

using namespace fonttest;

namespace {

// Writes the bytes in binary mode, so that line ends and font data reach the disk unchanged, and
// replaces a file of the same name from an earlier run.
std::filesystem::path scratchFile(const std::string& name, const std::string& bytes) {
  const auto dir = std::filesystem::temp_directory_path() / "kestrix-fonts-test";
  std::filesystem::create_directories(dir);
  const auto path = dir / name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// Parses mapping text from memory, one "name;replacement" entry to a line. The text outlives the
// stream, which is gone when the function returns.
OdFontMapperPtr mapperOf(const std::string& text) {
  OdFontMapperPtr mapper = OdRxObjectImpl<OdFontMapper>::createObject();
  auto stream = OdFlatMemStream::createNew(text.data(), text.size());
  mapper->loadMap(*stream);
  return mapper;
}

}  // namespace

// The key is the name, "_File" or "_Font", then digits: one for bold, one for italic, three for
// the value from bit 8 up, three for the low byte and at least two for the trailing value. Bold
// with 34 gives 1 0 000 034 00, and 128 above a low byte of 2 gives 0 0 128 002 00.
TEST(FontTable, StyleKeys) {
  const struct {
    OdUInt32 flags;
    const char16_t* file;
    const char16_t* typeface;
    const char16_t* key;
  } cases[] = {
      {FontDescriptor::kBold | 34, u"", u"Arial", u"Arial_Font1000003400"},
      {0, u"txt.shx", u"", u"txt.shx_File0000000000"},
      {FontDescriptor::kItalic, u"", u"Arial", u"Arial_Font0100000000"},
      {(128 << 8) | 2, u"", u"MS Gothic", u"MS Gothic_Font0012800200"},
  };
  for (const auto& c : cases) {
    FontDescriptor d;
    d.flags = c.flags;
    d.fileName = c.file;
    d.typeface = c.typeface;
    EXPECT_EQ(OdFontTable::styleKey(d), OdString(c.key));
  }
  // The trailing value as printf's "%02d" writes it, sign and all.
  FontDescriptor odd;
  // The first eight digits stay zero here, so the rest of each key is the trailing value alone.
  odd.fileName = u"a";
  for (const auto& [trailing, key] : {std::pair{-5, u"a_File00000000-5"},
                                      std::pair{123, u"a_File00000000123"},
                                      std::pair{7, u"a_File0000000007"}}) {
    odd.trailing = trailing;
    EXPECT_EQ(OdFontTable::styleKey(odd), OdString(key));
  }
}

// A second add under a key already present changes neither the font nor the path. A lookup that
// misses returns null and leaves the caller's path alone, which the "untouched" value shows.
TEST(FontTable, EntriesKeepTheFirstAndKeysAreCaseSensitive) {
  OdFontTablePtr table = OdRxObjectImpl<OdFontTable>::createObject();
  OdFontPtr first = table->defaultFont(), second = table->defaultShapeFont();
  table->add(OdString(u"Arial_Font0000000000"), first, OdString(u"/a.ttf"));
  table->add(OdString(u"Arial_Font0000000000"), second, OdString(u"/b.ttf"));
  OdString path;
  EXPECT_EQ(table->lookup(OdString(u"Arial_Font0000000000"), path).get(), first.get());
  EXPECT_EQ(path, OdString(u"/a.ttf"));
  path = OdString(u"untouched");
  EXPECT_FALSE(table->lookup(OdString(u"arial_Font0000000000"), path));
  EXPECT_EQ(path, OdString(u"untouched"));
}

TEST(FontTable, LoadingFilesFallsBackWithoutFailing) {
  OdFontTablePtr table = OdRxObjectImpl<OdFontTable>::createObject();
  // Missing or corrupt shape fonts give the built-in text font.
  EXPECT_EQ(table->loadFontFile(OdString(u"/no/such/folder/TXT.SHX")).get(),
            table->defaultFont().get());
  Bytes corrupt = shapeFontFile({{65, {0x10}}});
  // Only the tail is lost, so the file is still recognised as a shape font and its damage leads to
  // the built-in font rather than to null.
  corrupt.resize(corrupt.size() - 6);
  const auto corruptPath = scratchFile("corrupt.shx", std::string(corrupt.begin(), corrupt.end()));
  EXPECT_EQ(table->loadShxFile(OdString(corruptPath.string())).get(), table->defaultFont().get());
  // A readable file that is no shape font gives none; a good one loads.
  const auto other = scratchFile("other.shx", "this is plain text, not a font at all....");
  EXPECT_FALSE(table->loadShxFile(OdString(other.string())));
  const Bytes good = shapeFontFile({{65, {0x10}}});
  const auto goodPath = scratchFile("good.SHX", std::string(good.begin(), good.end()));
  // The upper-case ending still selects the shape font loader.
  OdFontPtr font = table->loadFontFile(OdString(goodPath.string()));
  ASSERT_TRUE(font);
  EXPECT_TRUE(font->hasCharacter(65));
  // Anything not ending in ".shx" goes to the TrueType engine, which finds nothing here.
  const auto bak = scratchFile("simplex.shx.bak", std::string(good.begin(), good.end()));
  // The bytes are those of the good font: the name's ending, not the content, chooses the loader.
  EXPECT_FALSE(table->loadFontFile(OdString(bak.string())));
}

TEST(FontTable, BuiltinFontsDrawEveryCode) {
  OdFontTablePtr table = OdRxObjectImpl<OdFontTable>::createObject();
  const struct {
    OdFontPtr font;
    OdUInt32 count;
    OdUInt32 flags;
  } fonts[] = {{table->defaultFont(), 104, 0x002},
               {table->defaultGdtFont(), 103, 0x042},
               {table->defaultShapeFont(), 1, 0x100}};
  for (const auto& f : fonts) {
    EXPECT_EQ(f.font->flags(), f.flags);
    EXPECT_DOUBLE_EQ(f.font->getAbove(), 21.0);
    EXPECT_DOUBLE_EQ(f.font->getBelow(), 6.0);
    OdArray<OdUInt16> codes;
    EXPECT_EQ(f.font->getAvailableChars(codes), f.count);
    for (OdUInt16 code : codes) {
      if (code == 0) continue;  // drawing 0 only resets the scale
      // The sink and advance are new for each code, so ink from one glyph cannot make the check of
      // the next one pass.
      RecordingSink sink;
      GlyphDrawProps props;
      OdGePoint2d advance;
      EXPECT_EQ(f.font->drawCharacter(code, advance, &sink, props), eOk) << code;
      // Every printable character except the space leaves ink and moves on.
      if (code > 32 && code != 0 && f.count > 1) {
        EXPECT_FALSE(sink.polylines.empty()) << code;
        EXPECT_GT(advance.x, 0.0) << code;
      }
    }
  }
  // The symbol font answers the symbol column of the special-character rules.
  EXPECT_EQ(odFontDegreeChar(table->defaultGdtFont().get()), 126);
  // The shape font's space moves one line down, or one column on in vertical text.
  GlyphDrawProps vertical;
  vertical.flags = GlyphDrawProps::kVertical;
  OdGePoint2d advance;
  // With a null sink nothing is drawn, but the advance is still given.
  table->defaultShapeFont()->drawCharacter(32, advance, nullptr, vertical);
  EXPECT_EQ(advance, OdGePoint2d(30, 0));
}

// The entry "romans" also answers a request with an extension or with underscores before it, and
// "txt" answers one with a folder in front. A third field on a line is ignored, and a name without
// an entry gives an empty string.
TEST(FontMapper, SubstitutionRules) {
  OdFontMapperPtr mapper = mapperOf("romans;simplex.shx\ntxt;arial.ttf\r\nlast;final.shx;ignored");
  const struct {
    const char16_t* request;
    const char16_t* answer;
  } cases[] = {
      {u"romans", u"simplex.shx"},       {u"romans.shx", u"simplex.shx"},
      {u"romans__.shx", u"simplex.shx"}, {u"txt", u"arial.ttf"},
      {u"txt.shx", u"arial.ttf"},        {u"C:\\fonts\\txt.shx", u"arial.ttf"},
      {u"last", u"final.shx"},           {u"unmapped.shx", u""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(mapper->substituteFont(OdString(c.request)), OdString(c.answer))
        << OdString(c.request).toUtf8();
  EXPECT_EQ(mapper->mapName(OdString(u"TxT")), OdString(u"arial.ttf"));
  EXPECT_TRUE(mapper->cycleReports().empty());
}

// The answers fit a walk that stops at the first name to come round again exactly as written: a,
// b.shx, a.shx, b.shx ends at b.shx, and x, y, x ends at x. Asking for "a" again adds no report,
// so two cycles leave two reports.
TEST(FontMapper, CyclesEndWithOneReport) {
  OdFontMapperPtr mapper = mapperOf("a;b.shx\nb;a.shx\nx;y\ny;x\n");
  EXPECT_EQ(mapper->substituteFont(OdString(u"a")), OdString(u"b.shx"));
  EXPECT_EQ(mapper->substituteFont(OdString(u"x")), OdString(u"x"));
  EXPECT_EQ(mapper->substituteFont(OdString(u"a")), OdString(u"b.shx"));
  ASSERT_EQ(mapper->cycleReports().size(), 2u);
  EXPECT_NE(mapper->cycleReports()[0].find(OdString(u"leads back")), -1);
}

TEST(FontMapper, ProcessWideMapperLoadsTheNamedFile) {
  // Another test in the process may have left a mapper loaded, and the next two checks need there
  // to be none.
  odReleaseFontMapper();
  EXPECT_EQ(odMapFontName(OdString(u"romans"), OdString(), true), OdString());
  EXPECT_FALSE(odFontMapper());
  const auto file = scratchFile("fonts.fmp", "romans;simplex.shx");
  EXPECT_EQ(odMapFontName(OdString(u"romans"), OdString(file.string()), true),
            OdString(u"simplex.shx"));
  // No file is named this time: the mapper loaded by the call before answers, and it ignores case.
  EXPECT_EQ(odMapFontName(OdString(u"ROMANS"), OdString(), false), OdString(u"simplex.shx"));
  odReleaseFontMapper();
}

// A style's lookup answers as the lookup of its key, whatever the thread answered before: after
// entries are added, inside and outside scopes, and in a table made where another one stood.
TEST(FontTable, StyleLookupsFollowTheEntriesAndTheScope) {
  FontDescriptor request;
  request.fileName = u"romans.shx";
  const OdString key = OdFontTable::styleKey(request);
  for (int table = 0; table < 2; ++table) {
    OdFontTablePtr fonts = OdRxObjectImpl<OdFontTable>::createObject();
    // Each round uses a different font, so an answer remembered from the first table would show up
    // in the second.
    const OdFontPtr font = table == 0 ? fonts->defaultFont() : fonts->defaultShapeFont();
    OdString path = OdString(u"untouched");
    EXPECT_FALSE(fonts->lookupStyle(request, path));
    EXPECT_EQ(path, OdString(u"untouched"));
    fonts->add(key, font, OdString(u"/fonts/romans.shx"));
    EXPECT_EQ(fonts->lookupStyle(request, path).get(), font.get()) << table;
    EXPECT_EQ(path, OdString(u"/fonts/romans.shx"));
    {
      OdGiConversion conversion;
      // Declared after the conversion, the scope ends before it.
      OdFontTableScope scope;
      EXPECT_FALSE(fonts->lookupStyle(request, path)) << "a scope finds only its own";
      // This goes to the scope's own entries, under the same key as the outer one, and must not
      // outlast the scope.
      fonts->add(key, fonts->defaultGdtFont(), OdString());
      EXPECT_EQ(fonts->lookupStyle(request, path).get(), fonts->defaultGdtFont().get());
    }
    {
      OdGiConversion conversion;
      OdFontTableScope next;
      EXPECT_FALSE(fonts->lookupStyle(request, path)) << "nor what an earlier scope found";
    }
    // With both scopes gone the outer entry answers again, not replaced by the symbol font added
    // inside.
    EXPECT_EQ(fonts->lookupStyle(request, path).get(), font.get());
    FontDescriptor bold = request;
    bold.flags = FontDescriptor::kBold;
    // Bold turns the first digit of the key to 1, so the plain font's entry does not match.
    EXPECT_FALSE(fonts->lookupStyle(bold, path));
  }
}
