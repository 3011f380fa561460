// The chart sheet drawn with cairo: one A4 page, PDF or SVG, in DejaVu Sans.
//
// The page from the top: the person (or both persons of a combination) and
// the birth data; the wheel at the left (the screen wheel's fixed zodiac
// with 0 Aries at the left, its scale, colours darkened for paper, the
// aspect lines, the cusps as lines with their numbers, the point symbols
// fanned out and each joined to its true position; a combination's first
// chart inside its second) with the points and the cusps beside it; below,
// the aspect grid, the family table, the scores and the fixed stars; the
// engine and the program's version at the foot.
//
// Every text is set from the left end of its box, the box a reader of the
// page measures (its advance across, the font's ascent and descent), and
// placed so that no two boxes meet and no line runs through one.
//
// This file is part of the module orvel-sheet.so; it uses cairo, FreeType
// and the C++ library only.
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "output/sheet/sheet.h"
#include "output/sheet/sheet_document.h"
#include "output/sheet/sheet_fonts.h"
#include "output/sheet/sheet_layout.h"
#include "text/sign_position.h"

namespace orvel::sheet {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRight = kPageWidth - kMargin;
constexpr double kRow = kRowHeight;
constexpr double kTableText = 7;  // its text size
constexpr double kTableSymbol = 8;
constexpr double kHeading = 8.5;
constexpr double kDataText = 8;
constexpr double kNoteText = 6;
constexpr double kTitle = 15, kSmallestTitle = 12;
constexpr double kSmallestText = 6;
constexpr double kSymbolSize = 12;          // the wheel's point symbols
constexpr double kSignSize = 12;
constexpr double kLabelSize = 6.5;
constexpr double kMotionSize = 6.5;
constexpr double kCell = 13;  // of the aspect grid
constexpr double kLowerRight = 254;  // the left edge of the tables right of the grid
constexpr const char* kEllipsis = "…";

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
  const char* name;
};
constexpr std::array<FamilyText, 5> kFamilies = {{
    {1, "1: соединение"},
    {2, "2, 4, 8: оппозиция, квадраты"},
    {3, "3, 6: трин, секстиль"},
    {5, "5: квинтили"},
    {7, "7: септили"},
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

// "Гороскоп: <person>", the sky of a moment, or the title the chart is
// given (a return, a progression).
std::string TitleOf(const ChartData& c) {
  if (!c.title.empty()) return c.title;
  if (c.present_moment) return "Небо момента";
  return c.person.empty() ? "Гороскоп" : "Гороскоп: " + c.person;
}

std::string DateText(const ChartData& c) {
  return std::to_string(c.day) + " " + kMonthsOf[std::clamp(c.month, 1, 12) - 1] + " " + std::to_string(c.year) +
         " г., " + kWeekdays[std::clamp(c.weekday, 0, 6)];
}

std::string ClockOf(const ChartData& c) { return HoursText(c.clock_hours + c.clock_minutes / 60.0, false); }

// The birth time, or that it is not known and for which clock time the
// chart is computed.
std::string TimeText(const ChartData& c) {
  if (c.time_unknown) return "время неизвестно, карта на " + ClockOf(c);
  return "время " + ClockOf(c) + " (по часам места)";
}

// The place as chosen, with its latitude and longitude.
std::string PlaceText(const ChartData& c) {
  std::string place = c.place.empty() ? "" : c.place + ", ";
  place += CoordinateText(c.latitude, "с. ш.", "ю. ш.") + ", " + CoordinateText(c.longitude, "в. д.", "з. д.");
  if (c.coordinates_typed) place += " (координаты набраны)";
  return place;
}

std::string ZoneText(const ChartData& c) {
  std::string zone = "пояс " + HoursText(c.zone_hours, false);
  if (!c.zone_name.empty()) zone += " (" + c.zone_name + ")";
  return zone + ", разница с Гринвичем " + HoursText(c.greenwich_difference, true);
}

std::string UniversalText(const ChartData& c) {
  return "всемирное время " + HoursText(c.universal_hours, false) + ", JD " + Fixed(c.jd, 4);
}

// The sidereal time and the lunar day, and the chart's number in the
// archive where it is known and `with_number`.
std::string SiderealText(const ChartData& c, bool with_number = true) {
  std::string text = "звёздное время " + ClockText(c.sidereal_midnight_hours) + " в 0 ч UT, " +
                     ClockText(c.local_sidereal_hours) + " местное, лунный день " + std::to_string(c.lunar_day);
  if (c.number && with_number) text += ", карта № " + std::to_string(*c.number) + " архива";
  return text;
}

// "дома для 64° с. ш." where the houses were computed for the limit, not
// the place's latitude.
std::string HeldText(const ChartData& c) {
  const double degrees = std::fabs(c.house_latitude);
  const std::string at = degrees == std::trunc(degrees) ? std::to_string(static_cast<int>(degrees)) + "°"
                                                        : ArcText(degrees);
  return "дома для " + at + (c.house_latitude < 0 ? " ю. ш." : " с. ш.");
}

const char* SystemName(HouseSystem s) { return s == HouseSystem::kPlacidus ? "Плацидус" : "Кох"; }

// The text with its first letter in upper case where it is a small
// Cyrillic letter (а..я: U+0430..U+044F, two bytes in UTF-8).
std::string Capitalised(std::string text) {
  if (text.size() < 2) return text;
  const unsigned code = (static_cast<unsigned char>(text[0]) & 0x1Fu) << 6 | (static_cast<unsigned char>(text[1]) & 0x3Fu);
  if ((static_cast<unsigned char>(text[0]) & 0xE0u) != 0xC0u || code < 0x430 || code > 0x44F) return text;
  const unsigned upper = code - 0x20;
  text[0] = static_cast<char>(0xC0 | (upper >> 6));
  text[1] = static_cast<char>(0x80 | (upper & 0x3F));
  return text;
}

// --- Drawing ---------------------------------------------------------------

class Page : Pen {
 public:
  Page(cairo_t* cr, const Fonts& fonts, const SheetData& data) : Pen(cr, fonts), d_(data) {}

  void Draw() {
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
    if (d_.Combination()) {
      CombinationHeader();
    } else {
      Header();
    }
    Wheel();
    PointTable(kTablesX, kPointTableY);
    CuspTable(kTablesX, kCuspTableY);
    AspectGrid(kMargin, kLowerY);
    FamilyTable(kLowerRight, kLowerY);
    ScoreTable(kLowerRight + 200, kLowerY);
    StarTable(kLowerRight, kLowerY + 150);
    Footer();
  }

 private:
  // The Ascendant's and the Midheaven's lines and labels black, the other
  // cusps in their colours.
  void CuspColour(int cusp) {
    if (cusp == 1 || cusp == 10) {
      Ink();
    } else {
      Colour(d_.colours.cusp[static_cast<std::size_t>(cusp)]);
    }
  }
  void PointColour(int point) { Colour(d_.colours.point[static_cast<std::size_t>(point)]); }
  void FamilyColour(int family) { Colour(d_.colours.family[static_cast<std::size_t>(family) & 7]); }

  using Pen::Width;
  double Width(const std::string& text, double size, bool bold) {
    Font(size, bold);
    return Width(text);
  }

  // A text cut, with an ellipsis, to what fits `width` in the font set.
  std::string Cut(const std::string& text, double width) {
    if (Width(text) <= width) return text;
    std::size_t keep = text.size();
    while (keep > 0 && Width(CutUtf8(text, keep) + kEllipsis) > width) keep = CutUtf8(text, keep - 1).size();
    return CutUtf8(text, keep) + kEllipsis;
  }

  // A line of text within `width`: at `size`, or smaller down to
  // `smallest`, and cut with an ellipsis beyond that.
  void FittedText(double x, double y, const std::string& text, double size, double smallest, double width,
                  bool bold) {
    Font(size, bold);
    const double w = Width(text);
    if (w > width) Font(std::max(smallest, size * width / w), bold);
    Text(x, y, Cut(text, width));
  }

  // The longest start of `text` that fits `width` in the font set, broken
  // after a blank where there is one.
  std::size_t FittingStart(const std::string& text, double width) {
    std::size_t fits = 0;
    for (std::size_t k = 1; k <= text.size(); ++k) {
      // Only before the first byte of a character.
      if (k < text.size() && (static_cast<unsigned char>(text[k]) & 0xC0) == 0x80) continue;
      if (Width(text.substr(0, k)) > width) break;
      fits = k;
    }
    const std::size_t blank = text.rfind(' ', fits);
    if (fits < text.size() && blank != std::string::npos && blank > fits / 2) return blank;
    return fits;
  }

  // The title: on one line at its size or a little smaller, else on two
  // lines (`lines` allows), the rest cut with an ellipsis. The baseline of
  // the last line.
  double Title(const std::string& text, int lines) {
    Ink();
    const double width = kRight - kMargin;
    double size = kTitle;
    Font(size, true);
    const double w = Width(text);
    if (w > width) size = std::max(kSmallestTitle, kTitle * width / w);
    Font(size, true);
    double y = 46;
    if (lines == 1 || Width(text) <= width) {
      Text(kMargin, y, Cut(text, width));
      return y;
    }
    const std::size_t first = std::max<std::size_t>(1, FittingStart(text, width));
    Text(kMargin, y, text.substr(0, first));
    std::string rest = text.substr(first);
    rest.erase(0, rest.find_first_not_of(' '));
    y += size * 1.2;
    Text(kMargin, y, Cut(rest, width));
    return y;
  }

  // A box's text: its box's left end at x0, its top at y0.
  void InBox(const Box& box, const std::string& text, double size, bool bold) {
    Font(size, bold);
    cairo_move_to(cr_, box.x0, box.y0 + kAscent * size);
    cairo_show_text(cr_, text.c_str());
  }

  // The size of a text's box.
  BoxSize SizeOf(const std::string& text, double size, bool bold) {
    return {Width(text, size, bold), (kAscent + kDescent) * size};
  }

  // Proserpina: a pair of brackets about a dot, centred at (x, y).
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

  // The font size of point i's symbol at a symbol size: the Ascendant and
  // Midheaven are words, set smaller and bold.
  static double SymbolFont(int i, double size) { return i == kAscendant || i == kMidheaven ? size * 0.55 : size; }

  // The box of point i's symbol at a symbol size.
  BoxSize PointSize(int i, double size) {
    const double font = SymbolFont(i, size);
    if (i == kProserpina) return {size * 0.8, (kAscent + kDescent) * font};
    return SizeOf(kPointTexts[static_cast<std::size_t>(i)].symbol, font, i == kAscendant || i == kMidheaven);
  }

  // The symbol of point i in its colour, in its box.
  void PointSymbol(int i, const Box& box, double size) {
    PointColour(i);
    const double font = SymbolFont(i, size);
    if (i == kProserpina) {
      Brackets((box.x0 + box.x1) / 2, (box.y0 + box.y1) / 2, size * 0.8);
    } else if (i == kSelena) {
      Font(font);
      cairo_move_to(cr_, box.x0, box.y0 + kAscent * font);
      cairo_text_path(cr_, kPointTexts[static_cast<std::size_t>(i)].symbol);
      cairo_set_line_width(cr_, font * 0.05);
      cairo_stroke(cr_);
    } else {
      InBox(box, kPointTexts[static_cast<std::size_t>(i)].symbol, font, i == kAscendant || i == kMidheaven);
    }
  }
  // The symbol of point i with its box's left end at x on a baseline.
  void PointSymbolAt(int i, double x, double baseline, double size) {
    const BoxSize s = PointSize(i, size);
    const double font = SymbolFont(i, size);
    PointSymbol(i, {x, baseline - kAscent * font, x + s.width, baseline + kDescent * font}, size);
  }
  // Centred in a cell.
  void PointSymbolIn(int i, double cx, double cy, double size) {
    const BoxSize s = PointSize(i, size);
    PointSymbol(i, {cx - s.width / 2, cy - s.height / 2, cx + s.width / 2, cy + s.height / 2}, size);
  }

  void Segment(Xy a, Xy b) {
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
    const ChartData& c = d_.chart;
    const double width = kRight - kMargin;
    double y = Title(TitleOf(c), 2) + 16;
    const bool moment = c.present_moment || !c.title.empty();
    const std::string date = (moment ? "Момент: " : "Дата рождения: ") + DateText(c) + ", " + TimeText(c);
    const std::string lines[] = {
        date,
        "Место: " + PlaceText(c),
        Capitalised(ZoneText(c)) + ", " + UniversalText(c),
        Capitalised(SiderealText(c)),
    };
    Ink();
    for (const std::string& line : lines) {
      FittedText(kMargin, y, line, kDataText, kSmallestText, width, false);
      y += 11;
    }
  }

  void CombinationHeader() {
    const ChartData& inner = *d_.first;
    const ChartData& outer = d_.chart;
    const auto who = [](const ChartData& c) {
      return c.present_moment ? std::string("небо момента") : c.person.empty() ? std::string("без имени") : c.person;
    };
    double y = Title("Совмещение: " + who(inner) + " и " + who(outer), 1) + 16;
    const double width = kRight - kMargin;
    Ink();
    for (const ChartData* c : {&inner, &outer}) {
      const std::string ring = c == &inner ? "Внутренний круг" : "Внешний круг";
      const std::string number = c->number ? " (карта № " + std::to_string(*c->number) + ")" : "";
      const std::string lines[] = {
          ring + ", " + (c->present_moment ? "момент " : "") + DateText(*c) + ", " + TimeText(*c) + ": " + who(*c) +
              number,
          "Место: " + PlaceText(*c) + "; " + ZoneText(*c),
          Capitalised(UniversalText(*c)) + ", " + SiderealText(*c, false),
      };
      for (const std::string& line : lines) {
        FittedText(kMargin, y, line, kDataText, kSmallestText, width, c == &inner && &line == &lines[0]);
        y += 10.5;
      }
    }
  }

  void Footer() {
    Ink();
    Font(6.5);
    const ChartData& houses = d_.HouseChart();
    std::string text = houses.time_unknown ? "Дома не даны: время рождения неизвестно."
                                           : std::string(d_.Combination() ? "Дома внутреннего круга: " : "Дома: ") +
                                                 SystemName(houses.houses) + ".";
    text += " Позиции тропические, долготы округлены до минуты.";
    const std::string version = "orvel " + d_.version;
    Text(kMargin, kFootY, Cut(text, kRight - kMargin - Width(version) - 10));
    Text(kRight, kFootY, version, Align::kRight);
    Text(kMargin, kEngineFootY, Cut(EngineText(), kRight - kMargin));
  }

  // The ephemeris of the chart, of both charts of a combination.
  std::string EngineText() const {
    if (!d_.first || d_.first->ephemeris == d_.chart.ephemeris) return "Эфемериды: " + d_.chart.ephemeris + ".";
    return "Эфемериды внутреннего круга: " + d_.first->ephemeris + "; внешнего: " + d_.chart.ephemeris + ".";
  }

  // --- The wheel ---

  WheelSizes MeasureWheel() {
    WheelSizes s;
    for (int i = 1; i <= kLastPoint; ++i) s.point[static_cast<std::size_t>(i)] = PointSize(i, kSymbolSize);
    s.motion = SizeOf("R", kMotionSize, false);
    const BoxSize wider = SizeOf("S", kMotionSize, false);
    s.motion.width = std::max(s.motion.width, wider.width);
    for (int k = 1; k <= 12; ++k)
      s.cusp[static_cast<std::size_t>(k)] = SizeOf(CuspLabel(k), kLabelSize, k == 1 || k == 10);
    for (int sign = 0; sign < 12; ++sign) s.sign[static_cast<std::size_t>(sign)] = SizeOf(text::SignSymbol(sign), kSignSize, false);
    return s;
  }

  static std::string CuspLabel(int k) { return k == 1 ? "Asc" : k == 10 ? "MC" : std::to_string(k); }

  void Dots(const WheelGeometry& g, double radius, int count, double size) {
    for (int k = 0; k < count; ++k) {
      const Xy p = g.At(360.0 * k / count, radius);
      cairo_arc(cr_, p.x, p.y, size, 0, 2 * kPi);
      cairo_fill(cr_);
    }
  }

  void Wheel() {
    const WheelLayout layout = LayOutWheel(d_, MeasureWheel());
    const WheelGeometry& g = layout.geometry;
    cairo_save(cr_);
    // The zodiac band: its outer circle, the dotted ring at its inner edge.
    Colour(7);
    cairo_set_line_width(cr_, 0.5);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, g.centre_x, g.centre_y, g.outer_radius, 0, 2 * kPi);
    cairo_stroke(cr_);
    Colour(1);
    Dots(g, g.ring_radius, 144, 0.7);
    if (g.separation_radius > 0) {
      Colour(7);
      Dots(g, g.separation_radius, 144, 0.45);
    }
    // The scale: every degree, longer every 5 and 10.
    Ink();
    cairo_set_line_width(cr_, 0.4);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, g.centre_x, g.centre_y, g.scale_radius, 0, 2 * kPi);
    cairo_stroke(cr_);
    for (int deg = 0; deg < 360; ++deg) {
      const double length = deg % 10 == 0 ? 5 : deg % 5 == 0 ? 3.5 : 2;
      Segment(g.At(deg, g.scale_radius), g.At(deg, g.scale_radius + length));
    }
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, g.centre_x, g.centre_y, g.aspect_radius, 0, 2 * kPi);
    cairo_set_line_width(cr_, 0.3);
    cairo_stroke(cr_);

    // The lines: the sign boundaries grey and dotted, the cusps (the
    // Ascendant and Midheaven heavier), the leaders thin in their points'
    // colours.
    for (const Line& line : layout.lines) {
      switch (line.kind) {
        case Line::Kind::kSpoke: {
          Colour(7);
          cairo_set_line_width(cr_, 0.5);
          break;
        }
        case Line::Kind::kCusp:
          CuspColour(line.index);
          cairo_set_line_width(cr_, line.index == 1 || line.index == 10 ? 1.1 : 0.45);
          break;
        case Line::Kind::kLeader:
          PointColour(line.index);
          cairo_set_line_width(cr_, 0.4);
          break;
      }
      Segment(line.a, line.b);
    }
    // The dots of the true positions, where the leaders start.
    std::vector<bool> dotted(2 * (kLastPoint + 1), false);
    for (const Line& line : layout.lines) {
      if (line.kind != Line::Kind::kLeader) continue;
      const std::size_t which = static_cast<std::size_t>(line.index) + (line.inner ? kLastPoint + 1 : 0);
      if (dotted[which]) continue;
      dotted[which] = true;
      PointColour(line.index);
      cairo_arc(cr_, line.a.x, line.a.y, 1.1, 0, 2 * kPi);
      cairo_fill(cr_);
    }

    // The aspect lines, by family; harmonics 7 and 8 dotted.
    cairo_set_line_width(cr_, 0.6);
    const ChartData& other = d_.first ? *d_.first : d_.chart;
    for (const Aspect& a : d_.aspects) {
      FamilyColour(a.family);
      const double dotted[] = {1.2, 1.8};
      cairo_set_dash(cr_, dotted, a.harmonic >= 7 ? 2 : 0, 0);
      Segment(g.At(d_.chart.points[static_cast<std::size_t>(a.first)].longitude, g.aspect_radius),
              g.At(other.points[static_cast<std::size_t>(a.second)].longitude, g.aspect_radius));
    }
    cairo_set_dash(cr_, nullptr, 0, 0);

    // The centre: the eight-rayed star.
    Colour(1);
    cairo_set_line_width(cr_, 0.7);
    for (int ray = 0; ray < 8; ++ray) Segment(g.At(45.0 * ray, 0), g.At(45.0 * ray, ray % 2 == 0 ? 5 : 3.5));

    for (const Mark& m : layout.marks) DrawMark(m);
    cairo_restore(cr_);
  }

  void DrawMark(const Mark& m) {
    switch (m.kind) {
      case Mark::Kind::kSign:
        Colour(d_.colours.sign[static_cast<std::size_t>(m.index)]);
        InBox(m.box, text::SignSymbol(m.index), kSignSize, false);
        break;
      case Mark::Kind::kPoint:
        PointSymbol(m.index, m.box, kSymbolSize * m.scale);
        break;
      case Mark::Kind::kMotion: {
        const ChartData& c = m.inner ? *d_.first : d_.chart;
        PointColour(m.index);
        InBox(m.box, c.points[static_cast<std::size_t>(m.index)].motion == 1 ? "R" : "S", kMotionSize * m.scale, false);
        break;
      }
      case Mark::Kind::kCusp:
        CuspColour(m.index);
        InBox(m.box, CuspLabel(m.index), kLabelSize, m.index == 1 || m.index == 10);
        break;
    }
  }

  // --- The tables beside the wheel ---

  // Columns of a table: the left ends of the name and the right ends of the
  // other columns, laid out from their widest texts at the table's size.
  struct Columns {
    double size = kTableText;
    double name = 0;
    std::vector<double> right;
  };
  Columns LayColumns(double x, double width, const std::vector<std::string>& names,
                     const std::vector<std::vector<std::string>>& columns) {
    Columns out;
    for (double size = kTableText; size >= kSmallestText - 1e-9; size -= 0.25) {
      out.size = size;
      out.name = x + 11;
      double name_width = 0;
      for (const std::string& n : names) name_width = std::max(name_width, Width(n, size, false));
      double at = out.name + name_width;
      out.right.clear();
      for (const std::vector<std::string>& column : columns) {
        double w = 0;
        for (const std::string& t : column) w = std::max(w, Width(t, size, true));
        at += 4 + w;
        out.right.push_back(at);
      }
      if (at <= x + width) break;
    }
    return out;
  }

  void PointTable(double x, double y) {
    const double width = kRight - x;
    const bool combination = d_.Combination();
    std::vector<int> rows;
    for (const int i : kTableOrder)
      if (combination || i <= d_.chart.LastPoint()) rows.push_back(i);
    std::vector<std::string> names, positions, others, houses, marks = {"R", "S"};
    for (const int i : rows) {
      names.push_back(kPointTexts[static_cast<std::size_t>(i)].name);
      positions.push_back(Position(d_.chart, i));
      if (combination) others.push_back(Position(*d_.first, i));
      houses.push_back(kRoman[8]);
    }
    Heading(x, y, "Точки");
    if (combination) {
      positions.push_back("внешн.");
      others.push_back("внутр.");
      const Columns cols = LayColumns(x, width, names, {others, marks, positions, marks});
      Font(cols.size);
      Text(cols.right[0], y, "внутр.", Align::kRight);
      Text(cols.right[2], y, "внешн.", Align::kRight);
      for (std::size_t row = 0; row < rows.size(); ++row) {
        const int i = rows[row];
        const double base = y + kRow * static_cast<double>(row + 1) + 2;
        PointRowLead(i, x, base, cols);
        const ChartData* charts[2] = {&*d_.first, &d_.chart};
        for (int k = 0; k < 2; ++k) {
          Ink();
          Font(cols.size);
          Text(cols.right[static_cast<std::size_t>(2 * k)], base, Position(*charts[k], i), Align::kRight);
          Motion(*charts[k], i, cols.right[static_cast<std::size_t>(2 * k + 1)], base, cols.size);
        }
      }
      return;
    }
    const bool with_houses = !d_.chart.time_unknown;
    const Columns cols = with_houses ? LayColumns(x, width, names, {positions, houses, marks})
                                     : LayColumns(x, width, names, {positions, marks});
    if (with_houses) {
      Font(cols.size);
      Text(cols.right[1], y, "дом", Align::kRight);
    }
    for (std::size_t row = 0; row < rows.size(); ++row) {
      const int i = rows[row];
      const Point& p = d_.chart.points[static_cast<std::size_t>(i)];
      const double base = y + kRow * static_cast<double>(row + 1) + 2;
      PointRowLead(i, x, base, cols);
      Ink();
      Font(cols.size);
      Text(cols.right[0], base, text::SignPositionText(p.longitude), Align::kRight);
      if (with_houses)
        Text(cols.right[1], base, i == kAscendant ? "I" : i == kMidheaven ? "X" : kRoman[std::clamp(p.house, 0, 12)],
             Align::kRight);
      Motion(d_.chart, i, cols.right.back(), base, cols.size);
    }
    if (!with_houses) {
      Font(kNoteText);
      Ink();
      const double base = y + kRow * static_cast<double>(rows.size() + 1) + 2;
      Text(x, base, "Асцендент, МС, Фортуна и дома не даны:");
      Text(x, base + 8, "время рождения неизвестно.");
    }
  }

  std::string Position(const ChartData& c, int i) {
    if (i > c.LastPoint()) return "—";
    return text::SignPositionText(c.points[static_cast<std::size_t>(i)].longitude);
  }

  void PointRowLead(int i, double x, double base, const Columns& cols) {
    PointSymbolAt(i, x, base, kTableSymbol);
    Ink();
    Font(cols.size);
    Text(cols.name, base, kPointTexts[static_cast<std::size_t>(i)].name);
  }

  // R or S of a moving point, its box's right end at `right`.
  void Motion(const ChartData& c, int i, double right, double base, double size) {
    if (i > kLastBody || c.points[static_cast<std::size_t>(i)].motion <= 0) return;
    Ink();
    Font(size, true);
    Text(right, base, c.points[static_cast<std::size_t>(i)].motion == 1 ? "R" : "S", Align::kRight);
  }

  void CuspTable(double x, double y) {
    const ChartData& houses = d_.HouseChart();
    Heading(x, y, "Куспиды домов");
    const double width = kRight - x;
    if (d_.Combination()) {
      CombinationCusps(x, y, width);
      return;
    }
    if (houses.time_unknown) {
      Font(kNoteText);
      Ink();
      Text(x, y + kRow + 2, TimeText(houses) + ":");
      Text(x, y + kRow + 10, "куспиды не рассчитаны.");
      return;
    }
    std::vector<std::string> names = {"X MC"}, placidus = {"Плацидус"}, koch = {"Кох"};
    for (int k = 1; k <= 12; ++k) {
      placidus.push_back(text::SignPositionText(houses.placidus[static_cast<std::size_t>(k)]));
      koch.push_back(text::SignPositionText(houses.koch[static_cast<std::size_t>(k)]));
    }
    Columns cols = LayColumns(x - 11, width + 11, {"VIII Asc"}, {placidus, koch});
    Font(cols.size, houses.houses == HouseSystem::kPlacidus);
    Text(cols.right[0], y + kRow + 2, "Плацидус", Align::kRight);
    Font(cols.size, houses.houses == HouseSystem::kKoch);
    Text(cols.right[1], y + kRow + 2, "Кох", Align::kRight);
    for (int cusp = 1; cusp <= 12; ++cusp) {
      const double base = y + kRow * (cusp + 1) + 2;
      Font(cols.size);
      Ink();
      Text(x, base, kRoman[cusp]);
      if (cusp == 1 || cusp == 10) Text(x + Width("VIII "), base, cusp == 1 ? "Asc" : "MC");
      Font(cols.size, houses.houses == HouseSystem::kPlacidus);
      Text(cols.right[0], base, placidus[static_cast<std::size_t>(cusp)], Align::kRight);
      Font(cols.size, houses.houses == HouseSystem::kKoch);
      Text(cols.right[1], base, koch[static_cast<std::size_t>(cusp)], Align::kRight);
    }
    Font(kNoteText);
    Ink();
    Text(x, y + kRow * 14, std::string("Колесо: дома по системе ") + SystemName(houses.houses) + ".");
    // The place beyond the houses' limit.
    if (houses.HousesHeld()) Text(x, y + kRow * 14 + 8, HeldText(houses) + " (широта места выше предела)");
  }

  // A combination: each chart's cusps in its own system.
  void CombinationCusps(double x, double y, double width) {
    const ChartData* charts[2] = {&*d_.first, &d_.chart};
    std::vector<std::vector<std::string>> columns(2);
    std::string heads[2];
    for (int k = 0; k < 2; ++k) {
      const ChartData& c = *charts[k];
      heads[k] = std::string(k == 0 ? "внутр." : "внешн.") + (c.houses == HouseSystem::kPlacidus ? " (Плац.)" : " (Кох)");
      columns[static_cast<std::size_t>(k)].push_back(heads[k]);
      for (int cusp = 1; cusp <= 12; ++cusp)
        columns[static_cast<std::size_t>(k)].push_back(c.time_unknown ? "—" : text::SignPositionText(c.Cusps()[static_cast<std::size_t>(cusp)]));
    }
    const Columns cols = LayColumns(x - 11, width + 11, {"VIII Asc"}, columns);
    for (int k = 0; k < 2; ++k) {
      Ink();
      Font(cols.size);
      Text(cols.right[static_cast<std::size_t>(k)], y + kRow + 2, heads[k], Align::kRight);
    }
    for (int cusp = 1; cusp <= 12; ++cusp) {
      const double base = y + kRow * (cusp + 1) + 2;
      Ink();
      Font(cols.size);
      Text(x, base, kRoman[cusp]);
      if (cusp == 1 || cusp == 10) Text(x + Width("VIII "), base, cusp == 1 ? "Asc" : "MC");
      for (int k = 0; k < 2; ++k)
        Text(cols.right[static_cast<std::size_t>(k)], base, columns[static_cast<std::size_t>(k)][static_cast<std::size_t>(cusp)],
             Align::kRight);
    }
    Font(kNoteText);
    Ink();
    double base = y + kRow * 14;
    for (const ChartData* c : charts) {
      if (c->time_unknown) {
        Text(x, base, std::string(c == charts[0] ? "внутр.: " : "внешн.: ") + TimeText(*c));
        base += 8;
      } else if (c->HousesHeld()) {
        Text(x, base, std::string(c == charts[0] ? "внутр.: " : "внешн.: ") + HeldText(*c));
        base += 8;
      }
    }
  }

  // --- The tables below the wheel ---

  // The aspects as a grid of cells, each the fraction numerator/harmonic of
  // a drawn aspect in its family's colour: for a single chart a triangle of
  // every pair of points 1..15 (their symbols on the diagonal), for a
  // combination a square of the second chart's points (rows) against the
  // first chart's (columns).
  void AspectGrid(double x, double y) {
    std::vector<int> order;
    for (const int i : kTableOrder)
      if (i <= kLastAspectPoint) order.push_back(i);
    const auto index_of = [&](int point) {
      return static_cast<int>(std::find(order.begin(), order.end(), point) - order.begin());
    };
    const double top = y + 8;
    const std::size_t n = order.size();
    cairo_set_line_width(cr_, 0.3);
    if (d_.Combination()) {
      Heading(x, y, "Аспекты между картами");
      // The first chart's symbols above the columns, the second chart's
      // beside the rows.
      for (std::size_t k = 0; k < n; ++k) {
        PointSymbolIn(order[k], x + kCell * static_cast<double>(k + 1) + kCell / 2, top + kCell / 2, 8.5);
        PointSymbolIn(order[k], x + kCell / 2, top + kCell * static_cast<double>(k + 1) + kCell / 2, 8.5);
      }
      Colour(7);
      for (std::size_t r = 0; r < n; ++r)
        for (std::size_t c = 0; c < n; ++c) {
          cairo_rectangle(cr_, x + kCell * static_cast<double>(c + 1), top + kCell * static_cast<double>(r + 1), kCell,
                          kCell);
          cairo_stroke(cr_);
        }
      for (const Aspect& a : d_.aspects)
        Fraction(a, x + kCell * (index_of(a.second) + 1.5), top + kCell * (index_of(a.first) + 1.5));
      Ink();
      Font(kNoteText);
      Text(x, top + kCell * static_cast<double>(n + 1) + 8, "Строки: точки внешнего круга, столбцы: внутреннего.");
      return;
    }
    Heading(x, y, "Аспекты: числитель/гармоника");
    for (std::size_t r = 0; r < n; ++r) {
      const double row_y = top + kCell * static_cast<double>(r);
      // The point's symbol on the diagonal, the cells of its earlier
      // partners to the left of it.
      PointSymbolIn(order[r], x + kCell * static_cast<double>(r) + kCell / 2, row_y + kCell / 2, 8.5);
      Colour(7);
      for (std::size_t c = 0; c < r; ++c) {
        cairo_rectangle(cr_, x + kCell * static_cast<double>(c), row_y, kCell, kCell);
        cairo_stroke(cr_);
      }
    }
    for (const Aspect& a : d_.aspects) {
      const int r = std::max(index_of(a.first), index_of(a.second));
      const int c = std::min(index_of(a.first), index_of(a.second));
      Fraction(a, x + kCell * (c + 0.5), top + kCell * (r + 0.5));
    }
  }

  // The fraction of an aspect centred in its cell: bold where the line is
  // solid.
  void Fraction(const Aspect& a, double cx, double cy) {
    FamilyColour(a.family);
    const std::string text = std::to_string(a.numerator) + "/" + std::to_string(a.harmonic);
    const double size = 5.5;
    const BoxSize s = SizeOf(text, size, a.harmonic < 7);
    InBox({cx - s.width / 2, cy - s.height / 2, cx + s.width / 2, cy + s.height / 2}, text, size, a.harmonic < 7);
  }

  void FamilyTable(double x, double y) {
    Heading(x, y, "Аспекты по семействам");
    Font(kTableText);
    const double count_x = x + 160, deviation_x = x + 190;
    Text(count_x, y + kRow + 2, "линий", Align::kRight);
    Text(deviation_x, y + kRow + 2, "уклон", Align::kRight);
    for (std::size_t k = 0; k < d_.families.size(); ++k) {
      const FamilyRow& row = d_.families[k];
      const double base = y + kRow * static_cast<double>(k + 2) + 2;
      Ink();
      if (row.family == 0) {
        Font(kTableText, true);
        Text(x, base, "всего");
      } else {
        FamilyColour(row.family);
        cairo_set_line_width(cr_, 1.2);
        Segment({x, base - 2.5}, {x + 10, base - 2.5});
        Ink();
        Font(kTableText);
        Text(x + 14, base, kFamilies[k].name);
      }
      Text(count_x, base, std::to_string(row.count), Align::kRight);
      Text(deviation_x, base, Whole(row.deviation), Align::kRight);
    }
    Font(kNoteText);
    Ink();
    const double notes = y + kRow * 8 + 2;
    Text(x, notes, "Уклон в десятых от числа при случайных положениях:");
    Text(x, notes + 8, "0 столько же, 10 вдвое больше, −10 ни одного.");
    Text(x, notes + 16, "Гармоники 7 и 8 пунктиром, их дроби не жирные.");
  }

  void ScoreTable(double x, double y) {
    const bool combination = d_.Combination();
    Heading(x, y, "Сила (Aфет)");
    const double value_x = x + 70, first_x = x + 94;
    if (combination) {
      Font(kTableText);
      Ink();
      Text(value_x, y + 10, "внешн.", Align::kRight);
      Text(first_x + 4, y + 10, "внутр.", Align::kRight);
    }
    const double step = 9, start = y + (combination ? 19 : 11);
    for (int k = 0; k < kLastScoredPoint; ++k) {
      const int i = kTableOrder[static_cast<std::size_t>(k)];
      const double base = start + step * k;
      PointSymbolAt(i, x, base, kTableSymbol * step / kRow);
      Ink();
      Font(kTableText);
      Text(x + 10, base, kPointTexts[static_cast<std::size_t>(i)].name);
      Text(value_x, base, std::to_string(d_.scores[static_cast<std::size_t>(i)]), Align::kRight);
      if (combination) {
        Text(first_x, base, std::to_string(d_.first_scores[static_cast<std::size_t>(i)]), Align::kRight);
      } else if (d_.chart.points[static_cast<std::size_t>(i)].motion == 1) {
        Text(value_x + 3, base, "R");
      }
    }
    Ink();
    Font(kTableText, true);
    const double base = start + step * kLastScoredPoint;
    Text(x, base, "всего " + std::to_string(d_.score_total) + ", уклон " + Whole(d_.score_deviation));
  }

  // The fixed stars the points stand on: one row a hit with the point's
  // name where the rows fit, else two columns with the point's symbol alone
  // and rows as close as the room asks; every hit is listed.
  void StarTable(double x, double y) {
    Heading(x, y, d_.Combination() ? "Неподвижные звёзды на точках карт" : "Неподвижные звёзды на точках карты");
    Font(kTableText);
    Ink();
    const double width = kRight - x;
    if (!d_.stars_unavailable.empty()) {
      FittedText(x, y + kRow + 2, "Список недоступен: " + d_.stars_unavailable, kTableText, kSmallestText, width, false);
      return;
    }
    struct Row {
      const ChartData* chart;
      const StarHit* hit;  // none: the chart's heading
    };
    std::vector<Row> rows;
    for (const ChartData* c : {d_.first ? &*d_.first : nullptr, &d_.chart}) {
      if (c == nullptr) continue;
      if (d_.Combination()) rows.push_back({c, nullptr});
      for (const StarHit& hit : c->stars) rows.push_back({c, &hit});
    }
    std::size_t hits = 0;
    for (const Row& r : rows) hits += r.hit != nullptr;
    if (hits == 0) {
      Text(x, y + kRow + 2, "Ни одна точка не стоит на звезде.");
      return;
    }
    const double bottom = kEngineFootY - 12;  // the last baseline
    const double first = y + kRow * 2 + 2;    // below the column heads
    const double room = bottom - first;
    std::size_t columns = 1;
    double step = kRow;
    if (static_cast<double>(rows.size() - 1) * step > room) {
      columns = 2;
      const std::size_t per_column = (rows.size() + 1) / 2;
      step = std::min(kRow, std::max(7.0, room / static_cast<double>(std::max<std::size_t>(per_column - 1, 1))));
      if (static_cast<double>(per_column - 1) * step > room) columns = 3;
    }
    const std::size_t per_column = (rows.size() + columns - 1) / columns;
    if (columns > 1) step = std::min(kRow, room / static_cast<double>(std::max<std::size_t>(per_column - 1, 1)));
    const double column_width = width / static_cast<double>(columns);
    const bool names = columns == 1;
    const double size = columns > 2 ? kSmallestText : kTableText;
    for (std::size_t column = 0; column < columns; ++column) {
      const double cx = x + column_width * static_cast<double>(column);
      const double orb_x = cx + column_width - 4, distance_x = orb_x - Width("00°00′", size, false) - 4;
      Ink();
      Font(size);
      if (column * per_column < rows.size()) {
        Text(distance_x, y + kRow + 2, columns > 2 ? "от" : "от точного", Align::kRight);
        Text(orb_x, y + kRow + 2, "орбис", Align::kRight);
      }
      for (std::size_t k = 0; k < per_column && column * per_column + k < rows.size(); ++k) {
        const Row& row = rows[column * per_column + k];
        const double base = first + step * static_cast<double>(k);
        Ink();
        if (row.hit == nullptr) {
          Font(size, true);
          Text(cx, base, row.chart == &d_.chart ? "внешний круг" : "внутренний круг");
          continue;
        }
        const double symbol = std::min(kTableSymbol, step * 0.8);
        PointSymbolAt(row.hit->point, cx, base, symbol);
        Ink();
        Font(size);
        double star_x = cx + 10;
        if (names) {
          Text(cx + 11, base, kPointTexts[static_cast<std::size_t>(row.hit->point)].name);
          star_x = cx + 11 + Width("Середина неба ");
        } else if (row.hit->point == kAscendant || row.hit->point == kMidheaven) {
          star_x = cx + PointSize(row.hit->point, symbol).width + 3;
          Font(size);
        }
        Text(star_x, base, Cut(row.hit->star, distance_x - Width("00°00′") - 4 - star_x));
        Text(distance_x, base, ArcText(row.hit->distance), Align::kRight);
        Text(orb_x, base, ArcText(row.hit->orb), Align::kRight);
      }
    }
  }

  const SheetData& d_;
};

}  // namespace

}  // namespace orvel::sheet

bool orvel_draw_sheet(const orvel::sheet::SheetData* data, orvel::sheet::Format format, std::string* document,
                      std::string* why) {
  using namespace orvel::sheet;
  const Fonts* fonts = TheFonts(*why);
  if (fonts == nullptr) return false;
  // The title names the person, the persons of a combination.
  std::string title = TitleOf(data->chart);
  if (data->first) title = "Совмещение: " + data->first->person + " и " + data->chart.person;
  return WriteDocument(format, CutUtf8(title, 400), data->version, *document, *why, [&](cairo_t* cr) {
    Page(cr, *fonts, *data).Draw();
    cairo_show_page(cr);
  });
}
