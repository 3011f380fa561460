// The chart sheet of charts computed through the dialogue, drawn by the
// sheet module as built and read back: the text of the PDF (pdftotext), its
// page (pdfinfo, pdftoppm), the SVG through an XML parser; and the sheet's
// tables against the still wheel that the same chart shows on the screen.
#include "program/chart_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "archive/chart_archive.h"
#include "program/archive_stage.h"
#include "program/run_cycle.h"

#include "console/console.h"
#include "console/front_end.h"
#include "console/screen_model.h"
#include "grid_text.h"
#include "listing_text.h"
#include "output/sheet/sheet_layout.h"
#include "program/after_menu.h"
#include "scratch_directory.h"
#include "scripted_console.h"
#include "sheet_session.h"
#include "state/chart_state.h"
#include "test_files.h"
#include "text/cp866.h"

namespace orvel {
namespace {

namespace fs = std::filesystem;
using testing::ChartOfAnswers;
using testing::CommandOutput;
using testing::WriteSheetFile;

struct Case {
  const char* name;
  std::vector<std::string> answers;  // up to the mode menu
};

// A natal chart at the default town (Koch houses); a Placidus chart at
// typed coordinates; New York in the western hemisphere; 5 February 1962,
// when the Sun, Moon, Mercury, Venus, Mars, Jupiter and Saturn stood within
// 16 degrees of Aquarius.
const std::vector<Case> kCases = {
    {"Sochi 1990", {"", "1", "", "Петров", "1990", "3", "8", "7.15", ""}},
    {"typed Placidus 1968", {"3", "2", "", "Анна", "1968", "11", "4", "5.40", "1", "0", "59.57", "30.19", ""}},
    {"New York 1990", {"", "1", "", "Smith", "1990", "9", "23", "0.10", "1", "117", "1"}},
    {"Aquarius 1962", {"", "1", "", "Февраль", "1962", "2", "5", "8.00", ""}},
};

// The bodies in the order of the listing (1 Sun .. 16 Proserpina) and of
// the sheet's table, as the sheet names them.
const char* const kSheetNames[16] = {"Солнце", "Луна",  "Меркурий", "Венера", "Марс",   "Юпитер",
                                     "Сатурн", "Уран",  "Нептун",   "Плутон", "Хирон",  "Раху",
                                     "Кету",   "Селена", "Лилит",   "Прозерпина"};

// A cusp table of the listing ("PLAC-" or "KOX  "): its 12 cusps.
std::vector<double> ListedCusps(const std::string& transcript, const std::string& lead) {
  const std::vector<std::string> words = testing::CuspRowWords(transcript, lead);
  if (words.empty()) ADD_FAILURE() << "no " << lead << " row";
  std::vector<double> cusps;
  for (const std::string& word : words) cusps.push_back(std::stod(word));
  return cusps;
}

// The difference of two longitudes around the circle.
double Apart(double a, double b) { return std::fabs(std::remainder(a - b, 360.0)); }

// A longitude from the sheet's "17°20′ ♓".
double FromSheet(const std::string& degrees, const std::string& minutes, const std::string& sign) {
  static const std::vector<std::string> kSigns = {"♈", "♉", "♊", "♋", "♌", "♍", "♎", "♏", "♐", "♑", "♒", "♓"};
  const auto at = std::find(kSigns.begin(), kSigns.end(), sign);
  EXPECT_NE(at, kSigns.end()) << sign;
  return 30.0 * static_cast<double>(at - kSigns.begin()) + std::stoi(degrees) + std::stoi(minutes) / 60.0;
}

// The region of the PDF's page that holds `rows` rows of a table beside the
// wheel from its row `first` (the heading is row 0), as pdftotext's
// options (in points from the top left of the page).
std::string TableRows(const std::string& pdf, double heading_y, int first, int rows) {
  const double top = heading_y + sheet::kRowHeight * (first - 1) + 4;
  char options[128];
  std::snprintf(options, sizeof options, "-x %.0f -y %.0f -W 140 -H %.0f", sheet::kTablesX - 4, top,
                sheet::kRowHeight * rows - 2);
  return CommandOutput(std::string("pdftotext -layout -r 72 ") + options + " '" + pdf + "' -");
}

// The positions "D°MM′ S" of a text, line by line.
std::vector<std::vector<double>> PositionsIn(const std::string& text) {
  static const std::regex position("([0-9]+)°([0-9]{2})′ (\\S+)");
  std::vector<std::vector<double>> rows;
  for (const std::string& line : testing::Lines(text)) {
    std::vector<double> row;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), position); it != std::sregex_iterator(); ++it)
      row.push_back(FromSheet((*it)[1], (*it)[2], (*it)[3]));
    if (!row.empty()) rows.push_back(row);
  }
  return rows;
}

