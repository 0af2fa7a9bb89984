/*
 * Lets the user say what to convert: one file, or a folder with a choice of drawing types.
 * showSettings copies the settings record into members and controls, clicks then change the flag
 * members, and writeSettings sends the flags and the path back. The path edit has the last word on
 * the path: it is read afresh when the page is left and when it is stored.
 */
#include "wizard/InputFilePage.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include "app/IMGOpenDwg.h"
#include "wizard/PageIds.h"
#include "wizard/WizardPrompts.h"

InputFilePage::InputFilePage(CIMGOpenDwg& settings) : SettingsPage(page_id::kInputFile, settings) {}

void InputFilePage::buildControls() {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(24, 12, 24, 12);
  singleFileBox_ = new QCheckBox(tr("I only want to convert a single file"), this);
  subfolderBox_ = new QCheckBox(tr("Include subdirectory"), this);
  grid->addWidget(singleFileBox_, 0, 0, 1, 3);
  grid->addWidget(subfolderBox_, 1, 0, 1, 3);
  grid->addWidget(new QLabel(tr("Select a folder or file :"), this), 2, 0, 1, 3);
  pathEdit_ = new QLineEdit(this);
  auto* browse = new QPushButton(tr("&Browse"), this);
  grid->addWidget(pathEdit_, 3, 0, 1, 2);
  grid->addWidget(browse, 3, 2);
  grid->addWidget(new QLabel(tr("Input File Type"), this), 4, 0, 1, 3);
  dwgBox_ = new QCheckBox(tr("DWG Files"), this);
  dxfBox_ = new QCheckBox(tr("DXF Files"), this);
  dwfBox_ = new QCheckBox(tr("DWF Files"), this);
  grid->addWidget(dwgBox_, 5, 0);
  grid->addWidget(dxfBox_, 5, 1);
  grid->addWidget(dwfBox_, 5, 2);
  grid->setRowStretch(6, 1);
  // The flags are inverted, not read from the boxes: boxes and flags agree whenever shown.
  connect(singleFileBox_, &QCheckBox::clicked, this, [this] {
    singleFile_ = !singleFile_;
    applySingleFile();
  });
  connect(subfolderBox_, &QCheckBox::clicked, this,
          [this] { includeSubfolders_ = !includeSubfolders_; });
  connect(dwgBox_, &QCheckBox::clicked, this, [this] { dwg_ = !dwg_; });
  connect(dxfBox_, &QCheckBox::clicked, this, [this] { dxf_ = !dxf_; });
  connect(dwfBox_, &QCheckBox::clicked, this, [this] { dwf_ = !dwf_; });
  connect(browse, &QPushButton::clicked, this, &InputFilePage::OnBrowse);
}

void InputFilePage::SetHeaderTexts() {
  SetTitle(tr("Input Files (Setp 1/7)"));
  SetSubtitle(tr("Please select a folder or file to be converted"));
}

void InputFilePage::showSettings() {
  std::string folder;
  settings_.getInputSettings(singleFile_, includeSubfolders_, folder, dwg_, dxf_);
  // DWF is not among the values getInputSettings fills, so it is read, and in writeSettings
  // written, through the record's own member.
  dwf_ = settings_.DWF;
  inputPath_ = QString::fromStdString(folder);
  // setChecked does not emit clicked, so loading the boxes does not invert the flags. Each box
  // still has to be set from its flag, or the two would stay opposite: with the flag at 1 and the
  // box cleared, a click would check the box and turn the flag to 0.
  singleFileBox_->setChecked(singleFile_ != 0);
  subfolderBox_->setChecked(includeSubfolders_ != 0);
  dwgBox_->setChecked(dwg_ != 0);
  dxfBox_->setChecked(dxf_ != 0);
  dwfBox_->setChecked(dwf_ != 0);
  // No click handler has run, so the dependent boxes are brought into line here.
  applySingleFile();
  pathEdit_->setText(inputPath_);
}

// Subfolders and file types concern only a folder, so a single file disables their boxes. The
// flags behind them keep their values and are still stored.
void InputFilePage::applySingleFile() {
  for (QCheckBox* box : {subfolderBox_, dwgBox_, dxfBox_, dwfBox_}) box->setEnabled(!singleFile_);
}

void InputFilePage::OnBrowse() {
  QString chosen;
  // The same button opens a file chooser or a folder chooser; only the folder chooser is given the
  // current text of the edit.
  if (singleFile_) {
    chosen = prompts().openFile(this,
                                tr("Drawings (*.dwg *.dxf *.dwf)") + QStringLiteral(";;") +
                                    tr("(*.*)") + QStringLiteral(" (*)"),
                                QStringLiteral("dwg"));
  } else {
    chosen = prompts().chooseFolder(this, tr("Select the folder you want convert to:"),
                                    pathEdit_->text());
  }
  // An empty answer leaves the path that was typed or chosen before.
  if (chosen.isEmpty()) return;
  inputPath_ = chosen;
  pathEdit_->setText(chosen);
}

// Only an empty path holds the user on the page; whether the path exists is not tested at this
// point.
bool InputFilePage::readyToLeave() {
  inputPath_ = pathEdit_->text();
  if (!inputPath_.isEmpty()) return true;
  prompts().message(this,
                    tr("Please press \\\"Browse\\\" to select a file/folder to be converted!"));
  return false;
}

void InputFilePage::writeSettings() {
  // Typing in the edit does not change inputPath_, so the text is fetched before it is stored.
  inputPath_ = pathEdit_->text();
  settings_.setInputSettings(singleFile_, includeSubfolders_, inputPath_.toStdString(), dwg_, dxf_);
  settings_.DWF = dwf_;
}
