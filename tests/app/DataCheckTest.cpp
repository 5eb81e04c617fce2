// The installed game's self-check: every shipped file found, each sheet cut.
#include "app/DataCheck.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "WavFile.h"
#include "settings/TempDir.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;

TEST(DataCheck, FindsEveryShippedFileWhereTheGameLooks) {
  const fs::path shipped = fs::path(ZARN_SOURCE_DATA_DIR).lexically_normal();
  std::ostringstream out;
  EXPECT_TRUE(checkDataFiles(DataFiles({shipped}), out)) << out.str();
  std::istringstream lines(out.str());
  std::set<std::string> names;
  for (std::string line; std::getline(lines, line);) {
    const std::string name = line.substr(0, line.find(':'));
    EXPECT_EQ(line, name + ": " + (shipped / name).string());
    names.insert(name);
  }
  for (const char* name : {"zarn9.bmp", "zarncontrast.bmp", "Sounds/Begin.Wav", "Sounds/BSmex.Wav",
                           "help/Zarn.html", "anim.gif"}) {
    EXPECT_EQ(names.count(name), 1u) << name;
  }
}

TEST(DataCheck, NamesWhatIsMissingAndWhatCannotBeCut) {
  test::TempDir root;
  fs::copy(ZARN_SOURCE_DATA_DIR, root.path(), fs::copy_options::recursive);
  fs::remove(root / "Sounds" / "Long.Wav");
  test::writeBytes(root / "zarn16.bmp", "not a picture");

  std::ostringstream out;
  EXPECT_FALSE(checkDataFiles(DataFiles({root.path()}), out));
  const std::string report = out.str();
  EXPECT_NE(report.find("\nSounds/Long.Wav: missing\n"), std::string::npos) << report;
  const std::string broken = "zarn16.bmp: " + (root / "zarn16.bmp").string() + " (Cannot load";
  EXPECT_NE(report.find(broken), std::string::npos) << report;
  EXPECT_NE(report.find("zarn9.bmp: " + (root / "zarn9.bmp").string() + "\n"), std::string::npos);
}

TEST(DataCheck, NamesACueFilePastItsLimits) {
  test::TempDir root;
  fs::copy(ZARN_SOURCE_DATA_DIR, root.path(), fs::copy_options::recursive);
  test::writeWav(root / "Sounds" / "Easy.Wav", 11'000);
  std::ostringstream out;
  EXPECT_FALSE(checkDataFiles(DataFiles({root.path()}), out));
  EXPECT_NE(out.str().find("\nSounds/Easy.Wav: " + (root / "Sounds" / "Easy.Wav").string() +
                           " (it sounds longer than 10 s, more than a cue can)\n"),
            std::string::npos)
      << out.str();
}

} // namespace
} // namespace zarn
