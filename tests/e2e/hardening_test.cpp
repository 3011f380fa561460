// Hostile input and a hostile working directory, one row each: the built
// orvel must end (a two-minute limit stops a hang), say why when it fails,
// and leave no forged, half or garbled line in its files or on the screen.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "console/png_file.h"
#include "grid_text.h"
#include "session.h"

namespace {

namespace fs = std::filesystem;

// Control bytes of a report file other than its CR LF line ends.
std::string StrayControls(const std::string& bytes) {
  std::string found;
  // A CR is skipped together with the LF right after it; a CR or LF on its own falls through to
  // the control test and is reported, so "a\rb\r\n" yields one entry.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Without the cast, bytes from 0x80 up could be negative where char is signed and would pass
    // for control bytes.
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      ++i;
    } else if (c < 0x20 || c == 0x7F) {
      // to_string writes the code in decimal: an ESC byte, 0x1B, shows as \x27.
      found += "\\x" + std::to_string(c);
    }
  }
  return found;
}

// The search resumes one byte after each hit, so overlapping matches count too: "aa" is found
// twice in "aaa".
int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Under a limit of 8 * 512 = 4096 bytes this leaves room for 26 more. The blank line that opens a
// report fits with its 2 bytes; the heading after it does not fit in the remaining 24 and is cut
// back, so the rows expect exactly this text plus one CR LF. It ends in CR LF itself so that no
// missing line end has to be supplied first.
const std::string k4096Minus26 = std::string(4068, 'x') + "\r\n";  // 4070 bytes

// One session and what it must come to. An input that stops in mid-dialogue is deliberate: such
// rows expect status 1, mostly with the end-of-input message.
struct Row {
  const char* name;
  const char* defect;
  std::string input;
  // Fills the working directory before the run; may be empty. A failed ASSERT inside it leaves
  // only the lambda.
  std::function<void(const fs::path&)> prepare;
  const char* before;  // a shell command before orvel starts (a limit)
  int status;
  // Looked for as a part of standard error, so an empty one does not demand silence.
  std::string message;  // on standard error, when not empty
  std::function<void(const orvel::e2e::Session&)> check;
};

