// The output format page's enabling rules and the pixel size it derives.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include "ScriptedPrompts.h"
#include "StandInConverter.h"
#include "app/IMGOpenDwg.h"
#include "wizard/Color256Box.h"
#include "wizard/ConversionWizard.h"

namespace {

// Drives the output format page of a real ConversionWizard and checks both sides of it: what the
// widgets show and what ends up in the settings record. Tests reach the page through page(),
// change it with choose() and type(), then call NextTarget(), after which the chosen values are
// read from `settings`. Complaints about bad values land in `prompts.messages`, so no dialog holds
// up a test. The converter only fills its place in the wizard's constructor; nothing is converted
// here.
class OutFormatPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings.deriveOutputSize();  // the record's defaults as the program starts with them
    wizard.show();
  }
  // Shows step 3, the way the user reaches it.
  OutFormatPage& page() {
    wizard.ActivatePage(&wizard.outFormatPage);
    return wizard.outFormatPage;
  }
  // Qt emits activated() only for a choice made by the user, so setCurrentIndex() alone would not
  // look like one; the explicit emit supplies the missing signal.
  void choose(QComboBox& list, int item) {
    list.setCurrentIndex(item);
    emit list.activated(item);
  }
  // Selecting everything first makes the first key replace the old text. An empty `text` sends no
  // key at all and leaves the edit as it was.
  void type(QLineEdit& edit, const QString& text) {
    edit.selectAll();
    QTest::keyClicks(&edit, text);
  }

  // The wizard is built from the three members above it and is destroyed before them, so it has to
  // stay the last one declared.
  CIMGOpenDwg settings;
  StandInConverter converter;
  ScriptedPrompts prompts;
  ConversionWizard wizard{settings, converter, prompts, QString()};
};

TEST_F(OutFormatPageTest, ResolutionGivesThePixelSize) {
  OutFormatPage& p = page();
  EXPECT_EQ(p.formatList().currentIndex(), OutFormatPage::kGif);
  EXPECT_FALSE(p.tiffOptionList().isEnabled());
  EXPECT_EQ(p.pixelWidthEdit().text(), "1168");
  EXPECT_EQ(p.pixelHeightEdit().text(), "826");
  type(p.dpiEdit(), QStringLiteral("200"));
  // Twice the 1168 shown before would be 2336. 2337 shows that the size is worked out again from
  // the millimetres, not scaled up from an already rounded pixel count.
  EXPECT_EQ(p.pixelWidthEdit().text(), "2337");
  EXPECT_EQ(p.pixelHeightEdit().text(), "1652");
  EXPECT_TRUE(prompts.messages.isEmpty());
  p.NextTarget();
  EXPECT_EQ(settings.DPI, 200);
  EXPECT_EQ(settings.OutPixWidth, 2337);
  EXPECT_EQ(settings.OutPixHeight, 1652);
}

// The colour an edit shows behind its text (right of the text, which is short).
QColor fieldColour(QLineEdit& edit) {
  // grab() paints the widget, so this is the colour a user would see and not a palette entry. Text
  // long enough to reach the last six pixels would spoil the sample.
  return edit.grab().toImage().pixelColor(edit.width() - 6, edit.height() / 2);
}

TEST_F(OutFormatPageTest, PixelModeSwapsWhichEditsAreWritable) {
  OutFormatPage& p = page();
  EXPECT_TRUE(p.pixelWidthEdit().isReadOnly());
  EXPECT_FALSE(p.dpiEdit().isReadOnly());
  // Which edits take input shows: the read-only ones looked like the others.
  EXPECT_NE(fieldColour(p.pixelWidthEdit()), fieldColour(p.dpiEdit()));
  // Sampled before the click, while the resolution edit still takes input; afterwards it is
  // read-only and would give the other colour.
  const QColor writable = fieldColour(p.dpiEdit());
  p.pixelModeBox().click();
  EXPECT_FALSE(p.pixelWidthEdit().isReadOnly());
  EXPECT_TRUE(p.dpiEdit().isReadOnly());
  EXPECT_TRUE(p.widthMmEdit().isReadOnly());
  EXPECT_EQ(fieldColour(p.pixelWidthEdit()), writable);
  EXPECT_NE(fieldColour(p.widthMmEdit()), writable);
  type(p.pixelWidthEdit(), QStringLiteral("500"));
  p.NextTarget();
  EXPECT_EQ(settings.OutPutPx, 1);
  EXPECT_EQ(settings.OutPixWidth, 500);
  p.pixelModeBox().click();  // back to millimetres: the size follows them again
  // The typed 500 is dropped: 1168 is again what the untouched millimetres and resolution give.
  EXPECT_EQ(p.pixelWidthEdit().text(), "1168");
}

