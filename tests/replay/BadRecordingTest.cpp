// Recordings are shared files: whatever one holds, watching it in the window
// and playing it with zarn-replay end at once with a reason, or play.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>

#include "program/Program.h"
#include "program/Recording.h"
#include "program/RecordingFile.h"
#include "replay/FakeShell.h"
#include "settings/TempDir.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;

// The status stays -1 if the program could not be run or did not exit by itself.
struct Played {
  int status = -1;
  std::string output;
};

// The real zarn-replay, stopped by `timeout` if it waits: a file that holds
// it up fails the test instead of hanging it.
Played playFile(const fs::path& file) {
  // The error output is joined to the normal output, so a reason is found wherever it was printed.
  // When the 20 seconds run out, timeout gives status 124, which matches neither the 0 nor the 2
  // the tests expect.
  const std::string command =
      "timeout 20 '" + std::string(ZARN_REPLAY_PROGRAM) + "' --play '" + file.string() + "' 2>&1";
  Played out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return out;
  }
  char buffer[4096];
  std::size_t n = 0;
  // The size is checked after each read, so the text kept stays below 100,000 bytes plus one
  // buffer.
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0 && out.output.size() < 100'000) {
    out.output.append(buffer, n);
  }
  const int raw = ::pclose(pipe);
  // pclose returns a wait status, not the exit code, which has to be taken out of it.
  out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

class BadRecordingTest : public ::testing::Test {
protected:
  // Writes the settings file anew and replaces the program, so one test can call it again for
  // another cell size.
  void start(const std::string& settings) {
    test::writeBytes(dir / "Zarn.ini", settings);
    ProgramOptions options;
    options.settingsFile = dir / "Zarn.ini";
    options.recordingsFolder = dir / "games";
    program = std::make_unique<Program>(shell.programPorts(), options);
    program->start();
  }
  fs::path write(const std::string& name, const std::string& text) {
    test::writeBytes(dir / name, text);
    return dir / name;
  }

  test::TempDir dir;
  FakeShell shell{30, 9};
  // Declared last so that it is destroyed before the shell and the folder it works with.
  std::unique_ptr<Program> program;
};

const std::string Head = recordingFirstLine() + "\n";

