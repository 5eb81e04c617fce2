// Data files: the working directory first, then the game's own folders.
#include "app/DataFiles.h"

#include <gtest/gtest.h>

#include <fstream>

#include "settings/TempDir.h"

namespace zarn {
namespace {

namespace fs = std::filesystem;

// Sets up two data folders and a working directory, then asks DataFiles for names that lie in
// several, one or none of them. zarn9.bmp is in all three and comes back as the bare name, so the
// working directory won. Long.Wav is only in the second folder, so the search must go on past the
// first.
TEST(DataFiles, WorkingDirectoryWinsThenTheFoldersInOrder) {
  test::TempDir root;
  const fs::path first = root.path() / "first";
  const fs::path second = root.path() / "second";
  const fs::path work = root.path() / "work";
  for (const fs::path& folder : {first / "Sounds", second / "Sounds", work}) {
    fs::create_directories(folder);
  }
  std::ofstream(second / "Sounds" / "Long.Wav") << "x";
  std::ofstream(second / "zarn9.bmp") << "x";
  std::ofstream(first / "zarn9.bmp") << "x";
  std::ofstream(work / "zarn9.bmp") << "x";

  const fs::path before = fs::current_path();
  fs::current_path(work);
  const DataFiles data({first, second});
  EXPECT_EQ(data.find("zarn9.bmp"), "zarn9.bmp") << "a file beside the player wins";
  EXPECT_EQ(fs::path(data.find("Sounds/Long.Wav")), second / "Sounds" / "Long.Wav");
  EXPECT_EQ(data.find("Sounds/Nothing.Wav"), "");
  EXPECT_EQ(data.find(""), "");
  EXPECT_EQ(data.find("Sounds"), "") << "a folder is no data file";
  // The working directory belongs to the whole process, so it is put back before root goes and
  // later tests run.
  fs::current_path(before);
}

} // namespace
} // namespace zarn
