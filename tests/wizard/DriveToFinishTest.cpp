// A user's whole way through the wizard on a real drawing: every page shown (and photographed),
// the picture written by the real converter, then Finish.
#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include "ScriptedPrompts.h"
#include "app/KestrixApp.h"
#include "tests/support/Corpus.h"
#include "wizard/Color256Box.h"
#include "wizard/ConversionWizard.h"

namespace {

namespace fs = std::filesystem;

// Kept as test artifacts; KESTRIX_RENEW_SCREENSHOTS=1 also renews the README's copies.
void photograph(ConversionWizard& wizard, const QString& name) {
  QCoreApplication::processEvents();
  const QImage shot = wizard.grab().toImage();
  QDir().mkpath(KX_SCREENSHOT_DIR);
  ASSERT_TRUE(shot.save(QStringLiteral(KX_SCREENSHOT_DIR "/%1.png").arg(name)));
  if (qEnvironmentVariableIntValue("KESTRIX_RENEW_SCREENSHOTS") == 1) {
    ASSERT_TRUE(shot.save(QStringLiteral(KX_DOCS_SCREENSHOT_DIR "/%1.png").arg(name)));
  }
}

// The folder the pages show: links to the corpus drawing and fonts and an output folder, so
// the screenshots show a user's folder and not where this machine keeps its corpus.
// KESTRIX_SCREENSHOT_FOLDER names it when the README's copies are renewed (e.g.
// /home/user/drawings); else it is a temporary folder.
struct ShownFolder {
  QTemporaryDir temporary;
  fs::path root;
  fs::path drawing, fonts, output;

  ShownFolder() {
    const QString chosen = qEnvironmentVariable("KESTRIX_SCREENSHOT_FOLDER");
    root = chosen.isEmpty() ? fs::path(temporary.path().toStdString())
                            : fs::path(chosen.toStdString());
    drawing = root / "Line.dwg";
    fonts = root / "fonts";
    output = root / "pictures";
    std::error_code ignored;
    fs::create_directories(output, ignored);
    fs::remove(drawing, ignored);
    fs::remove(fonts, ignored);
    fs::create_symlink(kxtest::corpusDrawing("2018/Line.dwg"), drawing, ignored);
    fs::create_directory_symlink(kxtest::corpusFile("fonts"), fonts, ignored);
    fs::remove(output / "Line.png", ignored);
  }
};

TEST(DriveToFinishTest, ACorpusDrawingBecomesAPicture) {
  if (!fs::exists(kxtest::corpusDrawing("2018/Line.dwg")))
    GTEST_SKIP() << kxtest::noCorpusMessage();
  ShownFolder shown;
  ASSERT_TRUE(fs::is_regular_file(shown.drawing)) << shown.drawing;
  const fs::path drawing = shown.drawing;

  CKestrixApp app;
  app.InitInstance({});  // no switches: the kernel is up and the wizard is asked for
  ASSERT_TRUE(app.wizardRequested());
  ScriptedPrompts prompts;
  {
    ConversionWizard wizard(app.converter, app.converter, prompts, QString());
    wizard.show();
    ASSERT_EQ(wizard.ActivePage(), &wizard.welcomePage);
    photograph(wizard, "1-welcome");
    wizard.nextButton().click();

    InputFilePage& input = wizard.inputFilePage;
    ASSERT_EQ(wizard.ActivePage(), &input);
    input.singleFileBox().click();
    prompts.files.push_back(QString::fromStdString(drawing.string()));
    input.OnBrowse();
    photograph(wizard, "2-input-files");
    wizard.nextButton().click();

    ASSERT_EQ(wizard.ActivePage(), &wizard.inputAreaPage);
    photograph(wizard, "3-input-options");
    wizard.nextButton().click();

    OutFormatPage& format = wizard.outFormatPage;
    ASSERT_EQ(wizard.ActivePage(), &format);
    format.formatList().setCurrentIndex(OutFormatPage::kPng);
    emit format.formatList().activated(OutFormatPage::kPng);
    format.backgroundList().setCurrentIndex(OutFormatPage::kWhite);
    photograph(wizard, "4-output-options");
    wizard.nextButton().click();

    ASSERT_EQ(wizard.ActivePage(), &wizard.penSettingPage);
    wizard.penSettingPage.penList().topLevelItem(1)->setSelected(true);  // its swatch shows red
    photograph(wizard, "5-pen-widths");
    wizard.nextButton().click();

    ASSERT_EQ(wizard.ActivePage(), &wizard.fontSettingPage);
    prompts.folders.push_back(QString::fromStdString(shown.fonts.string()));
    wizard.fontSettingPage.OnAdd();
    photograph(wizard, "6-fonts");
    wizard.nextButton().click();

    ASSERT_EQ(wizard.ActivePage(), &wizard.outputFileNamePage);
    prompts.folders.push_back(QString::fromStdString(shown.output.string()));
    wizard.outputFileNamePage.OnBrowse();
    photograph(wizard, "7-output-folder");
    wizard.nextButton().click();

    WizardFinishPage& finish = wizard.finishPage;
    ASSERT_EQ(wizard.ActivePage(), &finish);
    EXPECT_FALSE(wizard.finishButton().isEnabled());
    finish.convertButton().click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !finish.isConverting(); }, 120000));
    photograph(wizard, "8-build");
    const fs::path picture = shown.output / "Line.png";
    EXPECT_TRUE(fs::exists(picture)) << finish.log().toPlainText().toStdString();
    EXPECT_GT(fs::file_size(picture), 100u);
    EXPECT_TRUE(finish.log().toPlainText().contains("converted in"));

    ASSERT_TRUE(wizard.finishButton().isEnabled());
    prompts.answers = {WizardPrompts::Answer::No};
    wizard.finishButton().click();
    EXPECT_EQ(prompts.questions, QStringList{"Save the configuration file?"});
    EXPECT_EQ(wizard.result(), WizardSheet::kFinished);
  }
  EXPECT_EQ(app.ExitInstance(), 0);
}

}  // namespace
