/*
 * Lets the user start a new configuration or name an existing file, which is loaded into the
 * shared settings record. A path comes from Browse or from typing, and either way it must pass the
 * same check before it is read. readPath_ remembers the last path read, so that Next does not load
 * the same file twice. Next goes on with an accepted path, or without one when a new configuration
 * is chosen.
 */
#include "wizard/WelcomePage.h"
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include "app/IMGOpenDwg.h"
#include "app/SettingsFileCheck.h"
#include "wizard/PageIds.h"
#include "wizard/WizardPrompts.h"

QString configurationFilter() {
  return QObject::tr("Covert Configuration file (*.kxc)") + QStringLiteral(";;") +
         QObject::tr("All Files (*)");
}

QString configurationFileRefusal(const QString& path) {
  const std::string file = path.toStdString();
  QString problem = QString::fromStdString(
      kx::config::settingsFileProblem(file, kx::config::checkSettingsFile(file)));
  // An empty text means the path is acceptable; returning here also keeps problem[0] from being
  // used on an empty string. Other texts are made into a sentence: "not a file" would become "Not
  // a file."
  if (problem.isEmpty()) return problem;
  problem[0] = problem[0].toUpper();
  return problem + '.';
}

WelcomePage::WelcomePage(CIMGOpenDwg& settings)
    : WizardPage(page_id::kWelcome), settings_(settings) {}

bool WelcomePage::OnInitDialog() {
  SetHasHeader(false);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 12, 0);
  auto* picture = new QLabel(this);
  picture->setPixmap(QPixmap(QStringLiteral(":/wizard/welcome.png")));
  picture->setAlignment(Qt::AlignTop);
  row->addWidget(picture);
  auto* column = new QVBoxLayout;
  row->addLayout(column, 1);
  auto* welcome = new QLabel(tr("Welcome To Use Brevane Kestrix Converter 2018"), this);
  QFont large = welcome->font();
  large.setPointSize(large.pointSize() + 4);
  large.setBold(true);
  welcome->setFont(large);
  welcome->setWordWrap(true);
  column->addWidget(welcome);
  for (const QString& text :
       {tr("This wizard will guide you to convert dwg/dxf files to bmp, jpg, tif, gif,png files."),
        tr("* Start converting DWG/DXF to image files:\nA configuration file (*.kxc) will record "
           "your settings, please choose to create a new configuration file, or open up an "
           "previously saved configuration file.")}) {
    auto* label = new QLabel(text, this);
    label->setWordWrap(true);
    column->addWidget(label);
  }
  auto* group = new QGroupBox(this);
  auto* inGroup = new QVBoxLayout(group);
  // Radio buttons with the same parent exclude each other, so both belong to the group box.
  createNewButton_ = new QRadioButton(tr("Create new configuration"), group);
  openExistingButton_ = new QRadioButton(tr("Open an existing configuration file(*.kxc)"), group);
  inGroup->addWidget(createNewButton_);
  inGroup->addWidget(openExistingButton_);
  auto* pathRow = new QHBoxLayout;
  pathEdit_ = new QLineEdit(group);
  auto* browse = new QPushButton(tr("&Browse"), group);
  pathRow->addWidget(pathEdit_, 1);
  pathRow->addWidget(browse);
  inGroup->addLayout(pathRow);
  column->addWidget(group);
  column->addStretch(1);
  connect(createNewButton_, &QRadioButton::clicked, this, [this] { createNew_ = true; });
  connect(openExistingButton_, &QRadioButton::clicked, this, [this] { createNew_ = false; });
  connect(browse, &QPushButton::clicked, this, &WelcomePage::OnBrowse);
  createNewButton_->setChecked(true);
  // setChecked does not emit clicked, so the handlers above do not run for the initial choice and
  // the flag is set by hand.
  createNew_ = true;
  return true;
}

void WelcomePage::exchangeFromControls() { configurationPath_ = pathEdit_->text(); }

void WelcomePage::OnBrowse() {
  const QString path = prompts().openFile(this, configurationFilter(), QStringLiteral("kxc"));
  // An empty or refused path leaves the edit, the stored path and the settings as they were.
  if (path.isEmpty() || !acceptConfigurationPath(path)) return;
  configurationPath_ = path;
  pathEdit_->setText(path);
  readConfiguration();
}

// Works on configurationPath_, so a caller sets that first.
void WelcomePage::readConfiguration() {
  settings_.readConfiguration(configurationPath_.toStdString());
  readPath_ = configurationPath_;
}

bool WelcomePage::acceptConfigurationPath(const QString& path) {
  const QString refusal = configurationFileRefusal(path);
  if (refusal.isEmpty()) return true;
  prompts().message(this, refusal);
  return false;
}

int WelcomePage::NextTarget() {
  // The edit has the last word: a path altered by hand after browsing replaces the browsed one.
  exchangeFromControls();
  if (!configurationPath_.isEmpty() && !acceptConfigurationPath(configurationPath_)) return kStay;
  // A typed path to an existing file is read as a browsed one is: closing the wizard writes
  // the settings back to this path, which would otherwise replace the file's settings with
  // whatever the pages held.
  if (!configurationPath_.isEmpty() && configurationPath_ != readPath_ &&
      QFileInfo(configurationPath_).isFile()) {
    // After browsing to a.kxc both paths are equal and this is skipped; changing the edit to an
    // existing b.kxc makes them differ, and b.kxc is read. Coming back here and pressing Next
    // again with the same path therefore keeps the values stored by later pages instead of
    // reloading the file over them.
    readConfiguration();
  }
  // A path is enough whichever button is selected; without one, only a new configuration may go
  // on.
  if (!configurationPath_.isEmpty() || createNew_) return kNeighbour;
  prompts().message(this, tr("Please press \\\"Browse\\\" to select a convert configuration "
                             "file(*.kxc) first!"));
  return kStay;
}
