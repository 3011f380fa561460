// The chart sheet drawn with cairo: one A4 page, PDF or SVG, in DejaVu Sans.
//
// The page from the top: the person and the birth data; the wheel at the
// left (the screen wheel's fixed zodiac with 0 Aries at the left, its scale,
// colours darkened for paper, the aspect lines, the cusps of the chart's
// house system as lines with their numbers, the point symbols fanned out
// and each joined to its true position) with the points and the cusps of
// both systems beside it; below, the aspect grid, the family table, the
// score column and the fixed stars; the engine and the program's version at
// the foot.
//
// This file is the module orvel-sheet.so; it uses cairo, FreeType and the
// C++ library only.
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "output/sheet/sheet.h"
#include "output/sheet/sheet_fonts.h"
#include "output/sheet/sheet_layout.h"

namespace orvel::sheet {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMargin = 28;
constexpr double kRight = kPageWidth - kMargin;
constexpr double kRow = kRowHeight;
constexpr double kTableText = 7;  // its text size
constexpr double kHeading = 8.5;

// --- Texts -----------------------------------------------------------------

// The points by the wheel's numbers: symbol and name.
struct PointText {
  const char* symbol;
  const char* name;
};
constexpr std::array<PointText, kLastPoint + 1> kPointTexts = {{
    {"", ""},
    {"☽", "Луна"},
    {"☿", "Меркурий"},
    {"♀", "Венера"},
    {"☉", "Солнце"},
    {"♂", "Марс"},
    {"♃", "Юпитер"},
    {"♄", "Сатурн"},
    {"♅", "Уран"},
    {"♆", "Нептун"},
    {"♇", "Плутон"},
    {"⚷", "Хирон"},
    {"☊", "Раху"},
    {"☋", "Кету"},
    {"⚸", "Селена"},  // drawn as an outline: the light moon
    {"⚸", "Лилит"},
    {"", "Прозерпина"},  // drawn: a pair of brackets about a dot
    {"Asc", "Асцендент"},
    {"MC", "Середина неба"},
    {"⊗", "Фортуна"},
}};
constexpr int kSelena = 14, kProserpina = 16;

// The order of the tables: the Sun first, as astrologers list the points.
constexpr std::array<int, kLastPoint> kTableOrder = {4, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};

constexpr const char* kMonthsOf[12] = {"января", "февраля", "марта",    "апреля",  "мая",    "июня",
                                       "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
constexpr const char* kWeekdays[7] = {"воскресенье", "понедельник", "вторник", "среда",
                                      "четверг",     "пятница",     "суббота"};

constexpr const char* kRoman[13] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X", "XI", "XII"};

struct FamilyText {
  int family;
  const char* harmonics;
  const char* name;
};
constexpr std::array<FamilyText, 5> kFamilies = {{
    {1, "1", "соединение"},
    {2, "2, 4, 8", "оппозиция, квадраты"},
    {3, "3, 6", "трин, секстиль"},
    {5, "5", "квинтили"},
    {7, "7", "септили"},
}};

// A number with `decimals` decimals.
std::string Fixed(double x, int decimals) {
  char text[48];
  std::snprintf(text, sizeof text, "%.*f", decimals, x);
  return text;
}

// Hours as "+4 ч", "+5 ч 30 мин", "−3 ч"; `sign` for a difference.
std::string HoursText(double hours, bool sign) {
  const int minutes = static_cast<int>(std::nearbyint(std::fabs(hours) * 60));
  const char* prefix = hours < 0 ? "−" : sign ? "+" : "";
  char text[48];
  if (minutes % 60 == 0) {
    std::snprintf(text, sizeof text, "%s%d ч", prefix, minutes / 60);
  } else {
    std::snprintf(text, sizeof text, "%s%d ч %d мин", prefix, minutes / 60, minutes % 60);
  }
  return text;
}

// A time of day as "10:59:06", from decimal hours.
std::string ClockText(double hours) {
  long seconds = std::lround(hours * 3600);
  seconds = ((seconds % 86400) + 86400) % 86400;
  char text[32];
  std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

// Rounded as the screen's masks round: a final half away from zero.
std::string Whole(double x) { return std::to_string(static_cast<long>(std::round(x))); }

// "Гороскоп: <person>", or the title the chart is given.
std::string Title(const SheetData& d) {
  if (!d.title.empty()) return d.title;
  return d.person.empty() ? "Гороскоп" : "Гороскоп: " + d.person;
}

// --- Drawing ---------------------------------------------------------------

class Page {
 public:
  Page(cairo_t* cr, const Fonts& fonts, const SheetData& data) : cr_(cr), fonts_(fonts), d_(data) {}

  void Draw() {
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
    Header();
    Wheel();
    PointTable(kTablesX, kPointTableY);
    CuspTable(kTablesX, kCuspTableY);
    AspectGrid(kMargin, 506);
    FamilyTable(312, 506);
    ScoreTable(312, 612);
    StarTable(312, 700);
    Footer();
  }

 private:
  enum class Align { kLeft, kRight, kCentre };

  void Colour(int screen_colour) {
    const Rgb c = PaperColour(screen_colour);
    cairo_set_source_rgb(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0);
  }
  void Ink() { cairo_set_source_rgb(cr_, 0, 0, 0); }
  // The Ascendant's and the Midheaven's lines and labels black, the other
  // cusps in their colours.
  void CuspColour(int cusp) {
    if (cusp == 1 || cusp == 10) {
      Ink();
    } else {
      Colour(d_.colours.cusp[static_cast<std::size_t>(cusp)]);
    }
  }
  void FamilyColour(int family) { Colour(d_.colours.family[static_cast<std::size_t>(family) & 7]); }

  void Font(double size, bool bold = false) {
    cairo_set_font_face(cr_, bold ? fonts_.bold : fonts_.regular);
    cairo_set_font_size(cr_, size);
  }

  double Width(const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr_, text.c_str(), &e);
    return e.x_advance;
  }

  // Text on a baseline at x, in the font and colour set.
  void Text(double x, double y, const std::string& text, Align align = Align::kLeft) {
    const double w = align == Align::kLeft ? 0 : Width(text);
    cairo_move_to(cr_, align == Align::kRight ? x - w : align == Align::kCentre ? x - w / 2 : x, y);
    cairo_show_text(cr_, text.c_str());
  }

  // A text held to `width`: a smaller size when it is too wide.
  void FittedText(double x, double y, const std::string& text, double size, double width, bool bold) {
    Font(size, bold);
    const double w = Width(text);
    if (w > width) Font(size * width / w, bold);
    Text(x, y, text);
  }

  // Text in the current font with its ink centred at (x, y).
  void ShowCentred(double x, double y, const char* text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr_, text, &e);
    cairo_move_to(cr_, x - (e.x_bearing + e.width / 2), y - (e.y_bearing + e.height / 2));
    cairo_show_text(cr_, text);
  }

  // A symbol drawn with its ink centred at (x, y) inside a circle of
  // `diameter`: a smaller size when its ink would not fit.
  void Symbol(double x, double y, const std::string& symbol, double diameter, bool outline = false) {
    Font(diameter);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, symbol.c_str(), &e);
    const double diagonal = std::hypot(e.width, e.height);
    double scale = 1;
    if (diagonal > diameter * 0.96) {
      scale = diameter * 0.96 / diagonal;
      Font(diameter * scale);
      cairo_text_extents(cr_, symbol.c_str(), &e);
    }
    cairo_move_to(cr_, x - (e.x_bearing + e.width / 2), y - (e.y_bearing + e.height / 2));
    if (outline) {
      cairo_text_path(cr_, symbol.c_str());
      cairo_set_line_width(cr_, diameter * 0.05);
      cairo_stroke(cr_);
    } else {
      cairo_show_text(cr_, symbol.c_str());
    }
  }

