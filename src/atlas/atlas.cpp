// The atlas files read in place. Order of work: a file is mapped at its
// first use and its header and tables checked against its size (kept
// once whole; a file that is not is refused again at every use); a
// search folds the text with the towns file's own table of folds, finds the
// run of keys that begin with it by binary search and keeps the best of
// each town; a zone lookup walks the quadtree from the root with the same
// comparisons that made it.
#include "atlas/atlas.h"

#include <fcntl.h>
#include <libintl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>

namespace orvel::atlas {

namespace {

// A reason in the operator's language, from the program's catalogue of
// messages (this module is opened by the program, which has chosen it).
const char* Tr(const char* english) { return dgettext("orvel", english); }


// A file mapped read-only for the life of the atlas.
class MappedFile {
 public:
  explicit MappedFile(std::string path) : path_(std::move(path)) {}
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile() { Unmap(); }
  bool mapped() const { return data_ != nullptr; }
  void Unmap() {
    if (data_ != nullptr) munmap(const_cast<unsigned char*>(data_), size_);
    data_ = nullptr;
    size_ = 0;
  }
  void Map() {
    const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) Fail(std::strerror(errno));
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      close(fd);
      Fail(Tr("not a regular file"));
    }
    size_ = static_cast<std::size_t>(st.st_size);
    void* p = size_ == 0 ? MAP_FAILED : mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (p == MAP_FAILED) Fail(size_ == 0 ? Tr("empty file") : std::strerror(errno));
    data_ = static_cast<const unsigned char*>(p);
  }
  [[noreturn]] void Fail(const std::string& reason) const { throw std::runtime_error(path_ + ": " + reason); }
  std::size_t size() const { return size_; }
  uint32_t U32(std::size_t at) const {
    uint32_t v = 0;
    std::memcpy(&v, data_ + at, 4);
    return v;
  }
  uint16_t U16(std::size_t at) const {
    uint16_t v = 0;
    std::memcpy(&v, data_ + at, 2);
    return v;
  }
  int32_t I32(std::size_t at) const { return static_cast<int32_t>(U32(at)); }
  const char* Chars(std::size_t at) const { return reinterpret_cast<const char*>(data_ + at); }

 private:
  std::string path_;
  const unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
};

constexpr std::size_t kTownBytes = 36;
constexpr uint32_t kLeaf = 0x80000000u;
constexpr uint32_t kBottom = 0x40000000u;

// One UTF-8 sequence at `at` (a stray byte counts alone); its code point.
uint32_t NextCodePoint(std::string_view s, std::size_t& at) {
  const auto b = static_cast<unsigned char>(s[at]);
  std::size_t length = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
  if (at + length > s.size()) length = 1;
  uint32_t cp = length == 1 ? b : b & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto c = static_cast<unsigned char>(s[at + k]);
    if ((c & 0xC0) != 0x80) {
      length = 1;
      cp = b;
      break;
    }
    cp = (cp << 6) | (c & 0x3F);
  }
  at += length;
  return cp;
}

// Does `key` begin with `pattern`, "?" matching any one code point? With
// `whole`, the key must end there too.
bool Matches(std::string_view key, std::string_view pattern, bool whole) {
  std::size_t k = 0;
  for (std::size_t p = 0; p < pattern.size();) {
    if (k >= key.size()) return false;
    if (pattern[p] == '?') {
      NextCodePoint(key, k);
      ++p;
      continue;
    }
    if (key[k] != pattern[p]) return false;
    ++k;
    ++p;
  }
  return !whole || k == key.size();
}

class FileAtlas final : public Atlas {
 public:
  FileAtlas(const std::string& towns, const std::string& zones) : towns_(towns), zones_(zones) {}

