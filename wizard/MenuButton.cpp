#include "wizard/MenuButton.h"
#include <QPixmap>
#include "wizard/WizardResources.h"

MenuButton::MenuButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  setAutoDefault(false);
}

bool MenuButton::setImage(const QString& resource) {
  loadWizardResources();
  const QPixmap picture(resource);
  if (picture.isNull()) return false;
  setIcon(QIcon(picture));
  setIconSize(picture.size());
  return true;
}

bool MenuButton::appendMenuItem(int command, const QString& text) {
  QAction* action = text.isEmpty() ? menu_.addSeparator() : menu_.addAction(text);
  if (!action) return false;
  if (!text.isEmpty()) {
    connect(action, &QAction::triggered, this, [this, command] { emit commandChosen(command); });
  }
  // A button with items opens its menu on any click; without, it is a plain push button.
  if (!hasMenuItems_) setMenu(&menu_);
  hasMenuItems_ = true;
  return true;
}
