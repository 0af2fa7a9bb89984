// Answers the wizard's questions for the user, and remembers what was asked.
#pragma once

#include <QStringList>
#include <deque>
#include <vector>
#include "wizard/WizardPrompts.h"

// Plays the user's part in the wizard's dialogs: each call returns at once, with the next scripted
// answer where one is needed, and leaves a trace of what was asked. A test fills the queues before
// the action that opens a dialog and reads the traces afterwards. An empty queue stands for a user
// who cancels.
class ScriptedPrompts : public WizardPrompts {
 public:
  void message(QWidget*, const QString& text) override { messages << text; }
  Answer askYesNoCancel(QWidget*, const QString& text, const QString&) override {
    questions << text;
    if (answers.empty()) return Answer::Cancel;
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  QString openFile(QWidget*, const QString&, const QString&) override {
    ++openFileCalls;
    return take(files);
  }
  QString saveFile(QWidget*, const QString&, const QString&) override {
    ++saveFileCalls;
    return take(files);
  }
  QString chooseFolder(QWidget*, const QString& prompt, const QString& initial) override {
    folderPrompts << prompt;
    initialFolders << initial;
    return take(folders);
  }
  bool openUrl(const QUrl& url) override {
    opened.push_back(url);
    return true;
  }

  QStringList messages;
  QStringList questions;
  std::deque<Answer> answers;
  // Shared by openFile() and saveFile(), so names must be queued in the order the dialogs come up,
  // whichever kind they are.
  std::deque<QString> files;    // answers of the file dialogs; empty: cancelled
  std::deque<QString> folders;  // answers of the folder dialog
  QStringList folderPrompts;
  QStringList initialFolders;
  std::vector<QUrl> opened;
  int openFileCalls = 0;
  int saveFileCalls = 0;

 private:
  static QString take(std::deque<QString>& queue) {
    if (queue.empty()) return {};
    QString front = queue.front();
    queue.pop_front();
    return front;
  }
};
