// The drop-down list of the 256 colour indices, each item with its swatch: the eight named
// colours, then " 8 " to " 255 " added by the owner.
#pragma once

#include <QComboBox>
#include <QStyledItemDelegate>

class Color256Delegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

class Color256Box : public QComboBox {
  Q_OBJECT

 public:
  explicit Color256Box(QWidget* parent = nullptr);

 protected:
  // The closed box shows the current item as the list does.
  void paintEvent(QPaintEvent* event) override;
};

// Draws item `index` of the list into rect: swatch (item 0 half black, so black and the list
// background both show) and text. Shared by the list and the closed box.
void drawColourItem(QPainter& painter, const QRect& rect, int index, const QString& text,
                    bool selected, bool enabled, const QPalette& palette);
