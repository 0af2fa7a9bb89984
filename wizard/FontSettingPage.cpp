/*
 * Lets the user edit the list of SHX font folders. showSettings fills the list from the settings
 * record, Add and Remove change only the rows on screen, and writeSettings reads the rows back
 * from top to bottom. The list widget itself thus holds the edited state, and its row order is the
 * order handed to the settings.
 */
#include "wizard/FontSettingPage.h"
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include "app/IMGOpenDwg.h"
#include "wizard/PageIds.h"
#include "wizard/WizardPrompts.h"

FontSettingPage::FontSettingPage(CIMGOpenDwg& settings)
    : SettingsPage(page_id::kFontSetting, settings) {}

void FontSettingPage::buildControls() {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(24, 8, 24, 8);
  grid->addWidget(new QLabel(tr("Shx fonts directories:"), this), 0, 0);
  folderList_ = new QTreeWidget(this);
  folderList_->setRootIsDecorated(false);
  folderList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  folderList_->setHeaderLabels({tr("SHX fonts directories")});
  grid->addWidget(folderList_, 1, 0, 3, 1);
  auto* add = new QPushButton(tr("Add"), this);
  auto* remove = new QPushButton(tr("Remove"), this);
  grid->addWidget(add, 1, 1);
  grid->addWidget(remove, 2, 1);
  trueTypeBox_ = new QCheckBox(tr("Use true type fonts"), this);
  // The box is hidden, yet its flag still travels from showSettings to writeSettings, so the
  // stored value is kept.
  trueTypeBox_->hide();
  grid->setRowStretch(3, 1);
  grid->setColumnStretch(0, 1);
  connect(add, &QPushButton::clicked, this, &FontSettingPage::OnAdd);
  connect(remove, &QPushButton::clicked, this, &FontSettingPage::OnRemove);
  connect(trueTypeBox_, &QCheckBox::clicked, this, [this] { useTrueType_ = !useTrueType_; });
}

void FontSettingPage::SetHeaderTexts() {
  SetTitle(tr("Font Path (Step 5/7)"));
  SetSubtitle(tr("Please add shx font path"));
}

void FontSettingPage::showSettings() {
  folderList_->clear();
  std::vector<std::string> folders;
  settings_.getFontSettings(folders, useTrueType_);
  for (const std::string& folder : folders) {
    folderList_->addTopLevelItem(new QTreeWidgetItem(QStringList{QString::fromStdString(folder)}));
  }
  trueTypeBox_->setChecked(useTrueType_ != 0);
}

void FontSettingPage::OnAdd() {
  QString folder = prompts().chooseFolder(this, tr("SHX fonts directories"), QString());
  if (folder.isEmpty()) return;
  // Chosen folders are listed with a trailing slash: /fonts becomes /fonts/, while / stays as it
  // is.
  if (!folder.endsWith('/')) folder += '/';
  folderList_->insertTopLevelItem(0, new QTreeWidgetItem(QStringList{folder}));
}

// Deleting a QTreeWidgetItem also takes it out of its tree. selectedItems() returns a list of its
// own, which the removals do not disturb; with no selection nothing happens.
void FontSettingPage::OnRemove() { qDeleteAll(folderList_->selectedItems()); }

void FontSettingPage::writeSettings() {
  std::vector<std::string> folders;
  for (int i = 0; i < folderList_->topLevelItemCount(); ++i) {
    folders.push_back(folderList_->topLevelItem(i)->text(0).toStdString());
  }
  settings_.setFontSettings(folders, useTrueType_);
}
