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
#include <cairo-pdf.h>
#include <cairo.h>

#include <string>

#include "output/sheet/sheet_fonts.h"
#include "output/sheet/sheet_layout.h"
#include "output/sheet/transit_table.h"

namespace orvel::sheet {

namespace {

// The chart sheet's margins and sizes.
constexpr double kMargin = 28;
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

class TablePage {
 public:
  TablePage(cairo_t* cr, const Fonts& fonts, const TransitTableData& data) : cr_(cr), fonts_(fonts), d_(data) {}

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
    Text(kRight, kMonthY, "стр. " + std::to_string(number) + " из " + std::to_string(pages), true);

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
    Text(kRight, kPageHeight - 18, "orvel " + d_.version, true);
  }

 private:
  void Ink() { cairo_set_source_rgb(cr_, 0, 0, 0); }
  void Colour(int screen_colour) {
    const Rgb c = PaperColour(screen_colour);
    cairo_set_source_rgb(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0);
  }
  void Font(double size, bool bold = false) {
    cairo_set_font_face(cr_, bold ? fonts_.bold : fonts_.regular);
    cairo_set_font_size(cr_, size);
  }
  double Width(const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr_, text.c_str(), &e);
    return e.x_advance;
  }
  // Text on a baseline from x, or up to x.
  void Text(double x, double y, const std::string& text, bool right = false) {
    cairo_move_to(cr_, right ? x - Width(text) : x, y);
    cairo_show_text(cr_, text.c_str());
  }
  void Centred(double x, double y, const std::string& text) {
    cairo_move_to(cr_, x - Width(text) / 2, y);
    cairo_show_text(cr_, text.c_str());
  }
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
    Centred(x + kAspectX, kHeadY, "аспект");
    Text(x + kPointX, kHeadY, "к точке");
    Text(x + kHouseX, kHeadY, "дом", true);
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
      Text(x + kHouseX, y, row.house, true);
      Colour(row.aspect_colour);
      Font(kTextSize, row.harmonic < 7);
      Centred(x + kAspectX, y, row.aspect);
    }
  }

  cairo_t* cr_;
  const Fonts& fonts_;
  const TransitTableData& d_;
};

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

}  // namespace orvel::sheet

bool orvel_draw_transit_table(const orvel::sheet::TransitTableData* data, std::string* document, std::string* why) {
  using namespace orvel::sheet;
  const Fonts* fonts = TheFonts(*why);
  if (fonts == nullptr) return false;
  document->clear();
  cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(Append, document, kPageWidth, kPageHeight);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, data->title.c_str());
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, ("orvel " + data->version).c_str());
  cairo_t* cr = cairo_create(surface);
  const std::vector<TransitPage> pages = TransitPages(data->months);
  TablePage page(cr, *fonts, *data);
  for (std::size_t k = 0; k < pages.size(); ++k) {
    page.Draw(pages[k], k + 1, pages.size());
    cairo_show_page(cr);
  }
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    *why = std::string("cairo: ") + cairo_status_to_string(status);
    return false;
  }
  return true;
}