class Sheet : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories("AAA");
    fs::create_directories("DATA");
    fs::copy_file(ORVEL_STAR_CATALOGUE, "DATA/0_z.dat");
  }
  testing::ScratchDirectory scratch_;
};

// Rounded to the minute, a position is at most half a minute from the
// longitude; the listing's two decimals are at most 0.005 from it.
constexpr double kToTheMinute = 0.5 / 60 + 0.005 + 1e-6;

TEST_F(Sheet, EveryPointAndCuspOnThePdfIsInTheSignDegreeAndMinuteOfTheListing) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string transcript = ChartOfAnswers(c.answers);
    const std::vector<double> listed = testing::ListedLongitudes(transcript);
    const sheet::SheetData data = SheetOfChart(chart, PointOrder::kEngine, ReadStarCatalogue());
    WriteSheetFile(data, sheet::Format::kPdf, "sheet.pdf");

    // The points' table beside the wheel: its rows in the listing's order,
    // each under its own name.
    const std::string table = TableRows("sheet.pdf", sheet::kPointTableY, 1, 16);
    std::vector<std::string> rows;
    for (const std::string& line : testing::Lines(table))
      if (line.find_first_not_of(" \f") != std::string::npos) rows.push_back(line);  // not the page's end
    ASSERT_EQ(rows.size(), 16u) << table;
    const std::vector<std::vector<double>> positions = PositionsIn(table);
    ASSERT_EQ(positions.size(), 16u) << table;
    for (std::size_t i = 0; i < 16; ++i) {
      EXPECT_NE(rows[i].find(kSheetNames[i]), std::string::npos) << rows[i];
      EXPECT_LE(Apart(positions[i][0], listed[i]), kToTheMinute) << kSheetNames[i] << ": " << rows[i];
    }
    // The cusps of both systems, as the listing's PLAC- and KOX rows give
    // them (cusps 7 to 12 to one decimal there).
    const std::vector<double> placidus = ListedCusps(transcript, "PLAC-"), koch = ListedCusps(transcript, "KOX  ");
    ASSERT_EQ(placidus.size(), 12u);
    ASSERT_EQ(koch.size(), 12u);
    const std::string cusp_table = TableRows("sheet.pdf", sheet::kCuspTableY, 2, 12);
    const std::vector<std::vector<double>> cusps = PositionsIn(cusp_table);
    ASSERT_EQ(cusps.size(), 12u) << cusp_table;
    for (std::size_t k = 0; k < 12; ++k) {
      const double listing = k < 6 ? 0.0005 : 0.05;
      ASSERT_EQ(cusps[k].size(), 2u) << "cusp " << k + 1;
      EXPECT_LE(Apart(cusps[k][0], placidus[k]), 0.5 / 60 + listing) << "Placidus cusp " << k + 1;
      EXPECT_LE(Apart(cusps[k][1], koch[k]), 0.5 / 60 + listing) << "Koch cusp " << k + 1;
    }
  }
}

// The PDF's page is A4, and its picture has every point's dot where the
// listing puts the point.
TEST_F(Sheet, ThePdfPageIsA4WithADotAtEveryPointOfTheListing) {
  const Case& c = kCases[0];
  const std::vector<double> listed = testing::ListedLongitudes(ChartOfAnswers(c.answers));
  WriteSheetFile(SheetOfChart(chart, PointOrder::kEngine, ReadStarCatalogue()), sheet::Format::kPdf, "sheet.pdf");
  const std::string info = CommandOutput("pdfinfo sheet.pdf");
  EXPECT_TRUE(std::regex_search(info, std::regex("\nPages: +1\n"))) << info;
  EXPECT_TRUE(std::regex_search(info, std::regex("\nPage size: +595.276 x 841.89 pts \\(A4\\)\n"))) << info;
  // Two pixels a point; a PPM: "P6 width height 255" and the bytes.
  constexpr int kScale = 2;
  ASSERT_EQ(std::system("pdftoppm -r 144 -singlefile sheet.pdf page"), 0);
  const std::string ppm = testing::ReadAll("page.ppm");
  int width = 0, height = 0, depth = 0, header = 0;
  ASSERT_EQ(std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &depth, &header), 3);
  EXPECT_EQ(width, 1191);
  EXPECT_EQ(height, 1684);
  const auto pixel = [&](double x, double y) {
    const std::size_t at = static_cast<std::size_t>(header + 1) +
                           3 * (static_cast<std::size_t>(std::lround(y * kScale)) * static_cast<std::size_t>(width) +
                                static_cast<std::size_t>(std::lround(x * kScale)));
    return static_cast<int>(static_cast<unsigned char>(ppm[at])) + static_cast<unsigned char>(ppm[at + 1]) +
           static_cast<unsigned char>(ppm[at + 2]);
  };
  const sheet::WheelGeometry g = sheet::WheelGeometry::Single();
  for (std::size_t i = 0; i < 16; ++i) {
    const sheet::Xy dot = g.At(listed[i], g.dot_radius);
    EXPECT_LT(pixel(dot.x, dot.y), 3 * 200) << kSheetNames[i] << " has no dot at " << listed[i];
  }
  EXPECT_EQ(pixel(5, 5), 3 * 255);  // the margin is white paper
}

