// The owner-drawn controls and the small dialogs.
#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include "ScriptedPrompts.h"
#include "wizard/AboutDialog.h"
#include "wizard/Color256Box.h"
#include "wizard/ColorSwatch.h"
#include "wizard/LinkLabel.h"
#include "wizard/MenuButton.h"
#include "wizard/PasswordDialog.h"

namespace {

QColor centreOf(QWidget& widget) {
  const QImage image = widget.grab().toImage();
  return image.pixelColor(image.width() / 2, image.height() / 2);
}

TEST(ControlsTest, SwatchShowsTheIndexColour) {
  ColorSwatch swatch;
  swatch.resize(40, 20);
  const struct {
    int index;
    QColor colour;
  } cases[] = {{0, Qt::black}, {7, Qt::white}, {1, Qt::red}, {-1, Qt::white}};
  for (const auto& c : cases) {
    swatch.setColourIndex(c.index);
    EXPECT_EQ(centreOf(swatch), c.colour) << c.index;
  }
}

TEST(ControlsTest, ColourItemZeroIsHalfBlackOthersFull) {
  QImage image(100, 20, QImage::Format_RGB32);
  QPalette palette;
  palette.setColor(QPalette::Base, Qt::white);
  for (int index : {0, 1}) {
    image.fill(Qt::white);
    {
      QPainter painter(&image);
      drawColourItem(painter, image.rect(), index, QStringLiteral("x"), false, true, palette);
    }
    // The swatch is 14 x 14 at (3, 3): above its diagonal, and below it.
    const QColor upper = image.pixelColor(13, 5);
    const QColor lower = image.pixelColor(5, 13);
    if (index == 0) {
      EXPECT_EQ(upper, QColor(Qt::black));
      EXPECT_EQ(lower, QColor(Qt::white));
    } else {
      EXPECT_EQ(upper, QColor(Qt::red));
      EXPECT_EQ(lower, QColor(Qt::red));
    }
  }
}

TEST(ControlsTest, LinksOpenTheirTargets) {
  LinkLabel mail(QStringLiteral("someone@example.org"));
  mail.makeMailLink(true);
  EXPECT_EQ(mail.linkUrl(), QUrl("mailto:someone@example.org"));
  LinkLabel web(QStringLiteral("the site"));
  web.makeWebLink(true).setLinkTarget(QStringLiteral("https://example.org/"));
  EXPECT_EQ(web.linkUrl(), QUrl("https://example.org/"));
  web.setLinkTarget(QString()).setText(QStringLiteral("https://example.org/own"));
  EXPECT_EQ(web.linkUrl(), QUrl("https://example.org/own"));

  QSignalSpy chosen(&mail, &LinkLabel::linkChosen);
  mail.show();
  QTest::mouseClick(&mail, Qt::LeftButton);
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.front().front().toUrl(), QUrl("mailto:someone@example.org"));
  // A notifying label reports the click and opens nothing.
  mail.makeMailLink(true, true);
  QSignalSpy clicked(&mail, &LinkLabel::clicked);
  QTest::mouseClick(&mail, Qt::LeftButton);
  EXPECT_EQ(clicked.count(), 1);
  EXPECT_EQ(chosen.count(), 1);
}

// A label drawn as it shows: its pixels, one per device pixel.
QImage drawnLabel(LinkLabel& label) {
  QImage image = label.grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(image.size(), label.size());
  return image;
}

// A label whose text is drawn without smoothing, in a large bold face: its pixels are the text
// colour or the background, nothing between.
void useCrispFace(LinkLabel& label) {
  QFont face = label.font();
  face.setPixelSize(20);
  face.setBold(true);
  face.setStyleStrategy(QFont::NoAntialias);
  label.setFont(face);
}