  // Proserpina: a pair of brackets about a dot.
  void Brackets(double x, double y, double diameter) {
    const double r = diameter * 0.34;
    cairo_set_line_width(cr_, diameter * 0.08);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + r * 0.35, y, r, kPi * 0.65, kPi * 1.35);
    cairo_stroke(cr_);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x - r * 0.35, y, r, -kPi * 0.35, kPi * 0.35);
    cairo_stroke(cr_);
    cairo_arc(cr_, x, y, diameter * 0.08, 0, 2 * kPi);
    cairo_fill(cr_);
  }

  // The symbol of point i in its colour.
  void PointSymbol(int i, double x, double y, double diameter) {
    Colour(d_.colours.point[static_cast<std::size_t>(i)]);
    if (i == kProserpina) {
      Brackets(x, y, diameter);
    } else if (i == kAscendant || i == kMidheaven) {
      Font(diameter * 0.55, true);
      ShowCentred(x, y, kPointTexts[static_cast<std::size_t>(i)].symbol);
    } else {
      Symbol(x, y, kPointTexts[static_cast<std::size_t>(i)].symbol, diameter, i == kSelena);
    }
  }

  void Line(WheelGeometry::Xy a, WheelGeometry::Xy b) {
    cairo_move_to(cr_, a.x, a.y);
    cairo_line_to(cr_, b.x, b.y);
    cairo_stroke(cr_);
  }

  void Heading(double x, double y, const std::string& text) {
    Ink();
    Font(kHeading, true);
    Text(x, y, text);
  }

  // --- The birth data ---

  void Header() {
    Ink();
    FittedText(kMargin, 44, Title(d_), 15, kRight - kMargin, true);
    const std::string date = std::to_string(d_.day) + " " + kMonthsOf[std::clamp(d_.month, 1, 12) - 1] + " " +
                       std::to_string(d_.year) + " г., " + kWeekdays[std::clamp(d_.weekday, 0, 6)];
    const std::string clock = HoursText(d_.clock_hours + d_.clock_minutes / 60.0, false);
    const double width = kRight - kMargin;
    FittedText(kMargin, 60, (d_.title.empty() ? "Дата рождения: " : "Момент: ") + date + "   Время: " + clock + " (по часам места)", 8.5, width, false);
    std::string place = d_.place.empty() ? "" : d_.place + ", ";
    place += CoordinateText(d_.latitude, "с. ш.", "ю. ш.") + ", " + CoordinateText(d_.longitude, "в. д.", "з. д.");
    FittedText(kMargin, 72,
               "Место: " + place + "   Пояс: " + HoursText(d_.zone_hours, false) +
                   "   Разница с Гринвичем: " + HoursText(d_.greenwich_difference, true),
               8.5, width, false);
    FittedText(kMargin, 84,
               "Всемирное время: " + HoursText(d_.universal_hours, false) + "   JD " + Fixed(d_.jd, 4) +
                   "   Звёздное время: " + ClockText(d_.sidereal_midnight_hours) + " в 0 ч UT, " +
                   ClockText(d_.local_sidereal_hours) + " местное   Лунный день: " + std::to_string(d_.lunar_day),
               8.5, width, false);
  }

  void Footer() {
    Ink();
    Font(6.5);
    Text(kMargin, kPageHeight - 26, "Эфемериды: " + d_.ephemeris + ".");
    Text(kMargin, kPageHeight - 18,
         "Дома: " + std::string(SystemName()) + ". Позиции тропические, долготы округлены до минуты.");
    Text(kRight, kPageHeight - 18, "orvel " + d_.version, Align::kRight);
  }

  const char* SystemName() const { return d_.houses == HouseSystem::kPlacidus ? "Плацидус" : "Кох"; }
  const std::array<double, 13>& Cusps() const { return d_.houses == HouseSystem::kPlacidus ? d_.placidus : d_.koch; }

  // --- The wheel ---

  void Wheel() {
    const WheelGeometry g;
    cairo_save(cr_);
    // Sign boundaries: grey dotted spokes.
    Colour(7);
    cairo_set_line_width(cr_, 0.5);
    const double dots[] = {0.6, 2.4};
    cairo_set_dash(cr_, dots, 2, 0);
    for (int sign = 0; sign < 12; ++sign) Line(g.At(30.0 * sign, g.scale_radius), g.At(30.0 * sign, g.ring_radius));
    cairo_set_dash(cr_, nullptr, 0, 0);
    // The outer ring, a dot every 2.5 degrees, blue.
    Colour(1);
    for (int k = 0; k < 144; ++k) {
      const WheelGeometry::Xy p = g.At(2.5 * k, g.ring_radius);
      cairo_arc(cr_, p.x, p.y, 0.7, 0, 2 * kPi);
      cairo_fill(cr_);
    }
    // The scale: every degree, longer every 5 and 10.
    Ink();
    cairo_set_line_width(cr_, 0.4);
    cairo_arc(cr_, g.centre_x, g.centre_y, g.scale_radius, 0, 2 * kPi);
    cairo_stroke(cr_);
    for (int deg = 0; deg < 360; ++deg) {
      const double length = deg % 10 == 0 ? 5 : deg % 5 == 0 ? 3.5 : 2;
      Line(g.At(deg, g.scale_radius), g.At(deg, g.scale_radius + length));
    }
    cairo_arc(cr_, g.centre_x, g.centre_y, g.aspect_radius, 0, 2 * kPi);
    cairo_set_line_width(cr_, 0.3);
    cairo_stroke(cr_);

    // The cusps of the chart's houses, the Ascendant and Midheaven heavier.
    const std::array<double, 13>& cusps = Cusps();
    for (int cusp = 1; cusp <= 12; ++cusp) {
      CuspColour(cusp);
      cairo_set_line_width(cr_, cusp == 1 || cusp == 10 ? 1.1 : 0.45);
      Line(g.At(cusps[static_cast<std::size_t>(cusp)], g.aspect_radius),
           g.At(cusps[static_cast<std::size_t>(cusp)], g.ring_radius));
    }

    // The aspect lines, by family; harmonics 7 and 8 dotted.
    cairo_set_line_width(cr_, 0.6);
    for (const Aspect& a : d_.aspects) {
      FamilyColour(a.family);
      const double dotted[] = {1.2, 1.8};
      cairo_set_dash(cr_, dotted, a.harmonic >= 7 ? 2 : 0, 0);
      Line(g.At(d_.points[static_cast<std::size_t>(a.first)].longitude, g.aspect_radius),
           g.At(d_.points[static_cast<std::size_t>(a.second)].longitude, g.aspect_radius));
    }
    cairo_set_dash(cr_, nullptr, 0, 0);

    // The centre: the eight-rayed star.
    Colour(1);
    cairo_set_line_width(cr_, 0.7);
    for (int ray = 0; ray < 8; ++ray)
      Line(g.At(45.0 * ray, 0), g.At(45.0 * ray, ray % 2 == 0 ? 5 : 3.5));

    for (const Mark& m : WheelMarks(d_, g)) DrawMark(m, g);
    cairo_restore(cr_);
  }

  void DrawMark(const Mark& m, const WheelGeometry& g) {
    const WheelGeometry::Xy at = g.At(m.angle, m.radius);
    switch (m.kind) {
      case Mark::Kind::kSign:
        Colour(d_.colours.sign[static_cast<std::size_t>(m.index)]);
        Symbol(at.x, at.y, SignSymbol(m.index), m.size);
        break;
      case Mark::Kind::kPoint: {
        const Point& p = d_.points[static_cast<std::size_t>(m.index)];
        // The leader from the true position on the ring to the symbol, and
        // the dot there.
        Colour(d_.colours.point[static_cast<std::size_t>(m.index)]);
        cairo_set_line_width(cr_, 0.4);
        const WheelGeometry::Xy dot = g.At(p.longitude, g.dot_radius);
        Line(dot, g.At(m.angle, m.radius - m.size / 2));
        cairo_arc(cr_, dot.x, dot.y, 1.1, 0, 2 * kPi);
        cairo_fill(cr_);
        // A white ground, so that a cusp line does not run through it.
        cairo_set_source_rgb(cr_, 1, 1, 1);
        cairo_arc(cr_, at.x, at.y, m.size / 2, 0, 2 * kPi);
        cairo_fill(cr_);
        PointSymbol(m.index, at.x, at.y, m.size);
        break;
      }
      case Mark::Kind::kMotion:
        Colour(d_.colours.point[static_cast<std::size_t>(m.index)]);
        Symbol(at.x, at.y, d_.points[static_cast<std::size_t>(m.index)].motion == 1 ? "R" : "S", m.size);
        break;
      case Mark::Kind::kCusp: {
        CuspColour(m.index);
        const bool angle = m.index == 1 || m.index == 10;
        const char* label = m.index == 1 ? "Asc" : m.index == 10 ? "MC" : nullptr;
        const std::string text = label != nullptr ? label : std::to_string(m.index);
        Font(6.5, angle);
        ShowCentred(at.x, at.y, text.c_str());
        break;
      }
    }
  }

  // --- The tables ---

  void PointTable(double x, double y) {
    Heading(x, y, "Точки");
    Font(kTableText);
    Text(x + 106, y, "дом", Align::kRight);
    for (std::size_t row = 0; row < kTableOrder.size(); ++row) {
      const int i = kTableOrder[row];
      const Point& p = d_.points[static_cast<std::size_t>(i)];
      const double base = y + kRow * static_cast<double>(row + 1) + 2;
      PointSymbol(i, x + 4, base - 2.5, 8.5);
      Ink();
      Font(kTableText);
      FittedText(x + 11, base, kPointTexts[static_cast<std::size_t>(i)].name, kTableText, 42, false);
      Font(kTableText);
      Text(x + 92, base, SignPositionText(p.longitude), Align::kRight);
      Text(x + 106, base, i == kAscendant ? "I" : i == kMidheaven ? "X" : kRoman[std::clamp(p.house, 0, 12)],
           Align::kRight);
      if (p.motion > 0) {
        Font(kTableText, true);
        Text(x + 110, base, p.motion == 1 ? "R" : "S");
      }
    }
  }

  void CuspTable(double x, double y) {
    Heading(x, y, "Куспиды домов");
    Font(kTableText, false);
    const double placidus_x = x + 66, koch_x = x + 114;
    Font(kTableText, d_.houses == HouseSystem::kPlacidus);
    Text(placidus_x, y + kRow + 2, "Плацидус", Align::kRight);
    Font(kTableText, d_.houses == HouseSystem::kKoch);
    Text(koch_x, y + kRow + 2, "Кох", Align::kRight);
    for (int cusp = 1; cusp <= 12; ++cusp) {
      const double base = y + kRow * (cusp + 1) + 2;
      Font(kTableText);
      Ink();
      Text(x, base, kRoman[cusp]);
      if (cusp == 1 || cusp == 10) Text(x + 16, base, cusp == 1 ? "Asc" : "MC");
      Font(kTableText, d_.houses == HouseSystem::kPlacidus);
      Text(placidus_x, base, SignPositionText(d_.placidus[static_cast<std::size_t>(cusp)]), Align::kRight);
      Font(kTableText, d_.houses == HouseSystem::kKoch);
      Text(koch_x, base, SignPositionText(d_.koch[static_cast<std::size_t>(cusp)]), Align::kRight);
    }
    Font(6);
    Text(x, y + kRow * 14, std::string("Колесо: дома по системе ") + SystemName() + ".");
  }

  // The aspects as a triangle: a cell for every pair of points 1..15, the
  // fraction numerator/harmonic of a drawn aspect in its family's colour.
  void AspectGrid(double x, double y) {
    Heading(x, y, "Аспекты: дробь (числитель/гармоника), цвет семейства");
    std::vector<int> order;
    for (const int i : kTableOrder)
      if (i <= kLastAspectPoint) order.push_back(i);
    const double cell = 17, top = y + 8;
    const auto index_of = [&](int point) {
      return static_cast<int>(std::find(order.begin(), order.end(), point) - order.begin());
    };
    cairo_set_line_width(cr_, 0.3);
    for (std::size_t r = 0; r < order.size(); ++r) {
      const double row_y = top + cell * static_cast<double>(r);
      // The point's symbol on the diagonal, the cells of its earlier partners
      // to the left of it.
      PointSymbol(order[r], x + cell * static_cast<double>(r) + cell / 2, row_y + cell / 2, 10);
      Colour(7);
      for (std::size_t c = 0; c < r; ++c) {
        cairo_rectangle(cr_, x + cell * static_cast<double>(c), row_y, cell, cell);
        cairo_stroke(cr_);
      }
    }
    for (const Aspect& a : d_.aspects) {
      const int r = std::max(index_of(a.first), index_of(a.second));
      const int c = std::min(index_of(a.first), index_of(a.second));
      FamilyColour(a.family);
      Font(6, a.harmonic < 7);
      Text(x + cell * (c + 0.5), top + cell * r + cell / 2 + 2.2,
           std::to_string(a.numerator) + "/" + std::to_string(a.harmonic), Align::kCentre);
    }
    // The legend of the families beside the triangle's empty corner.
    Font(6);
    double legend_y = top + 12;
    for (const FamilyText& f : kFamilies) {
      FamilyColour(f.family);
      cairo_set_line_width(cr_, 1);
      Line({x + 118, legend_y - 2}, {x + 130, legend_y - 2});
      Ink();
      Text(x + 134, legend_y, std::string(f.harmonics) + ": " + f.name);
      legend_y += 9;
    }
    Text(x + 118, legend_y, "жирно: сплошные линии; 7 и 8: пунктир");
  }

  void FamilyTable(double x, double y) {
    Heading(x, y, "Аспекты по семействам");
    Font(kTableText);
    Text(x + 170, y + kRow, "линий", Align::kRight);
    Text(x + 215, y + kRow, "уклон", Align::kRight);
    for (std::size_t k = 0; k < d_.families.size(); ++k) {
      const FamilyRow& row = d_.families[k];
      const double base = y + kRow * static_cast<double>(k + 2);
      Ink();
      if (row.family == 0) {
        Font(kTableText, true);
        Text(x, base, "всего");
      } else {
        FamilyColour(row.family);
        cairo_set_line_width(cr_, 1.2);
        Line({x, base - 2.5}, {x + 10, base - 2.5});
        Ink();
        Font(kTableText);
        Text(x + 14, base, "гармоники " + std::string(kFamilies[k].harmonics));
      }
      Text(x + 170, base, std::to_string(row.count), Align::kRight);
      Text(x + 215, base, Whole(row.deviation), Align::kRight);
    }
    Font(6);
    Ink();
    Text(x, y + kRow * 8, "Уклон в десятых от числа при случайных положениях:");
    Text(x, y + kRow * 8 + 8, "0 столько же, 10 вдвое больше, −10 ни одного.");
  }

  void ScoreTable(double x, double y) {
    Heading(x, y, "Сила аспектов точек (Aфет)");
    for (int k = 0; k <= kLastScoredPoint; ++k) {
      // Two columns of six: the points 1..11 in the tables' order, then the total.
      const int column = k / 6, row = k % 6;
      const double cx = x + 124 * column, base = y + kRow * (row + 1) + 1;
      if (k == kLastScoredPoint) {
        Ink();
        Font(kTableText, true);
        Text(cx, base, "всего " + std::to_string(d_.score_total) + ", уклон " + Whole(d_.score_deviation));
        break;
      }
      const int i = kTableOrder[static_cast<std::size_t>(k)];
      PointSymbol(i, cx + 4, base - 2.5, 8.5);
      Ink();
      Font(kTableText);
      Text(cx + 11, base, kPointTexts[static_cast<std::size_t>(i)].name);
      Text(cx + 80, base, std::to_string(d_.scores[static_cast<std::size_t>(i)]), Align::kRight);
      if (d_.points[static_cast<std::size_t>(i)].motion == 1) Text(cx + 84, base, "R");
    }
  }

  void StarTable(double x, double y) {
    Heading(x, y, "Неподвижные звёзды на точках карты");
    Font(kTableText);
    Ink();
    if (!d_.stars_unavailable.empty()) {
      FittedText(x, y + kRow, "Список недоступен: " + d_.stars_unavailable, kTableText, kRight - x, false);
      return;
    }
    if (d_.stars.empty()) {
      Text(x, y + kRow, "Ни одна точка не стоит на звезде.");
      return;
    }
    Text(x + 150, y + kRow, "от точного", Align::kRight);
    Text(x + 200, y + kRow, "орбис", Align::kRight);
    const int rows = static_cast<int>((kPageHeight - 30 - (y + kRow)) / kRow) - 1;
    for (std::size_t k = 0; k < d_.stars.size(); ++k) {
      const double base = y + kRow * static_cast<double>(k + 2);
      if (static_cast<int>(k) == rows - 1 && d_.stars.size() > static_cast<std::size_t>(rows)) {
        Ink();
        Font(kTableText);
        Text(x, base, "и ещё " + std::to_string(d_.stars.size() - k) + " (орбисы каталога DATA/0_z.dat)");
        break;
      }
      const StarHit& hit = d_.stars[k];
      PointSymbol(hit.point, x + 4, base - 2.5, 8.5);
      Ink();
      Font(kTableText);
      Text(x + 11, base, kPointTexts[static_cast<std::size_t>(hit.point)].name);
      Text(x + 62, base, hit.star);
      Text(x + 150, base, ArcText(hit.distance), Align::kRight);
      Text(x + 200, base, ArcText(hit.orb), Align::kRight);
    }
  }

  cairo_t* cr_;
  const Fonts& fonts_;
  const SheetData& d_;
};

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

}  // namespace orvel::sheet

bool orvel_draw_sheet(const orvel::sheet::SheetData* data, orvel::sheet::Format format, std::string* document,
                      std::string* why) {
  using namespace orvel::sheet;
  const Fonts* fonts = TheFonts(*why);
  if (fonts == nullptr) return false;
  document->clear();
  cairo_surface_t* surface =
      format == Format::kPdf ? cairo_pdf_surface_create_for_stream(Append, document, kPageWidth, kPageHeight)
                             : cairo_svg_surface_create_for_stream(Append, document, kPageWidth, kPageHeight);
  if (format == Format::kPdf) {
    const std::string title = Title(*data);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, ("orvel " + data->version).c_str());
  } else {
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PT);
  }
  cairo_t* cr = cairo_create(surface);
  Page(cr, *fonts, *data).Draw();
  cairo_show_page(cr);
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