// The SVG, read with an XML parser: an A4 page, and the leader of every
// point starting at its true position, which is the listing's longitude.
TEST_F(Sheet, TheSvgIsAnA4PageWithEveryPointWhereTheListingHasIt) {
  for (const Case& c : {kCases[1], kCases[3]}) {
    SCOPED_TRACE(c.name);
    const std::vector<double> listed = testing::ListedLongitudes(ChartOfAnswers(c.answers));
    WriteSheetFile(SheetOfChart(chart, PointOrder::kEngine, ReadStarCatalogue()), sheet::Format::kSvg, "sheet.svg");
    const sheet::WheelGeometry g = sheet::WheelGeometry::Single();
    char command[512];
    std::snprintf(command, sizeof command, "python3 '%s' sheet.svg %.4f %.4f %.4f", SHEET_READER, g.centre_x,
                  g.centre_y, g.dot_radius);
    const std::vector<std::string> out = testing::Lines(CommandOutput(command));
    ASSERT_FALSE(out.empty());
    double w = 0, h = 0;
    ASSERT_EQ(std::sscanf(out[0].c_str(), "page %lfpt %lfpt", &w, &h), 2) << out[0];
    EXPECT_NEAR(w / 72 * 25.4, 210, 0.01);
    EXPECT_NEAR(h / 72 * 25.4, 297, 0.01);
    std::vector<double> leaders;
    for (std::size_t k = 1; k < out.size(); ++k) leaders.push_back(std::stod(out[k].substr(5)));
    EXPECT_EQ(leaders.size(), 17u);  // the 16 bodies and the Part of Fortune
    for (std::size_t i = 0; i < 16; ++i) {
      double nearest = 360;
      for (const double l : leaders) nearest = std::min(nearest, Apart(l, listed[i]));
      // The page's coordinates are whole 1/256 of a point.
      EXPECT_LE(nearest, 0.005 + 0.004) << kSheetNames[i] << " at " << listed[i];
    }
  }
}

// The sheet's tables are those of the still wheel of the same chart (year
// mode): its family rows and its score column on the screen. The sheet of
// the chart as the wheel left it (points reordered) is the sheet of the
// chart as listed.
TEST_F(Sheet, TablesAreTheStillWheelsAndTheOrderOfThePointsDoesNotMatter) {
  for (const Case& c : {kCases[0], kCases[3]}) {
    SCOPED_TRACE(c.name);
    ChartOfAnswers(c.answers);
    const StarCatalogue stars = ReadStarCatalogue();
    const sheet::SheetData listed = SheetOfChart(chart, PointOrder::kEngine, stars);
    chart.display_mode = 1;
    testing::RunScripted({}, [] {
      DispatchAnswer();
      WheelScreen();
    });
    const sheet::SheetData wheel = SheetOfChart(chart, PointOrder::kWheel, stars);
    for (int i = 1; i <= sheet::kLastPoint; ++i) {
      EXPECT_EQ(wheel.chart.points[At(i)].longitude, listed.chart.points[At(i)].longitude) << i;
      EXPECT_EQ(wheel.chart.points[At(i)].house, listed.chart.points[At(i)].house) << i;
      EXPECT_EQ(wheel.chart.points[At(i)].motion, listed.chart.points[At(i)].motion) << i;
    }
    EXPECT_EQ(wheel.aspects.size(), listed.aspects.size());
    EXPECT_EQ(wheel.chart.stars.size(), listed.chart.stars.size());

    const console::GraphicsScreen& screen = *console::ShownScreen().pixels;
    const auto shown = [&](int row, int column, int length) {
      return cp866::ToUtf8(testing::GridText(screen, row, column, length));
    };
    // The masks "## -##" and "### -##": a count, and a deviation with the
    // place of its sign; values rounded as the masks round (halves away
    // from zero).
    const auto masked = [](const char* format, double a, double b) {
      char text[48];
      std::snprintf(text, sizeof text, format, std::lround(a), std::lround(b));
      return std::string(text);
    };
    const int rows[] = {6, 7, 8, 9, 10};
    for (std::size_t k = 0; k < 5; ++k) {
      const sheet::FamilyRow& f = wheel.families[k];
      EXPECT_EQ(shown(rows[k], 4, 6), masked("%2ld %3ld", f.count, f.deviation)) << "family " << f.family;
    }
    const sheet::FamilyRow& total = wheel.families[5];
    EXPECT_EQ(shown(12, 3, 7), masked("%3ld %3ld", total.count, total.deviation));
    for (int i = 1; i <= sheet::kLastScoredPoint; ++i)
      EXPECT_EQ(shown(3 + i, 74, 2), masked("%2ld%.0ld", wheel.scores[At(i)], 0)) << "score of point " << i;
    EXPECT_EQ(shown(16, 73, 7), masked("%3ld %3ld", wheel.score_total, wheel.score_deviation));
    testing::RunScripted({}, [] { console::LeaveGraphics(); });
  }
}

