// A modal wizard: one page at a time in the page area, the buttons Back, Next, Finish and
// Cancel, and a white header band with the active page's title, subtitle and picture. The order
// of AddPage is the order of Back and Next; a page may name another page's key to jump to.
#pragma once

#include <QDialog>
#include <vector>

class QPushButton;
class QHBoxLayout;
class WizardPage;
class WizardPrompts;

class WizardSheet : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kFinished = 12325;  // the result of a sheet closed by Finish
  static constexpr int kHeaderHeight = 60;

  // The sheet asks the user through prompts; it must outlive the sheet.
  WizardSheet(WizardPrompts& prompts, QWidget* parent = nullptr);
  ~WizardSheet() override;

  void AddPage(WizardPage& page, int templateId);
  bool ActivatePage(WizardPage* page);
  WizardPage* ActivePage() const;
  WizardPage* FirstPage() const;
  WizardPage* LastPage() const;
  WizardPage* FindPage(int templateId) const;

  void EnableBackButton(bool enable);
  void ShowNextButton(bool show);
  void ShowFinishButton(bool show);

  // Runs once, when the sheet is first shown: shows the first page.
  virtual bool OnInitDialog();

  WizardPrompts& prompts() const { return prompts_; }
  QPushButton& backButton() const { return *back_; }
  QPushButton& nextButton() const { return *next_; }
  QPushButton& finishButton() const { return *finish_; }
  QPushButton& cancelButton() const { return *cancel_; }
  // Where the concrete sheet puts its own buttons, left of Back.
  QHBoxLayout& buttonRow() const { return *buttonRow_; }
  // The area the pages are shown in; the header band covers its top when a page has one.
  QWidget& pageArea() const { return *pageArea_; }

 public slots:
  void OnBack();
  void OnNext();
  virtual void OnFinish();
  // Cancel: closes as cancelled unless a created page refuses.
  virtual void OnCancel();

 protected:
  void reject() override { OnCancel(); }
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  // Destroys the page windows, each after its CanLeave.
  void destroyPages();

 private:
  bool deactivateCurrent();
  void ShowFirstPage();
  WizardPage* neighbour(WizardPage* page, int step) const;

  WizardPrompts& prompts_;
  std::vector<WizardPage*> pages_;
  QWidget* pageArea_;
  QPushButton* back_;
  QPushButton* next_;
  QPushButton* finish_;
  QPushButton* cancel_;
  QHBoxLayout* buttonRow_;
  bool initialised_ = false;
};
