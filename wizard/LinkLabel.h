// A text label with its own colours and font that can act as a web or mail link.
#pragma once

#include <QLabel>
#include <QUrl>
#include <functional>

class LinkLabel : public QLabel {
  Q_OBJECT

 public:
  enum class LinkKind { None, Web, Mail };

  explicit LinkLabel(const QString& text, QWidget* parent = nullptr);

  LinkLabel& setTextColour(const QColor& colour);
  LinkLabel& setBackground(const QColor& colour);
  LinkLabel& setBold(bool flag);
  LinkLabel& setItalic(bool flag);
  LinkLabel& setUnderline(bool flag);
  LinkLabel& setPointSize(int points);
  // notify: a click is only reported through clicked(), nothing is opened.
  LinkLabel& makeWebLink(bool flag, bool notify = false);
  LinkLabel& makeMailLink(bool flag, bool notify = false);
  LinkLabel& setLinkTarget(const QString& target);
  LinkLabel& setLinkCursor(const QCursor& cursor);

  LinkKind linkKind() const { return linkKind_; }
  // What a click opens: the target (or the text) of a web link, "mailto:" and the text of a
  // mail link; empty for a plain label.
  QUrl linkUrl() const;

 signals:
  void clicked();
  // The link to hand to the desktop.
  void linkChosen(const QUrl& url);

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  LinkLabel& changeFont(const std::function<void(QFont&)>& change);

  LinkKind linkKind_ = LinkKind::None;
  bool notifyParent_ = false;
  QString linkTarget_;
};
