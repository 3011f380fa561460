// AAF read and written, the expected values taken from the format's
// published description: its example records (Ferber; Niehenke with his
// #SUB records; Cezanne in local mean time), and the record of the
// description's own kind that a well-known site exports (Louie).
#include <gtest/gtest.h>

#include <cmath>

#include "exchange/exchange.h"

namespace orvel::exchange {
namespace {

BirthRecord Expected(int64_t line, std::string person, float sex, int year, int month, int day, std::string clock,
                     std::string latitude, std::string longitude, DialogueNumber difference, std::string place,
                     std::string country) {
  BirthRecord r;
  r.line = line;
  r.person = std::move(person);
  r.sex = sex;
  r.year = year;
  r.month = month;
  r.day = day;
  r.clock.typed = std::move(clock);
  r.latitude.typed = std::move(latitude);
  r.longitude.typed = std::move(longitude);
  r.difference = std::move(difference);
  r.place = std::move(place);
  r.country = std::move(country);
  return r;
}

TEST(AafReading, TheDescriptionsExamples) {
  const std::string text =
      // chapter 2: zone 1 h east, no summer time, no Julian day
      "#A93:Ferber,Tobias,m,27.9.1970,11:04,Kandel/Pfalz,D\n"
      "#B93:*,49n05,8e11,1he,0\n"
      "#ZNAM:CET\n"
      "\n"
      // chapter 4: the record with its #SUB records, which are passed over;
      // 22h30 with zone and summer time agreeing with the Julian day
      "#A93:Niehenke,Peter,m,9.5.1949,22h30,Hamm,D\n"
      "#B93:2433046.354167,51n41,7e49,1he,1\n"
      "#SRC:Birth certificate (registered time)\n"
      "#SUB1_ALT:^,^,^,^,22:22,^,^\n"
      "#B93:2433046.348611,51n41,7e49,1he,1\n"
      "#SUB2_RET:So,1,*,10.5.1950,2:08:48,^,^\n"
      "#B93:2433411.589448,51n41,7e49,0h,0\n"
      // AAF-B: local mean time, the zone not known: the Julian day gives the
      // difference, 21 min 48 s for 5°27′ east
      "#A93:Cezanne,Paul,m,19.1.1839,1:00,Aix-En-Provence,F\n"
      "#B93:2392758.526528,43n31,5e27,*,L\n"
      // west of Greenwich, a woman, the place with its state and country
      "#A93:Louie,Kate,f,6.1.1994,11:47,Mountain View (Santa Clara County),CA (US)\r\n"
      "#B93:2449359.32431,37n23,122w05,8hw00,0\r\n";
  const ImportFile file = ReadImport(Format::kAaf, text);
  EXPECT_TRUE(file.unreadable.empty()) << file.unreadable[0].reason;
  ASSERT_EQ(file.records.size(), 4u);
  EXPECT_EQ(file.records[0], Expected(1, "Ferber Tobias", 1, 1970, 9, 27, "11.04", "49.05", "8.11", {"1", 0},
                                      "Kandel/Pfalz", "D"));
  EXPECT_EQ(file.records[1],
            Expected(5, "Niehenke Peter", 1, 1949, 5, 9, "22.30", "51.41", "7.49", {"2", 0}, "Hamm", "D"));
  EXPECT_EQ(file.records[2], Expected(12, "Cezanne Paul", 1, 1839, 1, 19, "1.00", "43.31", "5.27",
                                      {"", (21 * 60 + 48) / 3600.0}, "Aix-En-Provence", "F"));
  EXPECT_EQ(file.records[3], Expected(14, "Louie Kate", 2, 1994, 1, 6, "11.47", "37.23", "-122.05", {"-8", 0},
                                      "Mountain View (Santa Clara County)", "CA (US)"));
}

// Every field may be unknown (*) where the chart does not need it; the
// clock not known is the dialogue's noon; seconds are the minutes' fraction.
TEST(AafReading, WhatTheChartDoesNotNeedMayBeUnknown) {
  const ImportFile file = ReadImport(Format::kAaf,
                                     "#A93:Ereignis,*,E,24.12.1992,*,Freiburg,*\n#B93:*,47n59,7e51,1he00,0\n"
                                     "#A93: Сидорова , Мария ,w,1.1.-44,2:08:48,*,*\n#B93:*,33s52,151e12,10he00,1\n");
  ASSERT_EQ(file.records.size(), 2u);
  const BirthRecord& event = file.records[0];
  EXPECT_EQ(event.person, "Ereignis");
  EXPECT_EQ(event.sex, 0);
  EXPECT_EQ(event.birth_time_mode, 1);
  EXPECT_EQ(event.clock, DialogueNumber{});
  EXPECT_EQ(event.country, "");
  const BirthRecord& south = file.records[1];
  EXPECT_EQ(south.person, "Сидорова Мария");
  EXPECT_EQ(south.sex, 2);
  EXPECT_EQ(south.year, -44);
  EXPECT_EQ(south.clock.typed, "2.088");  // 8 min 48 s = 8.8 min
  EXPECT_EQ(south.latitude.typed, "-33.52");
  EXPECT_EQ(south.difference.typed, "11");
  EXPECT_EQ(south.place, "");
}

// Where the zone and the Julian day disagree by more than a second, the
// Julian day decides (AAF-B: "im Zweifelsfall das Juldatum").
TEST(AafReading, TheJulianDayDecidesWhereTheZoneDisagrees) {
  const ImportFile file =
      ReadImport(Format::kAaf, "#A93:Niehenke,Peter,m,9.5.1949,22:30,Hamm,D\n#B93:2433046.354167,51n41,7e49,1he,0\n");
  ASSERT_EQ(file.records.size(), 1u);
  EXPECT_EQ(file.records[0].difference.typed, "");
  EXPECT_NEAR(file.records[0].difference.value, 2, 1e-9);
}

TEST(AafReading, ARecordThatCannotBeReadIsNamedByItsLineAndTheReason) {
  const struct {
    const char* text;
    Unreadable expected;
  } cases[] = {
      {"#A93:Ivanov,Petr,m,15.7.1985,10:30,Sochi\n#B93:*,43n36,39e45,4he00,0\n",
       {1, "#A93 has 6 fields, 7 are its own"}},
      {"#A93:Ivanov,Petr,m,15.7.1985,10:30,Sochi,RU\n", {1, "no #B93 after its #A93: the record gives no latitude and longitude"}},
      {"#A93:Ivanov,Petr,m,15.7.1985,10:30,Sochi,RU\n#B93:*,43n36,39e45\n", {2, "#B93 has 3 fields, 5 are its own"}},
      {"#A93:Ivanov,Petr,m,31.2.1985,10:30,Sochi,RU\n#B93:*,43n36,39e45,4he00,0\n",
       {1, "the date \"31.2.1985\" is not a day.month.year of the calendar"}},
      {"#A93:Ivanov,Petr,m,15.7.1985,25:10,Sochi,RU\n#B93:*,43n36,39e45,4he00,0\n",
       {1, "the time \"25:10\" is not hours and minutes (as 10:30 or 22h30)"}},
      {"#A93:Ivanov,Petr,m,15.7.1985,10:30,Sochi,RU\n#B93:*,4x36,39e45,4he00,0\n",
       {2, "the latitude \"4x36\" is not degrees and minutes north or south (as 55n45)"}},
      {"#A93:Ivanov,Petr,m,15.7.1985,10:30,Sochi,RU\n#B93:*,43n36,39n45,4he00,0\n",
       {2, "the longitude \"39n45\" is not degrees and minutes east or west (as 37e37)"}},
      {"#A93:Ivanov,Petr,m,15.7.1985,10:30,Sochi,RU\n#B93:*,43n60,39e45,4he00,0\n",
       {2, "the latitude \"43n60\" is not degrees and minutes north or south (as 55n45)"}},
      {"#A93:Ivanov,Petr,m,15.7.1985,10:30,Sochi,RU\n#B93:*,43n36,39e45,4h00,0\n",
       {2, "the zone \"4h00\" is not hours and minutes east or west (as 1he00, 8hw00)"}},
      {"#A93:Ivanov,Petr,m,15.7.1985,10:30,Sochi,RU\n#B93:*,43n36,39e45,4he00,*\n",
       {2, "no difference from Greenwich: the zone or the summer time is not known (*), nor the Julian day"}},
      {"#A93:Ivanov,Petr,m,15.7.1985,10:30,Sochi,RU\n#B93:*,43n36,39e45,4he00,3\n",
       {2, "the summer time \"3\" is not 0, 1 or 2 hours, or L"}},
      {"#A93:Ivanov,Petr,m,15.7.1985,10:30,Sochi,RU\n#B93:24x,43n36,39e45,4he00,0\n",
       {2, "the Julian day \"24x\" is not a number"}},
      {"#A93:Ivanov,Petr,m,15.7.1985,10:30,Sochi,RU\n#B93:*,43n36,39e45,4he00,0\n#B93:*,43n36,39e45,4he00,0\n",
       {3, "a second #B93 in one record"}},
      {"#B93:*,43n36,39e45,4he00,0\n", {1, "#B93 without an #A93 before it"}},
      {"#A93:M\xFCller,Hans,m,15.7.1985,10:30,Hamm,D\n#B93:*,51n41,7e49,1he00,1\n",
       {1, "not UTF-8 text (an AAF file is read as UTF-8)"}},
  };
  for (const auto& c : cases) {
    const ImportFile file = ReadImport(Format::kAaf, c.text);
    EXPECT_TRUE(file.records.empty()) << c.text;
    ASSERT_EQ(file.unreadable.size(), 1u) << c.text;
    EXPECT_EQ(file.unreadable[0], c.expected) << c.text;
  }
}

// A damaged record costs only itself: the records around it are read.
TEST(AafReading, TheRecordsAroundADamagedOneAreRead) {
  const ImportFile file = ReadImport(Format::kAaf,
                                     "\xEF\xBB\xBF#A93:A,*,m,1.1.2000,12:00,X,*\n#B93:*,10n00,10e00,1he00,0\n"
                                     "#A93:B,*,m,1.1.2000,12:00\n"
                                     "#A93:C,*,f,2.1.2000,12:00,Y,*\n#B93:*,10s00,10w00,1hw00,0\n");
  ASSERT_EQ(file.records.size(), 2u);
  EXPECT_EQ(file.records[0].person, "A");
  EXPECT_EQ(file.records[1].person, "C");
  EXPECT_EQ(file.records[1].line, 4);
  ASSERT_EQ(file.unreadable.size(), 1u);
  EXPECT_EQ(file.unreadable[0].line, 3);
}

archive::ChartRecord Chart() {
  archive::ChartRecord r;
  r.person = "Иванов Пётр Сергеевич";
  r.sex = 1;
  r.birth_year = 1985;
  r.birth_month = 7;
  r.birth_day = 15;
  r.clock_hhmm = 10.30f;
  r.place = "СОЧИ";
  r.latitude = 43.6f;
  r.longitude = 39.75f;
  r.greenwich_difference = 4;
  r.jd = 2446261.7708333335;
  return r;
}

TEST(AafWriting, ARecordPairAChart) {
  archive::ChartRecord west = Chart();
  west.person = "Louie, Kate";
  west.sex = 2;
  west.birth_year = 1994;
  west.birth_month = 1;
  west.birth_day = 6;
  west.clock_hhmm = 11.47f;
  west.place = "Mountain View";
  west.source_country = "CA (US)";
  west.latitude = 37.3833333f;
  west.longitude = -122.0833333f;
  west.greenwich_difference = -8;
  west.jd = 2449359.3243055556;
  west.zone_name = "America/Los_Angeles";
  archive::ChartRecord unknown = Chart();
  unknown.person = "";
  unknown.sex = 0;
  unknown.birth_time_mode = 1;
  unknown.place = "";
  unknown.latitude = -33.8666667f;
  unknown.greenwich_difference = 5.5f;
  archive::ChartRecord moment = Chart();
  moment.clock_hhmm = 10.3048f;  // 10 h 30.48 min: 28.8 s
  EXPECT_EQ(ExportDocument(Format::kAaf, {Chart(), west, unknown, moment}),
            "#A93:Иванов,Пётр Сергеевич,m,15.7.1985,10:30,СОЧИ,*\r\n"
            "#B93:2446261.770833,43n36,39e45,4he00,0\r\n"
            "#A93:Louie;,Kate,f,6.1.1994,11:47,Mountain View,CA (US)\r\n"
            "#B93:2449359.324306,37n23,122w05,8hw00,0\r\n"
            "#ZNAM:America/Los_Angeles\r\n"
            "#A93:*,*,*,15.7.1985,*,*,*\r\n"
            "#B93:2446261.770833,33s52,39e45,5he30,0\r\n"
            "#A93:Иванов,Пётр Сергеевич,m,15.7.1985,10:30:29,СОЧИ,*\r\n"
            "#B93:2446261.770833,43n36,39e45,4he00,0\r\n");
}

// What is written reads back as the same birth.
TEST(AafWriting, WhatIsWrittenReadsBack) {
  const ImportFile file = ReadImport(Format::kAaf, ExportDocument(Format::kAaf, {Chart()}));
  ASSERT_EQ(file.records.size(), 1u);
  EXPECT_EQ(file.records[0], Expected(1, "Иванов Пётр Сергеевич", 1, 1985, 7, 15, "10.30", "43.36", "39.45",
                                      {"4", 0}, "СОЧИ", ""));
}

TEST(FormatOfName, ByTheEndingInEitherCase) {
  EXPECT_EQ(FormatOfName("clients.aaf"), Format::kAaf);
  EXPECT_EQ(FormatOfName("a.b/Charts.CSV"), Format::kCsv);
  EXPECT_EQ(FormatOfName("-.json"), Format::kJson);
  EXPECT_EQ(FormatOfName("charts.txt"), std::nullopt);
  EXPECT_EQ(FormatOfName("csv"), std::nullopt);
  EXPECT_EQ(FormatOfName("dir.csv/charts"), std::nullopt);
}

}  // namespace
}  // namespace orvel::exchange
