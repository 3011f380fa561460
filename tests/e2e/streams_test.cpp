// Standard input and output that are not what a session expects: closed,
// full, a closed pipe, a directory, a line without end. Each ends the
// program cleanly with the stream and the reason named, or goes on with
// nothing mixed into the report files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "session.h"
#include "text/cp866.h"

namespace {

constexpr const char* kClock = "2026-01-10 09:09:09";
// A whole chart of the sample record "1", the still wheel, the end.
constexpr const char* kChart = "\n1\n\n1\n1\n\n0\n";

orvel::e2e::Session RunWith(const std::string& streams, const std::string& input = kChart,
                        const std::string& before = "") {
  orvel::e2e::SessionSetup setup;
  setup.input = input;
  setup.clock = kClock;
  setup.streams = streams;
  setup.before = before;
  return orvel::e2e::RunSession(setup);
}

TEST(Streams, AClosedStandardOutputNeverLandsInAReportFile) {
  // Without faketime, whose library would take the free descriptor first.
  orvel::e2e::SessionSetup setup;
  setup.input = kChart;
  setup.streams = "< input.txt >&-";
  const auto run = orvel::e2e::RunSession(setup);
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string report = run.Read("0KM.PRN");
  EXPECT_NE(report.find(orvel::cp866::FromUtf8("ГОРОСКОП СОСТАВЛЕН")), std::string::npos);
  EXPECT_EQ(report.find(orvel::cp866::FromUtf8("СОВМЕЩЕНИЕ")), std::string::npos) << "the screen went into 0KM.PRN";
  EXPECT_EQ(report.find("\xD0"), std::string::npos) << "UTF-8 in a CP866 file";
}

TEST(Streams, AFullOrClosedStandardOutputEndsTheProgramNamingIt) {
  const auto full = RunWith("< input.txt > /dev/full");
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "orvel: standard output: No space left on device\n");

  // A pipe nobody reads any more.
  int pipe_ends[2];
  ASSERT_EQ(pipe(pipe_ends), 0);
  close(pipe_ends[0]);
  const auto broken = RunWith("< input.txt >&" + std::to_string(pipe_ends[1]));
  close(pipe_ends[1]);
  EXPECT_EQ(broken.status, 1);
  EXPECT_EQ(broken.err, "orvel: standard output: Broken pipe\n");
}

TEST(Streams, AStandardInputThatCannotBeReadIsNamed) {
  const auto run = RunWith("< . > out.txt");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "orvel: standard input: Is a directory\n");
  // The transcript's last line is ended.
  ASSERT_FALSE(run.out.empty());
  EXPECT_EQ(run.out.back(), '\n');
}

TEST(Streams, AnAnswerIsBoundedWhateverTheLineHolds) {
  // A name of 64 MB: the answer keeps its first 4096 bytes, read in one pass.
  const auto run = RunWith("< input.txt > out.txt", "", "{ printf '\\n1\\n\\n'; head -c 67108864 /dev/zero | tr '\\0' 'N'; "
                                         "printf '\\n1985\\n7\\n15\\n10.30\\n\\n1\\n\\n0\\n'; } > input.txt");
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string log = run.Read("AAA/QX.S");
  EXPECT_NE(log.find(std::string(4096, 'N')), std::string::npos);
  EXPECT_EQ(log.find(std::string(4097, 'N')), std::string::npos);
#if !ORVEL_SANITIZED  // the sanitizers' shadow memory does not fit under a limit of address space
  // A line that never ends, with 64 MB of address space: nothing grows, and
  // the program ends once the line is beyond any answer's length.
  const auto endless = RunWith("< /dev/zero > out.txt", "", "ulimit -v 65536");
  EXPECT_EQ(endless.status, 1);
  EXPECT_EQ(endless.err, "orvel: standard input: a line longer than 256 MiB\n");
#endif
}

}  // namespace
