// Zarn: start-up.
#include <QApplication>
#include <QIcon>
#include <QScreen>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DataFiles.h"
#include "app/Fonts.h"
#include "app/TFormZarn.h"
#include "app/Version.h"

int main(int argc, char* argv[]) {
  const std::vector<std::string> arguments(argv, argv + argc);
  const zarn::CommandLine options = zarn::parseCommandLine(arguments);
  if (!options.error.empty()) {
    std::fprintf(stderr, "zarn: %s\n%s", options.error.c_str(), zarn::usageText());
    return 2;
  }
  if (options.help) {
    std::fputs(zarn::usageText(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("Zarn %s\n", zarn::versionText());
    return 0;
  }

  zarn::installFontSubstitutes();

  QApplication app(argc, argv);
  QApplication::setApplicationName("zarn");
  QApplication::setApplicationVersion(zarn::versionText());
  QApplication::setDesktopFileName("zarn");

  const auto programDir =
      std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
  const zarn::DataFiles data = zarn::DataFiles::forProgram(programDir);

  QApplication::setWindowIcon(QIcon(QString::fromStdString(data.find("zarn.png"))));

  zarn::TFormZarn::Options windowOptions;
  windowOptions.seed = options.seed;
  zarn::TFormZarn FormZarn(data, windowOptions);
  FormZarn.show();
  // Centred on the screen, once its size is known.
  if (const QScreen* screen = FormZarn.screen()) {
    QRect frame = FormZarn.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    FormZarn.move(frame.topLeft());
  }
  FormZarn.setFocus();
  return QApplication::exec();
}
