// The world atlas: GeoNames towns with their zones, searched by name, and
// the zone of any point from the time-zone boundaries. Two files made by
// data/make_atlas.py and installed in share/orvel (towns.dat, zones.dat),
// read in place (mapped, nothing parsed at opening), so that a search or a
// lookup in a fresh process costs a few pages of them.
//
// It is built as the module orvel-atlas.so, which the program opens with
// dlopen only when a search or a zone lookup is made; the tests link its
// code directly. Plain values in and out: UTF-8 text, decimal degrees.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvel::atlas {

struct Town {
  int64_t id = 0;             // GeoNames id
  std::string name;           // Russian where the catalogue has it, else the Latin name
  std::string latin_name;
  std::string region, country;  // in Russian where known, else in English
  std::string zone;           // IANA name; kAbkhazia for Abkhazia; empty at open sea
  double latitude = 0, longitude = 0;  // north and east positive
  int64_t population = 0;
  bool former_ussr = false;
  bool winter_1982 = false;   // a region of the February 1982 list (kept on summer time that winter)
  bool exact = false;         // the search text is the whole of one of its names
};

// The zone of Abkhazia, which the boundaries give to both Asia/Tbilisi and
// Europe/Moscow: not a zone of tzdata; its clock is the program's own.
inline constexpr std::string_view kAbkhazia = "Abkhazia";

// The most matches a search gives.
inline constexpr std::size_t kMatches = 20;

class Atlas {
 public:
  virtual ~Atlas() = default;
  // The towns one of whose names (Russian, Latin, former) begins with the
  // text, folded alike (any letter case, ё as е, Latin letters without
  // their diacritics, apostrophes left out, dashes as blanks; "?" stands for
  // any one letter, as a letter that code page 866 lacks arrives): those
  // whose name is the whole text first, then the largest first; at most
  // `limit`.
  virtual std::vector<Town> Search(std::string_view text_utf8, std::size_t limit) = 0;
  // The zone at a point: an IANA name, kAbkhazia, or at open sea the
  // nautical zone of the longitude (Etc/GMT-3 is three hours east).
  virtual std::string ZoneAt(double latitude, double longitude) = 0;
  // A text for a screen of code page 866: Latin letters with diacritics
  // written without them ("Zürich" is "Zurich"), the rest as it is.
  virtual std::string Plain(std::string_view text_utf8) = 0;
};

// Opens the two files; the zones file is read at the first ZoneAt, the
// towns file at the first Search. Raises std::runtime_error naming the file
// and the reason when one cannot be read or is not an atlas file.
std::unique_ptr<Atlas> OpenAtlas(const std::string& towns_path, const std::string& zones_path);

// The module's entry point: OpenAtlas under a name dlsym can find. Returns
// nullptr and says why instead of raising.
inline constexpr const char* kOpenAtlasSymbol = "orvel_open_atlas";
using OpenAtlasFunction = Atlas* (*)(const char* towns_path, const char* zones_path, std::string* why);

}  // namespace orvel::atlas

extern "C" __attribute__((visibility("default"))) orvel::atlas::Atlas* orvel_open_atlas(const char* towns_path,
                                                                                       const char* zones_path,
                                                                                       std::string* why);
