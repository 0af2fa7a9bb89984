// The French texts ship inside the program and are chosen by the locale.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLocale>
#include <QPushButton>
#include <QTranslator>
#include "ScriptedPrompts.h"
#include "StandInConverter.h"
#include "app/IMGOpenDwg.h"
#include "wizard/ConversionWizard.h"
#include "wizard/RunWizard.h"

namespace {

QString nextButtonText() {
  CIMGOpenDwg settings;
  StandInConverter converter;
  ScriptedPrompts prompts;
  ConversionWizard wizard(settings, converter, prompts, QString());
  return wizard.nextButton().text();
}

TEST(TranslationTest, TheLocaleChoosesTheTexts) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(installTranslation(*qApp), nullptr);
  EXPECT_EQ(nextButtonText(), "Next");

  QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
  QTranslator* french = installTranslation(*qApp);
  ASSERT_NE(french, nullptr);
  EXPECT_EQ(nextButtonText(), "Suivant");
  // Texts the code builds stay as they are in both languages.
  EXPECT_EQ(QCoreApplication::translate("InputFilePage", "Input Files (Setp 1/7)"),
            "Input Files (Setp 1/7)");
  QCoreApplication::removeTranslator(french);
  delete french;
  QLocale::setDefault(before);
}

}  // namespace