  std::vector<Town> Search(std::string_view text, std::size_t limit) override {
    OpenTowns();
    const std::string query = Fold(text);
    std::vector<Town> found;
    if (query.empty()) return found;
    const std::string_view prefix = std::string_view(query).substr(0, query.find('?'));
    // The run of keys that begin with the prefix.
    std::size_t lo = 0, hi = keys_;
    while (lo < hi) {
      const std::size_t mid = (lo + hi) / 2;
      if (Key(mid).substr(0, prefix.size()) < prefix) lo = mid + 1; else hi = mid;
    }
    std::map<uint32_t, bool> best;  // town -> exact
    for (std::size_t k = lo; k < keys_; ++k) {
      const std::string_view key = Key(k);
      if (key.substr(0, prefix.size()) != prefix) break;
      if (!Matches(key, query, false)) continue;
      const uint32_t town = towns_.U32(key_table_ + k * 8 + 4);
      if (town >= town_count_) continue;
      best[town] = best[town] || Matches(key, query, true);
    }
    std::vector<std::pair<uint32_t, bool>> order(best.begin(), best.end());
    const auto before = [&](const std::pair<uint32_t, bool>& a, const std::pair<uint32_t, bool>& b) {
      if (a.second != b.second) return a.second;
      const uint32_t pa = Population(a.first), pb = Population(b.first);
      if (pa != pb) return pa > pb;
      return a.first < b.first;
    };
    const std::size_t n = std::min(limit, order.size());
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n), order.end(), before);
    for (std::size_t i = 0; i < n; ++i) {
      found.push_back(TownAt(order[i].first));
      found.back().exact = order[i].second;
    }
    return found;
  }

  std::string ZoneAt(double lat, double lon) override {
    OpenZones();
    if (!(lat >= -90 && lat <= 90 && lon >= -180 && lon <= 180)) return "";
    const double original_lon = lon;
    lat = std::clamp(lat, -89.9999, 89.9999);
    lon = std::clamp(lon, -179.9999, 179.9999);
    double top = 89.9999, bottom = -89.9999, left = -179.9999, right = 179.9999;
    double mid_lat = 0, mid_lon = 0;
    uint32_t node = 0;
    for (int depth = 0; depth < 64; ++depth) {
      int child = 0;
      if (lat >= mid_lat && lon >= mid_lon) {
        child = 0;
        bottom = mid_lat;
        left = mid_lon;
      } else if (lat >= mid_lat) {
        child = 1;
        bottom = mid_lat;
        right = mid_lon;
      } else if (lon < mid_lon) {
        child = 2;
        top = mid_lat;
        right = mid_lon;
      } else {
        child = 3;
        top = mid_lat;
        left = mid_lon;
      }
      const uint32_t entry = zones_.U32(inner_table_ + (node * 4 + static_cast<uint32_t>(child)) * 4);
      mid_lat = (top + bottom) / 2;
      mid_lon = (left + right) / 2;
      uint32_t zone = 0;
      if (entry & kLeaf) {
        zone = entry & ~kLeaf;
      } else if (entry & kBottom) {
        const uint32_t bottom_node = entry & ~kBottom;
        if (bottom_node >= bottom_count_) break;
        int k = 3;
        if (lat >= mid_lat && lon >= mid_lon) k = 0;
        else if (lat >= mid_lat) k = 1;
        else if (lon < mid_lon) k = 2;
        zone = zones_.U16(bottom_table_ + (bottom_node * 4 + static_cast<uint32_t>(k)) * 2);
      } else {
        if (entry >= inner_count_) break;
        node = entry;
        continue;
      }
      if (zone >= zone_names_.size()) break;
      return zone == 0 ? SeaZone(original_lon) : std::string(zone_names_[zone]);
    }
    zones_.Fail(Tr("the tree of zones is damaged"));
  }

  std::string Plain(std::string_view text) override {
    OpenTowns();
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t from = at;
      const uint32_t cp = NextCodePoint(text, at);
      const bool latin = cp >= 0xC0 && cp < 0x2B0 && cp != 0xD7 && cp != 0xF7;
      std::string folded = latin ? FoldOf(cp) : std::string();
      if (!latin || folded.empty() || static_cast<unsigned char>(folded[0]) >= 0x80) {
        out.append(text.substr(from, at - from));
        continue;
      }
      // Capitals: Latin-1's below U+00DF, Latin Extended-A's even code
      // points (odd from U+0139 to U+0148 and from U+0179 on).
      const bool odd_capitals = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
      const bool capital = cp < 0xDF || (cp >= 0x100 && cp < 0x180 && ((cp % 2 == 1) == odd_capitals));
      if (capital) folded[0] = static_cast<char>(folded[0] >= 'a' && folded[0] <= 'z' ? folded[0] - 32 : folded[0]);
      out += folded;
    }
    return out;
  }

 private:
  // The nautical zone of a longitude at open sea (15 degrees each, the
  // 180th meridian Etc/GMT+12 as geo-tz has it at its western edge).
  static std::string SeaZone(double lon) {
    const int hours = std::clamp(static_cast<int>(std::floor((lon + 7.5) / 15)), -12, 12);
    if (hours == 0) return "Etc/GMT";
    return std::string("Etc/GMT") + (hours > 0 ? "-" : "+") + std::to_string(std::abs(hours));
  }

  void OpenTowns() {
    if (towns_.mapped()) return;
    towns_.Map();
    try {
      CheckTowns();
    } catch (...) {
      towns_.Unmap();
      throw;
    }
  }

  void OpenZones() {
    if (zones_.mapped()) return;
    zones_.Map();
    try {
      CheckZones();
    } catch (...) {
      zones_.Unmap();
      zone_names_.clear();
      throw;
    }
  }

  void CheckTowns() {
    if (towns_.size() < 28 || std::memcmp(towns_.Chars(0), "ORVT", 4) != 0 || towns_.U32(4) != 1)
      towns_.Fail(Tr("not an atlas file of towns of this version"));
    town_count_ = towns_.U32(8);
    keys_ = towns_.U32(12);
    const std::size_t zones = towns_.U32(16), folds = towns_.U32(20), text = towns_.U32(24);
    key_table_ = 28 + kTownBytes * town_count_;
    zone_table_ = key_table_ + 8 * keys_;
    fold_table_ = zone_table_ + 4 * zones;
    text_ = fold_table_ + 8 * folds;
    fold_count_ = folds;
    zone_count_ = zones;
    text_size_ = text;
    if (text_ + text_size_ != towns_.size() || text_size_ == 0 || towns_.Chars(text_ + text_size_ - 1)[0] != '\0')
      towns_.Fail(Tr("damaged (its tables do not add up to its size)"));
  }

  void CheckZones() {
    if (zones_.size() < 24 || std::memcmp(zones_.Chars(0), "ORVZ", 4) != 0 || zones_.U32(4) != 1)
      zones_.Fail(Tr("not an atlas file of zones of this version"));
    inner_count_ = zones_.U32(8);
    bottom_count_ = zones_.U32(12);
    const std::size_t zone_count = zones_.U32(16), names = zones_.U32(20);
    inner_table_ = 24;
    bottom_table_ = inner_table_ + 16 * static_cast<std::size_t>(inner_count_);
    const std::size_t names_at = bottom_table_ + 8 * static_cast<std::size_t>(bottom_count_);
    if (inner_count_ == 0 || names_at + names != zones_.size() || names == 0 ||
        zones_.Chars(zones_.size() - 1)[0] != '\0')
      zones_.Fail(Tr("damaged (its tables do not add up to its size)"));
    for (std::size_t at = names_at; at < zones_.size() && zone_names_.size() < zone_count;) {
      const std::string_view name(zones_.Chars(at));
      zone_names_.push_back(name);
      at += name.size() + 1;
    }
    if (zone_names_.size() != zone_count) zones_.Fail(Tr("damaged (its zone names are missing)"));
  }

  std::string_view Text(uint32_t offset) const {
    if (offset >= text_size_) towns_.Fail(Tr("damaged (a name outside its text)"));
    return towns_.Chars(text_ + offset);
  }
  std::string_view Key(std::size_t k) const { return Text(towns_.U32(key_table_ + k * 8)); }
  uint32_t Population(uint32_t town) const { return towns_.U32(28 + town * kTownBytes + 12); }

  Town TownAt(uint32_t i) const {
    const std::size_t at = 28 + i * kTownBytes;
    Town t;
    t.id = towns_.U32(at);
    t.latitude = towns_.I32(at + 4) / 1e5;
    t.longitude = towns_.I32(at + 8) / 1e5;
    t.population = towns_.U32(at + 12);
    const uint16_t zone = towns_.U16(at + 16), flags = towns_.U16(at + 18);
    if (zone < zone_count_) t.zone = std::string(Text(towns_.U32(zone_table_ + zone * 4)));
    t.former_ussr = (flags & 1) != 0;
    t.winter_1982 = (flags & 2) != 0;
    t.latin_name = std::string(Text(towns_.U32(at + 24)));
    const uint32_t ru = towns_.U32(at + 20);
    t.name = ru != 0 ? std::string(Text(ru)) : t.latin_name;
    t.region = std::string(Text(towns_.U32(at + 28)));
    t.country = std::string(Text(towns_.U32(at + 32)));
    return t;
  }

  // What one code point above ASCII folds to, from the file's table; the
  // code point itself when the table has none.
  std::string FoldOf(uint32_t cp) const {
    std::size_t lo = 0, hi = fold_count_;
    while (lo < hi) {
      const std::size_t mid = (lo + hi) / 2;
      const uint32_t at = towns_.U32(fold_table_ + mid * 8);
      if (at == cp) return std::string(Text(towns_.U32(fold_table_ + mid * 8 + 4)));
      if (at < cp) lo = mid + 1; else hi = mid;
    }
    std::string out;
    if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (cp & 0x3F));
    return out;
  }

  // As data/make_atlas.py folds the names: lower case, no diacritics, no
  // apostrophes, dashes and dots as blanks, one blank between words.
  std::string Fold(std::string_view text) const {
    std::string folded;
    for (std::size_t at = 0; at < text.size();) {
      const uint32_t cp = NextCodePoint(text, at);
      if (cp >= 0x80) {
        folded += FoldOf(cp);
      } else if (cp == '\'' || cp == '`') {
      } else if (cp == ' ' || cp == '-' || cp == '_' || cp == '.' || (cp >= 9 && cp <= 13)) {
        folded += ' ';
      } else {
        folded += static_cast<char>(cp >= 'A' && cp <= 'Z' ? cp + 32 : cp);
      }
    }
    std::string out;
    for (const char c : folded) {
      if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
      out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  }

  MappedFile towns_, zones_;
  std::size_t town_count_ = 0, keys_ = 0, key_table_ = 0, zone_table_ = 0, fold_table_ = 0, text_ = 0;
  std::size_t fold_count_ = 0, zone_count_ = 0, text_size_ = 0;
  uint32_t inner_count_ = 0, bottom_count_ = 0;
  std::size_t inner_table_ = 0, bottom_table_ = 0;
  std::vector<std::string_view> zone_names_;
};

}  // namespace

std::unique_ptr<Atlas> OpenAtlas(const std::string& towns_path, const std::string& zones_path) {
  return std::make_unique<FileAtlas>(towns_path, zones_path);
}

}  // namespace orvel::atlas

orvel::atlas::Atlas* orvel_open_atlas(const char* towns_path, const char* zones_path, std::string* why) {
  try {
    return orvel::atlas::OpenAtlas(towns_path, zones_path).release();
  } catch (const std::exception& e) {
    *why = e.what();
    return nullptr;
  }
}
