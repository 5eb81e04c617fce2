// The SDL module as the game meets it: loaded from its file, or missing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "WavFile.h"
#include "app/input/GamePad.h"
#include "app/sound/SdlModule.h"
#include "app/sound/SdlModuleLoader.h"
#include "app/sound/SoundCues.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Whole milliseconds, rounded down, on a clock that setting the system time does not move.
std::int64_t msSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// Gives each test a folder of small sound files, removed afterwards. The process number in its
// name keeps test processes running side by side out of each other's files.
class SdlModuleTest : public testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("zarn-module-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Sounds");
    test::writeWav(dir / "Sounds" / "Short.Wav", 100);
    // A complete header with no samples: a valid WAV that lasts 0 ms, unlike the file of no bytes
    // made next.
    test::writeWav(dir / "Sounds" / "Empty.Wav", 0);
    std::ofstream(dir / "Sounds" / "Nothing.Wav");
    std::ofstream(dir / "Sounds" / "Text.Wav") << "this is not a sound, and no library either";
  }
  void TearDown() override { fs::remove_all(dir); }

  // Cue names are relative to the folder, as "Sounds/Short.Wav", and a missing file resolves to an
  // empty string. The function holds this, so it must not outlive the fixture.
  SoundResolver resolver() {
    return [this](const std::string& name) {
      const fs::path path = dir / name;
      return fs::exists(path) ? path.string() : std::string();
    };
  }
  // Takes the bare file name and does not check that it exists, so it also serves for missing
  // files.
  std::string file(const std::string& name) const { return (dir / "Sounds" / name).string(); }

  fs::path dir;
};

TEST_F(SdlModuleTest, AWavFileSaysHowLongItSounds) {
  test::writeWav(dir / "Sounds" / "Cut.Wav", 1000);
  // One second is 22050 samples, or 44100 bytes after the 44-byte header. The header still claims
  // them all, but 22050 bytes are left, so the expected length is 500 ms: the data present
  // decides.
  fs::resize_file(file("Cut.Wav"), 44 + 22050); // half its samples
  const struct {
    const char* name;
    // Empty means no length could be read, which differs from a WAV of length 0.
    std::optional<std::int64_t> ms;
  } cases[] = {{"Short.Wav", 100}, {"Empty.Wav", 0},    {"Cut.Wav", 500},
               {"Text.Wav", {}},   {"Nothing.Wav", {}}, {"Missing.Wav", {}}};
  for (const auto& c : cases) {
    EXPECT_EQ(wavLengthMs(file(c.name)), c.ms) << c.name;
  }
}

