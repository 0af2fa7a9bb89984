// Reading numbers typed into a page's edits, with the messages a value that does not parse or
// lies outside its range shows.
#pragma once

#include <QString>
#include <optional>

class QLineEdit;

// The value of the edit, or nullopt when it is not a whole number between low and high.
std::optional<int> integerIn(const QLineEdit& edit, int low, int high);
std::optional<double> realIn(const QLineEdit& edit, double low, double high);
QString integerRangeMessage(int low, int high);
QString realRangeMessage(double low, double high);
