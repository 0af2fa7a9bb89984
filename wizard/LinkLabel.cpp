#include "wizard/LinkLabel.h"
#include <QMouseEvent>

LinkLabel::LinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

LinkLabel& LinkLabel::changeFont(const std::function<void(QFont&)>& change) {
  QFont face = font();
  change(face);
  setFont(face);
  return *this;
}

LinkLabel& LinkLabel::setTextColour(const QColor& colour) {
  QPalette colours = palette();
  colours.setColor(QPalette::WindowText, colour);
  setPalette(colours);
  return *this;
}

LinkLabel& LinkLabel::setBackground(const QColor& colour) {
  QPalette colours = palette();
  colours.setColor(QPalette::Window, colour);
  setPalette(colours);
  setAutoFillBackground(true);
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

LinkLabel& LinkLabel::makeWebLink(bool flag, bool notify) {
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
    if (notifyParent_) {
      emit clicked();
    } else if (linkKind_ != LinkKind::None) {
      emit linkChosen(linkUrl());
    }
  }
  QLabel::mousePressEvent(event);
}
