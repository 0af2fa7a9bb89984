/*
 * Asks for the output folder and for how output files are named. showSettings loads both values
 * into the members and widgets, OnBrowse replaces the folder, and the radio buttons set the naming
 * option as they are clicked. readyToLeave refuses to go on without a folder, and writeSettings
 * stores the result.
 */
#include "wizard/OutputFileNamePage.h"
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include "app/IMGOpenDwg.h"
#include "wizard/PageIds.h"
#include "wizard/ReadOnlyEdit.h"
#include "wizard/WizardPrompts.h"

OutputFileNamePage::OutputFileNamePage(CIMGOpenDwg& settings)
    : SettingsPage(page_id::kOutputFileName, settings) {}

void OutputFileNamePage::buildControls() {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(24, 12, 24, 12);
  grid->addWidget(new QLabel(tr("Output Folder:"), this), 0, 0, 1, 2);
  folderEdit_ = new QLineEdit(this);
  setEditReadOnly(*folderEdit_, true);  // the folder comes from Browse
  auto* browse = new QPushButton(tr("&Browse"), this);
  grid->addWidget(folderEdit_, 1, 0);
  grid->addWidget(browse, 1, 1);
  grid->addWidget(new QLabel(tr("Output File Name:"), this), 2, 0, 1, 2);
  // Both radio buttons have the page as parent, which makes Qt treat them as one exclusive group.
  sameNameButton_ = new QRadioButton(tr("Same as the drawing name with diffrent extension name\n "
                                        "e.g.  drawing1.dwg -->drawing1.jpg"),
                                     this);
  postfixButton_ = new QRadioButton(
      tr("Drawing name plus a postfix. e.g. drawing.dwg -->drawing120x80.gif"), this);
  grid->addWidget(sameNameButton_, 3, 0, 1, 2);
  grid->addWidget(postfixButton_, 4, 0, 1, 2);
  grid->setRowStretch(5, 1);
  grid->setColumnStretch(0, 1);
  // The numbers are the stored values: 0 for the drawing's name, 1 for the name with a postfix.
  // clicked is not emitted by setChecked, so showing the page leaves the option alone.
  connect(sameNameButton_, &QRadioButton::clicked, this, [this] { namingOption_ = 0; });
  connect(postfixButton_, &QRadioButton::clicked, this, [this] { namingOption_ = 1; });
  connect(browse, &QPushButton::clicked, this, &OutputFileNamePage::OnBrowse);
}

void OutputFileNamePage::SetHeaderTexts() {
  SetTitle(tr("Output Folder (Step 6/7)"));
  SetSubtitle(tr("Please select a folder for output files"));
}

void OutputFileNamePage::showSettings() {
  std::string folder;
  settings_.getOutputName(folder, namingOption_);
  outputFolder_ = QString::fromStdString(folder);
  (namingOption_ != 0 ? postfixButton_ : sameNameButton_)->setChecked(true);
  folderEdit_->setText(outputFolder_);
}

void OutputFileNamePage::OnBrowse() {
  const QString folder = prompts().chooseFolder(this, tr("Output directories:"), outputFolder_);
  // An empty answer means no folder was chosen, and the former one stays.
  if (folder.isEmpty()) return;
  outputFolder_ = folder;
  folderEdit_->setText(folder);
}

bool OutputFileNamePage::readyToLeave() {
  // The edit is what the user sees, so its text is what gets tested and, in writeSettings, stored.
  outputFolder_ = folderEdit_->text();
  if (!outputFolder_.isEmpty()) return true;
  prompts().message(this, tr("Please press \\\"Browse\\\" to select a output folder !"));
  return false;
}

void OutputFileNamePage::writeSettings() {
  outputFolder_ = folderEdit_->text();
  settings_.setOutputName(outputFolder_.toStdString(), namingOption_);
}