TEST(ControlsTest, LabelGradientRunsInAtMostAHundredBandsWithEightFractionalBits) {
  // Black to red: n = min(100, width) bands, the red stepped by 255 × 256 / n.
  const struct {
    int width;
    std::size_t bands;
    int bandWidth;
    std::vector<std::pair<int, int>> bandReds;  // band index, its red
  } cases[] = {
      {200, 100, 2, {{0, 0}, {1, 2}, {50, 127}, {99, 252}}},  // step 652
      {50, 50, 1, {{0, 0}, {1, 5}, {49, 249}}},               // step 1305
      {250, 100, 2, {{99, 252}}},                             // the last band 52 wide
      {1, 1, 1, {{0, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    const QRect area(0, 0, c.width, 10);
    const auto bands = labelGradientBands(area, Qt::black, Qt::red);
    ASSERT_EQ(bands.size(), c.bands);
    EXPECT_EQ(bands.front().left, 0);
    EXPECT_EQ(bands.back().right, c.width);
    EXPECT_EQ(bands.front().right, c.bandWidth);
    for (auto [index, red] : c.bandReds) EXPECT_EQ(bands[index].colour, QColor(red, 0, 0)) << index;
  }
  // A falling channel steps down with the same truncation: (0 - 255) × 256 / 100 = -652.
  const auto falling = labelGradientBands(QRect(0, 0, 100, 4), Qt::white, Qt::black);
  EXPECT_EQ(falling[1].colour, QColor(252, 252, 252));

  // The drawn label shows the bands column by column, edge to edge.
  LinkLabel label{QString()};
  label.resize(200, 20);
  label.setBackground(Qt::black, Qt::red, true);
  const QImage image = drawnLabel(label);
  const auto bands = labelGradientBands(label.contentsRect(), Qt::black, Qt::red);
  for (const GradientBand& band : bands)
    for (int x = band.left; x < band.right; ++x) {
      ASSERT_EQ(image.pixelColor(x, 0), band.colour) << x;
      ASSERT_EQ(image.pixelColor(x, 19), band.colour) << x;
    }
}

TEST(ControlsTest, RaisedTextIsDrawnAgainInTheShadowColourOnePixelOff) {
  const QColor background(0, 0, 128), text(255, 255, 0), shadow(0, 255, 255);
  const auto draw = [&](bool raised, bool downRight) {
    LinkLabel label(QStringLiteral("HI"));
    label.resize(60, 30);
    useCrispFace(label);
    label.setBackground(background).setTextColour(text).setShadowColour(shadow);
    label.setRaisedText(raised, downRight);
    return drawnLabel(label);
  };
  const QImage plain = draw(false, false);
  int textPixels = 0;
  for (int y = 0; y < plain.height(); ++y)
    for (int x = 0; x < plain.width(); ++x) {
      const QColor c = plain.pixelColor(x, y);
      ASSERT_TRUE(c == text || c == background) << x << "," << y;
      textPixels += c == text ? 1 : 0;
    }
  ASSERT_GT(textPixels, 40);
  for (const bool downRight : {true, false}) {
    SCOPED_TRACE(downRight);
    const QImage raised = draw(true, downRight);
    const int d = downRight ? 1 : -1;
    // Every text pixel of the plain label is shadow one pixel off; the rest of the text stays.
    for (int y = 1; y + 1 < plain.height(); ++y)
      for (int x = 1; x + 1 < plain.width(); ++x) {
        const bool underShadow = plain.pixelColor(x - d, y - d) == text;
        const QColor expected = underShadow                      ? shadow
                                : plain.pixelColor(x, y) == text ? text
                                                                 : background;
        ASSERT_EQ(raised.pixelColor(x, y), expected) << x << "," << y;
      }
  }
}

TEST(ControlsTest, FlashingTextIsHiddenInPhaseZero) {
  const QColor background(0, 0, 255), text(255, 255, 255);
  LinkLabel label(QStringLiteral("HI"));
  label.resize(60, 30);
  useCrispFace(label);
  label.setBackground(background).setTextColour(text).setFlashingText(true);
  EXPECT_TRUE(label.flashTimerRunning());
  EXPECT_EQ(label.flashPhase(), 0);
  const auto countText = [&] {
    const QImage image = drawnLabel(label);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == text ? 1 : 0;
    return count;
  };
  EXPECT_EQ(countText(), 0) << "phase 0: the text in the background's colour";
  QTest::qWait(LinkLabel::kFlashMilliseconds * 3 / 2);
  EXPECT_EQ(label.flashPhase(), 1);
  EXPECT_GT(countText(), 40) << "phase 1: the text shows";
  label.setFlashingText(false);
  EXPECT_FALSE(label.flashTimerRunning());
  EXPECT_GT(countText(), 40);
}

TEST(ControlsTest, LabelFramesAndRotatedText) {
  LinkLabel label(QStringLiteral("HI"));
  label.resize(60, 60);
  useCrispFace(label);
  label.setBackground(Qt::black).setTextColour(Qt::white);
  // A border and a sunken edge lie outside the painted area.
  EXPECT_EQ(label.contentsRect(), QRect(0, 0, 60, 60));
  label.setBorder(true);
  EXPECT_EQ(label.contentsRect(), QRect(1, 1, 58, 58));
  EXPECT_EQ(drawnLabel(label).pixelColor(0, 30), label.palette().color(QPalette::WindowText));
  label.setBorder(false).setSunkenEdge(true);
  EXPECT_EQ(label.frameShadow(), QFrame::Sunken);
  EXPECT_EQ(label.contentsRect(), QRect(1, 1, 58, 58));
  label.setSunkenEdge(false);
  EXPECT_EQ(label.frameShape(), QFrame::NoFrame);

  // Turned 90 degrees the text runs upwards from the middle: its pixels lie in a column left
  // of the middle (the baseline) and above it.
  label.setRotation(90, true);
  const QImage image = drawnLabel(label);
  int left = 60, right = -1, top = 60, bottom = -1;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x)
      if (image.pixelColor(x, y) == Qt::white) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, 0) << "the text is drawn";
  EXPECT_LE(right, 30);
  EXPECT_LE(bottom, 30);
  EXPECT_GT(bottom - top, right - left) << "taller than wide: turned";
}

TEST(ControlsTest, AboutBoxLinksGoToTheDesktop) {
  ScriptedPrompts prompts;
  AboutDialog about(prompts);
  about.show();
  QTest::mouseClick(&about.mailLink(), Qt::LeftButton);
  QTest::mouseClick(&about.webLink(), Qt::LeftButton);
  ASSERT_EQ(prompts.opened.size(), 2u);
  EXPECT_EQ(prompts.opened[0].scheme(), "mailto");
  EXPECT_EQ(prompts.opened[1].toString(), AboutDialog::kWebAddress);
}

TEST(ControlsTest, MenuButtonSendsTheChosenCommand) {
  MenuButton button(QStringLiteral("Help"));
  EXPECT_EQ(button.menu(), nullptr);  // a plain push button until it has items
  EXPECT_TRUE(button.appendMenuItem(110, QStringLiteral("&Help")));
  EXPECT_TRUE(button.appendMenuItem(108, QStringLiteral("&About")));
  EXPECT_TRUE(button.hasMenuItems());
  EXPECT_EQ(button.menu(), &button.popupMenu());
  QSignalSpy chosen(&button, &MenuButton::commandChosen);
  button.popupMenu().actions().at(1)->trigger();
  ASSERT_EQ(chosen.count(), 1);
  EXPECT_EQ(chosen.front().front().toInt(), 108);
  EXPECT_FALSE(button.setImage(QStringLiteral(":/no/such.png")));
  EXPECT_TRUE(button.setImage(QStringLiteral(":/wizard/help.png")));
}

TEST(ControlsTest, PasswordIsMaskedUpperCasedAndEmptyAfterCancel) {
  PasswordDialog dialog;
  dialog.setFileName(QStringLiteral("/drawings/locked plan.dwg"));
  EXPECT_EQ(dialog.fileNameShown(), "/drawings/locked plan.dwg");
  dialog.show();
  EXPECT_EQ(dialog.passwordEdit().echoMode(), QLineEdit::Password);
  QTest::keyClicks(&dialog.passwordEdit(), QStringLiteral("secret7"));
  EXPECT_EQ(dialog.passwordEdit().text(), "SECRET7");
  dialog.accept();
  EXPECT_EQ(dialog.password(), "SECRET7");
  EXPECT_TRUE(dialog.passwordEdit().text().isEmpty());  // not left in the control

  PasswordDialog cancelled;
  cancelled.show();
  QTest::keyClicks(&cancelled.passwordEdit(), QStringLiteral("abc"));
  cancelled.reject();
  EXPECT_TRUE(cancelled.password().isEmpty());
}

}  // namespace
