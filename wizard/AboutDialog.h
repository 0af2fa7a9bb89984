// The About box of the Help menu.
#pragma once

#include <QDialog>

class LinkLabel;
class WizardPrompts;

class AboutDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr const char* kMailAddress = "kestrix@localhost";
  static constexpr const char* kWebAddress = "https://kestrix.invalid/";

  // Links are handed to the desktop through prompts.
  explicit AboutDialog(WizardPrompts& prompts, QWidget* parent = nullptr);
  LinkLabel& mailLink() const { return *mail_; }
  LinkLabel& webLink() const { return *web_; }

 private:
  LinkLabel* mail_;
  LinkLabel* web_;
};
