// The question for the password of a protected drawing. The password is held only until the
// caller takes it, and is never written anywhere.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;

class PasswordDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kMaxLength = 259;

  explicit PasswordDialog(QWidget* parent = nullptr);
  ~PasswordDialog() override;

  void setFileName(const QString& fileName);
  QString fileNameShown() const;
  // Upper case, as drawing passwords are compared; empty after Cancel.
  QString password() const { return password_; }
  QLineEdit& passwordEdit() const { return *edit_; }

 public slots:
  void accept() override;

 private:
  QLabel* fileName_;
  QLineEdit* edit_;
  QString password_;
};
