#include "wizard/WizardSheet.h"
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include "wizard/WizardPage.h"
#include "wizard/WizardResources.h"

namespace {

constexpr int kPageAreaWidth = 600;
constexpr int kPageAreaHeight = 360;
// The pages were laid out in that area for the desktop's usual font, whose lines are 14 pixels
// high. A larger font scales the area, as a dialog's own units grow with its font; else the
// pages' texts and lists would be cut off.
constexpr int kLaidOutLineHeight = 14;

QSize pageAreaSize(const QFont& font) {
  const double scale = std::max(1.0, QFontMetrics(font).height() / double(kLaidOutLineHeight));
  return {qRound(kPageAreaWidth * scale), qRound(kPageAreaHeight * scale)};
}

// A grey line with a white one under it: the "etched" separator of the sheet.
void etchedLine(QPainter& painter, int left, int right, int y) {
  painter.setPen(QPen(QColor(128, 128, 128), 1));
  painter.drawLine(left, y, right - 1, y);
  painter.setPen(QPen(Qt::white, 1));
  painter.drawLine(left, y + 1, right, y + 1);
}

}  // namespace

WizardSheet::WizardSheet(WizardPrompts& prompts, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
  loadWizardResources();
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 8);
  column->setSpacing(8);
  // Not filled: the sheet paints the header band and the separator under the pages.
  pageArea_ = new QWidget(this);
  pageArea_->setFixedSize(pageAreaSize(font()));
  column->addWidget(pageArea_);
  buttonRow_ = new QHBoxLayout;
  buttonRow_->setContentsMargins(12, 0, 12, 0);
  column->addLayout(buttonRow_);
  buttonRow_->addStretch(1);
  back_ = new QPushButton(tr("Back"), this);
  next_ = new QPushButton(tr("Next"), this);
  finish_ = new QPushButton(tr("Finish"), this);
  cancel_ = new QPushButton(tr("Cancel"), this);
  next_->setDefault(true);
  for (QPushButton* button : {back_, next_, finish_, cancel_}) {
    button->setAutoDefault(false);
    buttonRow_->addWidget(button);
  }
  next_->setDefault(true);
  connect(back_, &QPushButton::clicked, this, &WizardSheet::OnBack);
  connect(next_, &QPushButton::clicked, this, &WizardSheet::OnNext);
  connect(finish_, &QPushButton::clicked, this, &WizardSheet::OnFinish);
  connect(cancel_, &QPushButton::clicked, this, &WizardSheet::OnCancel);
  setFixedSize(sizeHint());
}

WizardSheet::~WizardSheet() = default;

void WizardSheet::AddPage(WizardPage& page, int templateId) {
  pages_.push_back(&page);
  page.templateId_ = templateId;
  page.hide();
}

WizardPage* WizardSheet::ActivePage() const {
  const auto found = std::find_if(pages_.begin(), pages_.end(),
                                  [](const WizardPage* page) { return page->active_; });
  return found == pages_.end() ? nullptr : *found;
}

WizardPage* WizardSheet::FirstPage() const { return pages_.empty() ? nullptr : pages_.front(); }
WizardPage* WizardSheet::LastPage() const { return pages_.empty() ? nullptr : pages_.back(); }

WizardPage* WizardSheet::FindPage(int templateId) const {
  const auto found = std::find_if(pages_.begin(), pages_.end(), [&](const WizardPage* page) {
    return page->templateId_ == templateId;
  });
  return found == pages_.end() ? nullptr : *found;
}

bool WizardSheet::deactivateCurrent() {
  WizardPage* current = ActivePage();
  if (!current) return true;
  if (!current->CanLeave()) return false;
  current->hide();
  current->active_ = false;
  return true;
}

bool WizardSheet::ActivatePage(WizardPage* page) {
  if (!page) return false;
  if (!page->created_) {
    page->setParent(pageArea_);
    page->hide();
    page->parentSheet_ = this;
    if (!page->OnInitDialog()) {
      page->parentSheet_ = nullptr;
      return false;
    }
    page->created_ = true;
    if (!page->OnPageCreated()) return false;  // the page stays made, hidden
  }
  if (!deactivateCurrent()) return false;
  const int top = page->hasHeader_ ? kHeaderHeight + 2 : 0;
  page->setGeometry(0, top, pageArea_->width(), pageArea_->height() - top);
  page->setEnabled(true);
  page->show();
  page->update();
  page->OnShown();
  page->active_ = true;
  return true;
}

void WizardSheet::EnableBackButton(bool enable) { back_->setEnabled(enable); }

void WizardSheet::ShowNextButton(bool show) {
  next_->setEnabled(show);
  next_->setVisible(show);
}

