/*
 * Runs helpDocumentProblem over pairs of path and size and compares the message, where no message
 * means that the file may be shown.
 */
#include "program/HelpDocument.h"

#include <gtest/gtest.h>

namespace zarn {
namespace {

TEST(HelpDocumentTest, ShownUpToTheLimitElseSaysWhy) {
  struct Case {
    std::string_view path;
    std::optional<std::uintmax_t> bytes;
    std::optional<std::string> problem;
  };
  // The limit itself passes and one byte more is refused, though that still prints as 4.0 MiB.
  // 50,000,000 / 1,048,576 is 47.68, printed as 47.7.
  const std::string big = "The help file /d/Zarn.html is too large to show";
  const Case cases[] = {
      {"/d/Zarn.html", 21826, std::nullopt},
      {"/d/Zarn.html", 0, std::nullopt},
      {"/d/Zarn.html", MaxHelpDocumentBytes, std::nullopt},
      {"/d/Zarn.html", MaxHelpDocumentBytes + 1,
       big + " (4.0 MiB; the help shows files of up to 4 MiB)."},
      {"/d/Zarn.html", 50'000'000, big + " (47.7 MiB; the help shows files of up to 4 MiB)."},
      {"/d/Zarn.html", std::nullopt, "The help file /d/Zarn.html cannot be read."},
      {"", std::nullopt, "The help file (help/Zarn.html) is missing."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(helpDocumentProblem(c.path, c.bytes), c.problem)
        << c.path << " " << c.bytes.value_or(0);
  }
}

} // namespace
} // namespace zarn