TEST_F(SdlModuleTest, ACueFilePastItsLimitsIsRefusedBeforeItIsRead) {
  // Just under and just over each limit: 16-bit mono at 22050 Hz is 44100
  // bytes a second, so 1 MiB sounds 23.8 s and the length bites first.
  test::writeWav(dir / "Sounds" / "Ten.Wav", 10'000);
  // 10,100 ms make 445,410 bytes of samples, well under 1 MiB, so only the length can refuse this
  // file.
  test::writeWav(dir / "Sounds" / "Long.Wav", 10'100);
  test::writeWav(dir / "Sounds" / "Large.Wav", 1000);
  // The header still tells of one second, so only the size, one byte over the limit, can refuse
  // this file.
  fs::resize_file(file("Large.Wav"), MaxCueFileBytes + 1);
  const struct {
    const char* name;
    std::string problem;
  } cases[] = {
      {"Short.Wav", ""},
      {"Ten.Wav", ""},
      {"Long.Wav", "it sounds longer than 10 s, more than a cue can"},
      {"Large.Wav", "the file is larger than 1 MiB, more than a cue can be"},
      {"Text.Wav", "it is not a WAV file"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cueFileProblem(file(c.name)), c.problem) << c.name;
  }
  // Only that there is a reason is checked here, not its wording.
  EXPECT_NE(cueFileProblem(file("Missing.Wav")), "");

  SdlModuleLoader loader({ZARN_SDL_MODULE_FILE});
  SdlModule* sdl = loader.module();
  ASSERT_NE(sdl, nullptr) << loader.error();
  auto sound = sdl->openSound(resolver());
  for (const char* name : {"Sounds/Long.Wav", "Sounds/Large.Wav"}) {
    SCOPED_TRACE(name);
    // Refused, it is silent and holds nothing, as a missing cue.
    const auto start = Clock::now();
    // Played in full, Long would hold for 10.1 s and Large for the 1 s in its header, so a wait
    // under 1000 ms shows that neither sounded.
    sound->startCue(name);
    sound->waitForCue();
    EXPECT_LT(msSince(start), 1000);
    // As the background cue, the player hears why.
    std::string error;
    EXPECT_FALSE(sound->openBackground(name, true, error));
    // rfind from position 0 matches only at the start, so the message has to begin with this text.
    EXPECT_EQ(error.rfind("Cannot open \"" + std::string(name) + "\": ", 0), 0u) << error;
    // The words that the length and the size messages share.
    EXPECT_NE(error.find("more than a cue can"), std::string::npos) << error;
  }
}

TEST_F(SdlModuleTest, TheBuiltModuleLoadsAndPlays) {
  // The first path does not exist, so the loader has to go on to the second.
  SdlModuleLoader loader({dir / "no-such-module.so", ZARN_SDL_MODULE_FILE});
  SdlModule* sdl = loader.module();
  ASSERT_NE(sdl, nullptr) << loader.error();
  EXPECT_EQ(loader.module(), sdl) << "loaded once";
  auto sound = sdl->openSound(resolver());
  ASSERT_NE(sound, nullptr);
  const auto start = Clock::now();
  sound->startCue("Sounds/Short.Wav");
  EXPECT_TRUE(sound->audioOpen());
  sound->waitForCue();
  // The cue lasts 100 ms; the bound leaves 20 ms of slack but still fails if the wait returns at
  // once.
  EXPECT_GE(msSince(start), 80);
  EXPECT_NE(sdl->openPads(), nullptr);
}

// A watched game's cues hold nothing: the next one cuts off a long one that
// still sounds instead of waiting for it.
TEST_F(SdlModuleTest, ADroppedCueLetsTheNextStartAtOnce) {
  // Long enough to tell the outcomes apart, yet under the 10 s limit, so it is not refused.
  test::writeWav(dir / "Sounds" / "Long.Wav", 2500);
  SdlModuleLoader loader({ZARN_SDL_MODULE_FILE});
  ASSERT_NE(loader.module(), nullptr) << loader.error();
  auto sound = loader.module()->openSound(resolver());
  ASSERT_NE(sound, nullptr);
  const auto start = Clock::now();
  sound->startCue("Sounds/Long.Wav");
  // Must come before the next startCue: it gives up the hold of the long cue. The whole then takes
  // about 100 ms, against some 2600 ms if the long one were waited for.
  sound->dropCue();
  sound->startCue("Sounds/Short.Wav");
  sound->waitForCue();
  EXPECT_LT(msSince(start), 1500) << "the long cue was waited for";
}

TEST_F(SdlModuleTest, AFileThatIsNoModuleIsRefusedWithTheReason) {
  SdlModuleLoader missing({dir / "a.so", dir / "b.so"});
  EXPECT_EQ(missing.module(), nullptr);
  // With every path failing, the error has to name the last one tried.
  EXPECT_NE(missing.error().find((dir / "b.so").string()), std::string::npos) << missing.error();

  // This file exists but is no shared library, so the refusal comes from loading it and not from
  // finding it.
  SdlModuleLoader text({file("Text.Wav")});
  EXPECT_EQ(text.module(), nullptr);
  EXPECT_NE(text.error().find("Text.Wav"), std::string::npos) << text.error();
}

// The whole game's view of it, once per process: nothing to load from.
TEST_F(SdlModuleTest, WithoutTheModuleTheCuesKeepTimeInSilenceAndItIsSaidOnce) {
  // The folder holds no module, and this has to be set before the first cue that would look for
  // one.
  findSdlModuleFrom(dir);
  testing::internal::CaptureStderr();
  SoundCues cues(resolver());
  // No samples, no bytes and no file: three ways to have nothing to play.
  cues.playBlocking("Sounds/Empty.Wav");
  cues.playBlocking("Sounds/Nothing.Wav");
  cues.playBlocking("Sounds/Missing.Wav");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "")
      << "a cue with nothing to play loads nothing";

  testing::internal::CaptureStderr();
  const auto start = Clock::now();
  // The first cue with a real length, so the first to need the module; its absence is reported
  // from here on.
  cues.startCue("Sounds/Short.Wav");
  EXPECT_FALSE(cues.suspend()) << "the silent cue still holds";
  cues.waitForCue();
  // Even unheard, the cue takes its 100 ms, so the game's pace does not depend on the module.
  EXPECT_GE(msSince(start), 95);
  EXPECT_LT(msSince(start), 100 + 400);
  EXPECT_FALSE(cues.audioOpen());
  EXPECT_TRUE(cues.suspend());
  std::string error;
  // A readable file is accepted although nothing will sound; a missing one still fails and is
  // named in the error.
  EXPECT_TRUE(cues.openBackground("Sounds/Short.Wav", true, error)) << error;
  EXPECT_FALSE(cues.openBackground("Sounds/Missing.Wav", true, error));
  EXPECT_NE(error.find("Sounds/Missing.Wav"), std::string::npos) << error;
  // The pads need the same module, so start() fails and leaves no timer running. This happens
  // inside the capture, so a second message from here would be caught.
  GamePad pad([](PadControl) {});
  EXPECT_FALSE(pad.start());
  EXPECT_FALSE(pad.timer().isActive());
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said.rfind("zarn: no sound and no game pads: ", 0), 0u) << said;
  EXPECT_NE(said.find("zarn-sdl.so"), std::string::npos) << said;
  // The first line break is also the last character, so exactly one line was written.
  EXPECT_EQ(said.find('\n'), said.size() - 1) << "said once: " << said;
}

} // namespace
} // namespace zarn