// The fixed stars by name with their distance and orb; without the star
// file the sheet says why it has no list.
TEST_F(Sheet, FixedStarsByNameOrWhyThereAreNone) {
  ChartOfAnswers(kCases[0].answers);
  const sheet::SheetData data = SheetOfChart(chart, PointOrder::kEngine, ReadStarCatalogue());
  ASSERT_FALSE(data.chart.stars.empty());
  WriteSheetFile(data, sheet::Format::kPdf, "sheet.pdf");
  const std::string text = CommandOutput("pdftotext -layout sheet.pdf -");
  for (const sheet::StarHit& hit : data.chart.stars) {
    EXPECT_LT(hit.distance, hit.orb);
    EXPECT_NE(text.find(hit.star), std::string::npos) << hit.star;
    EXPECT_NE(text.find(sheet::ArcText(hit.distance)), std::string::npos);
  }
  fs::remove("DATA/0_z.dat");
  WriteSheetFile(SheetOfChart(chart, PointOrder::kEngine, ReadStarCatalogue()), sheet::Format::kPdf, "sheet.pdf");
  EXPECT_NE(CommandOutput("pdftotext -layout sheet.pdf -").find("DATA/0_z.dat: No such file or directory"),
            std::string::npos);
}

// --- What the sheet says and where, as a reader of the page finds it ---

// What tests/program/check_sheet_page.py finds wrong with a sheet's page:
// two texts over each other, a line through a text (the words of the PDF
// by pdftotext -bbox, the lines of the SVG of the same sheet).
std::vector<std::string> PageFaults(const sheet::SheetData& data) {
  WriteSheetFile(data, sheet::Format::kPdf, "page.pdf");
  WriteSheetFile(data, sheet::Format::kSvg, "page.svg");
  std::vector<std::string> out =
      testing::Lines(CommandOutput(std::string("python3 '") + SHEET_CHECKER + "' page.pdf page.svg"));
  if (out.empty() || out[0].rfind("words ", 0) != 0) {
    ADD_FAILURE() << "the page was not read";
    return out;
  }
  out.erase(out.begin());
  return out;
}

// The text of a sheet's PDF in reading order, blanks run together.
std::string PageText(const sheet::SheetData& data) {
  WriteSheetFile(data, sheet::Format::kPdf, "text.pdf");
  return std::regex_replace(CommandOutput("pdftotext -raw text.pdf -"), std::regex("[ \n]+"), " ");
}

// The words of a sheet's PDF with their boxes.
struct Word {
  double x0, y0, x1, y1;
  std::string text;
};
std::vector<Word> PageWords(const sheet::SheetData& data) {
  WriteSheetFile(data, sheet::Format::kPdf, "words.pdf");
  const std::string xhtml = CommandOutput("pdftotext -bbox words.pdf -");
  static const std::regex word("<word xMin=\"([^\"]+)\" yMin=\"([^\"]+)\" xMax=\"([^\"]+)\" yMax=\"([^\"]+)\">([^<]*)</word>");
  std::vector<Word> words;
  for (auto it = std::sregex_iterator(xhtml.begin(), xhtml.end(), word); it != std::sregex_iterator(); ++it)
    words.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4]), (*it)[5]});
  return words;
}

// The sheet of a combination: both charts typed (up to their listings, the
// first chart's menu answer 1, years), the wheel, the end; then its second
// chart loaded from the archive as --sheet loads it, in a working directory
// of its own.
sheet::SheetData CombinationSheet(const std::vector<std::string>& first, const std::vector<std::string>& second) {
  std::vector<std::string> answers = first;
  answers.push_back("1");
  answers.insert(answers.end(), second.begin(), second.end());
  for (const char* a : {"", "", "0"}) answers.push_back(a);
  const testing::ScriptResult typed = testing::RunScripted(answers, [] { RunProgram(); });
  if (typed.reached_end) ADD_FAILURE() << typed.transcript;
  const auto archive = archive::OpenChartArchive(kArchiveFile, archive::OpenFor::kReading);
  const int64_t last = archive->List().front().number;
  bool loaded = false;
  testing::RunScripted({}, [&] { loaded = LoadArchivedChart(last); });
  EXPECT_TRUE(loaded);
  return SheetOfChart(chart, PointOrder::kEngine, ReadStarCatalogue());
}

// A working directory of a combination's own, AAA/ and DATA/ in it.
struct CombinationDirectory {
  CombinationDirectory() {
    fs::create_directories("AAA");
    fs::create_directories("DATA");
    fs::copy_file(ORVEL_STAR_CATALOGUE, "DATA/0_z.dat");
  }
  testing::ScratchDirectory scratch;
};