void WizardSheet::ShowFinishButton(bool show) {
  // Showing Finish never enables it; only the concrete sheet knows when finishing makes sense.
  finish_->setEnabled(false);
  finish_->setVisible(show);
}

bool WizardSheet::OnInitDialog() {
  ShowFirstPage();
  return true;
}

void WizardSheet::showEvent(QShowEvent* event) {
  if (!initialised_) {
    initialised_ = true;
    OnInitDialog();
  }
  QDialog::showEvent(event);
}

void WizardSheet::ShowFirstPage() {
  WizardPage* first = FirstPage();
  if (!first || !deactivateCurrent()) return;
  EnableBackButton(false);
  if (pages_.size() < 2) {
    ShowFinishButton(true);
    ShowNextButton(false);
  } else {
    ShowFinishButton(false);
    ShowNextButton(true);
  }
  ActivatePage(first);
}

WizardPage* WizardSheet::neighbour(WizardPage* page, int step) const {
  const auto at = std::find(pages_.begin(), pages_.end(), page);
  if (at == pages_.end()) return nullptr;
  const auto index = (at - pages_.begin()) + step;
  if (index < 0 || index >= static_cast<long>(pages_.size())) return nullptr;
  return pages_[static_cast<std::size_t>(index)];
}

void WizardSheet::OnBack() {
  WizardPage* active = ActivePage();
  if (!active) return;
  const int target = active->BackTarget();
  if (target == WizardPage::kStay) return;
  WizardPage* page = target > 0 ? FindPage(target) : neighbour(active, -1);
  if (!page || !ActivatePage(page)) return;
  if (page == FirstPage()) {
    EnableBackButton(false);
    ShowFinishButton(false);
  }
  ShowFinishButton(false);
  ShowNextButton(true);
}

void WizardSheet::OnNext() {
  WizardPage* active = ActivePage();
  if (!active) return;
  const int target = active->NextTarget();
  if (target == WizardPage::kStay) return;
  WizardPage* page = target > 0 ? FindPage(target) : neighbour(active, +1);
  if (!page || !ActivatePage(page)) return;
  if (page == LastPage()) {
    ShowNextButton(false);
    ShowFinishButton(true);
  }
  EnableBackButton(true);
}

void WizardSheet::OnFinish() {
  if (WizardPage* active = ActivePage(); active && !active->CanLeave()) return;
  for (WizardPage* page : pages_) {
    if (page->created_ && !page->CanFinish()) return;
  }
  done(kFinished);
}

void WizardSheet::OnCancel() {
  for (WizardPage* page : pages_) {
    if (page->created_ && !page->CanCancel()) return;
  }
  QDialog::reject();
}

void WizardSheet::destroyPages() {
  for (WizardPage* page : pages_) {
    if (!page->created_ || !page->CanLeave()) continue;
    page->OnPageDestroying();
    page->hide();
    page->created_ = false;
    page->active_ = false;
  }
}

void WizardSheet::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter painter(this);
  const QRect area = pageArea_->geometry();
  etchedLine(painter, area.left(), area.right() + 1, area.bottom() + 1);
  const WizardPage* active = ActivePage();
  if (!active || !active->hasHeader_) return;

  const QRect band(area.left(), area.top(), area.width(), kHeaderHeight);
  painter.fillRect(band, Qt::white);
  etchedLine(painter, band.left(), band.right() + 1, band.bottom() + 1);
  if (const QPixmap picture(active->headerBitmap_); !picture.isNull()) {
    const int cx = std::min(band.width(), picture.width());
    const int cy = std::min(band.height(), picture.height());
    const int y = picture.height() < band.height() ? (band.height() - picture.height()) / 2
                                                   : band.bottom() + 1 - cy;
    painter.drawPixmap(band.right() + 1 - cx - 10, y, picture, 0, 0, cx, cy);
  }
  QFont bold = font();
  bold.setPixelSize(12);
  bold.setBold(true);
  QFont normal = bold;
  normal.setBold(false);
  painter.setPen(palette().color(QPalette::WindowText));
  const auto textAt = [&](int x, int y, const QString& text) {
    painter.drawText(QRect(x, y, band.width() - x - 80, 16), Qt::AlignLeft | Qt::AlignTop, text);
  };
  painter.setFont(bold);
  textAt(band.left() + 20, band.top() + 10, active->title_);
  painter.setFont(normal);
  const QString& subtitle = active->subtitle_;
  if (const auto lineEnd = subtitle.indexOf('\n'); lineEnd >= 0) {
    textAt(band.left() + 40, band.top() + 25, subtitle.left(lineEnd));
    textAt(band.left() + 40, band.top() + 35, subtitle.mid(lineEnd + 1));
  } else {
    textAt(band.left() + 40, band.top() + 25, subtitle);
  }
}