// Refused in Russian, a refusal says nothing in English: what is left once
// the program's name and the quoted line are taken out has no Latin letter.
// (Plain loops: GCC 12 under the sanitizers sees false alarms in std::regex.)
bool allRussian(const std::string& text) {
  // Collects what is neither quoted nor the name "Zarn". In UTF-8 every byte of a Cyrillic letter
  // lies outside ASCII, so only real Latin letters can match the ranges at the end.
  std::string rest;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') {
      const std::size_t close = text.find('"', i + 1);
      if (close == std::string::npos) {
        break;
      }
      // The loop's own step then passes the closing quote. In the same way, 3 is added below for
      // the four letters of "Zarn".
      i = close;
    } else if (text.compare(i, 4, "Zarn") == 0) {
      i += 3;
    } else {
      rest += text[i];
    }
  }
  return std::none_of(rest.begin(), rest.end(),
                      [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

TEST_F(BadRecordingTest, EveryBadFileIsRefusedAtOnceWithAReasonInThePlayersLanguage) {
  // Cells of 30 pixels: a field of 400 is 12000 pixels wide.
  start("[options]\nRealCell=30\nPoleSquatre=30\n");
  // The too-wide case depends on this: 400 cells of 30 pixels make 12000.
  ASSERT_EQ(program->engine().board().RealCell, 30);
  std::string repeated;
  // With the field line before them, these 201 lines lay the field out 202 times, over the limit
  // of 200.
  for (int i = 0; i < 201; ++i) {
    repeated += "level 1\n";
  }
  std::string oversized = Head;
  // Exactly one byte more than is allowed.
  oversized.resize(MaxRecordingBytes + 1, '#');
  struct Case {
    const char* what;
    // A function, so each file is made only when its case's turn comes.
    std::function<fs::path()> file;
    std::string english;
    std::string russian;
    bool replay = true; // zarn-replay refuses it too (its cells are 9 pixels)
  };
  const Case cases[] = {
      {"a named pipe in the games folder",
       [this] {
         // mkfifo does not create missing folders. Opening a pipe that nobody writes to would
         // block, so the refusal has to come from the kind of file, before any attempt to read it.
         fs::create_directories(dir / "games");
         ::mkfifo((dir / "games" / "game-000001.zarn").c_str(), 0600);
         return dir / "games" / "game-000001.zarn";
       },
       "not a regular file", "не обычный файл"},
      {"an empty device", [] { return fs::path("/dev/null"); }, "not a regular file",
       "не обычный файл"},
      {"an endless device", [] { return fs::path("/dev/zero"); }, "not a regular file",
       "не обычный файл"},
      {"a folder", [this] { return dir.path(); }, "not a regular file", "не обычный файл"},
      {"a missing file", [this] { return dir / "none.zarn"; }, "no such file", "такого файла нет"},
      {"a file over the size limit", [&] { return write("big.zarn", oversized); },
       "larger than a recording can be (4 MiB)", "больше 4 МиБ"},
      {"a field the field setup does not offer",
       [this] { return write("small.zarn", Head + "field 5\n"); },
       "field of 5 x 5 cells; the field setup offers 10 to 1000", "поле 5 × 5 клеток"},
      {"a field too wide at the player's cells",
       [this] { return write("wide.zarn", Head + "field 400\n"); },
       "400 x 400 cells at 30 pixels would be 12000 pixels wide", "шириной 12000 пикселей", false},
      {"a field outside the language", [this] { return write("huge.zarn", Head + "field 1001\n"); },
       "line 2: cannot understand \"field 1001\"", "строка 2 непонятна"},
      {"a field laid out again and again",
       [&] { return write("levels.zarn", Head + "field 30\n" + repeated); }, "more than 200 times",
       "больше 200 раз"},
      {"ticks beyond any game",
       [this] { return write("ticks.zarn", Head + "tick 10000000\ntick 10000000\n"); },
       "more than 1000000 ticks", "больше 1000000 тактов"},
      {"not a recording", [this] { return write("text.zarn", "hello\n"); }, "not a Zarn recording",
       "не запись игры Zarn"},
      {"another version", [this] { return write("old.zarn", "# Zarn 0.9 recording\n"); },
       "made by Zarn 0.9", "сделала Zarn 0.9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path file = c.file();
    for (const bool russian : {false, true}) {
      // Set for each pass, because the previous case left the program in Russian.
      program->chooseLanguage(russian);
      const std::optional<std::string> refusal = program->watchFile(file);
      ASSERT_TRUE(refusal);
      EXPECT_NE(refusal->find(russian ? c.russian : c.english), std::string::npos) << *refusal;
      if (russian) {
        EXPECT_TRUE(allRussian(*refusal)) << *refusal;
      }
      EXPECT_FALSE(program->watching());
    }
    if (c.replay) {
      // zarn-replay is held to the English words only, and status 2 is its refusal.
      const Played played = playFile(file);
      EXPECT_EQ(played.status, 2) << played.output;
      EXPECT_NE(played.output.find(c.english), std::string::npos) << played.output;
    }
  }
  EXPECT_TRUE(fs::exists(dir / "games" / "game-000001.zarn")) << "the pipe is left alone";
}

std::string repeat(const std::string& line, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) {
    out += line;
  }
  return out;
}

// A recording of exactly `size` bytes: the first line and short comments.
std::string ofSize(std::size_t size) {
  std::string text = Head;
  while (text.size() + 100 <= size) {
    text += "#" + std::string(98, '.') + "\n";
  }
  text += "#" + std::string(size - text.size() - 1, '.');
  return text;
}

// Field, level, round, new-game, speed and close changes, `count` of them
// in all, close last.
std::string changes(int count) {
  const char* kinds[] = {"field 30\n", "level 1\n", "round 0 0 29 29 1\n", "new\n", "speed 100\n"};
  std::string text = Head;
  // This writes count - 1 lines, going through the five kinds in turn, and the close makes up the
  // count. For 200 that is 199 lines and the close.
  for (int i = 0; i + 1 < count; ++i) {
    text += kinds[i % 5];
  }
  return text + "close\n";
}

// A bound of a recording, at its last value taken and its first refused.
struct Bound {
  const char* what;
  std::string text;
  std::string refusal; // empty: taken
  int cell = 9;        // the player's cell side in pixels
};

// The bounds that the window and zarn-replay share, with the same words.
std::vector<Bound> sharedBounds() {
  // "tick" and 4092 spaces make 4096 bytes, not counting the newline. The refused case adds one
  // more space.
  const std::string longTick = "tick" + std::string(4096 - 4, ' ');
  return {
      {"4 MiB", ofSize(MaxRecordingBytes), ""},
      {"4 MiB and a byte", ofSize(MaxRecordingBytes + 1), "larger than a recording can be (4 MiB)"},
      {"1000000 ticks", Head + "tick 999999\ntick 1\n", ""},
      {"1000001 ticks", Head + "tick 999999\ntick 2\n", "more than 1000000 ticks"},
      {"200 changes", changes(200), ""},
      {"201 changes", changes(201), "more than 200 times"},
      {"200 changes, the last a close", Head + repeat("level 1\n", 199) + "close\n", ""},
      {"201 changes, the last a close", Head + repeat("level 1\n", 200) + "close\n",
       "more than 200 times"},
      {"a field of 10 cells", Head + "field 10\n", ""},
      {"a field of 9 cells", Head + "field 9\n", "field of 9 x 9 cells; the field setup offers 10"},
      {"a field of 1000 cells", Head + "field 1000\n", ""},
      {"a field of 1001 cells", Head + "field 1001\n", "line 2: cannot understand \"field 1001\""},
      {"a line of 4096 bytes", Head + longTick + "\n", ""},
      {"a line of 4097 bytes", Head + longTick + " \n", "line 2: longer than 4096 bytes"},
  };
}

TEST_F(BadRecordingTest, TheWindowTakesEveryBoundsLastValueAndRefusesTheNext) {
  std::vector<Bound> bounds = sharedBounds();
  // These depend on the player's cells, so only the window has them: 1000 x 10 and 500 x 20 are
  // both 10000 pixels and taken, while 501 x 20 is 10020 and refused.
  bounds.insert(bounds.end(), {
                                  {"10000 pixels wide", Head + "field 1000\n", "", 10},
                                  {"10000 pixels wide, cells of 20", Head + "field 500\n", "", 20},
                                  {"10020 pixels wide", Head + "field 501\n",
                                   "501 x 501 cells at 20 pixels would be 10020 pixels wide", 20},
                              });
  for (const Bound& bound : bounds) {
    SCOPED_TRACE(bound.what);
    // The cell side comes from the settings, so each bound needs a program of its own. The
    // player's field stays at 30 cells, well within the limits at any of these sides.
    start("[options]\nRealCell=" + std::to_string(bound.cell) + "\nPoleSquatre=30\n");
    ASSERT_EQ(program->engine().board().RealCell, bound.cell);
    // The expected refusals are written in English.
    program->chooseLanguage(false);
    const fs::path file = write("bound.zarn", bound.text);
    // Some bounds are a matter of a single byte, so the file must hold exactly the text that was
    // built.
    ASSERT_EQ(fs::file_size(file), bound.text.size());
    const std::optional<std::string> refusal = program->watchFile(file);
    if (bound.refusal.empty()) {
      EXPECT_EQ(refusal, std::nullopt);
    } else {
      ASSERT_TRUE(refusal);
      EXPECT_NE(refusal->find(bound.refusal), std::string::npos) << *refusal;
    }
  }
}

// zarn-replay's cells are 9 pixels, so no field of the language is too wide
// there.
TEST_F(BadRecordingTest, ZarnReplayTakesEveryBoundsLastValueAndRefusesTheNext) {
  // The largest field, 1000 cells of 9 pixels, is 9000 pixels wide and stays under the 10000 that
  // the window takes. No Program is started here: zarn-replay needs only the file.
  std::vector<Bound> bounds = sharedBounds();
  bounds.insert(bounds.end(),
                {
                    // A game that goes on while the ticks last.
                    {"1000000 ticks of play", Head + "key up\ntick 999999\ntick 1\n", ""},
                });
  for (const Bound& bound : bounds) {
    SCOPED_TRACE(bound.what);
    const Played played = playFile(write("bound.zarn", bound.text));
    if (bound.refusal.empty()) {
      // Only the start of the output is shown, since it can be long.
      EXPECT_EQ(played.status, 0) << played.output.substr(0, 300);
    } else {
      EXPECT_EQ(played.status, 2);
      EXPECT_NE(played.output.find(bound.refusal), std::string::npos) << played.output;
    }
  }
}

TEST_F(BadRecordingTest, AFieldLargerThanTheScreenIsAskedAboutAsInTheFieldSetup) {
  start("[options]\nPoleSquatre=30\n");
  // The larger field comes first, so asking about the last field, or about each in turn, would
  // give another dialog than the one expected.
  const std::string text = Head + "field 900\nfield 40\n";
  shell.boardSizeAnswer = false;
  EXPECT_EQ(program->startWatching(text), std::string()) << "a No needs no message";
  EXPECT_FALSE(program->watching());
  ASSERT_FALSE(shell.dialogs.empty());
  EXPECT_EQ(shell.dialogs.back(), "board size 900 x 9") << "the largest field is asked about";
  shell.boardSizeAnswer = true;
  EXPECT_EQ(program->startWatching(text), std::nullopt);
  EXPECT_TRUE(program->watching());
}

TEST_F(BadRecordingTest, AWatchGivesTheWindowATurnAfterEveryBoardBuildAndPlaysNoExtraTick) {
  start("[options]\nPoleSquatre=30\n");
  std::string text = Head;
  // The sizes alternate, 60 and 30, so each of the 50 lines changes the field and none can be
  // passed over as already laid.
  for (int i = 0; i < 50; ++i) {
    text += "field " + std::to_string(i % 2 == 0 ? 60 : 30) + "\n";
  }
  // Seed lines build no board, so they show how the watch shares out cheap commands between turns.
  for (int i = 0; i < 500; ++i) {
    text += "seed " + std::to_string(i) + "\n";
  }
  // The last line is the marker: level 2 is reached only when everything before it has been
  // played.
  text += "level 2\n";
  // Drops the builds made by start(), so only the watch's own are counted.
  shell.builds.clear();
  ASSERT_EQ(program->startWatching(text), std::nullopt);
  // Starting the watch already played a first share, so that counts as one turn.
  int turns = 1;
  EXPECT_LE(shell.builds.size(), 1U);
  while (program->watching() && turns < 1000 && program->state().Level != 2) {
    ASSERT_FALSE(shell.wakes.empty());
    ASSERT_EQ(shell.wakes.back(), 0) << "the watch goes on at the window's next turn";
    shell.wakes.clear();
    // A clock that fires in between plays nothing the recording lacks.
    const auto ticks = program->state().TickCount;
    // The clock is fired by hand between two wakes, while the watch is holding ticks, and must not
    // move the game.
    program->gameClockTick();
    EXPECT_EQ(program->state().TickCount, ticks);
    const std::size_t before = shell.builds.size();
    program->watchWake();
    EXPECT_LE(shell.builds.size() - before, 1U) << "one board build a turn";
    ++turns;
  }
  EXPECT_EQ(program->state().Level, 2) << "the whole recording played";
  // The division is whole: 500 / 64 is 7, so at least 57 turns are needed, one for each of the 50
  // boards and 7 more for the seeds.
  EXPECT_GE(turns, 50 + 500 / 64);
}

} // namespace
} // namespace zarn
