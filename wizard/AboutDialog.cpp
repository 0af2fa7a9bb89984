/*
 * Builds the About box in one constructor: a picture, version lines and two links laid out in a
 * grid, with an OK button that closes the dialog. A chosen link leaves its label as a URL and goes
 * to the prompts object, so the dialog opens nothing itself.
 */
#include "wizard/AboutDialog.h"
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include "app/Version.h"
#include "wizard/LinkLabel.h"
#include "wizard/WizardPrompts.h"

AboutDialog::AboutDialog(WizardPrompts& prompts, QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("About Kestrix 2018"));
  auto* grid = new QGridLayout(this);
  auto* picture = new QLabel(this);
  picture->setPixmap(QPixmap(QStringLiteral(":/wizard/header.png")));
  // The picture spans rows 0 to 3 of column 0, beside the two text lines and the two links.
  grid->addWidget(picture, 0, 0, 4, 1, Qt::AlignTop);
  grid->addWidget(new QLabel(QStringLiteral("Kestrix Converter Version 3.99"), this), 0, 1);
  grid->addWidget(
      new QLabel(
          tr("Drawings to pictures, build %1").arg(QString::fromLatin1(kx::programVersion())),
          this),
      1, 1);
  mail_ = new LinkLabel(QString::fromLatin1(kMailAddress), this);
  web_ = new LinkLabel(QString::fromLatin1(kWebAddress), this);
  for (LinkLabel* link : {mail_, web_}) {
    link->setTextColour(QColor(0, 0, 255)).setUnderline(true).setLinkCursor(Qt::PointingHandCursor);
    // The lambda holds a reference to prompts, so prompts must outlive the dialog.
    connect(link, &LinkLabel::linkChosen, this,
            [&prompts](const QUrl& url) { prompts.openUrl(url); });
  }
  mail_->makeMailLink(true, false);
  web_->makeWebLink(true, false);
  grid->addWidget(mail_, 2, 1);
  grid->addWidget(web_, 3, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  grid->addWidget(buttons, 0, 2, Qt::AlignTop);
}
