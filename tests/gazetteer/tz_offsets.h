// tzdata's offsets as Python's zoneinfo gives them (tz_offsets.py): the
// yardstick of the gazetteer's clock tests, read independently of libcctz.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace orvel::gazetteer {

// Offsets in hours, one per query line of tz_offsets.py, in order.
inline std::vector<float> OffsetsFromPython(const std::vector<std::string>& queries) {
  char path[] = "/tmp/orvel-tz-queries-XXXXXX";
  const int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  close(fd);
  {
    std::ofstream out(path);
    for (const std::string& q : queries) out << q << "\n";
  }
  const std::string command = std::string("/usr/bin/python3 '") + TZ_OFFSETS_SCRIPT + "' < " + path;
  std::vector<float> offsets;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    for (long seconds = 0; std::fscanf(pipe, "%ld", &seconds) == 1;) offsets.push_back(static_cast<float>(seconds / 3600.0));
    EXPECT_EQ(pclose(pipe), 0);
  }
  std::remove(path);
  return offsets;
}

}  // namespace orvel::gazetteer