// Charts as astrologers make them: the two that the cusp lines crossed
// (5 February 1962 at Moscow, 10.00: the 11th cusp through Mars; 15 June
// 1985, 10.30 at 34°36′ S 58°22′ W: the Moon on the Midheaven's axis), and
// charts of every year, hour and place kind (the default town, the sample
// records, the cities of the region menu from the Baltic to Kamchatka and
// beyond the houses' limit, coordinates typed in both hemispheres), Koch and
// Placidus, some without their birth time.
std::vector<Case> RealCharts() {
  std::vector<Case> cases = {
      {"Moscow 1962", {"", "1", "", "Февраль", "1962", "2", "5", "10.00", "1", "6"}},
      {"Buenos Aires 1985", {"", "1", "", "Хуан", "1985", "6", "15", "10.30", "1", "0", "-34.36", "-58.22", "-3"}},
  };
  std::mt19937 random(2025);
  const auto pick = [&](int from, int to) { return std::uniform_int_distribution<int>(from, to)(random); };
  const char* const cities[] = {"1", "6", "11", "23", "46", "58", "72", "73", "87", "90", "93", "76"};
  const char* const presets[] = {"1", "12", "T", "V", "25", "TA", "9"};
  for (int n = 0; n < 44; ++n) {
    Case c{"", {}};
    const bool unknown_time = n % 7 == 3;
    c.answers = {n % 2 == 0 ? "" : "3", "2", unknown_time ? "1" : ""};
    const int kind = n % 4;
    if (kind == 3 && !unknown_time) {
      c.answers.push_back(presets[pick(0, 6)]);
    } else {
      char clock[16];
      std::snprintf(clock, sizeof clock, "%d.%02d", pick(0, 23), pick(0, 59));
      for (const std::string& a : {std::string("Карта ") + std::to_string(n), std::to_string(pick(1900, 2040)),
                                   std::to_string(pick(1, 12)), std::to_string(pick(1, 28)),
                                   std::string(unknown_time ? "" : clock)})
        c.answers.push_back(a);
      if (kind == 0) {
        c.answers.push_back("");
      } else if (kind == 1) {
        c.answers.push_back("1");
        c.answers.push_back(cities[pick(0, 11)]);
      } else {
        char latitude[16], longitude[16];
        std::snprintf(latitude, sizeof latitude, "%d.%02d", pick(-70, 72), pick(0, 59));
        std::snprintf(longitude, sizeof longitude, "%d.%02d", pick(-179, 179), pick(0, 59));
        for (const char* a : {"1", "0", static_cast<const char*>(latitude), static_cast<const char*>(longitude), ""})
          c.answers.push_back(a);
      }
    }
    static std::deque<std::string> names;  // their addresses stay as it grows
    names.push_back(c.answers[3] + " " + (c.answers.size() > 4 ? c.answers[4] : ""));
    c.name = names.back().c_str();
    cases.push_back(c);
  }
  return cases;
}

TEST_F(Sheet, NoTwoTextsMeetAndNoLineRunsThroughOneOnTheSheetsOfManyRealCharts) {
  const StarCatalogue stars = ReadStarCatalogue();
  for (const Case& c : RealCharts()) {
    SCOPED_TRACE(c.name);
    ChartOfAnswers(c.answers);
    const std::vector<std::string> faults = PageFaults(SheetOfChart(chart, PointOrder::kEngine, stars));
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first: " << faults.front();
  }
  // Combinations: a crowded chart inside another, one without its birth
  // time, charts of the two hemispheres.
  const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> combinations = {
      {{"2", "", "Иванов", "2000", "3", "1", "12", ""}, {"Петров", "1990", "3", "8", "7.15", ""}},
      {{"4", "", "Февраль", "1962", "2", "5", "10.00", "1", "6"}, {"1"}},
      {{"2", "1", "Без часа", "1975", "10", "20", "", ""}, {"Хуан", "1985", "6", "15", "10.30", "1", "0", "-34.36", "-58.22", "-3"}},
      {{"2", "", "Мурманск", "1980", "12", "1", "23.50", "1", "23"}, {"V"}},
  };
  for (const auto& [first, second] : combinations) {
    SCOPED_TRACE(first[2]);
    const CombinationDirectory directory;
    const sheet::SheetData data = CombinationSheet(first, second);
    ASSERT_TRUE(data.Combination());
    const std::vector<std::string> faults = PageFaults(data);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first: " << faults.front();
  }
}

