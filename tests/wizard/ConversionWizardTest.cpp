// The conversion wizard: its pages' messages, the Help menu, saving on close, and a batch that
// runs while the window keeps working.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include "ScriptedPrompts.h"
#include "StandInConverter.h"
#include "app/IMGOpenDwg.h"
#include "wizard/ColorSwatch.h"
#include "wizard/ConversionWizard.h"
#include "wizard/MenuButton.h"

namespace {

namespace fs = std::filesystem;

class ConversionWizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp.isValid());
    settings.deriveOutputSize();
    wizard.show();
  }
  QString path(const QString& name) const { return temp.filePath(name); }
  void showFinishPage(const QString& outputFolder = {}) {
    wizard.ActivatePage(&wizard.outputFileNamePage);
    wizard.outputFileNamePage.folderEdit().setText(outputFolder.isNull() ? temp.path()
                                                                         : outputFolder);
    wizard.ActivatePage(&wizard.finishPage);
  }

  QTemporaryDir temp;
  CIMGOpenDwg settings;
  StandInConverter converter;
  ScriptedPrompts prompts;
  ConversionWizard wizard{settings, converter, prompts, QString()};
};

TEST_F(ConversionWizardTest, MissingInputIsReportedAndKeepsThePage) {
  const QString welcome =
      R"(Please press \"Browse\" to select a convert configuration file(*.kxc) first!)";
  const QString input = R"(Please press \"Browse\" to select a file/folder to be converted!)";
  const QString output = R"(Please press \"Browse\" to select a output folder !)";

  wizard.welcomePage.openExistingButton().click();
  wizard.OnNext();
  EXPECT_EQ(wizard.ActivePage(), &wizard.welcomePage);
  EXPECT_EQ(prompts.messages, QStringList{welcome});
  wizard.welcomePage.createNewButton().click();
  wizard.OnNext();
  ASSERT_EQ(wizard.ActivePage(), &wizard.inputFilePage);

  wizard.OnNext();
  EXPECT_EQ(wizard.ActivePage(), &wizard.inputFilePage);
  EXPECT_EQ(prompts.messages.back(), input);
  wizard.inputFilePage.pathEdit().setText(path("drawings"));
  wizard.OnNext();
  ASSERT_EQ(wizard.ActivePage(), &wizard.inputAreaPage);

  InputAreaPage& area = wizard.inputAreaPage;
  EXPECT_FALSE(area.layoutNameEdit().isEnabled());
  area.layoutList().setCurrentIndex(InputAreaPage::kLayoutByName);
  emit area.layoutList().activated(InputAreaPage::kLayoutByName);
  EXPECT_TRUE(area.layoutNameEdit().isEnabled());
  wizard.OnNext();
  EXPECT_EQ(prompts.messages.back(), "The layout name is empty !");
  EXPECT_EQ(wizard.ActivePage(), &area);
  area.layoutList().setCurrentIndex(0);
  emit area.layoutList().activated(0);
  EXPECT_FALSE(area.layoutNameEdit().isEnabled());
  wizard.OnNext();
  ASSERT_EQ(wizard.ActivePage(), &wizard.outFormatPage);

  wizard.ActivatePage(&wizard.outputFileNamePage);
  wizard.OnNext();
  EXPECT_EQ(prompts.messages.back(), output);
  EXPECT_EQ(wizard.ActivePage(), &wizard.outputFileNamePage);
}

TEST_F(ConversionWizardTest, SingleFileDisablesTheFolderChoices) {
  wizard.ActivatePage(&wizard.inputFilePage);
  InputFilePage& page = wizard.inputFilePage;
  EXPECT_TRUE(page.subfolderBox().isChecked());
  EXPECT_TRUE(page.dwgBox().isChecked());
  EXPECT_FALSE(page.dxfBox().isChecked());
  page.singleFileBox().click();
  for (QCheckBox* box : {&page.subfolderBox(), &page.dwgBox(), &page.dxfBox(), &page.dwfBox()})
    EXPECT_FALSE(box->isEnabled()) << box->text().toStdString();
  prompts.files.push_back(path("plan.dwg"));
  page.OnBrowse();
  EXPECT_EQ(prompts.openFileCalls, 1);  // a file, not a folder
  EXPECT_EQ(page.pathEdit().text(), path("plan.dwg"));
  page.singleFileBox().click();
  EXPECT_TRUE(page.dwgBox().isEnabled());
  prompts.folders.push_back(path("folder"));
  page.OnBrowse();
  EXPECT_EQ(prompts.folderPrompts.back(), "Select the folder you want convert to:");
}

