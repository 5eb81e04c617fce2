#include "app/widgets/QtTranslations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QTranslator>

#include "app/widgets/QtText.h"
#include "lang/Texts.h"

namespace zarn {
namespace {

bool russianChosen() {
  return QLocale().language() == QLocale::Russian;
}

// Qt's file chooser writes sizes, dates and the type of a folder in the
// system's locale, which the player's choice of language does not reach;
// this writes them in the chosen one.
class ChosenLocaleColumns : public QIdentityProxyModel {
public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || files == nullptr || index.column() < 1 || index.column() > 3) {
      return QIdentityProxyModel::data(index, role);
    }
    // Asked afresh: the model's own copy may not be filled in yet.
    const QFileInfo info(files->filePath(mapToSource(index)));
    const QLocale locale;
    switch (index.column()) {
    case 1:
      // The traditional units: Qt has the binary prefixes (KiB) in Latin
      // letters only.
      return info.isDir()
                 ? QString()
                 : locale.formattedDataSize(info.size(), 1, QLocale::DataSizeTraditionalFormat);
    case 2:
      return info.isDir() ? uiQText(Text::FileTypeFolder, russianChosen())
                          : QIdentityProxyModel::data(index, role);
    default:
      return locale.toString(info.lastModified(), QLocale::ShortFormat);
    }
  }
};

// Sees every Qt dialog as it opens: the file chooser gets the columns above;
// a question in Russian loses the mnemonics of its buttons, which Qt's
// translation puts on Cyrillic letters that no Alt key of a Latin layout
// reaches (Enter, Escape and the arrows still answer it).
class LanguageFollower : public QObject {
public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) {
      return false;
    }
    if (auto* chooser = qobject_cast<QFileDialog*>(watched)) {
      if (dynamic_cast<ChosenLocaleColumns*>(chooser->proxyModel()) == nullptr) {
        chooser->setProxyModel(new ChosenLocaleColumns(chooser));
      }
    } else if (auto* box = qobject_cast<QMessageBox*>(watched); box != nullptr && russianChosen()) {
      dropMnemonics(box);
      // A language change still on its way to the new box would put them
      // back: they go again once it is through.
      QMetaObject::invokeMethod(
          box, [box] { dropMnemonics(box); }, Qt::QueuedConnection);
    }
    return false;
  }

private:
  static void dropMnemonics(QMessageBox* box) {
    for (QAbstractButton* button : box->buttons()) {
      button->setText(button->text().remove(QLatin1Char('&')));
    }
  }
};

} // namespace

bool useQtTranslations(bool russian) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr) {
    return false;
  }
  static QPointer<LanguageFollower> follower;
  if (follower.isNull()) {
    follower = new LanguageFollower(app);
    app->installEventFilter(follower);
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
