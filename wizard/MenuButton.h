// A push button that drops down a menu (the wizard's Help button); each menu item sends its
// command number to the menu owner through commandChosen.
#pragma once

#include <QMenu>
#include <QPushButton>

class MenuButton : public QPushButton {
  Q_OBJECT

 public:
  explicit MenuButton(const QString& text, QWidget* parent = nullptr);
  // Whether an image was set (a picture that does not load sets none).
  bool setImage(const QString& resource);
  // An empty text adds a separator. Answers whether an item was added.
  bool appendMenuItem(int command, const QString& text);
  bool hasMenuItems() const { return hasMenuItems_; }
  QMenu& popupMenu() { return menu_; }

 signals:
  void commandChosen(int command);

 private:
  QMenu menu_;
  bool hasMenuItems_ = false;
};
