// The chart sheet of charts computed through the dialogue, drawn by the
// sheet module as built and read back: the text of the PDF (pdftotext), its
// page (pdfinfo, pdftoppm), the SVG through an XML parser; and the sheet's
// tables against the still wheel that the same chart shows on the screen.
#include "program/chart_sheet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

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
    // No mark of its wheel covers another.
    const sheet::WheelGeometry g;
    const std::vector<sheet::Mark> marks = sheet::WheelMarks(data, g);
    for (std::size_t a = 0; a < marks.size(); ++a)
      for (std::size_t b = a + 1; b < marks.size(); ++b)
        EXPECT_FALSE(sheet::Overlap(marks[a], marks[b], g)) << a << ", " << b;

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
  const sheet::WheelGeometry g;
  for (std::size_t i = 0; i < 16; ++i) {
    const sheet::WheelGeometry::Xy dot = g.At(listed[i], g.dot_radius);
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
    const sheet::WheelGeometry g;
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
      EXPECT_EQ(wheel.points[At(i)].longitude, listed.points[At(i)].longitude) << i;
      EXPECT_EQ(wheel.points[At(i)].house, listed.points[At(i)].house) << i;
      EXPECT_EQ(wheel.points[At(i)].motion, listed.points[At(i)].motion) << i;
    }
    EXPECT_EQ(wheel.aspects.size(), listed.aspects.size());
    EXPECT_EQ(wheel.stars.size(), listed.stars.size());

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
  ASSERT_FALSE(data.stars.empty());
  WriteSheetFile(data, sheet::Format::kPdf, "sheet.pdf");
  const std::string text = CommandOutput("pdftotext -layout sheet.pdf -");
  for (const sheet::StarHit& hit : data.stars) {
    EXPECT_LT(hit.distance, hit.orb);
    EXPECT_NE(text.find(hit.star), std::string::npos) << hit.star;
    EXPECT_NE(text.find(sheet::ArcText(hit.distance)), std::string::npos);
  }
  fs::remove("DATA/0_z.dat");
  WriteSheetFile(SheetOfChart(chart, PointOrder::kEngine, ReadStarCatalogue()), sheet::Format::kPdf, "sheet.pdf");
  EXPECT_NE(CommandOutput("pdftotext -layout sheet.pdf -").find("DATA/0_z.dat: No such file or directory"),
            std::string::npos);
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
