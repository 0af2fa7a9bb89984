// Edits the user cannot type into look so: they take the background of the page behind them,
// as the desktop's own read-only fields do, rather than the white of a field that takes input.
#pragma once

class QLineEdit;

void setEditReadOnly(QLineEdit& edit, bool readOnly);
