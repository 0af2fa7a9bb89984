// A text label with its own colours and font, drawn by itself: a plain or gradient background,
// flashing, raised (with a shadow colour) or rotated text, a sunken edge or a border; it can act
// as a web or mail link.
#pragma once

#include <QLabel>
#include <QUrl>
#include <functional>
#include <vector>

// One band of a label's gradient: the pixel columns [left, right) of the client rectangle in
// one colour.
struct GradientBand {
  int left = 0;
  int right = 0;
  QColor colour;
};

// The bands of a gradient from `start` to `end` across `area`: n = min(100, width) bands (one
// below 2), each width / n pixels wide (the last to the right edge), the colour stepped per
// channel by (end - start) × 256 / n with 8 fractional bits.
std::vector<GradientBand> labelGradientBands(const QRect& area, const QColor& start,
                                             const QColor& end);

class LinkLabel : public QLabel {
  Q_OBJECT

 public:
  enum class LinkKind { None, Web, Mail };
  enum class FlashMode { None, Text, Background };
  // How often a flashing label changes its phase.
  static constexpr int kFlashMilliseconds = 500;

  explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

  // With `gradient`, the background runs from `colour` at the left to `endColour` at the right;
  // without, it is `colour`. A label given no background shows the button face.
  LinkLabel& setBackground(const QColor& colour, const QColor& endColour = QColor(),
                           bool gradient = false);
  LinkLabel& setTextColour(const QColor& colour);
  LinkLabel& setBold(bool flag);
  LinkLabel& setItalic(bool flag);
  LinkLabel& setUnderline(bool flag);
  LinkLabel& setPointSize(int points);
  LinkLabel& setSunkenEdge(bool flag);
  LinkLabel& setBorder(bool flag);
  // Flashing text is hidden (drawn in the background's colour) every other phase, starting
  // hidden. Flashing the background changes its phase likewise, but draws every phase alike.
  LinkLabel& setFlashingText(bool flag);
  LinkLabel& setFlashingBackground(bool flag);
  // Raised text is drawn again in the shadow colour a pixel off: right and down with
  // `downRight`, else left and up.
  LinkLabel& setRaisedText(bool flag, bool downRight = true);
  LinkLabel& setShadowColour(const QColor& colour);
  // With `rotated`, the text turns `degrees` counter-clockwise with its baseline starting at
  // the middle of the label.
  LinkLabel& setRotation(int degrees, bool rotated);
  // notify: a click is only reported through clicked(), nothing is opened.
  LinkLabel& makeWebLink(bool flag, bool notify = false);
  LinkLabel& makeMailLink(bool flag, bool notify = false);
  LinkLabel& setLinkTarget(const QString& target);
  LinkLabel& setLinkCursor(const QCursor& cursor);

  LinkKind linkKind() const { return linkKind_; }
  FlashMode flashMode() const { return flashMode_; }
  // 0 or 1; flashing text is hidden in phase 0.
  int flashPhase() const { return flashPhase_ ? 1 : 0; }
  bool flashTimerRunning() const { return flashTimer_ != 0; }
  // What a click opens: the target (or the text) of a web link, "mailto:" and the text of a
  // mail link; empty for a plain label.
  QUrl linkUrl() const;

 signals:
  void clicked();
  // The link to hand to the desktop.
  void linkChosen(const QUrl& url);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  // The flash timer: the phase turns over and the label is drawn again.
  void timerEvent(QTimerEvent* event) override;

 private:
  LinkLabel& changeFont(const std::function<void(QFont&)>& change);
  void startFlashing(FlashMode mode);
  void stopFlashTimer();
  void applyFrame();
  int textFlags() const;

  LinkKind linkKind_ = LinkKind::None;
  bool notifyParent_ = false;
  QString linkTarget_;
  QColor shadowColour_ = Qt::white;
  QColor backgroundColour_;  // invalid until a plain background is set
  QColor gradientStart_;
  QColor gradientEnd_;
  bool gradient_ = false;
  bool raisedText_ = false;
  bool raisedDownRight_ = true;
  bool rotated_ = false;
  int rotation_ = 0;
  bool sunken_ = false;
  bool border_ = false;
  FlashMode flashMode_ = FlashMode::None;
  bool flashPhase_ = false;
  int flashTimer_ = 0;
};
