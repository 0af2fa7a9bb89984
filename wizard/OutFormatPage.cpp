/*
 * Lets the user choose the format, colours and size of the output pictures and keeps the size
 * values in step while they are typed. showSettings copies the stored settings into the members
 * and on into the widgets, and writeSettings goes the other way; in between, the members hold the
 * last values that could be read. Either the pixel size follows from millimetres and DPI, or, in
 * pixel mode, it is typed directly. The Apply methods decide which widgets can be used, and
 * NextTarget tests the stored size before the wizard moves on.
 */
#include "wizard/OutFormatPage.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include "app/ColorTable.h"
#include "app/IMGOpenDwg.h"
#include "app/ProcessSettings.h"
#include "platform/gfx/GfxError.h"
#include "platform/gfx/Metafile.h"
#include "platform/gfx/PictureLimits.h"
#include "wizard/Color256Box.h"
#include "wizard/InputAreaPage.h"
#include "wizard/PageExchange.h"
#include "wizard/PageIds.h"
#include "wizard/ReadOnlyEdit.h"
#include "wizard/WizardPrompts.h"
#include "wizard/WizardSheet.h"

namespace {

// The parent owns the frame and deletes it.
QFrame* line(QWidget* parent) {
  auto* frame = new QFrame(parent);
  frame->setFrameShape(QFrame::HLine);
  frame->setFrameShadow(QFrame::Sunken);
  return frame;
}

}  // namespace

OutFormatPage::OutFormatPage(CIMGOpenDwg& settings)
    : SettingsPage(page_id::kOutputFormat, settings) {}

