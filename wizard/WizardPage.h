// The base of every wizard page: a child widget of the sheet, built the first time it is shown
// and kept, hidden, until the sheet closes. The virtuals are the sheet's questions to the page.
#pragma once

#include <QString>
#include <QWidget>

class WizardSheet;
class WizardPrompts;

class WizardPage : public QWidget {
  Q_OBJECT

 public:
  // BackTarget and NextTarget answers besides a page key.
  static constexpr int kNeighbour = 0;
  static constexpr int kStay = -1;

  explicit WizardPage(int templateId);

  // Builds the page's controls; false when the page cannot be made.
  virtual bool OnInitDialog() { return true; }
  virtual bool OnPageCreated() { return true; }
  virtual void OnPageDestroying() {}
  virtual bool CanLeave() { return true; }
  virtual void OnShown();
  virtual bool CanCancel() { return true; }
  virtual int BackTarget() { return kNeighbour; }
  virtual int NextTarget() { return kNeighbour; }
  virtual bool CanFinish() { return true; }
  virtual void SetHeaderTexts() {}

  QString SetTitle(const QString& text);
  QString SetSubtitle(const QString& text);
  const QString& Title() const { return title_; }
  const QString& Subtitle() const { return subtitle_; }
  bool SetHasHeader(bool flag);
  // A resource path of the picture at the right end of the header band; empty: none.
  QString SetHeaderBitmap(const QString& resource);
  bool HasHeader() const { return hasHeader_; }
  const QString& HeaderBitmap() const { return headerBitmap_; }

  int templateId() const { return templateId_; }
  bool isCreated() const { return created_; }
  bool isActive() const { return active_; }
  WizardSheet* parentSheet() const { return parentSheet_; }

 protected:
  // The sheet's way of asking the user (message boxes, file and folder choosers).
  WizardPrompts& prompts() const;

 private:
  friend class WizardSheet;

  WizardSheet* parentSheet_ = nullptr;
  bool created_ = false;
  bool active_ = false;
  int templateId_;
  bool hasHeader_ = false;
  QString title_;
  QString subtitle_;
  QString headerBitmap_;
};
