// The cues through the SDL module's code, linked in.
#include "app/sound/SoundCues.h"
#include "app/sound/AudioDrivers.h"
#include "app/sound/SdlModule.h"
#include "app/sound/SdlModuleLoader.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "WavFile.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using test::writeWav;

// Plays short generated sounds through SoundCues and measures how long the caller is held. The
// fixture hands the linked-in module over before a SoundCues exists, so no module file is looked
// up. Each cue test then makes its own SoundCues, whose device opens with the first cue and is not
// suspended while a cue or background still sounds. Lower time bounds show that a wait took place,
// upper ones that the caller was let go in time. The driver order is tested apart, without a
// device.
std::int64_t msSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class SoundCuesTest : public testing::Test {
protected:
  void SetUp() override {
    useSdlModule(zarn_sdl_module(SdlModuleVersion));
    dir = fs::temp_directory_path() / ("zarn-sound-" + std::to_string(::getpid()));
    fs::create_directories(dir / "Sounds");
    writeWav(dir / "Sounds" / "Short.Wav", 100);
    writeWav(dir / "Sounds" / "Long.Wav", 1000);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Resolves cue names against the temporary folder, as the game does
  // against its data folders.
  SoundCues::Resolver resolver() {
    // The lambda holds the fixture by pointer and reads dir on each call; the SoundCues that keep
    // it are locals of the test bodies and are gone before TearDown.
    return [this](const std::string& name) {
      const fs::path path = dir / name;
      return fs::exists(path) ? path.string() : std::string();
    };
  }

  fs::path dir;
};

TEST_F(SoundCuesTest, TheDummyDriverStandsInForAMissingDevice) {
  SoundCues cues(resolver());
  EXPECT_FALSE(cues.audioOpen()) << "no device before the first cue";
  cues.startCue("Sounds/Short.Wav");
  EXPECT_TRUE(cues.audioOpen());
  EXPECT_EQ(cues.driverName(), "dummy");
}

TEST_F(SoundCuesTest, AnUnusableDriverFallsBackToTheDummyOne) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  // Copied because setenv may invalidate the pointer getenv returned.
  const std::string saved = before != nullptr ? before : "";
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    // The inner block ends the SoundCues before the variable is put back, so the bad driver name
    // is in force for its whole life.
    SoundCues cues(resolver());
    cues.startCue("Sounds/Short.Wav");
    EXPECT_TRUE(cues.audioOpen());
    EXPECT_EQ(cues.driverName(), "dummy");
  }
  if (before != nullptr) {
    ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  } else {
    ::unsetenv("SDL_AUDIODRIVER");
  }
}

TEST_F(SoundCuesTest, BlockingCueHoldsTheCallerForItsLength) {
  SoundCues cues(resolver());
  for (int round = 0; round < 2; ++round) { // the second time from the cache
    SCOPED_TRACE(round);
    const auto start = Clock::now();
    cues.playBlocking("Sounds/Short.Wav");
    const std::int64_t elapsed = msSince(start);
    EXPECT_GE(elapsed, 80);
    EXPECT_LT(elapsed, 100 + 250 + 400) << "waited past the cue's bound";
  }
}

TEST_F(SoundCuesTest, ACueLongerThanTheHoldLimitPlaysOnWithoutHoldingTheCaller) {
  writeWav(dir / "Sounds" / "Endless.Wav", 6000);
  SoundCues cues(resolver());
  const auto start = Clock::now();
  cues.playBlocking("Sounds/Endless.Wav");
  const std::int64_t elapsed = msSince(start);
  // The cue lasts 6000 ms but the caller is let go after about 3000, so nearly half of it is still
  // to play when suspend is refused.
  EXPECT_GE(elapsed, 2900);
  EXPECT_LT(elapsed, 3000 + 400) << "held past the limit";
  EXPECT_FALSE(cues.suspend()) << "the rest of the sound still plays";
  const auto next = Clock::now();
  cues.playBlocking("Sounds/Short.Wav");
  // Some 3000 ms of the first sound remain, so a queue would miss this 500 ms bound; the new cue
  // must replace the old one.
  EXPECT_LT(msSince(next), 100 + 400) << "the next cue takes over at once";
}