void OutFormatPage::buildControls() {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(24, 8, 24, 8);
  grid->setVerticalSpacing(4);
  grid->addWidget(new QLabel(tr("File Format"), this), 0, 0);
  formatList_ = new QComboBox(this);
  // The order must match the Format enum: the index is compared with it and stored as the setting.
  formatList_->addItems({tr("BMP (*.bmp)"), tr("JPEG (*.jpg)"), tr("GIF (*.gif)--Recommended"),
                         tr("PNG (*.png)"), tr("TIFF (*.tif)"), tr("MetaFile (*.wmf)"),
                         tr("MetaFile (*.emf)")});
  grid->addWidget(formatList_, 0, 1, 1, 2);
  grid->addWidget(new QLabel(tr("Options"), this), 0, 3);
  tiffOptionList_ = new QComboBox(this);
  // Likewise tied to the TiffOption enum by position.
  tiffOptionList_->addItems({tr("LZW"), tr("CCITT Group 4 (2d) FAX"), tr("CCITT Group 3 (1d) FAX"),
                             tr("CCITT Group 3 (1d) modified Huffman"), tr("packBits"),
                             tr("Default")});
  grid->addWidget(tiffOptionList_, 0, 4, 1, 2);
  grid->addWidget(line(this), 1, 0, 1, 6);

  grid->addWidget(new QLabel(tr("Resolution"), this), 2, 0);
  dpiEdit_ = new QLineEdit(this);
  grid->addWidget(dpiEdit_, 2, 1);
  grid->addWidget(new QLabel(tr("DPI"), this), 2, 2);
  pixelModeBox_ = new QCheckBox(tr("Output with pixel"), this);
  grid->addWidget(pixelModeBox_, 2, 3, 1, 3);
  grid->addWidget(new QLabel(tr("Width mm"), this), 3, 0);
  widthMmEdit_ = new QLineEdit(this);
  grid->addWidget(widthMmEdit_, 3, 1);
  grid->addWidget(new QLabel(tr("Height mm"), this), 3, 2);
  heightMmEdit_ = new QLineEdit(this);
  grid->addWidget(heightMmEdit_, 3, 3);
  grid->addWidget(new QLabel(tr("Width pixel"), this), 4, 0);
  pixelWidthEdit_ = new QLineEdit(this);
  grid->addWidget(pixelWidthEdit_, 4, 1);
  grid->addWidget(new QLabel(tr("Height pixel"), this), 4, 2);
  pixelHeightEdit_ = new QLineEdit(this);
  grid->addWidget(pixelHeightEdit_, 4, 3);

  grid->addWidget(new QLabel(tr("Color Options"), this), 5, 0);
  grid->addWidget(line(this), 5, 1, 1, 5);
  grid->addWidget(new QLabel(tr("Color Depth"), this), 6, 0);
  colourDepthList_ = new QComboBox(this);
  // Likewise tied to the ColourMode enum by position.
  colourDepthList_->addItems({tr("256 Colors/True Colors"), tr("256Gray"), tr("White/Black")});
  grid->addWidget(colourDepthList_, 6, 1, 1, 2);
  grid->addWidget(new QLabel(tr("Backgroud"), this), 6, 3);
  backgroundList_ = new Color256Box(this);
  // The list index is the colour index. The eight names cover 0 to 7, with White at kWhite, and
  // the loop goes on with numbers from 8, so adding or removing a name would shift the stored
  // values.
  backgroundList_->addItems({tr("Black"), tr("Red"), tr("Yellow"), tr("Green"), tr("Cyan"),
                             tr("Blue"), tr("Magenta"), tr("White")});
  for (int i = 8; i < kColorTableSize; ++i) {
    backgroundList_->addItem(QStringLiteral(" %1 ").arg(i));
  }
  grid->addWidget(backgroundList_, 6, 4, 1, 2);
  grid->setRowStretch(7, 1);
  grid->setColumnStretch(1, 1);
  grid->setColumnStretch(4, 1);

  // activated is emitted only when the user picks an item, so the setCurrentIndex calls in
  // showSettings do not run these handlers.
  connect(formatList_, &QComboBox::activated, this, [this] { ApplyFormat(); });
  // From this list every option but LZW forces black and white.
  connect(tiffOptionList_, &QComboBox::activated, this,
          [this](int item) { ApplyTiffOption(item == kCcitt4 ? kCcitt3 : item); });
  // A background can be chosen only in colour; writeSettings stores white for the other modes.
  connect(colourDepthList_, &QComboBox::activated, this,
          [this](int item) { backgroundList_->setEnabled(item == kColours); });
  connect(pixelModeBox_, &QCheckBox::clicked, this, [this] {
    // The edits are read before the mode turns over, because ApplyPixelMode rewrites them all from
    // the members and unread typing would be lost.
    exchangeFromControls();
    pixelMode_ = !pixelMode_;
    ApplyPixelMode();
  });
  // textEdited is emitted for the user's typing but not for setText. A changed width or height
  // recomputes only its own pixel size, a changed resolution both.
  connect(widthMmEdit_, &QLineEdit::textEdited, this, [this] { sizeTyped(true, false); });
  connect(heightMmEdit_, &QLineEdit::textEdited, this, [this] { sizeTyped(false, true); });
  connect(dpiEdit_, &QLineEdit::textEdited, this, [this] { sizeTyped(true, true); });
}

void OutFormatPage::SetHeaderTexts() {
  SetTitle(tr("Output Options (Step 3/7)"));
  SetSubtitle(tr("Please select output file format and image size"));
}

namespace {

// Why pictures of the record's size, resolution and format cannot be made, or empty.
QString pictureSizeProblem(const CIMGOpenDwg& settings) {
  // The checks report a refusal by throwing; the exception's text is turned into a sentence with a
  // capital and a full stop.
  try {
    if (settings.OutputType == OutFormatPage::kWmf) {
      kx::gfx::checkMetafileSize(kx::gfx::MetafileFormat::Wmf, settings.OutPixWidth,
                                 settings.OutPixHeight, settings.DPI);
    } else if (settings.OutputType == OutFormatPage::kEmf) {
      kx::gfx::checkMetafileSize(kx::gfx::MetafileFormat::Emf, settings.OutPixWidth,
                                 settings.OutPixHeight, settings.DPI);
    } else {
      kx::gfx::checkRasterSize(settings.OutPixWidth, settings.OutPixHeight, settings.DPI);
    }
  } catch (const kx::gfx::GfxError& refused) {
    QString problem = QString::fromStdString(refused.what());
    // Indexing the first character needs a string that is not empty.
    if (!problem.isEmpty()) problem[0] = problem[0].toUpper();
    return problem + '.';
  }
  return {};
}

}  // namespace

