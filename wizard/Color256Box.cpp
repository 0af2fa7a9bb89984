/*
 * Paints a combo box of colour indices in which the row number is the colour index. The delegate
 * paints the rows of the list and paintEvent the closed box, both through drawColourItem, so the
 * two look alike. Items must therefore be added in index order, with nothing before index 0.
 */
#include "wizard/Color256Box.h"
#include <QPainter>
#include <QStylePainter>
#include "wizard/ColorSwatch.h"

void drawColourItem(QPainter& painter, const QRect& rect, int index, const QString& text,
                    bool selected, bool enabled, const QPalette& palette) {
  // The swatch is a square with a margin of 3 pixels. In a row 20 high that starts at x = 0, side
  // is 14, the swatch covers x 3 to 16 and the text area starts at 21, since QRect::right() is the
  // last pixel inside.
  const int side = rect.height() - 6;
  const QRect swatch(rect.left() + 3, rect.top() + 3, side, side);
  const QRect textArea = rect.adjusted(swatch.right() + 5 - rect.left(), 0, 0, 0);
  painter.save();
  QColor textColour = palette.color(QPalette::Text);
  if (selected) {
    painter.fillRect(textArea, palette.color(QPalette::Highlight));
    textColour = palette.color(QPalette::HighlightedText);
  } else {
    painter.fillRect(textArea, palette.color(QPalette::Base));
  }
  QColor swatchColour = indexColour(index);
  if (!enabled) {
    swatchColour = palette.color(QPalette::Disabled, QPalette::Text);
    textColour = swatchColour;
  }
  // With no current item the index is -1 and only the background is painted.
  if (index >= 0) {
    painter.setPen(textColour);
    painter.drawText(textArea.adjusted(0, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
    if (index == 0) {
      // Black on black would vanish: only the half above the diagonal is filled.
      const QPolygon upper({swatch.topLeft(), swatch.topRight() + QPoint(1, 0),
                            swatch.bottomRight() + QPoint(1, 1)});
      painter.setPen(Qt::NoPen);
      painter.setBrush(swatchColour);
      painter.drawPolygon(upper);
    } else {
      painter.fillRect(swatch, swatchColour);
    }
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and height,
    // so one is taken off to keep the outline on the swatch.
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
  }
  painter.restore();
}

void Color256Delegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
  drawColourItem(*painter, option.rect, index.row(), index.data().toString(),
                 option.state & QStyle::State_Selected, option.state & QStyle::State_Enabled,
                 option.palette);
}

QSize Color256Delegate::sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  // A row is at least 20 high, which leaves the swatch 14 pixels a side.
  size.setHeight(std::max(size.height(), 20));
  return size;
}

Color256Box::Color256Box(QWidget* parent) : QComboBox(parent) {
  setItemDelegate(new Color256Delegate(this));
  setMaxVisibleItems(12);
}

void Color256Box::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // The text is drawn by drawColourItem below, next to the swatch.
  option.currentText.clear();
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  const QRect field =
      style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
  drawColourItem(painter, field, currentIndex(), currentText(), false, isEnabled(), palette());
}