TEST(AudioDriverOrder, TriesOnlyWhatIsThere) {
  struct Case {
    AudioPresence presence;
    const char* order;
  };
  // The flags stand in the order pipewire, pulseaudio, alsa, as the cases show. The result lists
  // those present in that same order, and dummy appears only when none is.
  const Case cases[] = {
      {{false, false, false}, "dummy"},         {{false, false, true}, "alsa"},
      {{false, true, true}, "pulseaudio,alsa"}, {{true, true, true}, "pipewire,pulseaudio,alsa"},
      {{true, false, false}, "pipewire"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(audioDriverOrder(c.presence), c.order);
  }
}

TEST_F(SoundCuesTest, SuspendedDeviceWaitsForTheBackgroundAndComesBackForTheNextCue) {
  SoundCues cues(resolver());
  std::string error;
  ASSERT_TRUE(cues.openBackground("Sounds/Long.Wav", true, error)) << error;
  EXPECT_FALSE(cues.suspend()) << "not while the background cue sounds";
  // With false the new background sound is opened but not started. It replaces the one still
  // sounding, so nothing keeps the device from being suspended.
  ASSERT_TRUE(cues.openBackground("Sounds/Long.Wav", false, error)) << error;
  EXPECT_TRUE(cues.suspend());
  EXPECT_FALSE(cues.audioOpen());
  const auto start = Clock::now();
  cues.playBlocking("Sounds/Short.Wav");
  EXPECT_GE(msSince(start), 80) << "the device opened again and the cue took its time";
  EXPECT_TRUE(cues.audioOpen());
}

TEST_F(SoundCuesTest, StartedCueReturnsAtOnceAndTheWaitHoldsUntilItEnds) {
  SoundCues cues(resolver());
  const auto start = Clock::now();
  cues.startCue("Sounds/Short.Wav");
  EXPECT_LT(msSince(start), 80) << "starting does not wait";
  EXPECT_FALSE(cues.suspend()) << "the device stays open for a started cue";
  cues.waitForCue();
  EXPECT_GE(msSince(start), 80);
  const auto again = Clock::now();
  cues.waitForCue();
  EXPECT_LT(msSince(again), 50) << "nothing left to wait for";
}

TEST_F(SoundCuesTest, MissingCueIsSilentAndReturnsAtOnce) {
  SoundCues cues(resolver());
  const auto start = Clock::now();
  cues.playBlocking("Sounds/Nothing.Wav");
  cues.playBlocking("");
  EXPECT_LT(msSince(start), 200);
}

TEST_F(SoundCuesTest, BackgroundCuePlaysWithoutWaiting) {
  SoundCues cues(resolver());
  std::string error;
  const auto start = Clock::now();
  ASSERT_TRUE(cues.openBackground("Sounds/Long.Wav", true, error)) << error;
  EXPECT_LT(msSince(start), 500) << "a one-second background cue held the caller";
  // Opening again closes the first one; a blocking cue may sound meanwhile.
  ASSERT_TRUE(cues.openBackground("Sounds/Long.Wav", false, error)) << error;
  cues.playBlocking("Sounds/Short.Wav");
}

TEST_F(SoundCuesTest, BackgroundOpenFailureNamesTheFile) {
  {
    std::ofstream(dir / "Sounds" / "Text.Wav") << "this is not a sound";
    std::ofstream huge(dir / "Sounds" / "Huge.Wav", std::ios::binary);
    const std::vector<char> block(1 << 20, '\0');
    // Nine blocks of 1 MiB make 9437184 zero bytes, so the file is large and has no RIFF header.
    // The enclosing block closes both streams, which flushes them before anything is opened.
    for (int i = 0; i < 9; ++i) {
      huge.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
  }
  SoundCues cues(resolver());
  for (const std::string name : {"Sounds/Missing.Wav", "Sounds/Text.Wav", "Sounds/Huge.Wav"}) {
    SCOPED_TRACE(name);
    // Fresh for each name, so a text left by the previous failure cannot match.
    std::string error;
    EXPECT_FALSE(cues.openBackground(name, true, error));
    EXPECT_NE(error.find(name), std::string::npos) << error;
  }
}

} // namespace
} // namespace zarn
