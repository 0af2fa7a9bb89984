// The seven-step conversion wizard the program opens when it is started without switches: the
// eight pages, the Help menu, and saving the configuration file when it closes.
#pragma once

#include <QString>
#include "wizard/FontSettingPage.h"
#include "wizard/InputAreaPage.h"
#include "wizard/InputFilePage.h"
#include "wizard/OutFormatPage.h"
#include "wizard/OutputFileNamePage.h"
#include "wizard/PenSettingPage.h"
#include "wizard/WelcomePage.h"
#include "wizard/WizardFinishPage.h"
#include "wizard/WizardSheet.h"

class CIMGOpenDwg;
class DrawingConverter;
class MenuButton;

class ConversionWizard : public WizardSheet {
  Q_OBJECT

 public:
  // Commands of the Help menu.
  static constexpr int kHelpCommand = 110;
  static constexpr int kAboutCommand = 108;

  // The batch converts with converter and reads every setting from settings; helpFile is the
  // page F1 and the Help menu open.
  ConversionWizard(CIMGOpenDwg& settings, DrawingConverter& converter, WizardPrompts& prompts,
                   const QString& helpFile);
  ~ConversionWizard() override;

  bool OnInitDialog() override;
  void OnCancel() override;
  void OnFinish() override;
  // Whether the wizard may close: after the finish page was shown this saves the settings to
  // the configuration file, asking for a path when the welcome page has none.
  bool ConfirmClose();
  void EnableFinishButton(bool enable);
  void OnHelpCommand();
  void OnAboutCommand();
  // Every page into the settings record, in page order.
  void gatherPages();

  WelcomePage welcomePage;
  InputFilePage inputFilePage;
  InputAreaPage inputAreaPage;
  OutFormatPage outFormatPage;
  PenSettingPage penSettingPage;
  FontSettingPage fontSettingPage;
  OutputFileNamePage outputFileNamePage;
  WizardFinishPage finishPage;

  MenuButton& helpButton() const { return *helpButton_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void done(int result) override;

 private:
  CIMGOpenDwg& settings_;
  QString helpFile_;
  MenuButton* helpButton_;
  bool closing_ = false;  // ConfirmClose has answered for this close
};
