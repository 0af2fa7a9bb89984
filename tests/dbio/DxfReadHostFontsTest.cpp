// The host services' font answers: they come from the font services registered in the kernel,
// and without them are empty. The fonts here are stand-ins with fixed answers.
#include "DxfReadTestSupport.h"
#include "db/core/database/OdDbHostAppServicesFonts.h"
#include "platform/kernel/OdRxDictionary.h"
#include "platform/kernel/OdRxObjectImpl.h"
#include "tests/support/QuietFontServices.h"

using namespace dxfread;

namespace {

class FakeFont : public OdDbHostFont {
 public:
  OdUInt32 flags = 0;
  OdUInt32 has = 0;  // the one character it holds (0: none)
  bool substitutable = false;
  OdString name;
  OdString proposal;

  OdUInt32 fontFlags() const override { return flags; }
  bool hasCharacter(OdUInt32 code) const override { return code == has; }
  OdString typeface() const override { return name; }
  OdString proposedFontFor(OdUInt32) const override { return proposal; }
  bool acceptsSubstitute() const override { return substitutable; }
};

OdSmartPtr<FakeFont> makeFont(OdUInt32 flags, OdUInt32 has, bool substitutable,
                              const char16_t* name, const char16_t* proposal) {
  auto font = OdRxObjectImpl<FakeFont>::createObject();
  font->flags = flags;
  font->has = has;
  font->substitutable = substitutable;
  font->name = OdString(name);
  font->proposal = OdString(proposal);
  return font;
}

class FakeFontServices : public KxQuietFontServices {
 public:
  OdDbHostFontPtr arial;
  OdDbHostFontPtr loadTrueTypeFont(const OdDbTrueTypeFace& face, OdDbDatabase*) override {
    return face.typeface == OdString(u"Arial") ? arial : OdDbHostFontPtr();
  }
  bool trueTypeFileFor(const OdDbObject*, OdString& fileName) override {
    fileName = OdString(u"/fonts/arial.ttf");
    return true;
  }
  OdString mappedFontName(const OdString& fontName) override { return fontName + u"-mapped"; }
};

class DxfReadHostFonts : public DxfReadTest {
 protected:
  void TearDown() override {
    odrxRemoveService(OdString(u"OdDbFontServices"));
    DxfReadTest::TearDown();
  }
  OdSmartPtr<FakeFontServices> registerServices(OdDbHostFontPtr arial) {
    auto services = OdRxObjectImpl<FakeFontServices>::createObject();
    services->arial = arial;
    odrxPutService(OdString(u"OdDbFontServices"), services.get());
    return services;
  }
};

TEST_F(DxfReadHostFonts, WithoutFontServicesOnlyTheFontsOwnProposalAnswers) {
  OdDbHostAppServices& host = kernel().host();
  auto proposing = makeFont(OdDbHostFont::kProposesFonts, 0, false, u"Own", u"Proposed");
  auto substitutable = makeFont(0, 0, true, u"Plain", u"");
  EXPECT_EQ(host.fontFileFor(proposing.get(), 0x41, nullptr), OdString(u"Proposed"));
  EXPECT_EQ(host.fontFileFor(substitutable.get(), 0x41, nullptr), OdString());
  OdString file;
  EXPECT_FALSE(host.trueTypeFileFor(nullptr, file));
  EXPECT_EQ(host.mappedFontName(OdString(u"txt"), 1), OdString());
}

TEST_F(DxfReadHostFonts, ArialStandsInForCharactersAFontLacks) {
  struct Case {
    const char* what;
    OdUInt32 fontFlags;
    bool substitutable;
    OdUInt32 arialFlags;
    OdUInt32 code;
    const char16_t* expected;
  };
  const OdUInt32 proposes = OdDbHostFont::kProposesFonts;
  const Case cases[] = {
      {"proposing font, Arial has it", proposes, false, 0, 0x41, u"Arial"},
      {"proposing font, Arial lacks it", proposes, false, 0, 0x4E00, u"FontProposal"},
      {"substitutable font, Arial has it", 0, true, 0, 0x41, u"Arial"},
      {"substitutable font, Arial lacks it and proposes", 0, true, proposes, 0x4E00,
       u"ArialProposal"},
      {"substitutable font, Arial lacks it", 0, true, 0, 0x4E00, u""},
      {"font that takes no substitute", 0, false, 0, 0x41, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    registerServices(makeFont(c.arialFlags, 0x41, false, u"Arial", u"ArialProposal"));
    auto font = makeFont(c.fontFlags, 0, c.substitutable, u"Font", u"FontProposal");
    EXPECT_EQ(kernel().host().fontFileFor(font.get(), c.code, nullptr), OdString(c.expected));
  }
}

TEST_F(DxfReadHostFonts, MappingAndTrueTypeFilesComeFromTheFontServices) {
  registerServices(OdDbHostFontPtr());
  OdDbHostAppServices& host = kernel().host();
  EXPECT_EQ(host.mappedFontName(OdString(u"txt"), 1), OdString(u"txt-mapped"));
  EXPECT_EQ(host.mappedFontName(OdString(u"arial"), 3),
            OdString());  // TrueType fonts are not mapped
  OdString file;
  EXPECT_TRUE(host.trueTypeFileFor(nullptr, file));
  EXPECT_EQ(file, OdString(u"/fonts/arial.ttf"));
  EXPECT_EQ(host.unsupportedText(), OdString(u"*unsupported*"));
}

}  // namespace
