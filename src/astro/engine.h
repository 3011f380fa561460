// Which ephemeris computes a chart: the classic series of astro/, or the
// precise engine over libswe with its ephemeris files (the module sky/).
// One type for the chart state, the program and the archive's records.
#pragma once

#include <cstdint>

namespace orvel {

enum class Ephemeris : uint8_t {
  kClassic,  // the program's own series
  kPrecise,  // libswe with its ephemeris files
};

// Their names in the settings file, on the command line and in the archive.
inline constexpr const char* kEphemerisNames[] = {"classic", "precise"};

}  // namespace orvel