int OutFormatPage::NextTarget() {
  // The base call comes first because it stores the page, and the size check reads the stored
  // settings rather than the edits.
  if (SettingsPage::NextTarget() == kStay) return kStay;
  const QString problem = pictureSizeProblem(settings_);
  if (problem.isEmpty()) return kNeighbour;
  prompts().message(this, problem);
  return kStay;
}

void OutFormatPage::loadSettings() {
  settings_.getColorOptions(backgroundIndex_, colourModeIndex_);
  settings_.getOutputFormat(tiffOptionIndex_, formatIndex_, dpi_, widthMm_, heightMm_, pixelMode_,
                            pixelWidth_, pixelHeight_);
}

int OutFormatPage::layoutChoiceOfStep2() const {
  const WizardSheet* sheet = parentSheet();
  // Without a sheet, or when the page found is missing or of another type, the cast gives null and
  // the answer is 0, which showSettings takes as no layout chosen.
  const auto* area =
      sheet ? dynamic_cast<const InputAreaPage*>(sheet->FindPage(page_id::kInputArea)) : nullptr;
  return area ? area->layoutIndex() : 0;
}

void OutFormatPage::showSettings() {
  showing_ = true;
  loadSettings();
  // Layouts are drawn on paper: a white sheet, whatever the stored background.
  if (layoutChoiceOfStep2() != 0) backgroundIndex_ = kWhite;
  // Clamping keeps a stored index beyond the colour table from leaving the list without a
  // selection.
  backgroundList_->setCurrentIndex(std::clamp(backgroundIndex_, 0, kColorTableSize - 1));
  formatList_->setCurrentIndex(formatIndex_);
  colourDepthList_->setCurrentIndex(colourModeIndex_);
  tiffOptionList_->setCurrentIndex(tiffOptionIndex_);
  // The lists must be filled in by now, as ApplyFormat reads the format and the TIFF option from
  // them.
  ApplyFormat();
  if (formatIndex_ == kTiff) ApplyTiffOption(tiffOptionIndex_);
  // Has to come before ApplyPixelMode, which multiplies by it; otherwise the pixel size would be
  // worked out with the value from before this load.
  pixelsPerMm_ = dpi_ / kMillimetresPerInch;
  pixelModeBox_->setChecked(pixelMode_ != 0);
  ApplyPixelMode();
  showing_ = false;
}

void OutFormatPage::ApplyFormat() {
  const int format = formatList_->currentIndex();
  if (format == kTiff) {
    tiffOptionList_->setEnabled(true);
    ApplyTiffOption(tiffOptionList_->currentIndex());
  } else {
    tiffOptionList_->setEnabled(false);
    colourDepthList_->setEnabled(true);
    backgroundList_->setEnabled(true);
  }
  // Must follow the branch above, which has just enabled the background list for every format but
  // TIFF.
  if (format == kWmf || format == kEmf) {
    backgroundList_->setCurrentIndex(kWhite);
    backgroundList_->setEnabled(false);
  }
}

void OutFormatPage::ApplyTiffOption(int option) {
  if (option == kLzw) {
    colourDepthList_->setEnabled(true);
    backgroundList_->setEnabled(true);
    return;
  }
  // Colour modes end at kBlackWhite (2), so the higher options all fall back to it: kPackBits (4)
  // gives min(4, 2) = 2.
  const int mode = std::min(option, static_cast<int>(kBlackWhite));
  colourDepthList_->setCurrentIndex(mode);
  colourDepthList_->setEnabled(false);
  backgroundList_->setEnabled(false);
  colourModeIndex_ = mode;
  // Only the member changes; the list keeps showing its entry.
  backgroundIndex_ = kWhite;
}

