/*
 * Tests how the window layout is stored. Comma-separated number lists are parsed and formatted,
 * and a WindowPlacement is written to a [window] section and read back, with lists of the wrong
 * length dropped.
 */
#include "settings/window_placement.h"

#include <gtest/gtest.h>

namespace pellimore {
namespace {

TEST(WindowPlacementTest, ListsOfNumbersReadBackAndOddTextReadsAsNothing) {
  struct Case {
    const char* text;
    std::vector<int> numbers;
  } const cases[] = {
      {"10,20,800,600", {10, 20, 800, 600}},
      {"-8,-8,1936,1056", {-8, -8, 1936, 1056}},
      {"", {}},
      {"10,,20", {}},
      {"10,20,", {}},
      {"10 20", {}},
      {"wide", {}},
      {"99999999999", {}},
  };
  // Any malformed list gives an empty vector, not a partial one: an empty item, a trailing comma,
  // a blank separator, a word or a number beyond int.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NumberList(c.text), c.numbers);
  }
  EXPECT_EQ(NumberListText({10, -20, 300}), "10,-20,300");
}

TEST(WindowPlacementTest, ItsOwnSectionRoundTripsAndWrongCountsAreDropped) {
  WindowPlacement placement;
  placement.mainGeometry = {5, 6, 1200, 800};
  placement.mainMaximised = true;
  placement.paneWidths = {500, 700};
  placement.batchRunSize = {900, 500};
  placement.batchRunColumns = {300, 400, 120};
  IniFile file("[main]\r\nlang=1\r\n");
  // Writing adds a window section after main and leaves main as it was.
  WriteWindowPlacement(file, placement);
  EXPECT_EQ(file.Sections(), (std::vector<std::string>{"main", "window"}));
  EXPECT_EQ(ReadWindowPlacement(file), placement);

  // Geometry holds four numbers and panes two, as written above; three of each are dropped, not
  // partly used.
  const WindowPlacement odd = ReadWindowPlacement(IniFile("[window]\r\ngeometry=1,2,3\r\npanes=1,2,3\r\n"));
  EXPECT_TRUE(odd.mainGeometry.empty());
  EXPECT_TRUE(odd.paneWidths.empty());
  // An empty file gives a default placement.
  EXPECT_EQ(ReadWindowPlacement(IniFile()), WindowPlacement{});
}

}  // namespace
}  // namespace pellimore