// The place as it was chosen: the default town, a sample record's town, a
// city of the region menu, a numbered town of a screen, a screen with its
// coordinates typed, coordinates alone; the country and the zone where the
// gazetteer knows them.
TEST_F(Sheet, ThePlaceByTheNameItWasChosenBy) {
  const struct {
    std::vector<std::string> answers;
    const char* place;  // the sheet's place line
    const char* zone;   // its zone; "" for one the gazetteer does not know (the atlas may)
  } cases[] = {
      {{"", "1", "", "Анна", "1990", "3", "8", "7.15", ""},
       "Место: Сочи, Россия, 43°36′ с. ш., 39°45′ в. д.", "Europe/Moscow"},
      {{"", "1", "", "1"}, "Место: Москва, 55°45′ с. ш., 37°35′ в. д.", ""},
      {{"", "1", "", "Анна", "1962", "2", "5", "10.00", "1", "6"}, "Место: Москва, Россия, 55°45′ с. ш., 37°35′ в. д.",
       "Europe/Moscow"},
      {{"", "1", "", "Анна", "1962", "2", "5", "10.00", "1", "85", "5"}, "Место: Одесса, Украина, 46°28′ с. ш., 30°44′ в. д.",
       "Europe/Kyiv"},
      {{"", "1", "", "Анна", "1962", "2", "5", "10.00", "1", "21", "59.34", "30.08", ""},
       "Место: ЛЕHИHГP ОБЛ, Россия, 59°34′ с. ш., 30°08′ в. д. (координаты набраны)", "Europe/Moscow"},
      {{"", "1", "", "Анна", "1968", "11", "4", "5.40", "1", "0", "59.57", "30.19", ""},
       "Место: 59°57′ с. ш., 30°19′ в. д. (координаты набраны)", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.place);
    ChartOfAnswers(c.answers);
    const std::string text = PageText(SheetOfChart(chart, PointOrder::kEngine, ReadStarCatalogue()));
    EXPECT_NE(text.find(std::string(c.place) + " "), std::string::npos) << text.substr(0, 600);
    if (*c.zone != '\0') {
      EXPECT_NE(text.find(std::string("(") + c.zone + ")"), std::string::npos) << c.zone;
    }
  }
}

// Without its birth time (answer 1 at "Известен час рождения?") the chart
// says so and for which hour it is computed, and shows no cusps, angles,
// Part of Fortune or houses: not on the wheel, not in the tables, not among
// the star hits.
TEST_F(Sheet, AChartWithoutItsBirthTimeShowsNoHouses) {
  ChartOfAnswers({"", "1", "1", "Без часа", "1990", "3", "8", "", ""});
  const sheet::SheetData data = SheetOfChart(chart, PointOrder::kEngine, ReadStarCatalogue());
  EXPECT_TRUE(data.chart.time_unknown);
  const std::string text = PageText(data);
  EXPECT_NE(text.find("время неизвестно, карта на 12 ч"), std::string::npos) << text.substr(0, 400);
  for (const char* absent : {"Asc", " MC ", "Плацидус", " Кох ", " дом ", "Колесо"})
    EXPECT_EQ(text.find(absent), std::string::npos) << absent;
  // No position in the cusps' table.
  EXPECT_TRUE(PositionsIn(TableRows("text.pdf", sheet::kCuspTableY, 2, 12)).empty());
  for (const sheet::StarHit& hit : data.chart.stars) EXPECT_LE(hit.point, sheet::kLastBody);
  // The points' table has the bodies alone.
  EXPECT_EQ(PositionsIn(TableRows("text.pdf", sheet::kPointTableY, 1, 19)).size(), 16u);
}

// "TR" is the sky of a moment, not a birth.
TEST_F(Sheet, APresentMomentIsTheSkyOfAMoment) {
  ChartOfAnswers({"", "1", "", "TR"});
  const std::string text = PageText(SheetOfChart(chart, PointOrder::kEngine, ReadStarCatalogue()));
  EXPECT_EQ(text.rfind("Небо момента Момент: ", 0), 0u) << text.substr(0, 200);
  EXPECT_EQ(text.find("Дата рождения"), std::string::npos);
  EXPECT_EQ(text.find("Гороскоп"), std::string::npos);
}