TEST_F(ConversionWizardTest, ABrowsedConfigurationFillsThePages) {
  settings.ConverFolder = "/drawings/site";
  settings.DXF = 1;
  settings.SubFolder = 0;
  ASSERT_TRUE(settings.writeConfiguration(path("site.kxc").toStdString()));
  settings.ConverFolder.clear();
  settings.DXF = 0;
  settings.SubFolder = 1;

  prompts.files.push_back(path("site.kxc"));
  wizard.welcomePage.OnBrowse();
  wizard.OnNext();
  EXPECT_EQ(wizard.inputFilePage.pathEdit().text(), "/drawings/site");
  EXPECT_TRUE(wizard.inputFilePage.dxfBox().isChecked());
  EXPECT_FALSE(wizard.inputFilePage.subfolderBox().isChecked());
}

TEST_F(ConversionWizardTest, ATypedConfigurationPathIsReadBeforeItIsWrittenOver) {
  settings.ConverFolder = "/drawings/kept";
  ASSERT_TRUE(settings.writeConfiguration(path("typed.kxc").toStdString()));
  settings.ConverFolder.clear();
  wizard.welcomePage.openExistingButton().click();
  wizard.welcomePage.pathEdit().setText(path("typed.kxc"));
  wizard.OnNext();
  EXPECT_EQ(wizard.inputFilePage.pathEdit().text(), "/drawings/kept");
}

TEST_F(ConversionWizardTest, PenWidthsFollowTheSelection) {
  wizard.ActivatePage(&wizard.penSettingPage);
  PenSettingPage& page = wizard.penSettingPage;
  QTreeWidget& list = page.penList();
  EXPECT_EQ(list.topLevelItem(0)->text(1), "0.02");
  list.topLevelItem(7)->setSelected(true);
  EXPECT_EQ(page.swatch().colourIndex(), 7);
  list.clearSelection();
  list.topLevelItem(1)->setSelected(true);
  list.topLevelItem(5)->setSelected(true);
  page.OnWidthChosen(page.widthBox().findText("0.5"));
  EXPECT_EQ(list.topLevelItem(1)->text(1), "0.5");
  EXPECT_EQ(list.topLevelItem(5)->text(1), "0.5");
  page.widthBox().setEditText("0.7x");
  page.OnModify();
  EXPECT_EQ(list.topLevelItem(1)->text(1), "0.7x");
  EXPECT_EQ(list.topLevelItem(5)->text(1), "0.5");
  page.lineweightBox().click();
  EXPECT_FALSE(list.isEnabled());
  page.storeSettings();
  EXPECT_DOUBLE_EQ(settings.penWidth(1), 0.7);  // the leading number
  EXPECT_DOUBLE_EQ(settings.penWidth(5), 0.5);
  EXPECT_EQ(settings.useDefaultWidth(), 1);
  page.lineweightBox().click();
  EXPECT_TRUE(list.isEnabled());
}

TEST_F(ConversionWizardTest, FontFoldersGoFirstWithASlash) {
  wizard.ActivatePage(&wizard.fontSettingPage);
  FontSettingPage& page = wizard.fontSettingPage;
  for (const char* folder : {"/fonts/a", "/fonts/b/", "/"}) {
    prompts.folders.push_back(folder);
    page.OnAdd();
  }
  QTreeWidget& list = page.folderList();
  ASSERT_EQ(list.topLevelItemCount(), 3);
  EXPECT_EQ(list.topLevelItem(0)->text(0), "/");
  EXPECT_EQ(list.topLevelItem(1)->text(0), "/fonts/b/");
  EXPECT_EQ(list.topLevelItem(2)->text(0), "/fonts/a/");
  list.topLevelItem(0)->setSelected(true);
  list.topLevelItem(1)->setSelected(true);
  page.OnRemove();
  page.storeSettings();
  EXPECT_EQ(settings.fontFolders, std::vector<std::string>{"/fonts/a/"});
}

TEST_F(ConversionWizardTest, CancelBeforeTheFinishPageAsksNothing) {
  wizard.OnCancel();
  EXPECT_TRUE(prompts.questions.isEmpty());
  EXPECT_FALSE(wizard.isVisible());
}

TEST_F(ConversionWizardTest, ClosingAfterTheFinishPageSavesTheSettings) {
  showFinishPage();
  ASSERT_EQ(settings.finishPageReached, 1);
  EXPECT_FALSE(wizard.finishButton().isEnabled());

  prompts.answers = {WizardPrompts::Answer::Cancel};
  wizard.close();  // the close box asks as Cancel does
  EXPECT_EQ(prompts.questions, QStringList{"Save the configuration file?"});
  EXPECT_TRUE(wizard.isVisible());
  EXPECT_EQ(wizard.ActivePage(), &wizard.finishPage);

  prompts.answers = {WizardPrompts::Answer::Yes};  // and then the save dialog is cancelled
  wizard.OnCancel();
  EXPECT_EQ(prompts.saveFileCalls, 1);
  EXPECT_TRUE(wizard.isVisible());

  prompts.answers = {WizardPrompts::Answer::Yes};
  prompts.files.push_back(path("saved.kxc"));
  wizard.OnCancel();
  EXPECT_FALSE(wizard.isVisible());
  EXPECT_TRUE(fs::exists(path("saved.kxc").toStdString()));
}

