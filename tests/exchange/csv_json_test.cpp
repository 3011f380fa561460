// CSV after RFC 4180 (its section 2: quoting of commas, quotes and line
// ends, doubled quotes) written and read back by the header's names, and the
// JSON of the same columns.
#include <gtest/gtest.h>

#include "exchange/exchange.h"

namespace orvel::exchange {
namespace {

archive::ChartRecord Chart() {
  archive::ChartRecord r;
  r.number = 7;
  r.computed = "2026-01-10 09:09:09";
  r.house_system = "Koch";
  r.person_code = r.person = "Анна \"Ася\", Петрова";
  r.sex = 2;
  r.birth_year = 1968;
  r.birth_month = 11;
  r.birth_day = 4;
  r.clock_hhmm = 5.4f;
  r.place_kind = archive::PlaceKind::kGazetteer;
  r.region_code = 0;
  r.coordinates_typed = true;
  r.latitude = 59.95f;
  r.longitude = 30.316668f;
  r.zone_hours = 2;
  r.clock_shift_hours = 1;
  r.greenwich_difference = 3;
  r.jd = 2440164.6111111;
  for (std::size_t k = 1; k <= 16; ++k) r.point_longitude[k] = 359.99f / static_cast<float>(k);
  r.point_longitude[1] = 221.75481f;
  r.motion[3] = 1;
  r.motion[4] = 2;
  r.stars_read = true;
  r.star_hits = {{1, 66, 0.28f}};
  r.answers = {"3", "2", "", "Анна", "1968"};
  return r;
}

// The header and a row, split by hand at the commas RFC 4180 leaves
// outside quotes.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (const char c : line) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

TEST(CsvWriting, AHeaderOfTheArchivesNamesAndARowAChartQuotedWhereNeeded) {
  const std::string csv = ExportDocument(Format::kCsv, {Chart()});
  const std::size_t end = csv.find("\r\n");
  ASSERT_NE(end, std::string::npos);
  const std::vector<std::string> header = Split(csv.substr(0, end));
  const std::vector<std::string> row = Split(csv.substr(end + 2, csv.size() - end - 4));
  ASSERT_EQ(header.size(), row.size());
  EXPECT_EQ(csv.substr(csv.size() - 2), "\r\n");
  const auto field = [&](const char* name) {
    for (std::size_t k = 0; k < header.size(); ++k)
      if (header[k] == name) return row[k];
    return std::string("(no column ") + name + ")";
  };
  EXPECT_EQ(header.front(), "number");
  EXPECT_EQ(field("person"), "\"Анна \"\"Ася\"\", Петрова\"");
  EXPECT_EQ(field("latitude"), "59.95");
  EXPECT_EQ(field("longitude"), "30.316668");
  EXPECT_EQ(field("jd"), "2440164.6111111");
  EXPECT_EQ(field("region_code"), "0");
  EXPECT_EQ(field("town_number"), "");
  EXPECT_EQ(field("sun"), "221.7548");
  // 221°45′17″: 11°45′ of Scorpio.
  EXPECT_EQ(field("sun_sign"), "11°45′ ♏");
  EXPECT_EQ(field("mercury_motion"), "R");
  EXPECT_EQ(field("venus_motion"), "S");
  EXPECT_EQ(field("sun_motion"), "");
  EXPECT_EQ(field("star_hits"), "\"[[1,66,0.28]]\"");
  EXPECT_EQ(field("answers"), "\"[\"\"3\"\",\"\"2\"\",\"\"\"\",\"\"Анна\"\",\"\"1968\"\"]\"");
  EXPECT_EQ(field("ephemeris"), "classic");
  EXPECT_EQ(field("source_file"), "");
}

// The export's own CSV reads back as the birth it was written from, its
// numbers as the values the answers are to give.
TEST(CsvReading, TheExportsOwnRowsReadBackAsTheirBirths) {
  archive::ChartRecord placidus = Chart();
  placidus.chart_type = 4;
  placidus.source_country = "RU";
  const ImportFile file = ReadImport(Format::kCsv, ExportDocument(Format::kCsv, {Chart(), placidus}));
  ASSERT_TRUE(file.unreadable.empty()) << file.unreadable[0].reason;
  ASSERT_EQ(file.records.size(), 2u);
  const BirthRecord& r = file.records[0];
  EXPECT_EQ(r.line, 2);
  EXPECT_EQ(r.person, "Анна \"Ася\", Петрова");
  EXPECT_EQ(r.chart_type, 0);
  EXPECT_EQ(r.sex, 2);
  EXPECT_EQ(r.year, 1968);
  EXPECT_EQ(r.clock, (DialogueNumber{"", 5.4f}));
  EXPECT_EQ(r.latitude, (DialogueNumber{"", 59.95f}));
  EXPECT_EQ(r.longitude, (DialogueNumber{"", 30.316668f}));
  EXPECT_EQ(r.difference, (DialogueNumber{"", 3}));
  EXPECT_EQ(file.records[1].chart_type, 3) << "a combination by Placidus: a chart by Placidus";
  EXPECT_EQ(file.records[1].country, "RU");
  EXPECT_EQ(file.records[1].line, 3);
}

TEST(CsvReading, ARowThatCannotBeReadIsNamedAndTheOthersRead) {
  const std::string header =
      "person,sex,birth_time_mode,birth_year,birth_month,birth_day,clock_time,latitude,longitude,greenwich_difference\r\n";
  const ImportFile file = ReadImport(Format::kCsv, header +
                                                       "\"A\nB\",1,0,1985,7,15,10.3,43.6,39.75,4\r\n"  // lines 2-3
                                                       "C,1,0,1985,7,15,10.3,43.6,39.75\r\n"           // 4
                                                       "D,1,0,1985.5,7,15,10.3,43.6,39.75,4\r\n"       // 5
                                                       "E,1,0,1985,7,15,x,43.6,39.75,4\r\n"            // 6
                                                       "F\"\",1,0,1985,7,15,10.3,43.6,39.75,4\r\n"     // 7
                                                       "\r\n"
                                                       "G,2,1,2000,1,1,12,-33.5,-70.5,-4\n"            // 9
                                                       "\"H,1,0\n");                                   // 10
  ASSERT_EQ(file.records.size(), 2u);
  EXPECT_EQ(file.records[0].person, "A\nB");
  EXPECT_EQ(file.records[1].person, "G");
  EXPECT_EQ(file.records[1].line, 9);
  const std::vector<Unreadable> expected = {
      {4, "9 fields, the header has 10"},
      {5, "birth_year \"1985.5\" is not a whole number"},
      {6, "clock_time \"x\" is not a number"},
      {7, "a quote inside a field that does not begin with one"},
      {10, "a quoted field that does not end"},
  };
  EXPECT_EQ(file.unreadable, expected);
}

TEST(CsvReading, AFileWithoutTheExportsColumnsIsNotOfTheFormat) {
  EXPECT_THROW(ReadImport(Format::kCsv, ""), NotOfFormat);
  try {
    ReadImport(Format::kCsv, "name,date\r\nA,1985-07-15\r\n");
    ADD_FAILURE() << "taken";
  } catch (const NotOfFormat& e) {
    EXPECT_STREQ(e.what(), "not a CSV of orvel's export: its header has no column \"person\"");
  }
}

TEST(JsonWriting, AnArrayOfOneObjectAChartWithTheStarHitsAndTheAnswersAsValues) {
  archive::ChartRecord unknown_stars = Chart();
  unknown_stars.stars_read = false;
  unknown_stars.person = "tab\there";
  const std::string json = ExportDocument(Format::kJson, {Chart(), unknown_stars});
  EXPECT_EQ(json.substr(0, 14), "[\n{\"number\": 7");
  EXPECT_EQ(json.substr(json.size() - 4), "}\n]\n");
  EXPECT_NE(json.find("\"person\": \"Анна \\\"Ася\\\", Петрова\""), std::string::npos);
  EXPECT_NE(json.find("\"star_hits\": [{\"point\": 1, \"point_name\": \"sun\", \"star\": 66, \"separation\": 0.28}]"),
            std::string::npos);
  EXPECT_NE(json.find("\"answers\": [\"3\",\"2\",\"\",\"Анна\",\"1968\"]"), std::string::npos);
  EXPECT_NE(json.find("\"star_hits\": null"), std::string::npos);
  EXPECT_NE(json.find("\"person\": \"tab\\there\""), std::string::npos);
  EXPECT_NE(json.find("\"town_number\": null"), std::string::npos);
  EXPECT_NE(json.find("\"coordinates_typed\": true"), std::string::npos);
  EXPECT_EQ(ExportDocument(Format::kJson, {}), "[]\n");
}

}  // namespace
}  // namespace orvel::exchange