// Beyond the houses' limit (Murmansk, a town of the Norilsk screen typed in,
// the far south): the sheet gives the place's own latitude and beside the
// cusps that they are for 64°, and the screen says so once after the place;
// at a latitude within the limit neither.
TEST_F(Sheet, ALatitudeBeyondTheHousesLimitIsTheTrueOneWithHousesFor64) {
  const struct {
    std::vector<std::string> answers;
    const char* latitude;  // on the sheet; "" within the limit
    const char* note;      // on the screen
  } cases[] = {
      {{"", "1", "", "Север", "1980", "1", "1", "12.00", "1", "23"}, "68°59′ с. ш.",
       "Широта 68°59' с.ш. за пределом домов: дома рассчитаны для 64° с.ш."},
      {{"3", "1", "", "Норильск", "1975", "6", "21", "3.00", "1", "83", "69.21", "88.12", ""}, "69°21′ с. ш.",
       "Широта 69°21' с.ш. за пределом домов: дома рассчитаны для 64° с.ш."},
      {{"", "1", "", "Юг", "1990", "12", "22", "18.30", "1", "0", "-70.40", "-8.16", ""}, "70°40′ ю. ш.",
       "Широта 70°40' ю.ш. за пределом домов: дома рассчитаны для 64° ю.ш."},
      {{"", "1", "", "Петрозаводск", "1980", "1", "1", "12.00", "1", "24"}, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answers[3]);
    const std::string transcript = ChartOfAnswers(c.answers);
    const std::string text = PageText(SheetOfChart(chart, PointOrder::kEngine, ReadStarCatalogue()));
    if (*c.latitude == '\0') {
      EXPECT_EQ(text.find("дома для"), std::string::npos);
      EXPECT_EQ(transcript.find("за пределом домов"), std::string::npos);
      continue;
    }
    EXPECT_NE(text.find(std::string(c.latitude) + ","), std::string::npos) << text.substr(0, 500);
    const bool south = std::string(c.latitude).find("ю.") != std::string::npos;
    EXPECT_NE(text.find(std::string("дома для 64° ") + (south ? "ю" : "с") + ". ш."), std::string::npos) << text;
    // The note once, on a line of its own after the place and before the
    // summary of the time.
    const std::size_t note = transcript.find(std::string("\n") + c.note + "\n");
    EXPECT_NE(note, std::string::npos) << transcript.substr(transcript.size() > 1500 ? transcript.size() - 1500 : 0);
    EXPECT_EQ(transcript.find(c.note, note + 2), std::string::npos);
    EXPECT_LT(note, transcript.find("Декретное+летнее время"));
  }
}

// A long name is wrapped onto a second line of the title at a readable
// size, and what does not fit is cut with an ellipsis; nothing leaves the
// page.
TEST_F(Sheet, ALongNameIsWrappedOrCutAtAReadableSize) {
  std::string words, long_name;
  for (int k = 0; k < 12; ++k) words += "Длинноимённая ";
  words.pop_back();  // 12 words, about two lines
  for (int k = 0; k < 100; ++k) long_name += "Анна ";
  long_name.pop_back();  // 500 characters
  const std::string no_blank(300, 'W');
  for (const std::string& name : {words, long_name, no_blank}) {
    SCOPED_TRACE(name.size());
    ChartOfAnswers({"", "1", "", name, "1990", "3", "8", "7.15", ""});
    const sheet::SheetData data = SheetOfChart(chart, PointOrder::kEngine, ReadStarCatalogue());
    std::vector<Word> title;
    for (const Word& w : PageWords(data))
      if (w.y1 < 75) title.push_back(w);
    ASSERT_FALSE(title.empty());
    std::set<double> lines;
    std::string text;
    for (const Word& w : title) {
      EXPECT_GE(w.y1 - w.y0, 12 * 1.16) << w.text << " is set smaller than 12 pt";
      EXPECT_GE(w.x0, sheet::kMargin - 0.01);
      EXPECT_LE(w.x1, sheet::kPageWidth - sheet::kMargin + 0.01) << w.text;
      lines.insert(std::round(w.y1));
      text += w.text + " ";
    }
    EXPECT_EQ(lines.size(), 2u) << text;
    if (&name == &words) {
      EXPECT_EQ(text, "Гороскоп: " + words + " ");  // whole
    } else {
      EXPECT_NE(text.find("…"), std::string::npos) << text;
    }
    EXPECT_TRUE(PageFaults(data).empty());
  }
}

// Every star a point stands on is listed, however many there are: 10 July
// 1969, 6.51 at the default town has 13.
TEST_F(Sheet, EveryStarHitIsListed) {
  ChartOfAnswers({"", "1", "", "Звёзды", "1969", "7", "10", "6.51", ""});
  const sheet::SheetData data = SheetOfChart(chart, PointOrder::kEngine, ReadStarCatalogue());
  ASSERT_GE(data.chart.stars.size(), 13u);
  const std::string text = PageText(data);
  EXPECT_EQ(text.find("и ещё"), std::string::npos);
  std::map<std::string, int> named;
  for (const sheet::StarHit& hit : data.chart.stars) ++named[hit.star];
  for (const auto& [star, times] : named) {
    int found = 0;
    for (std::size_t at = text.find(star); at != std::string::npos; at = text.find(star, at + 1)) ++found;
    EXPECT_GE(found, times) << star;
  }
  EXPECT_TRUE(PageFaults(data).empty());
}

