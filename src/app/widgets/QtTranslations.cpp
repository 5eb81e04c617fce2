#include "app/widgets/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace zarn {

bool useQtTranslations(bool russian) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) {
    return false;
  }
  // One translator for the run, owned by the application and loaded once.
  static QPointer<QTranslator> translator;
  static bool installed = false;
  if (translator.isNull()) {
    translator = new QTranslator(app);
    installed = false;
  }
  // Dates, sizes and file types in the file chooser go by the default
  // locale: it speaks the same language, in the system's own form where
  // that language is the system's.
  const QLocale::Language language = russian ? QLocale::Russian : QLocale::English;
  const QLocale system = QLocale::system();
  QLocale::setDefault(system.language() == language ? system : QLocale(language));
  if (!russian) {
    if (installed) {
      QCoreApplication::removeTranslator(translator);
      installed = false;
    }
    return true;
  }
  if (translator->isEmpty()) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // qtbase holds every text of the widgets; qt_ru, where a system has
    // only that, draws it in.
    if (!translator->load(QStringLiteral("qtbase_ru"), folder) &&
        !translator->load(QStringLiteral("qt_ru"), folder)) {
      return false;
    }
  }
  // Installed once: each installation counts, and tells every window of a
  // language change.
  if (!installed) {
    QCoreApplication::installTranslator(translator);
    installed = true;
  }
  return true;
}

} // namespace zarn
