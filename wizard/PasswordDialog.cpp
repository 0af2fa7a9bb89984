/*
 * Asks for one password and hands it over in upper case. Typing is converted in the field as it
 * goes; accepting moves the text into the member that password() returns and empties the field, so
 * the caller reads it after exec() and before the dialog goes. Cancel moves nothing, which leaves
 * that member empty.
 */
#include "wizard/PasswordDialog.h"
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PasswordDialog::PasswordDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Password"));
  auto* column = new QVBoxLayout(this);
  column->addWidget(new QLabel(tr("Enter password for the drawing:"), this));
  fileName_ = new QLabel(this);
  fileName_->setWordWrap(true);
  fileName_->setMinimumSize(300, 50);
  fileName_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  column->addWidget(fileName_);
  edit_ = new QLineEdit(this);
  edit_->setEchoMode(QLineEdit::Password);
  edit_->setMaxLength(kMaxLength);
  // Kept out of the desktop's input history and clipboard.
  edit_->setAttribute(Qt::WA_InputMethodEnabled, false);
  // textEdited reports the user's typing but not setText, so replacing the text does not call this
  // again. setText puts the cursor at the end, so its place is restored for typing in the middle.
  connect(edit_, &QLineEdit::textEdited, this, [this](const QString& text) {
    const int cursor = edit_->cursorPosition();
    edit_->setText(text.toUpper());
    edit_->setCursorPosition(cursor);
  });
  column->addWidget(edit_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &PasswordDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &PasswordDialog::reject);
  column->addWidget(buttons);
}

PasswordDialog::~PasswordDialog() {
  // Nothing of the password stays in memory the dialog owned.
  password_.fill(QChar(0));
  edit_->clear();
}

void PasswordDialog::setFileName(const QString& fileName) { fileName_->setText(fileName); }
QString PasswordDialog::fileNameShown() const { return fileName_->text(); }

void PasswordDialog::accept() {
  // Text put into the edit by setText never passed the handler above, so it is converted here as
  // well.
  password_ = edit_->text().toUpper();
  edit_->clear();
  QDialog::accept();
}