TEST_F(ConversionWizardTest, AConfigurationPathIsOverwrittenWithoutAQuestion) {
  wizard.welcomePage.pathEdit().setText(path("given.kxc"));
  showFinishPage();
  wizard.OnCancel();
  EXPECT_TRUE(prompts.questions.isEmpty());
  EXPECT_FALSE(wizard.isVisible());
  EXPECT_TRUE(fs::exists(path("given.kxc").toStdString()));
}

// A drawing chosen as the configuration file by mistake was read as nothing and then written
// over when the wizard closed.
TEST_F(ConversionWizardTest, AFileThatIsNoSettingsFileIsNeverWrittenOver) {
  const std::string drawing = path("plan.dwg").toStdString();
  std::ofstream(drawing, std::ios::binary) << std::string("AC1032\0\0\x01", 9);
  const auto drawingSize = fs::file_size(drawing);
  const QString refusal = QString::fromStdString("The settings file " + drawing +
                                                 " holds binary data; it is not a settings file.");
  WelcomePage& welcome = wizard.welcomePage;
  welcome.openExistingButton().click();

  prompts.files.push_back(path("plan.dwg"));
  welcome.OnBrowse();  // refused: the path is not taken
  EXPECT_EQ(prompts.messages, QStringList{refusal});
  EXPECT_TRUE(welcome.pathEdit().text().isEmpty());

  for (const QString& typed : {path("plan.dwg"), temp.path()}) {  // a drawing, a folder
    prompts.messages.clear();
    welcome.pathEdit().setText(typed);
    wizard.OnNext();
    EXPECT_EQ(wizard.ActivePage(), &welcome) << typed.toStdString();
    EXPECT_EQ(prompts.messages.size(), 1) << typed.toStdString();
  }

  // Typed after the welcome page was left: closing asks where the settings go instead.
  welcome.pathEdit().setText(path("plan.dwg"));
  showFinishPage();
  prompts.messages.clear();
  prompts.answers = {WizardPrompts::Answer::Yes};
  prompts.files.push_back(path("chosen.kxc"));
  wizard.OnCancel();
  EXPECT_EQ(prompts.messages, QStringList{refusal});
  EXPECT_EQ(prompts.questions, QStringList{"Save the configuration file?"});
  EXPECT_FALSE(wizard.isVisible());
  EXPECT_EQ(fs::file_size(drawing), drawingSize);
  EXPECT_TRUE(fs::exists(path("chosen.kxc").toStdString()));
}

TEST_F(ConversionWizardTest, HelpMenuAndF1OpenTheHelpPage) {
  const QList<QAction*> items = wizard.helpButton().popupMenu().actions();
  ASSERT_GE(items.size(), 2);
  EXPECT_EQ(items[0]->text(), "&Help");
  EXPECT_EQ(items[1]->text(), "&About");

  items[0]->trigger();  // this wizard was given no help page
  EXPECT_TRUE(prompts.opened.empty());
  EXPECT_EQ(prompts.messages.size(), 1);

  const QString help = path("help.html");
  std::ofstream(help.toStdString()) << "<html></html>";
  ConversionWizard withHelp(settings, converter, prompts, help);
  withHelp.show();
  withHelp.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&withHelp));
  QTest::keyClick(&withHelp.welcomePage.pathEdit(), Qt::Key_F1);
  ASSERT_EQ(prompts.opened.size(), 1u);
  EXPECT_EQ(prompts.opened[0], QUrl::fromLocalFile(help));
}

TEST_F(ConversionWizardTest, OpenOutputFolderChecksTheFolder) {
  showFinishPage();
  wizard.finishPage.OnOpenOutputFolder();
  ASSERT_EQ(prompts.opened.size(), 1u);
  EXPECT_EQ(prompts.opened[0], QUrl::fromLocalFile(temp.path()));
  showFinishPage(path("not-there"));
  wizard.finishPage.OnOpenOutputFolder();
  EXPECT_EQ(prompts.opened.size(), 1u);
  EXPECT_EQ(prompts.messages.size(), 1);
}

TEST_F(ConversionWizardTest, AFolderWithoutDrawingsIsLoggedAndTheBatchEnds) {
  settings.ConvertType = 0;
  settings.ConverFolder = temp.path().toStdString();
  showFinishPage();
  WizardFinishPage& page = wizard.finishPage;
  page.convertButton().click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !page.isConverting(); }, 5000));
  EXPECT_EQ(page.log().toPlainText(), "No files to convert!");
  EXPECT_EQ(page.statusLine().text(), "Conversion done");
  EXPECT_TRUE(wizard.finishButton().isEnabled());
  EXPECT_EQ(converter.started, 0);
}

