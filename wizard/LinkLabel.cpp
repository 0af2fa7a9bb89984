/*
 * Paints a text label by hand and turns clicks into signals. The setters store state, cause a
 * repaint where the look changes and return the label, so calls can be chained. paintEvent reads
 * that state and draws in a fixed order: background, text, shadow, frame. Flashing uses a single
 * Qt timer whose ticks turn over a phase that paintEvent looks at. A left press emits either
 * clicked() or linkChosen(); opening the link is left to whoever is connected.
 */
#include "wizard/LinkLabel.h"
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>
#include <algorithm>

std::vector<GradientBand> labelGradientBands(const QRect& area, const QColor& start,
                                             const QColor& end) {
  const int width = area.width();
  int n = std::min(100, width);
  // An empty area still gives one band, which keeps the divisions below from dividing by zero.
  if (n < 2) n = 1;
  // A width of 250 gives 100 bands of 2 pixels; the last starts 198 pixels in and takes the
  // remaining 52, so no column stays unpainted.
  const int bandWidth = width / n;
  // Channels with 8 fractional bits, each band a step further.
  int red = start.red() << 8, green = start.green() << 8, blue = start.blue() << 8;
  // Multiplying before dividing keeps the fraction: 0 to 50 over 100 bands is a step of 128, half
  // a level, where whole levels would give 0. The last band has taken n - 1 steps, so it stops
  // just short of the end colour.
  const int redStep = (end.red() - start.red()) * 256 / n;
  const int greenStep = (end.green() - start.green()) * 256 / n;
  const int blueStep = (end.blue() - start.blue()) * 256 / n;
  std::vector<GradientBand> bands;
  bands.reserve(std::size_t(n));
  int left = area.left();
  // Not QRect::right(), which is the last column inside the area and so one less.
  const int areaRight = area.left() + width;
  for (int i = 0; i < n; ++i) {
    const int right = i == n - 1 ? areaRight : left + bandWidth;
    bands.push_back({left, right, QColor(red >> 8, green >> 8, blue >> 8)});
    left = right;
    red += redStep;
    green += greenStep;
    blue += blueStep;
  }
  return bands;
}

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

LinkLabel& LinkLabel::changeFont(const std::function<void(QFont&)>& change) {
  // The change is made on a copy; only setFont makes it take effect and has the label laid out
  // again.
  QFont face = font();
  change(face);
  setFont(face);
  return *this;
}

LinkLabel& LinkLabel::setBackground(const QColor& colour, const QColor& endColour, bool gradient) {
  gradientStart_ = colour;
  gradientEnd_ = endColour;
  gradient_ = gradient;
  // A gradient leaves the last plain colour in place, and paintEvent still uses that colour to
  // hide flashing text.
  if (!gradient) backgroundColour_ = colour;
  update();
  return *this;
}

LinkLabel& LinkLabel::setTextColour(const QColor& colour) {
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, colour);
  setPalette(colours);
  update();
  return *this;
}

LinkLabel& LinkLabel::setBold(bool flag) {
  return changeFont([&](QFont& face) { face.setBold(flag); });
}

LinkLabel& LinkLabel::setItalic(bool flag) {
  return changeFont([&](QFont& face) { face.setItalic(flag); });
}

LinkLabel& LinkLabel::setUnderline(bool flag) {
  return changeFont([&](QFont& face) { face.setUnderline(flag); });
}

LinkLabel& LinkLabel::setPointSize(int points) {
  return changeFont([&](QFont& face) { face.setPointSize(points); });
}

// A sunken edge wins over a border. Both flags are kept, so taking the edge away brings a border
// set earlier back.
void LinkLabel::applyFrame() {
  // The edge and the border lie outside the area the label paints, as a window's frame does.
  if (sunken_) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
  } else if (border_) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
  } else {
    setFrameStyle(QFrame::NoFrame);
  }
  setLineWidth(1);
  update();
}

LinkLabel& LinkLabel::setSunkenEdge(bool flag) {
  sunken_ = flag;
  applyFrame();
  return *this;
}

LinkLabel& LinkLabel::setBorder(bool flag) {
  border_ = flag;
  applyFrame();
  return *this;
}

// Both flash setters call this first, so at most one timer runs; an id of 0 stands for no timer.
void LinkLabel::stopFlashTimer() {
  if (flashTimer_ != 0) killTimer(flashTimer_);
  flashTimer_ = 0;
}

void LinkLabel::startFlashing(FlashMode mode) {
  flashPhase_ = false;
  flashTimer_ = startTimer(kFlashMilliseconds);
  flashMode_ = mode;
}

LinkLabel& LinkLabel::setFlashingText(bool flag) {
  stopFlashTimer();
  // Text stopped in phase 0 would stay hidden if the mode were not set back to None.
  if (flag)
    startFlashing(FlashMode::Text);
  else
    flashMode_ = FlashMode::None;
  update();
  return *this;
}

