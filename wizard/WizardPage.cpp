#include "wizard/WizardPage.h"
#include "wizard/WizardResources.h"
#include "wizard/WizardSheet.h"

WizardPage::WizardPage(int templateId) : templateId_(templateId) {
  loadWizardResources();
  // Pages without the header band are white; those under it take the sheet's colours.
  setAutoFillBackground(true);
}

void WizardPage::OnShown() {
  SetHeaderTexts();
  if (parentSheet_) parentSheet_->update();  // the band shows this page's texts
}

QString WizardPage::SetTitle(const QString& text) { return std::exchange(title_, text); }
QString WizardPage::SetSubtitle(const QString& text) { return std::exchange(subtitle_, text); }

bool WizardPage::SetHasHeader(bool flag) {
  const bool previous = std::exchange(hasHeader_, flag);
  QPalette colours = palette();
  colours.setColor(QPalette::Window,
                   flag ? QWidget().palette().color(QPalette::Window) : QColor(Qt::white));
  setPalette(colours);
  return previous;
}

QString WizardPage::SetHeaderBitmap(const QString& resource) {
  return std::exchange(headerBitmap_, resource);
}

WizardPrompts& WizardPage::prompts() const { return parentSheet_->prompts(); }
