// The wizard's modal questions: message boxes, file and folder choosers, and handing a link or
// folder to the desktop. The wizard asks through this object so that a test can answer for the
// user; the program uses QtWizardPrompts.
#pragma once

#include <QString>
#include <QUrl>

class QWidget;

class WizardPrompts {
 public:
  enum class Answer { Yes, No, Cancel };

  virtual ~WizardPrompts() = default;
  // A message box with an OK button.
  virtual void message(QWidget* owner, const QString& text) = 0;
  virtual Answer askYesNoCancel(QWidget* owner, const QString& text, const QString& caption) = 0;
  // The chosen path, or empty when the user cancelled. filter uses Qt's ";;" form.
  virtual QString openFile(QWidget* owner, const QString& filter, const QString& suffix) = 0;
  virtual QString saveFile(QWidget* owner, const QString& filter, const QString& suffix) = 0;
  // A file-system folder, or empty when the user cancelled.
  virtual QString chooseFolder(QWidget* owner, const QString& prompt,
                               const QString& initialFolder) = 0;
  // Hands the link, page or folder to the desktop; false when nothing could open it.
  virtual bool openUrl(const QUrl& url) = 0;
};

// The real dialogs of the desktop.
class QtWizardPrompts : public WizardPrompts {
 public:
  void message(QWidget* owner, const QString& text) override;
  Answer askYesNoCancel(QWidget* owner, const QString& text, const QString& caption) override;
  QString openFile(QWidget* owner, const QString& filter, const QString& suffix) override;
  QString saveFile(QWidget* owner, const QString& filter, const QString& suffix) override;
  QString chooseFolder(QWidget* owner, const QString& prompt,
                       const QString& initialFolder) override;
  bool openUrl(const QUrl& url) override;
};

// The caption of every message box of the program.
inline QString programCaption() { return QStringLiteral("Kestrix"); }
