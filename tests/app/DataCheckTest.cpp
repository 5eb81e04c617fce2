// The installed game's self-check: every shipped file found, each sheet cut.
#include "app/DataCheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "WavFile.h"
#include "app/input/InputBindings.h"
#include "settings/IniFile.h"
#include "settings/TempDir.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;

TEST(DataCheck, FindsEveryShippedFileWhereTheGameLooks) {
  // Normalised because the report's paths are compared as text below, where a leftover ".." would
  // make equal paths differ.
  const fs::path shipped = fs::path(ZARN_SOURCE_DATA_DIR).lexically_normal();
  std::ostringstream out;
  EXPECT_TRUE(checkDataFiles(DataFiles({shipped}), out)) << out.str();
  std::istringstream lines(out.str());
  std::set<std::string> names;
  for (std::string line; std::getline(lines, line);) {
    const std::string name = line.substr(0, line.find(':'));
    // A file without trouble has its name, a colon and its full path on the line and nothing after
    // them.
    EXPECT_EQ(line, name + ": " + (shipped / name).string());
    names.insert(name);
  }
  // A sample of each kind of file, not the full list: sheets, sounds, the help page and the
  // animation.
  for (const char* name : {"zarn9.bmp", "zarncontrast.bmp", "Sounds/Begin.Wav", "Sounds/BSmex.Wav",
                           "help/Zarn.html", "anim.gif"}) {
    EXPECT_EQ(names.count(name), 1u) << name;
  }
}

TEST(DataCheck, NamesWhatIsMissingAndWhatCannotBeCut) {
  test::TempDir root;
  // The damage is done to a copy, so the source data stays whole for the other tests.
  fs::copy(ZARN_SOURCE_DATA_DIR, root.path(), fs::copy_options::recursive);
  fs::remove(root / "Sounds" / "Long.Wav");
  test::writeBytes(root / "zarn16.bmp", "not a picture");

  std::ostringstream out;
  EXPECT_FALSE(checkDataFiles(DataFiles({root.path()}), out));
  const std::string report = out.str();
  // The line breaks on both sides make this match a whole line, not the end of a longer one.
  EXPECT_NE(report.find("\nSounds/Long.Wav: missing\n"), std::string::npos) << report;
  // Only the start of the reason is compared; its wording after that is left open.
  const std::string broken = "zarn16.bmp: " + (root / "zarn16.bmp").string() + " (Cannot load";
  EXPECT_NE(report.find(broken), std::string::npos) << report;
  // The line break straight after the path shows that an undamaged sheet gets no remark, even with
  // broken files beside it.
  EXPECT_NE(report.find("zarn9.bmp: " + (root / "zarn9.bmp").string() + "\n"), std::string::npos);
}