// Every drawing used to be read and drawn, then fail at its save, when the folder (from a
// configuration file) was not there.
TEST_F(ConversionWizardTest, AMissingOutputFolderIsMadeOrTheBatchDoesNotStart) {
  const fs::path root(temp.path().toStdString());
  std::ofstream(root / "plan.dwg") << "x";
  std::ofstream(root / "a-file") << "x";
  settings.ConvertType = 1;
  settings.ConverFolder = (root / "plan.dwg").string();
  WizardFinishPage& page = wizard.finishPage;

  showFinishPage(path("new/pictures"));
  page.convertButton().click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !page.isConverting(); }, 5000));
  EXPECT_TRUE(fs::is_regular_file(root / "new/pictures/plan.png"));
  EXPECT_TRUE(prompts.messages.isEmpty());

  showFinishPage(path("a-file/pictures"));
  page.convertButton().click();
  EXPECT_FALSE(page.isConverting());
  EXPECT_EQ(converter.started, 1);
  ASSERT_EQ(prompts.messages.size(), 1);
  EXPECT_TRUE(prompts.messages[0].startsWith("Cannot make the output folder " +
                                             path("a-file/pictures") + ": "))
      << prompts.messages[0].toStdString();
  EXPECT_EQ(page.statusLine().text(), prompts.messages[0]);
  EXPECT_TRUE(page.convertButton().isEnabled());
}

TEST_F(ConversionWizardTest, StopEndsTheBatchAfterTheCurrentDrawing) {
  const fs::path drawings = fs::path(temp.path().toStdString()) / "drawings";
  fs::create_directories(drawings);
  for (const char* name : {"a.dwg", "b.dwg", "c.dwg"}) std::ofstream(drawings / name) << "x";
  settings.ConverFolder = drawings.string();
  settings.ConvertType = 0;
  settings.OutputFolder = temp.path().toStdString();
  converter.holdEach = true;

  showFinishPage();
  WizardFinishPage& page = wizard.finishPage;
  page.convertButton().click();
  ASSERT_TRUE(QTest::qWaitFor([&] { return converter.started == 1; }, 5000));
  // The drawing is held on the worker thread, and the window still answers.
  EXPECT_TRUE(page.isConverting());
  EXPECT_FALSE(page.convertButton().isEnabled());
  EXPECT_FALSE(wizard.backButton().isEnabled());
  QTest::qWait(50);
  EXPECT_EQ(page.progressBar().maximum(), 3);
  wizard.OnCancel();  // Cancel while converting stops the batch; the wizard stays
  EXPECT_TRUE(wizard.isVisible());
  converter.releaseOne();
  ASSERT_TRUE(QTest::qWaitFor([&] { return !page.isConverting(); }, 5000));
  EXPECT_EQ(converter.convertedSoFar().size(), 1u);
  EXPECT_EQ(converter.started, 1);
  EXPECT_TRUE(page.log().toPlainText().contains("Conversion stopped: 2 drawing(s) not converted."));
  EXPECT_EQ(page.progressBar().value(), 1);  // of 3: not a full bar
  EXPECT_TRUE(wizard.finishButton().isEnabled());
  EXPECT_TRUE(page.convertButton().isEnabled());
}

}  // namespace

namespace {

// The page area had a fixed size in pixels: with a larger desktop font the pages' lists and
// texts were cut off.
TEST(ConversionWizardFontTest, ALargerFontGrowsThePagesInsteadOfCuttingTheirTexts) {
  const QFont usual = QApplication::font();
  QFont larger = usual;
  larger.setPointSizeF(usual.pointSizeF() * 1.5);
  QApplication::setFont(larger);
  {
    CIMGOpenDwg settings;
    settings.deriveOutputSize();
    StandInConverter converter;
    ScriptedPrompts prompts;
    ConversionWizard wizard{settings, converter, prompts, QString()};
    wizard.show();
    wizard.ActivatePage(&wizard.outFormatPage);
    wizard.ActivatePage(&wizard.outputFileNamePage);
    QCoreApplication::processEvents();
    const QWidget* shown[] = {&wizard.outFormatPage.formatList(),
                              &wizard.outFormatPage.colourDepthList(),
                              &wizard.outputFileNamePage.postfixButton()};
    for (const QWidget* control : shown) {
      EXPECT_GE(control->width(), control->sizeHint().width())
          << control->metaObject()->className();
    }
  }
  QApplication::setFont(usual);
}

}  // namespace
