/*
 * Moves the area and layout choices between the settings record and the controls. A choice in
 * either list goes to its index member at once, while the edits are read later, when the page is
 * exchanged, left or stored. The layout name matters only for the layout chosen by name, and
 * applyLayoutChoice enables its edit just for that choice.
 */
#include "wizard/InputAreaPage.h"
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include "app/IMGOpenDwg.h"
#include "wizard/PageExchange.h"
#include "wizard/PageIds.h"
#include "wizard/WizardPrompts.h"

InputAreaPage::InputAreaPage(CIMGOpenDwg& settings) : SettingsPage(page_id::kInputArea, settings) {}

void InputAreaPage::buildControls() {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(24, 12, 24, 12);
  grid->addWidget(new QLabel(tr("Area"), this), 0, 0);
  areaList_ = new QComboBox(this);
  areaList_->addItems({tr("Zoom Extents"), tr("Last saved view"), tr("Zoom All")});
  grid->addWidget(areaList_, 0, 1);
  grid->addWidget(new QLabel(tr("Layout"), this), 1, 0);
  layoutList_ = new QComboBox(this);
  // The position in this list is the layout number handed to the settings. kLayoutByName, 3, is
  // the fourth item, so reordering the items would change what a stored number means.
  layoutList_->addItems({tr("Model space"), tr("Paper space"), tr("Active layout"),
                         tr("Output by Layout Name"), tr("All Layout")});
  grid->addWidget(layoutList_, 1, 1);
  layoutNameLabel_ = new QLabel(tr("Layout Name"), this);
  layoutNameEdit_ = new QLineEdit(this);
  grid->addWidget(layoutNameLabel_, 2, 0);
  grid->addWidget(layoutNameEdit_, 2, 1);
  // The qualities are kept and written back; the page does not show them.
  arcQualityEdit_ = new QLineEdit(this);
  edgeQualityEdit_ = new QLineEdit(this);
  arcQualityEdit_->hide();
  edgeQualityEdit_->hide();
  grid->setColumnStretch(1, 1);
  grid->setRowStretch(3, 1);
  connect(areaList_, &QComboBox::activated, this, [this](int index) { areaIndex_ = index; });
  connect(layoutList_, &QComboBox::activated, this, [this](int index) {
    layoutIndex_ = index;
    applyLayoutChoice();
  });
}

void InputAreaPage::SetHeaderTexts() {
  SetTitle(tr("Input options (Step 2/7)"));
  SetSubtitle(tr("Please select layout and zoom options"));
}

void InputAreaPage::showSettings() {
  std::string name;
  settings_.getAreaSettings(areaIndex_, layoutIndex_, name);
  layoutName_ = QString::fromStdString(name);
  settings_.getQualities(arcQuality_, edgeQuality_);
  areaList_->setCurrentIndex(areaIndex_);
  layoutList_->setCurrentIndex(layoutIndex_);
  // setCurrentIndex does not emit activated, so the handler that enables the name edit has not run
  // and the call is needed here.
  applyLayoutChoice();
  arcQualityEdit_->setText(QString::number(arcQuality_));
  edgeQualityEdit_->setText(QString::number(edgeQuality_));
  layoutNameEdit_->setText(layoutName_);
}

void InputAreaPage::applyLayoutChoice() {
  layoutNameEdit_->setEnabled(layoutIndex_ == kLayoutByName);
  layoutNameLabel_->setEnabled(layoutIndex_ == kLayoutByName);
}

// The qualities are read in turn, and the first one out of range ends the exchange. With 20 and
// 2000, arcQuality_ becomes 20, edgeQuality_ keeps its old value and the layout name is not read.
bool InputAreaPage::exchangeFromControls() {
  for (auto [edit, value] :
       {std::pair{arcQualityEdit_, &arcQuality_}, std::pair{edgeQualityEdit_, &edgeQuality_}}) {
    const auto quality = integerIn(*edit, 1, 1000);
    if (!quality) {
      prompts().message(this, integerRangeMessage(1, 1000));
      return false;
    }
    *value = *quality;
  }
  layoutName_ = layoutNameEdit_->text();
  return true;
}

bool InputAreaPage::readyToLeave() {
  exchangeFromControls();
  // Read here as well, because the exchange returns before it gets to the name when a quality is
  // out of range.
  layoutName_ = layoutNameEdit_->text();
  if (layoutIndex_ != kLayoutByName || !layoutName_.isEmpty()) return true;
  prompts().message(this, tr("The layout name is empty !"));
  return false;
}

// The indices and qualities come from the members, the name straight from its edit, so text typed
// since the last exchange is stored too.
void InputAreaPage::writeSettings() {
  layoutName_ = layoutNameEdit_->text();
  settings_.setAreaType(areaIndex_);
  settings_.setLayoutChoice(layoutIndex_, layoutName_.toStdString());
  settings_.setQualities(arcQuality_, edgeQuality_);
}
