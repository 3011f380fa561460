#include "output/sheet/transit_table.h"

#include <algorithm>

namespace orvel::sheet {

std::vector<TransitPage> TransitPages(const std::vector<TransitMonth>& months, std::size_t rows_per_page) {
  std::vector<TransitPage> pages;
  rows_per_page = std::max<std::size_t>(rows_per_page, 1);
  for (std::size_t m = 0; m < months.size(); ++m) {
    const std::size_t rows = months[m].rows.size();
    const int parts = static_cast<int>(std::max<std::size_t>((rows + rows_per_page - 1) / rows_per_page, 1));
    for (int part = 1; part <= parts; ++part) {
      const std::size_t first = static_cast<std::size_t>(part - 1) * rows_per_page;
      pages.push_back({m, first, std::min(rows_per_page, rows - first), part, parts});
    }
  }
  return pages;
}

std::size_t LeftColumnRows(std::size_t count) {
  return std::min(kTransitRowsPerColumn, (count + kTransitColumns - 1) / kTransitColumns);
}

}  // namespace orvel::sheet