// A size no picture can have failed every drawing of the batch, one after another.
TEST_F(OutFormatPageTest, NextStaysOnAPictureSizeThatCannotBeMade) {
  // The rows also fix which limit is reported. 40000 x 30000 is 1200000000 pixels and its width is
  // over 32767 too, yet the message is about the total. 32768 x 10 is only 327680 pixels, so there
  // the side limit is the one that speaks.
  struct Case {
    int format;
    const char* width;
    const char* height;
    const char* problem;  // "": Next goes on
  } cases[] = {
      {OutFormatPage::kPng, "500", "400", ""},
      {OutFormatPage::kPng, "0", "826",
       "Invalid picture size 0 x 826 pixels: both sides must be at least 1."},
      {OutFormatPage::kGif, "40000", "30000",
       "Picture size 40000 x 30000 pixels is too large: at most 400000000 pixels are allowed."},
      {OutFormatPage::kBmp, "32768", "10",
       "Picture size 32768 x 10 pixels is too large: a side may have at most 32767 pixels."},
      {OutFormatPage::kEmf, "32768", "10", ""},  // a metafile has no bitmap of that width
      {OutFormatPage::kWmf, "10", "32768",       // but WMF coordinates are 16-bit
       "Picture size 10 x 32768 pixels is too large for a WMF file: a side may have at most 32767 "
       "pixels."},
      {OutFormatPage::kWmf, "32767", "10", ""},
  };
  OutFormatPage& p = page();
  // The pixel edits are read-only until this click, and keys typed into them would change nothing.
  p.pixelModeBox().click();
  for (const Case& c : cases) {
    // Cleared before the typing, not after it: the whole list is compared below, so a message that
    // came while the size was being typed would fail the row too.
    prompts.messages.clear();
    choose(p.formatList(), c.format);
    type(p.pixelWidthEdit(), QString::fromLatin1(c.width));
    type(p.pixelHeightEdit(), QString::fromLatin1(c.height));
    const bool goesOn = *c.problem == '\0';
    EXPECT_EQ(p.NextTarget(), goesOn ? WizardPage::kNeighbour : WizardPage::kStay) << c.width;
    EXPECT_EQ(prompts.messages, goesOn ? QStringList{} : QStringList{c.problem}) << c.width;
    EXPECT_EQ(settings.OutPixWidth, QString::fromLatin1(c.width).toInt());  // stored all the same
  }
}

TEST_F(OutFormatPageTest, CcittForcesBlackAndWhiteAndLzwFreesIt) {
  OutFormatPage& p = page();
  // TIFF has to be chosen first, since the compression list is disabled for the GIF the page
  // starts with.
  choose(p.formatList(), OutFormatPage::kTiff);
  EXPECT_TRUE(p.tiffOptionList().isEnabled());
  choose(p.tiffOptionList(), OutFormatPage::kCcitt4);
  EXPECT_EQ(p.colourDepthList().currentIndex(), OutFormatPage::kBlackWhite);
  EXPECT_FALSE(p.colourDepthList().isEnabled());
  EXPECT_FALSE(p.backgroundList().isEnabled());
  choose(p.tiffOptionList(), OutFormatPage::kLzw);
  EXPECT_TRUE(p.colourDepthList().isEnabled());
  EXPECT_TRUE(p.backgroundList().isEnabled());
  EXPECT_EQ(p.colourDepthList().currentIndex(), OutFormatPage::kBlackWhite);  // kept
  // Returns to CCITT so that NextTarget() runs while the depth and background lists are disabled;
  // the forced values must be stored even so.
  choose(p.tiffOptionList(), OutFormatPage::kCcitt4);
  p.NextTarget();
  EXPECT_EQ(settings.OutputType, OutFormatPage::kTiff);
  EXPECT_EQ(settings.OutOptions, OutFormatPage::kCcitt4);
  EXPECT_EQ(settings.BackMode, OutFormatPage::kBlackWhite);
  EXPECT_EQ(settings.BackColor, OutFormatPage::kWhite);
}

