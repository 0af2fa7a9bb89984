/*
 * Turns colour indices into Qt colours and paints a widget in one of them, white while the index
 * is negative.
 */
#include "wizard/ColorSwatch.h"
#include <QPainter>
#include "app/ColorTable.h"

// Red is in the lowest byte of a table entry: 0x0000FF becomes QColor(255, 0, 0). An index outside
// the table gives an invalid QColor.
QColor indexColour(int index) {
  if (index < 0 || index >= kColorTableSize) return {};
  const ColorRef c = colorTable[static_cast<std::size_t>(index)];
  return QColor(static_cast<int>(c & 0xFFu), static_cast<int>((c >> 8) & 0xFFu),
                static_cast<int>((c >> 16) & 0xFFu));
}

ColorSwatch::ColorSwatch(QWidget* parent) : QWidget(parent) {
  setMinimumSize(40, 20);
  setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void ColorSwatch::setColourIndex(int index) {
  colourIndex_ = index;
  update();
}

void ColorSwatch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);  // the empty swatch
  if (colourIndex_ < 0) return;
  painter.fillRect(rect(), indexColour(colourIndex_));
}
