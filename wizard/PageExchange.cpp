/*
 * Turns the text of an edit into a number or into nothing: surrounding blanks are dropped, both
 * limits are allowed values, and text that does not parse gets the same nullopt as a value out of
 * range.
 */
#include "wizard/PageExchange.h"
#include <QCoreApplication>
#include <QLineEdit>

std::optional<int> integerIn(const QLineEdit& edit, int low, int high) {
  bool ok = false;
  const int value = edit.text().trimmed().toInt(&ok);
  if (!ok || value < low || value > high) return std::nullopt;
  return value;
}

std::optional<double> realIn(const QLineEdit& edit, double low, double high) {
  bool ok = false;
  const double value = edit.text().trimmed().toDouble(&ok);
  if (!ok || !(value >= low && value <= high)) return std::nullopt;
  return value;
}

QString integerRangeMessage(int low, int high) {
  return QCoreApplication::translate("PageExchange", "Please enter an integer between %1 and %2.")
      .arg(low)
      .arg(high);
}

QString realRangeMessage(double low, double high) {
  return QCoreApplication::translate("PageExchange", "Please enter a number between %1 and %2.")
      .arg(low)
      .arg(high);
}
