/*
 * Switches an edit between taking input and only showing text, changing its palette together with
 * the flag.
 */
#include "wizard/ReadOnlyEdit.h"
#include <QLineEdit>
#include <QPalette>

void setEditReadOnly(QLineEdit& edit, bool readOnly) {
  edit.setReadOnly(readOnly);
  if (!readOnly) {
    edit.setPalette(QPalette());  // every colour from the page again
    return;
  }
  QPalette colours;
  // An edit without a parent has no page behind it, so its own window brush is used.
  colours.setBrush(QPalette::Base, edit.parentWidget() ? edit.parentWidget()->palette().window()
                                                       : edit.palette().window());
  edit.setPalette(colours);
}
