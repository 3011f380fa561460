// The transits' table on its pages: every month at least one page, a month
// with more events than a page holds over as many as it needs, no event
// left out or shown twice, a page's two columns of about one length.
#include "output/sheet/transit_table.h"

#include <gtest/gtest.h>

#include <vector>

namespace orvel::sheet {
namespace {

std::vector<TransitMonth> MonthsOf(const std::vector<std::size_t>& rows) {
  std::vector<TransitMonth> months;
  for (const std::size_t n : rows) months.push_back({"", std::vector<TransitRow>(n)});
  return months;
}

bool operator==(const TransitPage& a, const TransitPage& b) {
  return a.month == b.month && a.first == b.first && a.count == b.count && a.part == b.part && a.parts == b.parts;
}

TEST(TransitTable, AMonthAPageAndAsManyMoreAsItsEventsNeed) {
  const struct {
    std::vector<std::size_t> rows;  // of each month
    std::vector<TransitPage> pages;
  } cases[] = {
      {{0}, {{0, 0, 0, 1, 1}}},
      {{174}, {{0, 0, 174, 1, 1}}},
      {{175}, {{0, 0, 174, 1, 2}, {0, 174, 1, 2, 2}}},
      {{3, 0, 400},
       {{0, 0, 3, 1, 1}, {1, 0, 0, 1, 1}, {2, 0, 174, 1, 3}, {2, 174, 174, 2, 3}, {2, 348, 52, 3, 3}}},
  };
  ASSERT_EQ(kTransitRowsPerPage, 174u);
  for (const auto& c : cases) {
    const std::vector<TransitPage> pages = TransitPages(MonthsOf(c.rows));
    EXPECT_EQ(pages.size(), c.pages.size());
    for (std::size_t k = 0; k < pages.size() && k < c.pages.size(); ++k) EXPECT_TRUE(pages[k] == c.pages[k]) << k;
  }
}

TEST(TransitTable, ThePageIsSplitIntoColumnsOfAboutOneLength) {
  const struct {
    std::size_t rows, left;
  } cases[] = {{1, 1}, {2, 1}, {3, 2}, {101, 51}, {173, 87}, {174, 87}};
  for (const auto& c : cases) EXPECT_EQ(LeftColumnRows(c.rows), c.left) << c.rows;
}

}  // namespace
}  // namespace orvel::sheet
