// Step 3: picture format with its TIFF option, resolution and size, colour depth, background.
// The enabling rules tie them together: CCITT options force black and white, metafiles a
// white background.
#pragma once

#include "wizard/SettingsPage.h"

class Color256Box;
class QCheckBox;
class QComboBox;
class QLineEdit;

class OutFormatPage : public SettingsPage {
  Q_OBJECT

 public:
  // Items of the lists, which are also the stored values.
  enum Format { kBmp, kJpeg, kGif, kPng, kTiff, kWmf, kEmf };
  enum TiffOption { kLzw, kCcitt4, kCcitt3, kHuffman, kPackBits, kDefault };
  enum ColourMode { kColours, kGrey, kBlackWhite };
  static constexpr int kWhite = 7;

  explicit OutFormatPage(CIMGOpenDwg& settings);

  void SetHeaderTexts() override;
  // Stores the page, as every Next does, but stays (after saying why) when the pictures could
  // not be made at the stored size: every drawing of the batch would fail for it.
  int NextTarget() override;

  void ApplyFormat();
  void ApplyTiffOption(int option);
  void ApplyPixelMode();

  QComboBox& formatList() const { return *formatList_; }
  QComboBox& tiffOptionList() const { return *tiffOptionList_; }
  QComboBox& colourDepthList() const { return *colourDepthList_; }
  Color256Box& backgroundList() const { return *backgroundList_; }
  QCheckBox& pixelModeBox() const { return *pixelModeBox_; }
  QLineEdit& dpiEdit() const { return *dpiEdit_; }
  QLineEdit& widthMmEdit() const { return *widthMmEdit_; }
  QLineEdit& heightMmEdit() const { return *heightMmEdit_; }
  QLineEdit& pixelWidthEdit() const { return *pixelWidthEdit_; }
  QLineEdit& pixelHeightEdit() const { return *pixelHeightEdit_; }

 protected:
  void buildControls() override;
  // The stored values with the enabling rules applied; in pixel mode the stored pixel size as
  // it was stored.
  void showSettings() override;
  void writeSettings() override;

 private:
  void loadSettings();
  // Reads the edits in their fixed order; a value that does not parse or lies outside its
  // range shows the message and ends the reading, the values before it kept.
  bool exchangeFromControls();
  void exchangeToControls();
  // A size edit or the resolution was typed into: the pixel size follows.
  void sizeTyped(bool width, bool height);
  int layoutChoiceOfStep2() const;

  double pixelsPerMm_ = 0.0;
  int colourModeIndex_ = 0;
  int formatIndex_ = 0;
  int backgroundIndex_ = 0;
  int pixelWidth_ = 0;
  int pixelHeight_ = 0;
  double heightMm_ = 0.0;
  double widthMm_ = 0.0;
  int dpi_ = 100;
  int pixelMode_ = 0;
  int tiffOptionIndex_ = 0;
  bool showing_ = false;  // the page writes its own edits: no keystroke handling then

  QComboBox* formatList_ = nullptr;
  QComboBox* tiffOptionList_ = nullptr;
  QComboBox* colourDepthList_ = nullptr;
  Color256Box* backgroundList_ = nullptr;
  QCheckBox* pixelModeBox_ = nullptr;
  QLineEdit* dpiEdit_ = nullptr;
  QLineEdit* widthMmEdit_ = nullptr;
  QLineEdit* heightMmEdit_ = nullptr;
  QLineEdit* pixelWidthEdit_ = nullptr;
  QLineEdit* pixelHeightEdit_ = nullptr;
};
