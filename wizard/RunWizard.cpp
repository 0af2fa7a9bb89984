#include "wizard/RunWizard.h"
#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <QMetaObject>
#include <QThread>
#include <QTranslator>
#include <memory>
#include <mutex>
#include <optional>
#include "app/IMGOpenDwg.h"
#include "platform/kernel/OdString.h"
#include "wizard/ConversionWizard.h"
#include "wizard/DisplayCheck.h"
#include "wizard/PasswordDialog.h"
#include "wizard/WizardPrompts.h"

QTranslator* installTranslation(QApplication& application) {
  auto translator = std::make_unique<QTranslator>(&application);
  if (!translator->load(QLocale(), QStringLiteral("kestrix"), QStringLiteral("_"),
                        QStringLiteral(":/i18n"))) {
    return nullptr;
  }
  QApplication::installTranslator(translator.get());
  return translator.release();
}

QString helpFilePath() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/help/kestrix-help.html");
}

namespace {

// Asks on the window's thread, the batch's thread waiting for the answer. The password goes
// straight from the dialog into the kernel's string; nothing else keeps or logs it.
bool askPassword(QWidget* owner, const std::string& fileName, OdString& password) {
  bool given = false;
  auto ask = [&] {
    PasswordDialog dialog(owner);
    dialog.setFileName(QString::fromStdString(fileName));
    if (dialog.exec() != QDialog::Accepted) return;
    QString typed = dialog.password();
    password =
        OdString(reinterpret_cast<const char16_t*>(typed.utf16()), static_cast<int>(typed.size()));
    typed.fill(QChar(0));
    given = true;
  };
  if (QThread::currentThread() == owner->thread()) {
    ask();
  } else {
    // The drawings of a batch are converted on several threads: one dialog at a time.
    static std::mutex asking;
    std::lock_guard lock(asking);
    QMetaObject::invokeMethod(owner, ask, Qt::BlockingQueuedConnection);
  }
  return given;
}

}  // namespace

int runWizard(CIMGOpenDwg& settings, DrawingConverter& converter, int& argc, char** argv) {
  std::optional<PlatformOpeningGuard> guard(std::in_place);
  QApplication application(argc, argv);
  guard.reset();
  installTranslation(application);
  QtWizardPrompts prompts;
  ConversionWizard wizard(settings, converter, prompts, helpFilePath());
  settings.services.setPasswordPrompt([&wizard](const std::string& fileName, OdString& password) {
    return askPassword(&wizard, fileName, password);
  });
  const int result = wizard.exec();
  settings.services.setPasswordPrompt({});
  return result;
}