LinkLabel& LinkLabel::setFlashingBackground(bool flag) {
  stopFlashTimer();
  if (flag) startFlashing(FlashMode::Background);
  update();
  return *this;
}

LinkLabel& LinkLabel::setRaisedText(bool flag, bool downRight) {
  raisedText_ = flag;
  raisedDownRight_ = downRight;
  update();
  return *this;
}

LinkLabel& LinkLabel::setShadowColour(const QColor& colour) {
  shadowColour_ = colour;
  update();
  return *this;
}

LinkLabel& LinkLabel::setRotation(int degrees, bool rotated) {
  rotation_ = degrees;
  rotated_ = rotated;
  update();
  return *this;
}

LinkLabel& LinkLabel::makeWebLink(bool flag, bool notify) {
  // There is one link kind for both sorts, so the later call wins, and passing false to either
  // clears the other's link too.
  linkKind_ = flag ? LinkKind::Web : LinkKind::None;
  notifyParent_ = notify;
  return *this;
}

LinkLabel& LinkLabel::makeMailLink(bool flag, bool notify) {
  linkKind_ = flag ? LinkKind::Mail : LinkKind::None;
  notifyParent_ = notify;
  return *this;
}

LinkLabel& LinkLabel::setLinkTarget(const QString& target) {
  linkTarget_ = target;
  return *this;
}

LinkLabel& LinkLabel::setLinkCursor(const QCursor& cursor) {
  setCursor(cursor);
  return *this;
}

QUrl LinkLabel::linkUrl() const {
  switch (linkKind_) {
    case LinkKind::Web:
      // fromUserInput completes what a user would type, for instance a bare host name without a
      // scheme.
      return QUrl::fromUserInput(linkTarget_.isEmpty() ? text() : linkTarget_);
    case LinkKind::Mail:
      return QUrl(QStringLiteral("mailto:") + text());
    case LinkKind::None:
      break;
  }
  return {};
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // Notifying comes before the link kind, so a label with notify set reports its clicks even
    // when it is no link.
    if (notifyParent_) {
      emit clicked();
    } else if (linkKind_ != LinkKind::None) {
      emit linkChosen(linkUrl());
    }
  }
  QLabel::mousePressEvent(event);
}

void LinkLabel::timerEvent(QTimerEvent* event) {
  // Timers other than the flash timer belong to the base class and must reach it.
  if (event->timerId() != flashTimer_ || flashTimer_ == 0) {
    QLabel::timerEvent(event);
    return;
  }
  flashPhase_ = !flashPhase_;
  update();
}

int LinkLabel::textFlags() const {
  // The label's own alignment and wrapping, as a static control's style gives them.
  int flags = int(alignment());
  if (wordWrap()) flags |= Qt::TextWordWrap;
  if (text().contains(QLatin1Char('\t'))) flags |= Qt::TextExpandTabs;
  return flags;
}

void LinkLabel::paintEvent(QPaintEvent*) {
  const QRect area = contentsRect();
  QPainter painter(this);
  painter.setFont(font());
  if (gradient_) {
    painter.setPen(Qt::NoPen);
    for (const GradientBand& band : labelGradientBands(area, gradientStart_, gradientEnd_))
      painter.fillRect(QRect(band.left, area.top(), band.right - band.left, area.height()),
                       band.colour);
  } else {
    painter.fillRect(
        area, backgroundColour_.isValid() ? backgroundColour_ : palette().color(QPalette::Button));
  }
  QColor textColour = palette().color(QPalette::WindowText);
  // Flashing text in phase 0 takes the plain background's colour (black without one): unseen.
  if (flashMode_ == FlashMode::Text && !flashPhase_)
    textColour = backgroundColour_.isValid() ? backgroundColour_ : QColor(Qt::black);
  if (rotated_) {
    painter.setPen(textColour);
    // The middle as a window rectangle's, whose right and bottom edges lie outside it.
    painter.translate((2 * area.left() + area.width()) / 2, (2 * area.top() + area.height()) / 2);
    // QPainter turns clockwise for positive angles, hence the minus sign. The origin was moved
    // first, so the text turns about the middle.
    painter.rotate(-rotation_);
    painter.drawText(QPoint(0, 0), text());
    // The frame drawn at the end would otherwise be shifted and turned with the text.
    painter.resetTransform();
  } else {
    const int flags = textFlags();
    painter.setPen(textColour);
    painter.drawText(area, flags, text());
    // The second copy is drawn later and so covers the text where they overlap. Rotated text gets
    // no such copy.
    if (raisedText_) {
      painter.setPen(shadowColour_);
      painter.drawText(area.translated(raisedDownRight_ ? QPoint(1, 1) : QPoint(-1, -1)), flags,
                       text());
    }
  }
  // The base paintEvent is not called, so the frame has to be drawn here.
  drawFrame(&painter);
}