TEST(DataCheck, NamesACueFilePastItsLimits) {
  test::TempDir root;
  fs::copy(ZARN_SOURCE_DATA_DIR, root.path(), fs::copy_options::recursive);
  // Replaces a shipped sound with one past the 10 s limit. The file is found and readable, so its
  // path is still reported, with the reason behind it.
  test::writeWav(root / "Sounds" / "Easy.Wav", 11'000);
  std::ostringstream out;
  EXPECT_FALSE(checkDataFiles(DataFiles({root.path()}), out));
  EXPECT_NE(out.str().find("\nSounds/Easy.Wav: " + (root / "Sounds" / "Easy.Wav").string() +
                           " (it sounds longer than 10 s, more than a cue can)\n"),
            std::string::npos)
      << out.str();
}

// [Keys] as a player may leave it: each action that cannot be used as
// written gets a line and its usual keys; the rest stand.
TEST(DataCheck, KeysThatCannotBeUsedAreNamedAndFallBackToTheUsualOnes) {
  using B = InputBindings;
  // Each text in lines is the start of what follows "[Keys] " in the report. The action index
  // counts Up 0, Down 1, Left 2 and Pause 4.
  struct Case {
    const char* keys;
    std::vector<std::string> lines; // what the lines say, one for each action named
    std::vector<std::pair<int, B::Keys::value_type>> inForce; // action index, its keys
  };
  // The 0 in second place means that the action has no second key.
  const B::Keys::value_type usualUp{Qt::Key_Up, 0}, usualLeft{Qt::Key_Left, 0},
      usualPause{Qt::Key_P, 0};
  // A semicolon parts two keys, so "Up; W" gives both while "W, A" is read as one name and fails.
  // Actions that are not at fault keep what the player wrote.
  const Case cases[] = {
      {"Up=Up; W\nLeft=A\n", {}, {{0, {Qt::Key_Up, Qt::Key_W}}, {2, {Qt::Key_A, 0}}}},
      {"Up=Ctrl+W\n", {"Up: \"Ctrl+W\" holds Shift, Ctrl, Alt or Meta"}, {{0, usualUp}}},
      {"Up=Shift\n", {"Up: \"Shift\" is a modifier alone"}, {{0, usualUp}}},
      {"Pause=F2\n", {"Pause: \"F2\" is a key of the menu"}, {{4, usualPause}}},
      {"Up=Wup\n", {"Up: \"Wup\" names no key"}, {{0, usualUp}}},
      {"Up=W, A\n", {"Up: \"W, A\" names no key"}, {{0, usualUp}}},
      {"Up=\n", {"Up: no key"}, {{0, usualUp}}},
      {"Up=W; A; S\n", {"Up: more than two keys"}, {{0, usualUp}}},
      {"Left=\xd0\xa4\n", {"Left: \"\xd0\xa4\" is no key of a US keyboard"}, {{2, usualLeft}}},
      // One key for two actions: both go back, and the usual Up then meets
      // Down's own key, which goes back in turn.
      {"Up=W\nLeft=W\nDown=Up\n",
       {"Up: \"W\" is bound to Up and Left", "Down: \"Up\" is bound to Up and Down",
        "Left: \"W\" is bound to Up and Left"},
       {{0, usualUp}, {1, {Qt::Key_Down, 0}}, {2, usualLeft}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    test::TempDir folder;
    const fs::path file = folder / "Zarn.ini";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before the check reads it.
    std::ofstream(file) << "[options]\nSpeed=70\n[Keys]\n" << c.keys;
    std::ostringstream out;
    EXPECT_EQ(checkKeySettings(file, out), c.lines.empty());
    std::istringstream lines(out.str());
    std::vector<std::string> said;
    for (std::string line; std::getline(lines, line);) {
      said.push_back(line);
    }
    ASSERT_EQ(said.size(), c.lines.size()) << out.str();
    for (std::size_t i = 0; i < said.size(); ++i) {
      // rfind() from position 0 finds only a match at the very start, so this compares the
      // beginning of the line.
      EXPECT_EQ(said[i].rfind(file.string() + " [Keys] " + c.lines[i], 0), 0u) << said[i];
      EXPECT_NE(said[i].find("the usual key is used"), std::string::npos) << said[i];
    }
    IniFile ini;
    ASSERT_TRUE(ini.open(file));
    std::vector<KeyProblem> problems;
    // The same file goes through the reader that yields the bindings: it must find as many
    // problems as the report has lines, and the keys in force must be those the report promises.
    const B b = B::fromSettings(ini, problems);
    EXPECT_EQ(problems.size(), c.lines.size());
    for (const auto& [action, keys] : c.inForce) {
      EXPECT_EQ(b.keys()[static_cast<std::size_t>(action)], keys) << action;
    }
  }
  std::ostringstream out;
  EXPECT_TRUE(checkKeySettings(fs::path("/nonexistent/Zarn.ini"), out));
  EXPECT_EQ(out.str(), "") << "no file, no section: the usual keys, nothing to say";
}

TEST(DataCheck, KeysAreWrittenInQtsPortableTextAndReadBack) {
  test::TempDir folder;
  IniFile ini;
  ASSERT_TRUE(ini.open(folder / "Zarn.ini"));
  ASSERT_TRUE(ini.writeInteger("options", "Speed", 70));
  InputBindings b = InputBindings::arrowsAndWasd();
  // Index 1 is the second of the action's two places, so P stays the first key and the file gets
  // "P; Space".
  b.setKey(Steering::Pause, 1, Qt::Key_Space);
  ASSERT_TRUE(b.save(ini));
  const std::string text = ini.text();
  EXPECT_NE(text.find("[Keys]\nUp=Up; W\nDown=Down; S\nLeft=Left; A\nRight=Right; D\n"
                      "Pause=P; Space\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Speed=70"), std::string::npos) << "other settings stay";
  IniFile again;
  ASSERT_TRUE(again.open(folder / "Zarn.ini"));
  std::vector<KeyProblem> problems;
  EXPECT_EQ(InputBindings::fromSettings(again, problems), b);
  EXPECT_TRUE(problems.empty());

  // Another window changes the speed after this one read the file; the keys
  // written here leave its change standing.
  ASSERT_TRUE(again.writeInteger("options", "Speed", 40));
  // This object last knew the speed as 70. Saving the keys through it must not put that old value
  // back over the 40 now in the file.
  ASSERT_TRUE(InputBindings::arrows().save(ini));
  IniFile third;
  ASSERT_TRUE(third.open(folder / "Zarn.ini"));
  // Read through a third object, because the other two hold their own view of the file and could
  // hide what is really on disk.
  EXPECT_EQ(third.readInteger("options", "Speed", 0), 40);
  // The arrows alone have one key per action, so the W saved earlier must be gone.
  EXPECT_EQ(third.readString("Keys", "Up", ""), "Up");
}

} // namespace
} // namespace zarn