// A combination's sheet: both persons, the two wheels (the first chart
// inside), the aspects between the charts as a square grid, and the family
// table and the two score columns that the combination's wheel shows.
TEST_F(Sheet, ACombinationHasBothChartsAndTheAspectsBetweenThem) {
  const CombinationDirectory directory;
  const sheet::SheetData data =
      CombinationSheet({"2", "", "Иванов", "2000", "3", "1", "12", ""}, {"Петров", "1990", "3", "8", "7.15", ""});
  ASSERT_TRUE(data.Combination());
  EXPECT_EQ(data.first->person, "Иванов");
  EXPECT_EQ(data.chart.person, "Петров");
  EXPECT_EQ(data.first->year, 2000);
  EXPECT_EQ(data.chart.year, 1990);
  const std::string text = PageText(data);
  EXPECT_EQ(text.rfind("Совмещение: Иванов и Петров ", 0), 0u) << text.substr(0, 200);
  EXPECT_NE(text.find("Внутренний круг, 1 марта 2000 г."), std::string::npos);
  EXPECT_NE(text.find("Внешний круг, 8 марта 1990 г."), std::string::npos);
  // One fraction for each aspect between the charts.
  int fractions = 0;
  static const std::regex fraction("^[0-9]+/[0-9]+$");
  for (const Word& w : PageWords(data)) fractions += std::regex_match(w.text, fraction);
  EXPECT_EQ(fractions, static_cast<int>(data.aspects.size()));
  int counted = 0;
  for (std::size_t k = 0; k < 5; ++k) counted += data.families[k].count;
  EXPECT_EQ(counted, static_cast<int>(data.aspects.size()));

  // The combination's wheel on the screen: its family rows and its two
  // score columns are the sheet's.
  testing::RunScripted({}, [] { WheelScreen(); });
  const console::GraphicsScreen& screen = *console::ShownScreen().pixels;
  const auto shown = [&](int row, int column, int length) {
    return cp866::ToUtf8(testing::GridText(screen, row, column, length));
  };
  const auto masked = [](const char* format, double a, double b) {
    char text[48];
    std::snprintf(text, sizeof text, format, std::lround(a), std::lround(b));
    return std::string(text);
  };
  const int rows[] = {6, 7, 8, 9, 10};
  for (std::size_t k = 0; k < 5; ++k) {
    const sheet::FamilyRow& f = data.families[k];
    EXPECT_EQ(shown(rows[k], 4, 6), masked("%2ld %3ld", f.count, f.deviation)) << "family " << f.family;
  }
  EXPECT_EQ(shown(12, 3, 7), masked("%3ld %3ld", data.families[5].count, data.families[5].deviation));
  for (int i = 1; i <= sheet::kLastScoredPoint; ++i) {
    EXPECT_EQ(shown(3 + i, 74, 2), masked("%2ld%.0ld", data.scores[At(i)], 0)) << "score of point " << i;
    EXPECT_EQ(shown(3 + i, 79, 2), masked("%2ld%.0ld", data.first_scores[At(i)], 0)) << "first chart's score " << i;
  }
  EXPECT_EQ(shown(16, 73, 7), masked("%3ld %3ld", data.score_total, data.score_deviation));
  testing::RunScripted({}, [] { console::LeaveGraphics(); });
}

// F2's sheet is named by the chart's number in the archive; a name taken
// is passed over for the next copy's.
TEST_F(Sheet, F2NamesTheSheetByTheChartsNumber) {
  EXPECT_EQ(SheetFileName(6, 1), "chart-0006.pdf");
  EXPECT_EQ(SheetFileName(6, 2), "chart-0006-2.pdf");
  EXPECT_EQ(SheetFileName(12345, 1), "chart-12345.pdf");
  EXPECT_EQ(SheetFileName(std::nullopt, 1), "chart.pdf");
  EXPECT_EQ(SheetFileName(std::nullopt, 3), "chart-3.pdf");
  ChartOfAnswers(kCases[0].answers);
  sheet::SheetData data = SheetOfChart(chart, PointOrder::kEngine, ReadStarCatalogue());
  data.chart.number = 6;
  std::ofstream("chart-0006.pdf") << "taken";
  EXPECT_EQ(WriteSheetUnderFreeName(data), "chart-0006-2.pdf");
  EXPECT_EQ(WriteSheetUnderFreeName(data), "chart-0006-3.pdf");
  EXPECT_EQ(testing::ReadAll("chart-0006.pdf"), "taken");
  EXPECT_EQ(testing::ReadAll("chart-0006-2.pdf").rfind("%PDF-", 0), 0u);
}

TEST(SheetFormat, ByTheEndingOfTheName) {
  EXPECT_EQ(SheetFormatOf("a.pdf"), sheet::Format::kPdf);
  EXPECT_EQ(SheetFormatOf("dir.x/B.PDF"), sheet::Format::kPdf);
  EXPECT_EQ(SheetFormatOf("chart.Svg"), sheet::Format::kSvg);
  EXPECT_EQ(SheetFormatOf("chart.png"), std::nullopt);
  EXPECT_EQ(SheetFormatOf("pdf"), std::nullopt);
}

}  // namespace
}  // namespace orvel