void OutFormatPage::ApplyPixelMode() {
  const bool typed = pixelMode_ != 0;
  // Exactly one group can be typed into: the pixel sizes in pixel mode, otherwise DPI and
  // millimetres.
  setEditReadOnly(*pixelWidthEdit_, !typed);
  setEditReadOnly(*pixelHeightEdit_, !typed);
  setEditReadOnly(*dpiEdit_, typed);
  setEditReadOnly(*widthMmEdit_, typed);
  setEditReadOnly(*heightMmEdit_, typed);
  if (!typed) {
    // At 100 DPI there are about 3.94 pixels to a millimetre, so a width of 200 mm becomes 787
    // pixels. In pixel mode this is skipped and the typed size stands.
    pixelWidth_ = truncatedPixels(widthMm_ * pixelsPerMm_);
    pixelHeight_ = truncatedPixels(pixelsPerMm_ * heightMm_);
  }
  exchangeToControls();
}

bool OutFormatPage::exchangeFromControls() {
  const auto fail = [this](const QString& text) {
    prompts().message(this, text);
    return false;
  };
  // Pixel sizes first, then heights, widths and the resolution, as the page has always read them.
  const auto width = integerIn(*pixelWidthEdit_, 0, 2147483647);
  if (!width) return fail(tr("Please enter an integer."));
  pixelWidth_ = *width;
  const auto height = integerIn(*pixelHeightEdit_, 0, 2147483647);
  if (!height) return fail(tr("Please enter an integer."));
  pixelHeight_ = *height;
  // Each member is set as soon as its edit passes. If the height reads 0, the pixel sizes above
  // are already taken over, while height, width and DPI keep their former values.
  const auto heightMm = realIn(*heightMmEdit_, 1, 1200);
  if (!heightMm) return fail(realRangeMessage(1, 1200));
  heightMm_ = *heightMm;
  const auto widthMm = realIn(*widthMmEdit_, 1, 1200);
  if (!widthMm) return fail(realRangeMessage(1, 1200));
  widthMm_ = *widthMm;
  const auto dpi = integerIn(*dpiEdit_, 1, 20000);
  if (!dpi) return fail(integerRangeMessage(1, 20000));
  dpi_ = *dpi;
  return true;
}

void OutFormatPage::exchangeToControls() {
  // The former state is put back rather than false, since showSettings calls this through
  // ApplyPixelMode while its own guard is still set.
  const bool wasShowing = std::exchange(showing_, true);
  pixelWidthEdit_->setText(QString::number(pixelWidth_));
  pixelHeightEdit_->setText(QString::number(pixelHeight_));
  // Up to 10 significant digits without trailing zeros, so 210.0 shows as 210.
  heightMmEdit_->setText(QString::number(heightMm_, 'g', 10));
  widthMmEdit_->setText(QString::number(widthMm_, 'g', 10));
  dpiEdit_->setText(QString::number(dpi_));
  showing_ = wasShowing;
}

void OutFormatPage::sizeTyped(bool width, bool height) {
  if (showing_) return;
  // An edit that cannot be read leaves its member alone, so the pixel size below then comes from
  // the last good value.
  exchangeFromControls();
  pixelsPerMm_ = dpi_ / kMillimetresPerInch;
  if (!pixelMode_) {
    if (width) pixelWidth_ = truncatedPixels(widthMm_ * pixelsPerMm_);
    if (height) pixelHeight_ = truncatedPixels(pixelsPerMm_ * heightMm_);
  }
  // Only the pixel edits are rewritten: the edit being typed into keeps its text and cursor.
  pixelWidthEdit_->setText(QString::number(pixelWidth_));
  pixelHeightEdit_->setText(QString::number(pixelHeight_));
}

void OutFormatPage::writeSettings() {
  exchangeFromControls();
  colourModeIndex_ = colourDepthList_->currentIndex();
  formatIndex_ = formatList_->currentIndex();
  tiffOptionIndex_ = tiffOptionList_->currentIndex();
  // The list may still show another colour when grey or black and white is chosen, so white is
  // decided here and not read from the list.
  backgroundIndex_ = colourModeIndex_ != kColours ? kWhite : backgroundList_->currentIndex();
  settings_.setColorOptions(backgroundIndex_, colourModeIndex_, pixelsPerMm_);
  settings_.setOutputFormat(tiffOptionIndex_, formatIndex_, dpi_, widthMm_, heightMm_, pixelMode_,
                            pixelWidth_, pixelHeight_);
}
