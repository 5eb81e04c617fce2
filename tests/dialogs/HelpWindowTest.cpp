/*
 * Drives one help window through a help file that is rewritten on disk between calls, and checks
 * the text its browser shows after each showTopic. The window is never rebuilt, so each step also
 * depends on what the step before left in it.
 */
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <string>

#include "app/widgets/QtText.h"
#include "app/windows/HelpWindow.h"
#include "program/HelpDocument.h"
#include "settings/TempDir.h"

namespace zarn {
namespace {

// An oversized document is not laid out at all, and one put right in its
// place shows at the next opening.
TEST(HelpWindowTest, AnOversizedDocumentGetsAMessageUntilItIsPutRight) {
  const test::TempDir dir;
  const auto file = dir / "Zarn.html";
  const std::string paragraph = "<p>Zarn help text.</p>\n";
  std::string big;
  // Ends once the size has passed the limit, so the file is too big by at most one paragraph.
  while (big.size() <= MaxHelpDocumentBytes) {
    big += paragraph;
  }
  test::writeBytes(file, big);

  HelpWindow help(toQString(file.string()));
  help.showTopic("en");
  const QString text = help.browser()->toPlainText();
  EXPECT_TRUE(text.startsWith(toQString("The help file " + file.string() + " is too large")))
      << toStdString(text.left(200));

  test::writeBytes(file, "<html><body><a name=\"en\"></a><p>Eat the food.</p></body></html>");
  help.showTopic("en");
  EXPECT_EQ(help.browser()->toPlainText(), "Eat the food.");

  test::writeBytes(file, big);
  help.showTopic("en");
  EXPECT_TRUE(help.browser()->toPlainText().contains("too large")) << "not the old document";
  // This document has no anchor named "en", yet asking for that topic must still show its text.
  test::writeBytes(file, "<html><body><p>Keep away from Death.</p></body></html>");
  help.showTopic("en");
  EXPECT_EQ(help.browser()->toPlainText(), "Keep away from Death.");
  help.hide();
}

} // namespace
} // namespace zarn
