// A swatch showing one colour index of the program's colour table (-1: none).
#pragma once

#include <QWidget>

class ColorSwatch : public QWidget {
  Q_OBJECT

 public:
  explicit ColorSwatch(QWidget* parent = nullptr);
  void setColourIndex(int index);
  int colourIndex() const { return colourIndex_; }

 protected:
  // Painted on every repaint, not only when the index is set, so a covered swatch comes back.
  void paintEvent(QPaintEvent* event) override;

 private:
  int colourIndex_ = -1;
};

// The Qt colour of a colour index of the program's colour table.
QColor indexColour(int index);
