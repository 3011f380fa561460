// The transits' table drawn with cairo: A4 pages of PDF in DejaVu Sans, as
// the chart sheet is set. Each page from the top: the title and the notes
// (the chart, the period, what is counted), the month with its page of the
// whole, two columns of events (universal time, the clock of the chart's
// place, the moving body, the aspect in its family's colour, the natal
// point and house; a thin line where a day begins), and the engine and the
// program's version at the foot.
//
// This file is part of the module orvel-sheet.so; it uses cairo and the C++
// library only.
#include <cairo.h>

#include <string>

#include "output/sheet/sheet_document.h"
#include "output/sheet/sheet_fonts.h"
#include "output/sheet/sheet_layout.h"
#include "output/sheet/transit_table.h"

namespace orvel::sheet {

namespace {

// The right margin (the chart sheet's margins); the sizes of the texts.
constexpr double kRight = kPageWidth - kMargin;
constexpr double kTitleSize = 15;
constexpr double kNoteSize = 8.5;
constexpr double kMonthSize = 12;
constexpr double kTextSize = 6.5;
constexpr double kFootSize = 6.5;

// Where things stand: the baselines of the title, the notes (three lines at
// most), the month, the column headings and the first row; the rows'
// height; the column blocks.
constexpr double kTitleY = 38, kNoteY = 53, kNoteStep = 10.5, kMonthY = 90, kHeadY = 102, kFirstRowY = 111;
constexpr double kRowStep = 8;
constexpr double kColumnGap = 16;
constexpr double kColumnWidth = (kRight - kMargin - kColumnGap) / 2;
// Within a column block: the left edges of the times, the moving body and
// the point, the aspect's centre and the house's right edge.
constexpr double kLocalX = 50, kMovingX = 100, kAspectX = 161, kPointX = 178, kHouseX = kColumnWidth - 4;

class TablePage : Pen {
 public:
  TablePage(cairo_t* cr, const Fonts& fonts, const TransitTableData& data) : Pen(cr, fonts), d_(data) {}

  void Draw(const TransitPage& page, std::size_t number, std::size_t pages) {
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
    Ink();
    FittedText(kMargin, kTitleY, d_.title, kTitleSize, kRight - kMargin, true);
    for (std::size_t k = 0; k < d_.notes.size(); ++k)
      FittedText(kMargin, kNoteY + kNoteStep * static_cast<double>(k), d_.notes[k], kNoteSize, kRight - kMargin,
                 false);

    const TransitMonth& month = d_.months[page.month];
    std::string heading = month.name;
    if (page.parts > 1) heading += " (" + std::to_string(page.part) + " из " + std::to_string(page.parts) + ")";
    Font(kMonthSize, true);
    Text(kMargin, kMonthY, heading);
    Font(kFootSize);
    Text(kRight, kMonthY, "стр. " + std::to_string(number) + " из " + std::to_string(pages), Align::kRight);

    if (page.count == 0) {
      Font(kNoteSize);
      Text(kMargin, kHeadY + 4, "Точных аспектов в этом месяце нет.");
    } else {
      const std::size_t left = LeftColumnRows(page.count);
      Column(kMargin, month, page.first, left);
      if (page.count > left) Column(kMargin + kColumnWidth + kColumnGap, month, page.first + left, page.count - left);
    }

    Ink();
    Font(kFootSize);
    Text(kMargin, kPageHeight - 26,
         "Моменты точных аспектов до минуты; R — транзитная точка попятная; дом — дом карты, в котором она стоит.");
    Text(kMargin, kPageHeight - 18, "Эфемериды: " + d_.ephemeris + ".");
    Text(kRight, kPageHeight - 18, "orvel " + d_.version, Align::kRight);
  }

 private:
  // A text held to `width`: a smaller size when it is too wide.
  void FittedText(double x, double y, const std::string& text, double size, double width, bool bold) {
    Font(size, bold);
    const double w = Width(text);
    if (w > width) Font(size * width / w, bold);
    Text(x, y, text);
  }

  void Column(double x, const TransitMonth& month, std::size_t first, std::size_t count) {
    Ink();
    Font(kTextSize, true);
    Text(x, kHeadY, "UT");
    Text(x + kLocalX, kHeadY, "местное");
    Text(x + kMovingX, kHeadY, "транзит");
    Text(x + kAspectX, kHeadY, "аспект", Align::kCentre);
    Text(x + kPointX, kHeadY, "к точке");
    Text(x + kHouseX, kHeadY, "дом", Align::kRight);
    cairo_set_line_width(cr_, 0.5);
    cairo_move_to(cr_, x, kHeadY + 2.5);
    cairo_line_to(cr_, x + kColumnWidth, kHeadY + 2.5);
    cairo_stroke(cr_);
    for (std::size_t k = 0; k < count; ++k) {
      const TransitRow& row = month.rows[first + k];
      const double y = kFirstRowY + kRowStep * static_cast<double>(k);
      // A new day of universal time below a thin grey line.
      if (k > 0 && row.universal.substr(0, 5) != month.rows[first + k - 1].universal.substr(0, 5)) {
        cairo_set_source_rgb(cr_, 0.75, 0.75, 0.75);
        cairo_set_line_width(cr_, 0.3);
        cairo_move_to(cr_, x, y - kRowStep + 2);
        cairo_line_to(cr_, x + kColumnWidth, y - kRowStep + 2);
        cairo_stroke(cr_);
      }
      Ink();
      Font(kTextSize);
      Text(x, y, row.universal);
      Text(x + kLocalX, y, row.local);
      Text(x + kMovingX, y, row.moving);
      Text(x + kPointX, y, row.point);
      Text(x + kHouseX, y, row.house, Align::kRight);
      Colour(row.aspect_colour);
      Font(kTextSize, row.harmonic < 7);
      Text(x + kAspectX, y, row.aspect, Align::kCentre);
    }
  }

  const TransitTableData& d_;
};

}  // namespace

}  // namespace orvel::sheet

bool orvel_draw_transit_table(const orvel::sheet::TransitTableData* data, std::string* document, std::string* why) {
  using namespace orvel::sheet;
  const Fonts* fonts = TheFonts(*why);
  if (fonts == nullptr) return false;
  return WriteDocument(Format::kPdf, data->title, data->version, *document, *why, [&](cairo_t* cr) {
    const std::vector<TransitPage> pages = TransitPages(data->months);
    TablePage page(cr, *fonts, *data);
    for (std::size_t k = 0; k < pages.size(); ++k) {
      page.Draw(pages[k], k + 1, pages.size());
      cairo_show_page(cr);
    }
  });
}