const Row kRows[] = {
    {"GreenwichDifference1e15", "a Greenwich difference of 1e15 hours is asked again, not computed for ever",
     "\n1\n\nИванов\n1985\n1\n15\n12\n1\n103\n51.31\n-0.07\n1e15\n-3e9\n\n1\n\n0\n", {}, "", 0, "",
     [](const orvel::e2e::Session& s) {
       // Asked once for 1e15, once for -3e9 and once for the empty line that is accepted.
       EXPECT_EQ(Count(s.out, "Разница с Гринвичем:"), 3);
       EXPECT_EQ(s.out.find("nan"), std::string::npos);
       EXPECT_EQ(s.out.find("inf"), std::string::npos);
     }},
    {"PlusMinusFive", "\"+-5\" is no number: the year is asked again",
     "\n1\n\nИванов\n+-5\n1985\n1\n15\n12\n\n1\n\n0\n", {}, "", 0, "",
     [](const orvel::e2e::Session& s) {
       EXPECT_NE(s.out.find("Гoд   +-5\nГoд   1985\n"), std::string::npos) << s.out;
       EXPECT_NE(s.Read("0KM.PRN").find(" 15  1  1985 "), std::string::npos);
     }},
    {"ControlBytesInAName", "control bytes and an overlong line feed in a name split no record and reach no terminal",
     std::string("\n1\n\nИв\rан") + '\0' + "ов\x1B[2J\xC0\x8AX\n1985\n1\n15\n12\n\n1\n\n0\n", {}, "", 0, "",
     [](const orvel::e2e::Session& s) {
       // CR, NUL and ESC each become one question mark on the screen, and the two bytes C0 8A, an
       // overlong form of line feed, become two. One CR LF in the log means one record;
       // StrayControls catches a bare CR or LF that this count would miss.
       const std::string log = s.Read("AAA/QX.S");
       EXPECT_EQ(Count(log, "\r\n"), 1) << log;
       EXPECT_EQ(StrayControls(log), "");
       EXPECT_EQ(StrayControls(s.Read("0KM.PRN")), "");
       EXPECT_EQ(s.out.find('\x1B'), std::string::npos);
       EXPECT_NE(s.out.find("Ив?ан?ов?[2J??X"), std::string::npos);
     }},
    {"FifoAsReportFile", "a FIFO named 0KM.PRN is refused at once, not waited on",
     "\n1\n\nM\n", [](const fs::path& work) { ASSERT_EQ(mkfifo((work / "0KM.PRN").c_str(), 0600), 0); }, "", 1,
     "orvel: 0KM.PRN: not a regular file", {}},
    {"FullFileSystem", "a full file system leaves no half line: the line is cut back, the reason named",
     "\n1\n\nM\n",
     [](const fs::path& work) { std::ofstream(work / "0KM.PRN", std::ios::binary) << k4096Minus26; },
     // The file size limit (8 blocks of 512 bytes) with SIGXFSZ ignored: a
     // short write, then EFBIG, as on a disk that fills.
     "trap '' XFSZ; ulimit -f 8", 1,
     "orvel: 0KM.PRN: File too large",
     [](const orvel::e2e::Session& s) { EXPECT_EQ(s.Read("0KM.PRN"), k4096Minus26 + "\r\n"); }},
    {"FileSizeLimitWithItsSignal", "the file size limit with SIGXFSZ at its default: the line cut back, the file named",
     "\n1\n\nM\n",
     [](const fs::path& work) { std::ofstream(work / "0KM.PRN", std::ios::binary) << k4096Minus26; },
     "ulimit -f 8", 1, "orvel: 0KM.PRN: File too large",
     [](const orvel::e2e::Session& s) { EXPECT_EQ(s.Read("0KM.PRN"), k4096Minus26 + "\r\n"); }},
    {"CutOffLastLines", "a log and a report whose last line a killed run cut off: the next record on a line of its own",
     "\n1\n\nM\n",
     [](const fs::path& work) {
       // Neither seeded text ends in a line end, which is what a write cut short leaves behind.
       std::ofstream(work / "AAA" / "QX.S", std::ios::binary) << "06-15-2026 10:30:00           half";
       std::ofstream(work / "0KM.PRN", std::ios::binary) << "\r\n  half a head";
     },
     "", 1, "orvel: standard input: end of input",
     [](const orvel::e2e::Session& s) {
       // The half line is closed with CR LF before the new record, hence two line ends in the log.
       // The new record's time is the clock set in the test body, so the two must change together.
       // In the report the first CR LF closes the half heading and the second is the blank line
       // before the new one.
       const std::string log = s.Read("AAA/QX.S");
       EXPECT_EQ(log.rfind("06-15-2026 10:30:00           half\r\n06-15-2026 10:30:00 ", 0), 0u) << log;
       EXPECT_EQ(Count(log, "\r\n"), 2);
       EXPECT_EQ(s.Read("0KM.PRN").rfind("\r\n  half a head\r\n\r\nORVEL", 0), 0u);
     }},
    {"ScreensInTheWay", "an earlier screen, a FIFO, links and a directory in the screens' places: kept, skipped, not followed",
     "\n1\n\nИванов\n1985\n1\n15\n12\n\n1\n\n0\n",
     [](const fs::path& work) {
       // Each of the first five names is taken in a different way, so the run's two screens land
       // on 6 and 7. Link 3 dangles: writing through it would create elsewhere.png. Link 4 points
       // to a real file, which writing through it would overwrite.
       std::ofstream(work / "screen-0001.png") << "an earlier screen";
       ASSERT_EQ(mkfifo((work / "screen-0002.png").c_str(), 0600), 0);
       fs::create_symlink("elsewhere.png", work / "screen-0003.png");
       std::ofstream(work / "kept.txt") << "kept";
       fs::create_symlink("kept.txt", work / "screen-0004.png");
       fs::create_directory(work / "screen-0005.png");
     },
     "", 0, "orvel: graphics screen in screen-0006.png\norvel: graphics screen in screen-0007.png\n",
     [](const orvel::e2e::Session& s) {
       EXPECT_EQ(s.Read("screen-0001.png"), "an earlier screen");
       // The FIFO is checked by its status alone; opening it to read could block with no writer.
       EXPECT_TRUE(fs::is_fifo(fs::symlink_status(s.work / "screen-0002.png")));
       EXPECT_FALSE(fs::exists(s.work / "elsewhere.png"));
       EXPECT_EQ(s.Read("kept.txt"), "kept");
       EXPECT_EQ(orvel::console::ReadIndexedPng((s.work / "screen-0007.png").string()).width, 640);
     }},
    {"ScreenPastTheSizeLimit", "a screen that the file size limit cuts short: the reason named, no part of it left",
     "\n1\n\nИванов\n1985\n1\n15\n12\n\n1\n\n0\n", {}, "ulimit -f 8", 1,
     "orvel: screen-0001.png: File too large",
     [](const orvel::e2e::Session& s) {
       // The whole directory is searched, not just screen-0001.png, so a partial picture under
       // another number is found too.
       for (const auto& entry : fs::directory_iterator(s.work))
         EXPECT_NE(entry.path().extension(), ".png") << entry.path();
     }},
    {"ChartType1Motion", "chart type 1 typed at the first prompt: its motion run has no steps, not endless ones",
     "1\n\n\n1\n\n\n2\n\n", {}, "", 1, "orvel: standard input: end of input", {}},
    {"ChartType1Tables", "chart type 1 typed at the first prompt: its wheel's tables show numbers, not nan or inf",
     "1\n\n\n1\n\n\n0\n", {}, "", 0, "",
     [](const orvel::e2e::Session& s) {
       // The tables are drawn as pixels and do not appear in the transcript, so the text is read
       // back from the picture, row by row over 80 columns.
       const auto screen = orvel::console::ReadIndexedPng((s.work / "screen-0001.png").string());
       for (int row = 1; row <= 30; ++row) {
         const std::string text = orvel::testing::GridText(screen, row, 1, 80);
         EXPECT_EQ(text.find("nan"), std::string::npos) << row << ": " << text;
         EXPECT_EQ(text.find("inf"), std::string::npos) << row << ": " << text;
       }
     }},
};

class Hardening : public ::testing::TestWithParam<Row> {};

TEST_P(Hardening, EndsAndKeepsItsFilesSound) {
  const Row& row = GetParam();
  // Adds the row's description to every failure below, including those raised inside its check.
  SCOPED_TRACE(row.defect);
  orvel::e2e::SessionSetup setup;
  setup.input = row.input;
  setup.clock = "2026-06-15 10:30:00";
  setup.prepare = row.prepare;
  setup.before = row.before;
  const orvel::e2e::Session s = orvel::e2e::RunSession(setup);
  // Status 124 means the time limit ended the run. The test stops here, since files of an
  // interrupted run would only add misleading failures.
  ASSERT_NE(s.status, 124) << "stopped after two minutes";
  EXPECT_EQ(s.status, row.status) << s.err;
  if (!row.message.empty()) {
    EXPECT_NE(s.err.find(row.message), std::string::npos) << s.err;
  }
  // Calling an empty std::function throws, so rows without a check are passed over.
  if (row.check) row.check(s);
}

// Row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Rows, Hardening, ::testing::ValuesIn(kRows), [](const auto& info) { return std::string(info.param.name); });

}  // namespace
