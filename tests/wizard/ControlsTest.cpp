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
