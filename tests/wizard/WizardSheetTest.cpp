// The sheet's navigation: which page is shown, and the Back / Next / Finish states it leaves.
#include <gtest/gtest.h>
#include <QPushButton>
#include <memory>
#include <vector>
#include "ScriptedPrompts.h"
#include "wizard/WizardPage.h"
#include "wizard/WizardSheet.h"

namespace {

// Checks how WizardSheet moves between pages, using probe pages that answer from plain fields and
// count the calls they get. A test sets a field such as nextTarget or canLeave, calls OnNext(),
// OnBack(), OnCancel() or OnFinish(), then compares the active page and the button states with
// what it expects. makePages() gives page i the key 100 + i, so a target of 102 means page(2). The
// field defaults let every move through, and a test changes only those it is about.
class ProbePage : public WizardPage {
 public:
  explicit ProbePage(int id) : WizardPage(id) {}
  bool OnInitDialog() override {
    ++inits;
    // `header` is read only here, so a test must change it before the sheet creates the page.
    SetHasHeader(header);
    return initOk;
  }
  bool CanLeave() override {
    ++leaveAsked;
    return canLeave;
  }
  void OnShown() override {
    WizardPage::OnShown();
    ++shown;
  }
  bool CanCancel() override { return canCancel; }
  int NextTarget() override { return nextTarget; }
  int BackTarget() override { return backTarget; }
  void SetHeaderTexts() override { SetTitle(QStringLiteral("Page %1").arg(templateId())); }

  bool initOk = true;
  bool canLeave = true;
  bool canCancel = true;
  bool header = true;
  int nextTarget = kNeighbour;
  int backTarget = kNeighbour;
  int inits = 0;
  int leaveAsked = 0;
  int shown = 0;
};

struct Buttons {
  bool backEnabled;
  bool nextShown;
  bool nextEnabled;
  bool finishShown;
  bool finishEnabled;
  // Compares all five states, so a single EXPECT_EQ covers the whole button row.
  bool operator==(const Buttons&) const = default;
};

class SheetTest : public ::testing::Test {
 protected:
  void makePages(int count) {
    for (int i = 0; i < count; ++i) {
      pages.push_back(std::make_unique<ProbePage>(100 + i));
      sheet.AddPage(*pages.back(), 100 + i);
    }
    // Shown only after all pages are added, because the buttons depend on whether another page
    // follows.
    sheet.show();
  }
  Buttons buttons() const {
    // isHidden() tells the button's own state; isVisible() would also be false whenever the sheet
    // is not on screen.
    return {sheet.backButton().isEnabled(), !sheet.nextButton().isHidden(),
            sheet.nextButton().isEnabled(), !sheet.finishButton().isHidden(),
            sheet.finishButton().isEnabled()};
  }
  ProbePage& page(int i) { return *pages[static_cast<std::size_t>(i)]; }

