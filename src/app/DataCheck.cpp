/*
 * Resolves each shipped file name through DataFiles::find, then tries the tile sheets and sounds
 * for real, and separately parses the key settings. Neither check stops at the first failure, so
 * one run lists every problem. Results go to the caller's stream, and the return value sums them
 * up.
 */
#include "app/DataCheck.h"

#include <QString>

#include <string>

#include "app/input/InputBindings.h"
#include "field/TileSet.h"
#include "settings/IniFile.h"
#include "sound/CueFile.h"

namespace zarn {

namespace {

// The one cell value is passed to TileSet::load for both dimensions, so sheets listed here have
// square tiles.
struct SheetFile {
  const char* name;
  int cell;
};

// What data/ ships; a file missing here is a broken install, not a choice of
// the player's.
constexpr SheetFile TileSheets[] = {{"zarn9.bmp", 9}, {"zarn16.bmp", 16}, {"zarncontrast.bmp", 12}};
constexpr const char* CueFiles[] = {"Sounds/Begin.Wav",  "Sounds/Step.Wav",   "Sounds/Long.Wav",
                                    "Sounds/Life.Wav",   "Sounds/Shot.Wav",   "Sounds/Drug.Wav",
                                    "Sounds/Death1.Wav", "Sounds/Death2.Wav", "Sounds/SSmex.Wav",
                                    "Sounds/Easy.Wav",   "Sounds/BSmex.Wav"};
constexpr const char* OtherFiles[] = {"help/Zarn.html", "anim.gif", "about.png", "zarn.png"};

} // namespace

bool checkDataFiles(const DataFiles& data, std::ostream& out) {
  bool ok = true;
  // Leaves the line open: the caller may append a reason in brackets and must end it with a
  // newline. An absent anim.gif gives "anim.gif: missing". ok only ever goes from true to false,
  // so a later good file cannot hide an earlier bad one.
  const auto report = [&](const char* name) {
    const std::string found = data.find(name);
    out << name << ": " << (found.empty() ? "missing" : found);
    ok = ok && !found.empty();
    return found;
  };
  for (const SheetFile& sheet : TileSheets) {
    const std::string found = report(sheet.name);
    TileSet tiles;
    QString error;
    // A missing sheet is not loaded, or its line would carry a second reason after "missing".
    if (!found.empty() &&
        !tiles.load(QString::fromStdString(found), sheet.cell, sheet.cell, error)) {
      out << " (" << error.toStdString() << ")";
      ok = false;
    }
    out << '\n';
  }
  for (const char* name : CueFiles) {
    const std::string found = report(name);
    if (!found.empty()) {
      if (const std::string problem = cueFileProblem(found); !problem.empty()) {
        out << " (" << problem << ")";
        ok = false;
      }
    }
    out << '\n';
  }
  // For these, being found is enough; their contents are not examined.
  for (const char* name : OtherFiles) {
    report(name);
    out << '\n';
  }
  return ok;
}

bool checkKeySettings(const std::filesystem::path& settingsFile, std::ostream& out) {
  IniFile ini;
  ini.open(settingsFile);
  std::vector<KeyProblem> problems;
  // Called only for the problems it collects.
  InputBindings::fromSettings(ini, problems);
  for (const KeyProblem& problem : problems) {
    out << settingsFile.string() << " " << problem.line() << '\n';
  }
  return problems.empty();
}

} // namespace zarn
