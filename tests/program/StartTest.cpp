// Where the start finds the settings file and the recordings folder: in the
// platform's folders, unless the front end names them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "program/Program.h"
#include "replay/FakeShell.h"
#include "settings/TempDir.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;

// A front end's folders held in plain fields: a test sets them before the start, and each query
// returns what its field holds. Left alone, they report no working directory and empty strings for
// the rest.
struct TestFolders final : FolderPort {
  std::optional<fs::path> working;
  std::string config, data, homeFolder;
  std::optional<fs::path> workingDirectory() const override { return working; }
  std::string configHome() const override { return config; }
  std::string dataHome() const override { return data; }
  std::string home() const override { return homeFolder; }
};

TEST(ProgramStartTest, FindsTheSettingsFileAndTheRecordingsFolderInThePlatformsFolders) {
  test::TempDir dir;
  const fs::path withFile = dir / "with";
  const fs::path without = dir / "without";
  fs::create_directories(withFile);
  fs::create_directories(without);
  fs::create_directories(dir / "cfg" / "zarn");
  // The two files differ in speed, so the speed a case ends with tells which one was read: 150
  // from the working directory, 50 from the config folder. A result of 100 means neither was.
  test::writeBytes(withFile / "Zarn.ini", "[options]\nSpeed=150\n");
  test::writeBytes(dir / "cfg" / "zarn" / "Zarn.ini", "[options]\nSpeed=50\n");
  const std::string cfg = (dir / "cfg").string();
  const std::string data = (dir / "data").string();
  // The data and home folders are named but not created here; the cases compare paths.
  const std::string home = (dir / "home").string();

  struct Case {
    const char* what;
    std::optional<fs::path> working;
    std::string config, data, home;
    int speed;                            // the settings file read shows in it
    std::optional<fs::path> settingsFile; // as the program opened it
    std::optional<fs::path> recordings;
  };
  // The second case leaves data empty, so the recordings go below home, in
  // .local/share/zarn/games. The last has no working directory, and then the config folder's file
  // with speed 50 is not read either: the speed stays 100.
  const Case cases[] = {
      {"the working directory's Zarn.ini wins", withFile, cfg, data, home, 150,
       withFile / "Zarn.ini", dir / "data" / "zarn" / "games"},
      {"else the user's config folder", without, cfg, "", home, 50,
       dir / "cfg" / "zarn" / "Zarn.ini", dir / "home" / ".local" / "share" / "zarn" / "games"},
      {"no home: the working directory after all, and no recordings", without, "", "", "", 100,
       without / "Zarn.ini", std::nullopt},
      {"no files at all: in memory", std::nullopt, cfg, data, home, 100, fs::path(), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Shell, folders and program are new for each case, so no setting carries over to the next.
    FakeShell shell(30, 9);
    TestFolders folders;
    folders.working = c.working;
    folders.config = c.config;
    folders.data = c.data;
    folders.homeFolder = c.home;
    ProgramPorts ports = shell.programPorts();
    // The shell's own ports are kept and just the folders are replaced. They are declared before
    // the program, so they outlive it.
    Program program(ProgramPorts{ports.field, ports.board, ports.panel, ports.clocks, ports.sound,
                                 ports.windows, folders},
                    ProgramOptions{});
    program.start();
    EXPECT_EQ(program.speed(), c.speed);
    // In memory the file name is an empty path, so a missing expectation is compared as one too.
    EXPECT_EQ(program.iniFile().fileName(), c.settingsFile.value_or(fs::path()));
    EXPECT_EQ(program.recordingsFolder(), c.recordings);
  }
}

TEST(ProgramStartTest, WhatTheFrontEndNamesWinsOverThePlatformsFolders) {
  test::TempDir dir;
  test::writeBytes(dir / "mine.ini", "[options]\nSpeed=77\n");
  FakeShell shell(30, 9);
  TestFolders folders;
  // Both platform folders are filled in so that they could win: data alone would give
  // data/zarn/games, not the games folder named below.
  folders.working = dir.path();
  folders.data = (dir / "data").string();
  ProgramPorts ports = shell.programPorts();
  ProgramOptions options;
  options.settingsFile = dir / "mine.ini";
  options.recordingsFolder = dir / "games";
  Program program(ProgramPorts{ports.field, ports.board, ports.panel, ports.clocks, ports.sound,
                               ports.windows, folders},
                  options);
  program.start();
  EXPECT_EQ(program.speed(), 77);
  EXPECT_EQ(program.recordingsFolder(), dir / "games");
}

} // namespace
} // namespace zarn