  ScriptedPrompts prompts;
  WizardSheet sheet{prompts};
  // Declared after the sheet and so destroyed before it. A widget that dies first leaves its
  // parent, while a dying parent would delete child pages that these pointers still own.
  std::vector<std::unique_ptr<ProbePage>> pages;
};

constexpr Buttons kFirst{false, true, true, false, false};
constexpr Buttons kMiddle{true, true, true, false, false};
// On the last page Finish takes the place of Next, but is still disabled.
constexpr Buttons kLast{true, false, false, true, false};
constexpr Buttons kOnly{false, false, false, true, false};

TEST_F(SheetTest, OnePageStartsWithFinishShownButDisabled) {
  makePages(1);
  EXPECT_EQ(sheet.ActivePage(), &page(0));
  EXPECT_EQ(buttons(), kOnly);
}

TEST_F(SheetTest, ButtonStatesFollowThePosition) {
  makePages(3);
  EXPECT_EQ(buttons(), kFirst);
  sheet.OnNext();
  EXPECT_EQ(sheet.ActivePage(), &page(1));
  EXPECT_EQ(buttons(), kMiddle);
  sheet.OnNext();
  EXPECT_EQ(sheet.ActivePage(), &page(2));
  EXPECT_EQ(buttons(), kLast);
  sheet.OnNext();  // nothing after the last page
  EXPECT_EQ(sheet.ActivePage(), &page(2));
  sheet.OnBack();
  EXPECT_EQ(buttons(), kMiddle);
  sheet.OnBack();
  EXPECT_EQ(buttons(), kFirst);
  sheet.OnBack();  // nothing before the first
  EXPECT_EQ(sheet.ActivePage(), &page(0));
  // Only the active page is shown; a page is built once, shown at every activation.
  EXPECT_TRUE(page(0).isVisible());
  EXPECT_FALSE(page(1).isVisible());
  EXPECT_EQ(page(1).inits, 1);
  // Once on the way forward and once on the way back from page 2.
  EXPECT_EQ(page(1).shown, 2);
}

TEST_F(SheetTest, RefusalsKeepTheActivePageAndTheButtons) {
  makePages(3);
  struct Case {
    const char* what;
    void (*arrange)(ProbePage& first, ProbePage& second);
    // Shows the order of the sheet's checks: the target is looked up and its page made before
    // CanLeave() is asked, so a failure in either leaves the count at 0.
    int leaveAskedOfFirst;
  };
  const Case cases[] = {
      {"NextTarget -1 stays without asking CanLeave",
       [](ProbePage& first, ProbePage&) { first.nextTarget = WizardPage::kStay; }, 0},
      {"a target no page has", [](ProbePage& first, ProbePage&) { first.nextTarget = 999; }, 0},
      {"the next page cannot be made", [](ProbePage&, ProbePage& second) { second.initOk = false; },
       0},
      // Made now, but the page before it will not go.
      {"CanLeave false", [](ProbePage& first, ProbePage&) { first.canLeave = false; }, 1},
  };
  for (const Case& c : cases) {
    ProbePage& first = page(0);
    ProbePage& second = page(1);
    // Undoes what the row before arranged. The order of the rows still matters: the last one
    // creates the second page, and a page already created would not run OnInitDialog() again to
    // fail.
    first.nextTarget = WizardPage::kNeighbour;
    first.canLeave = true;
    second.initOk = true;
    first.leaveAsked = 0;
    c.arrange(first, second);
    sheet.OnNext();
    EXPECT_EQ(sheet.ActivePage(), &first) << c.what;
    EXPECT_EQ(buttons(), kFirst) << c.what;
    EXPECT_EQ(first.leaveAsked, c.leaveAskedOfFirst) << c.what;
  }
}

TEST_F(SheetTest, TargetsJumpByPageKey) {
  makePages(3);
  page(0).nextTarget = 102;
  sheet.OnNext();
  EXPECT_EQ(sheet.ActivePage(), &page(2));
  EXPECT_EQ(buttons(), kLast);
  // Without a target, Back would go to the neighbour, page 1, and not to the page the user came
  // from.
  page(2).backTarget = 100;
  sheet.OnBack();
  EXPECT_EQ(sheet.ActivePage(), &page(0));
  EXPECT_EQ(buttons(), kFirst);
}

TEST_F(SheetTest, CancelIsRefusedByAnyCreatedPage) {
  makePages(3);
  sheet.OnNext();
  page(0).canCancel = false;  // created, but not the active page
  page(2).canCancel = false;  // never created: not asked
  sheet.OnCancel();
  EXPECT_TRUE(sheet.isVisible());
  page(0).canCancel = true;
  // Page 2 would still refuse, yet the sheet closes, which proves that it was not asked.
  sheet.OnCancel();
  EXPECT_FALSE(sheet.isVisible());
  EXPECT_EQ(sheet.result(), QDialog::Rejected);
}

TEST_F(SheetTest, FinishEndsWithItsResultUnlessTheActivePageStays) {
  makePages(1);
  page(0).canLeave = false;
  // Called directly, since the Finish button of a lone page starts disabled and a click on it
  // would do nothing.
  sheet.OnFinish();
  EXPECT_TRUE(sheet.isVisible());
  page(0).canLeave = true;
  sheet.OnFinish();
  EXPECT_EQ(sheet.result(), WizardSheet::kFinished);
}

TEST_F(SheetTest, PagesWithAHeaderSitUnderTheBand) {
  pages.push_back(std::make_unique<ProbePage>(100));
  pages.back()->header = false;
  sheet.AddPage(*pages.back(), 100);
  pages.push_back(std::make_unique<ProbePage>(101));
  sheet.AddPage(*pages.back(), 101);
  sheet.show();
  EXPECT_EQ(page(0).y(), 0);
  EXPECT_EQ(page(0).palette().color(QPalette::Window), QColor(Qt::white));
  // Moves to the page with a header, which must start below the band and not at 0 like the page
  // before it.
  sheet.OnNext();
  EXPECT_EQ(page(1).y(), WizardSheet::kHeaderHeight + 2);
  EXPECT_EQ(page(1).Title(), "Page 101");
  // The band is white and carries the title; with a headerless page active it is not painted.
  const QImage withBand = sheet.grab().toImage();
  EXPECT_EQ(withBand.pixelColor(5, 5), QColor(Qt::white));
}

}  // namespace