TEST_F(OutFormatPageTest, MetafilesForceAWhiteBackground) {
  OutFormatPage& p = page();
  for (int format : {OutFormatPage::kWmf, OutFormatPage::kEmf}) {
    // Set anew in each round, because the metafile of the round before forced the list to kWhite.
    p.backgroundList().setCurrentIndex(1);
    choose(p.formatList(), format);
    EXPECT_EQ(p.backgroundList().currentIndex(), OutFormatPage::kWhite) << format;
    EXPECT_FALSE(p.backgroundList().isEnabled()) << format;
    // A bitmap format frees the list again, which also lets the next metafile show that it
    // disables the list by itself.
    choose(p.formatList(), OutFormatPage::kBmp);
    EXPECT_TRUE(p.backgroundList().isEnabled()) << format;
  }
}

TEST_F(OutFormatPageTest, GreyStoresAWhiteBackground) {
  OutFormatPage& p = page();
  p.backgroundList().setCurrentIndex(2);
  choose(p.colourDepthList(), OutFormatPage::kGrey);
  EXPECT_FALSE(p.backgroundList().isEnabled());
  // Entry 2 was chosen before the depth changed. What counts here is the stored value, which must
  // be kWhite; the entry the disabled list shows is not checked.
  p.NextTarget();
  EXPECT_EQ(settings.BackMode, OutFormatPage::kGrey);
  EXPECT_EQ(settings.BackColor, OutFormatPage::kWhite);
}

// The numbered entries after the eight named colours are backgrounds too: stored as chosen and
// shown again when the page comes back.
TEST_F(OutFormatPageTest, NumberedBackgroundsAreStoredAsChosen) {
  // The named colours take items 0 to 7, so 8 is the first numbered entry; 250 lies far down the
  // list.
  for (int item : {8, 250}) {
    OutFormatPage& p = page();
    choose(p.backgroundList(), item);
    p.NextTarget();
    EXPECT_EQ(settings.BackColor, item);
    // Leaves for step 2 so that the page() call below activates step 3 again and the list is read
    // after a real return.
    wizard.ActivatePage(&wizard.inputAreaPage);
    EXPECT_EQ(page().backgroundList().currentIndex(), item);
  }
}

TEST_F(OutFormatPageTest, LayoutsOnStep2ShowAWhiteBackground) {
  settings.setColorOptions(1, 0, settings.pixelsPerMm);
  wizard.ActivatePage(&wizard.inputAreaPage);
  // Chosen on another page: the effect is read only once page() has activated step 3.
  choose(wizard.inputAreaPage.layoutList(), 1);  // Paper space
  EXPECT_EQ(page().backgroundList().currentIndex(), OutFormatPage::kWhite);
}

TEST_F(OutFormatPageTest, ValuesOutOfRangeAreReported) {
  OutFormatPage& p = page();
  const struct {
    QLineEdit* edit;
    QString text;
    QString message;
  } cases[] = {
      {&p.dpiEdit(), "", "Please enter an integer between 1 and 20000."},
      {&p.dpiEdit(), "20001", "Please enter an integer between 1 and 20000."},
      {&p.widthMmEdit(), "0", "Please enter a number between 1 and 1200."},
      {&p.heightMmEdit(), "abc", "Please enter a number between 1 and 1200."},
  };
  for (const auto& c : cases) {
    // Gives all three edits good values before each row, so that a bad one left by the row before
    // cannot be what gets reported. The messages are cleared after this typing, so nothing it
    // caused counts.
    type(p.dpiEdit(), "100");
    type(p.widthMmEdit(), "297");
    type(p.heightMmEdit(), "210");
    prompts.messages.clear();
    if (c.text.isEmpty()) {
      c.edit->selectAll();
      // type() would send no keys for an empty text, so the edit is emptied with Delete.
      QTest::keyClick(c.edit, Qt::Key_Delete);
    } else {
      type(*c.edit, c.text);
    }
    ASSERT_FALSE(prompts.messages.isEmpty()) << c.text.toStdString();
    // Only the last message is compared, because keys arrive one at a time: "abc" passes through
    // "a" and "ab", which may be reported as well.
    EXPECT_EQ(prompts.messages.back(), c.message) << c.text.toStdString();
  }
}

}  // namespace
