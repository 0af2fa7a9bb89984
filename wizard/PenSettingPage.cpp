/*
 * Edits a table of pen widths, one row for each colour index, with a check box that disables the
 * table. While the page is open the widths live as text in column 1 of the list: showSettings
 * fills it from the settings record, the width box and the Modify button change selected rows, and
 * writeSettings parses it back. The row number serves as the colour index throughout, so the rows
 * must not be sorted or removed.
 */
#include "wizard/PenSettingPage.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <cstdlib>
#include "app/ColorTable.h"
#include "app/IMGOpenDwg.h"
#include "wizard/ColorSwatch.h"
#include "wizard/PageIds.h"

PenSettingPage::PenSettingPage(CIMGOpenDwg& settings)
    : SettingsPage(page_id::kPenSetting, settings) {}

void PenSettingPage::buildControls() {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(24, 8, 24, 8);
  penList_ = new QTreeWidget(this);
  penList_->setRootIsDecorated(false);
  penList_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  penList_->setSelectionBehavior(QAbstractItemView::SelectRows);
  penList_->setHeaderLabels({tr("Pen Color"), QStringLiteral("Pen Width")});
  penList_->setColumnWidth(0, 100);
  const char* const named[] = {"Black", "Red",  "Yellow",  "Green",
                               "Cyan",  "Blue", "Magenta", "White"};
  for (int i = 0; i < kColorTableSize; ++i) {
    // Indices 0 to 7 go by a colour name and the others by their number: row 1 reads "Red", row 8
    // reads "8".
    const QString name = i < 8 ? QString::fromLatin1(named[i]) : QString::number(i);
    penList_->addTopLevelItem(new QTreeWidgetItem(QStringList{name, QString()}));
  }
  grid->addWidget(penList_, 0, 0, 5, 1);
  grid->addWidget(new QLabel(tr("Pen Color"), this), 0, 1);
  swatch_ = new ColorSwatch(this);
  grid->addWidget(swatch_, 0, 2);
  grid->addWidget(new QLabel(tr("Pen Width"), this), 1, 1);
  widthBox_ = new QComboBox(this);
  widthBox_->setEditable(true);
  // A typed width confirmed with Enter does not join the list; it stays in the edit field, where
  // OnModify picks it up.
  widthBox_->setInsertPolicy(QComboBox::NoInsert);
  widthBox_->addItems({"0", "0.18", "0.25", "0.35", "0.4", "0.5", "0.6", "0.7", "0.8", "0.9", "1",
                       "1.2", "1.5", "2"});
  grid->addWidget(widthBox_, 1, 2);
  auto* modify = new QPushButton(tr("Modify"), this);
  grid->addWidget(modify, 2, 2);
  lineweightBox_ = new QCheckBox(tr("Use cad default lineweight."), this);
  grid->addWidget(lineweightBox_, 5, 0, 1, 3);
  grid->setColumnStretch(0, 1);
  grid->setRowStretch(4, 1);

  connect(penList_, &QTreeWidget::itemSelectionChanged, this, &PenSettingPage::selectionChanged);
  // activated reports a choice by the user only, so selecting a row, which sets the box's text
  // from the program, writes no width back.
  connect(widthBox_, &QComboBox::activated, this, &PenSettingPage::OnWidthChosen);
  connect(modify, &QPushButton::clicked, this, &PenSettingPage::OnModify);
  // clicked, unlike toggled, stays silent when showSettings calls setChecked; otherwise that call
  // would flip the flag it had just loaded. The flag is flipped here rather than read from the
  // box, so the two must start out equal.
  connect(lineweightBox_, &QCheckBox::clicked, this, [this] {
    useCadLineweight_ = !useCadLineweight_;
    penList_->setEnabled(!useCadLineweight_);
  });
}

void PenSettingPage::SetHeaderTexts() {
  SetTitle(tr("Pen Width (Setp 4/7)"));
  SetSubtitle(tr("Please set pens' width"));
}

void PenSettingPage::showSettings() {
  for (int i = 0; i < kColorTableSize; ++i) {
    penList_->topLevelItem(i)->setText(1, QString::asprintf("%.2f", settings_.penWidth(i)));
  }
  useCadLineweight_ = settings_.useDefaultWidth();
  lineweightBox_->setChecked(useCadLineweight_ != 0);
  penList_->setEnabled(!useCadLineweight_);
}

int PenSettingPage::firstSelectedRow() const {
  // Goes by row order, not by the order of clicking: with rows 5 and 2 selected the result is 2.
  for (int i = 0; i < kColorTableSize; ++i) {
    if (penList_->topLevelItem(i)->isSelected()) return i;
  }
  return -1;
}

void PenSettingPage::selectionChanged() {
  const int row = firstSelectedRow();
  // An emptied selection leaves the swatch and the width field showing the last row.
  if (row < 0) return;
  swatch_->setColourIndex(row);
  widthBox_->setEditText(penList_->topLevelItem(row)->text(1));
}

void PenSettingPage::OnWidthChosen(int item) {
  if (item < 0) return;
  const QString width = widthBox_->itemText(item);
  for (QTreeWidgetItem* row : penList_->selectedItems()) row->setText(1, width);
}

void PenSettingPage::OnModify() {
  const int row = firstSelectedRow();
  if (row >= 0) penList_->topLevelItem(row)->setText(1, widthBox_->currentText());
}

void PenSettingPage::writeSettings() {
  for (int i = 0; i < kColorTableSize; ++i) {
    // The C library's reading: the leading number, 0 when there is none.
    const QByteArray text = penList_->topLevelItem(i)->text(1).toLatin1();
    settings_.setPenWidth(i, std::atof(text.constData()));
  }
  settings_.setUseDefaultWidth(useCadLineweight_);
}
