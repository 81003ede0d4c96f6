/*
 * Carries a parameter name with a tab and a line break through a configuration image into a
 * document and on into its saved table. There a tab separates columns and a line break ends the
 * line, so either one inside a name would shift or split the names line.
 */
#include "DocumentTestSupport.h"
#include "TempDir.h"
#include "document/ConfigurationImage.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

TEST(ConfigurationNames, TabsAndLineBreaksOfANameBecomeBlanksSoThatSavedFilesStayReadable) {
  MyDocument source;
  // Each control character becomes one blank, so CR and LF leave two: "f 1  " is as long as the
  // original.
  source.getChannel(kCurrentChannel).m_Parameters[kF1].strName = "f\t1\r\n";
  const std::vector<std::uint8_t> image = buildConfigurationImage(source);
  const TempDir dir;
  std::ofstream(dir / "VeltranoConf.cfg", std::ios::binary)
      .write(reinterpret_cast<const char*>(image.data()),
             static_cast<std::streamsize>(image.size()));

  MyDocument document(dir / "VeltranoConf.cfg", MissingConfiguration::LeaveAlone);
  ASSERT_TRUE(document.m_strConfigurationIgnored.empty()) << document.m_strConfigurationIgnored;
  document.buildFrameTable();

  EXPECT_EQ(document.getChannel(kCurrentChannel).m_Parameters[kF1].strName, "f 1  ");
  // The names line: 48 names, each followed by a TAB.
  const std::vector<std::string> lines = splitLines(document.Save_STK_FileType50(1));
  // The names line is recognised by its first name, f0, with the tab after it.
  const auto names = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.rfind("f0\t", 0) == 0;
  });
  ASSERT_NE(names, lines.end());
  EXPECT_EQ(std::count(names->begin(), names->end(), '\t'), 48);
  EXPECT_NE(names->find("\tf 1  \t"), std::string::npos);
}
