// The game's own options; Qt's single-dash ones pass through.
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace zarn {
namespace {

// The words of `text` that name an option: one or two dashes, then a
// lower-case letter, then letters and dashes; at the start or after a blank
// or a quote.
std::vector<std::string> optionNames(const std::string& text) {
  std::vector<std::string> names;
  const auto isNameChar = [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '-' || (i > 0 && text[i - 1] != ' ' && text[i - 1] != '"')) {
      continue;
    }
    std::size_t letter = i + 1;
    if (letter < text.size() && text[letter] == '-') {
      ++letter;
    }
    if (letter >= text.size() || text[letter] < 'a' || text[letter] > 'z') {
      continue;
    }
    std::size_t end = letter;
    while (end < text.size() && isNameChar(text[end])) {
      ++end;
    }
    names.push_back(text.substr(i, end - i));
    i = end;
  }
  return names;
}

// The option names (-h, --seed, ...) in the tags of the man page's OPTIONS
// section: each .TP is followed by a line whose words name the option.
std::set<std::string> manPageOptions(const std::string& path) {
  std::ifstream file(path);
  std::set<std::string> options;
  std::string line;
  bool inOptions = false;
  bool tagNext = false;
  while (std::getline(file, line)) {
    if (line.rfind(".SH", 0) == 0) {
      inOptions = line == ".SH OPTIONS";
      continue;
    }
    if (!inOptions) {
      continue;
    }
    if (line == ".TP") {
      tagNext = true;
      continue;
    }
    if (tagNext) {
      tagNext = false;
      // roff writes a hyphen-minus as \-.
      std::string plain;
      for (std::size_t i = 0; i < line.size(); ++i) {
        if (line.compare(i, 2, "\\-") == 0) {
          plain += '-';
          ++i;
        } else {
          plain += line[i];
        }
      }
      for (const std::string& name : optionNames(plain)) {
        options.insert(name);
      }
    }
  }
  return options;
}

// The option names --help lists, from its lines that are indented by two
// blanks and start with a dash ("  -h, --help    show ...").
std::set<std::string> helpOptions(const std::string& text) {
  std::set<std::string> options;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("  -", 0) != 0) {
      continue;
    }
    // Two blanks part the option from what it does.
    for (const std::string& name : optionNames(line.substr(0, line.find("  ", 2)))) {
      options.insert(name);
    }
  }
  return options;
}

TEST(CommandLine, HelpListsTheOptionsOfTheManPage) {
  const std::set<std::string> man = manPageOptions(ZARN_MAN_PAGE);
  // The parse itself must have worked: these are there for sure.
  ASSERT_TRUE(man.count("--seed") && man.count("--help"))
      << "no options read from " << ZARN_MAN_PAGE;
  const std::string text = usageText();
  const std::set<std::string> help = helpOptions(text);
  // The usage lines come first, up to the first line break after "Usage:"'s
  // paragraph.
  const std::string usage = text.substr(0, text.find("\n\n"));
  for (const std::string& option : man) {
    EXPECT_TRUE(help.count(option)) << option << " is in the man page, not in --help";
    if (option != "-h") { // the short form of --help is in the list only
      EXPECT_NE(usage.find(option), std::string::npos) << option << " is not in the usage";
    }
  }
  for (const std::string& option : help) {
    EXPECT_TRUE(man.count(option)) << option << " is in --help, not in the man page";
  }
  // And every option either lists is one the program reads.
  for (const std::string& option : help) {
    std::vector<std::string> arguments{"zarn", option};
    if (option == "--seed") {
      arguments.push_back("1");
    } else if (option == "--watch") {
      arguments.push_back("a.zarn");
    }
    EXPECT_TRUE(parseCommandLine(arguments).error.empty()) << option;
  }
}

TEST(CommandLine, ReadsItsOptionsAndLeavesQtsAlone) {
  const CommandLine seeded = parseCommandLine({"zarn", "-platform", "xcb", "--seed", "42"});
  EXPECT_TRUE(seeded.error.empty()) << seeded.error;
  ASSERT_TRUE(seeded.seed.has_value());
  EXPECT_EQ(*seeded.seed, 42u);
  EXPECT_TRUE(parseCommandLine({"zarn", "--help"}).help);
  EXPECT_TRUE(parseCommandLine({"zarn", "--version"}).version);
  EXPECT_TRUE(parseCommandLine({"zarn", "--check-data"}).checkData);
  EXPECT_FALSE(parseCommandLine({"zarn"}).seed.has_value());
  EXPECT_EQ(parseCommandLine({"zarn", "--watch", "a game.zarn"}).watch, "a game.zarn");
  EXPECT_FALSE(parseCommandLine({"zarn"}).watch.has_value());
  EXPECT_TRUE(parseCommandLine({"zarn", "--daily"}).daily);
  EXPECT_FALSE(parseCommandLine({"zarn"}).daily);
}

TEST(CommandLine, RejectsWhatItCannotRead) {
  for (const auto& arguments :
       std::vector<std::vector<std::string>>{{"zarn", "--seed"},
                                             {"zarn", "--seed", "x"},
                                             {"zarn", "--seed", "-1"},
                                             {"zarn", "--seed", "4294967296"},
                                             {"zarn", "--watch"},
                                             {"zarn", "--watch", ""},
                                             {"zarn", "--fast"}}) {
    EXPECT_FALSE(parseCommandLine(arguments).error.empty()) << arguments.back();
  }
}

} // namespace
} // namespace zarn
