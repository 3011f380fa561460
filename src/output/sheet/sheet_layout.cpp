// The pure part of the sheet: arcs and coordinates in degrees and minutes,
// the paper colours, and where every mark and line of the wheel stands, so
// that no two marks cover each other and no line runs through a mark.
//
// The wheel from the outside in: the zodiac band (the sign symbols between
// the sign boundaries, the dotted ring at its inner edge), the cusp labels,
// the point symbols with their motion marks just outside them (a
// combination: the second chart's, the dotted circle, the first chart's),
// the dots of the true positions with the leaders from them to the
// symbols, the degree scale, the circle of the aspect lines. The radii of
// the rings come from the sizes of the marks, so that the bands never
// reach into each other.
#include "output/sheet/sheet_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <numeric>

namespace orvel::sheet {

namespace {

constexpr double kPi = 3.14159265358979323846;

double Radians(double degrees) { return degrees * kPi / 180; }
double Degrees(double radians) { return radians * 180 / kPi; }

// A longitude brought into 0 <= x < 360.
double OnCircle(double x) {
  x = std::fmod(x, 360.0);
  if (x < 0) x += 360;
  return x >= 360 ? 0 : x;
}

// --- Items on a ring -------------------------------------------------------

// A run of items on the unrolled circle packed edge to edge about the mean
// of their wanted places: members in increasing order, each at the group's
// start plus its offset.
struct Group {
  std::vector<std::size_t> members;  // positions in the unrolled order
  std::vector<double> offsets;       // of each member from the first
  std::vector<double> half;          // the members' half widths
  double sum = 0;                    // of wanted place minus offset, over the members
  double Start() const { return sum / static_cast<double>(members.size()); }
  double LeftEdge() const { return Start() - half.front(); }
  double RightEdge() const { return Start() + offsets.back() + half.back(); }
  // Takes the group after this one, its wanted places shifted by `shift`.
  void Take(const Group& after, const std::vector<double>& wanted, double shift) {
    const double base = offsets.back() + half.back() + after.half.front();
    for (std::size_t k = 0; k < after.members.size(); ++k) {
      members.push_back(after.members[k]);
      offsets.push_back(base + after.offsets[k]);
      half.push_back(after.half[k]);
      sum += wanted[after.members[k]] + shift - offsets.back();
    }
  }
};

// Items in increasing order of their wanted places `wanted` (unrolled,
// within one turn), half widths `half`: the places nearest the wanted ones
// with every two neighbours reaching no further than each other's edge.
// Around the whole circle (`circle`), the last group also keeps clear of the
// first one a turn on; otherwise the places lie within [lo, hi], which must
// hold them all.
std::vector<double> Pack(const std::vector<double>& wanted, const std::vector<double>& half, bool circle, double lo,
                         double hi) {
  const std::size_t n = wanted.size();
  if (n == 0) return {};
  std::vector<Group> groups;
  const auto merge_back = [&] {
    while (groups.size() > 1 && groups.back().LeftEdge() < groups[groups.size() - 2].RightEdge() - 1e-9) {
      Group last = groups.back();
      groups.pop_back();
      groups.back().Take(last, wanted, 0);
    }
  };
  for (std::size_t m = 0; m < n; ++m) {
    groups.push_back({{m}, {0}, {half[m]}, wanted[m]});
    merge_back();
  }
  // The first group a turn on comes after the last when they meet.
  while (circle && groups.size() > 1 && groups.front().LeftEdge() + 360 < groups.back().RightEdge() - 1e-9) {
    const Group first = groups.front();
    groups.erase(groups.begin());
    groups.back().Take(first, wanted, 360);
    merge_back();
  }
  std::vector<double> placed(n);
  if (circle) {
    for (const Group& g : groups)
      for (std::size_t k = 0; k < g.members.size(); ++k) placed[g.members[k]] = g.Start() + g.offsets[k];
    return placed;
  }
  // Between walls: each item's place less its offset from the first item
  // packed edge to edge (which never decreases from item to item) held to
  // what keeps the first and the last item within the walls.
  std::vector<double> offset(n, 0);
  for (std::size_t m = 1; m < n; ++m) offset[m] = offset[m - 1] + half[m - 1] + half[m];
  const double lowest = lo + half.front(), highest = hi - half.back() - offset.back();
  for (const Group& g : groups) {
    const double y = std::clamp(g.Start() - offset[g.members.front()], lowest, std::max(lowest, highest));
    for (const std::size_t m : g.members) placed[m] = y + offset[m];
  }
  return placed;
}

// The items around the whole circle, without walls.
std::vector<double> PlaceAroundCircle(const std::vector<RingItem>& items) {
  const std::size_t n = items.size();
  if (n == 0) return {};
  std::vector<double> half(n);
  double total = 0;
  for (std::size_t i = 0; i < n; ++i) total += 2 * items[i].half_width;
  const double scale = total > 360 ? 360 / total : 1;
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return OnCircle(items[a].angle) < OnCircle(items[b].angle); });
  // The circle is cut at the widest gap between neighbouring items, where
  // no group is likely to reach across.
  std::size_t start = 0;
  double widest = -1;
  for (std::size_t k = 0; k < n; ++k) {
    const double here = OnCircle(items[order[k]].angle);
    const double next = OnCircle(items[order[(k + 1) % n]].angle) + (k + 1 == n ? 360 : 0);
    if (next - here > widest) {
      widest = next - here;
      start = (k + 1) % n;
    }
  }
  std::vector<double> wanted(n);
  for (std::size_t m = 0; m < n; ++m) {
    const RingItem& item = items[order[(start + m) % n]];
    wanted[m] = OnCircle(item.angle);
    if (m > 0 && wanted[m] < wanted[m - 1]) wanted[m] += 360;
    half[m] = item.half_width * scale;
  }
  const std::vector<double> packed = Pack(wanted, half, true, 0, 0);
  std::vector<double> placed(n);
  for (std::size_t m = 0; m < n; ++m) placed[order[(start + m) % n]] = OnCircle(packed[m]);
  return placed;
}

}  // namespace

std::string ArcText(double degrees) {
  const int minutes = static_cast<int>(std::nearbyint(std::fabs(degrees) * 60));
  char text[32];
  std::snprintf(text, sizeof text, "%d°%02d′", minutes / 60, minutes % 60);
  return text;
}

std::string CoordinateText(double degrees, const char* positive, const char* negative) {
  return ArcText(degrees) + " " + (degrees < 0 ? negative : positive);
}

std::string CutUtf8(const std::string& text, std::size_t bytes) {
  if (text.size() <= bytes) return text;
  // Back to the first byte of a character.
  while (bytes > 0 && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80) --bytes;
  return text.substr(0, bytes);
}

std::vector<double> FanOut(const std::vector<double>& longitudes, double gap_degrees) {
  const std::size_t n = longitudes.size();
  if (n == 0) return {};
  const double gap = std::min(gap_degrees, 360.0 / static_cast<double>(n));
  std::vector<RingItem> items;
  for (const double l : longitudes) items.push_back({l, gap / 2});
  return PlaceAroundCircle(items);
}

RingPlacement PlaceOnRing(const std::vector<RingItem>& items, const std::vector<double>& walls_given) {
  RingPlacement out;
  out.angles.assign(items.size(), 0);
  std::vector<double> walls;
  for (const double w : walls_given) walls.push_back(OnCircle(w));
  // Walls in increasing order, each with its place in the order given.
  std::vector<std::size_t> wall_order(walls.size());
  std::iota(wall_order.begin(), wall_order.end(), 0);
  std::stable_sort(wall_order.begin(), wall_order.end(), [&](std::size_t a, std::size_t b) { return walls[a] < walls[b]; });
  out.crossed.assign(walls.size(), false);
  std::vector<bool> standing(walls.size(), true);

  for (;;) {
    std::vector<std::size_t> up;  // the standing walls in increasing order
    for (const std::size_t w : wall_order)
      if (standing[w]) up.push_back(w);
    if (up.empty()) {
      out.angles = PlaceAroundCircle(items);
      return out;
    }
    // The rooms between neighbouring standing walls: room k from up[k] to
    // up[k + 1] (the last one a turn on), the items whose angles lie in it.
    const std::size_t rooms = up.size();
    std::vector<std::vector<std::size_t>> in_room(rooms);
    std::vector<double> from(rooms), to(rooms), need(rooms, 0);
    for (std::size_t k = 0; k < rooms; ++k) {
      from[k] = walls[up[k]];
      to[k] = k + 1 < rooms ? walls[up[k + 1]] : walls[up[0]] + 360;
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
      const double a = OnCircle(items[i].angle);
      std::size_t room = rooms - 1;  // before the first wall: the last room, a turn on
      for (std::size_t k = 0; k < rooms; ++k)
        if (a >= from[k] && (a < to[k] || k + 1 == rooms)) room = k;
      in_room[room].push_back(i);
      need[room] += 2 * items[i].half_width;
    }
    // The room most over its width gives way: the wall beside it with the
    // more room to spare beyond it is crossed.
    std::size_t worst = rooms;
    double worst_over = 1e-9;
    for (std::size_t k = 0; k < rooms; ++k) {
      const double over = need[k] - (to[k] - from[k]);
      if (over > worst_over) {
        worst_over = over;
        worst = k;
      }
    }
    if (worst < rooms) {
      if (rooms == 1) {
        standing[up[0]] = false;
        out.crossed[up[0]] = true;
        continue;
      }
      const std::size_t before = (worst + rooms - 1) % rooms, after = (worst + 1) % rooms;
      const double spare_before = (to[before] - from[before]) - need[before];
      const double spare_after = (to[after] - from[after]) - need[after];
      const std::size_t wall = spare_before >= spare_after ? up[worst] : up[(worst + 1) % rooms];
      standing[wall] = false;
      out.crossed[wall] = true;
      continue;
    }
    for (std::size_t k = 0; k < rooms; ++k) {
      std::vector<std::size_t>& members = in_room[k];
      const auto unrolled = [&](std::size_t i) {
        double a = OnCircle(items[i].angle);
        if (a < from[k]) a += 360;
        return a;
      };
      std::stable_sort(members.begin(), members.end(),
                       [&](std::size_t a, std::size_t b) { return unrolled(a) < unrolled(b); });
      std::vector<double> wanted, half;
      for (const std::size_t i : members) {
        wanted.push_back(unrolled(i));
        half.push_back(items[i].half_width);
      }
      const std::vector<double> placed = Pack(wanted, half, false, from[k], to[k]);
      for (std::size_t m = 0; m < members.size(); ++m) out.angles[members[m]] = OnCircle(placed[m]);
    }
    return out;
  }
}

Rgb PaperColour(int screen_colour) {
  // The screen's sixteen colours, those too light for white paper darkened
  // (each keeps at least three times the contrast of white); white, the
  // Moon's and Selena's colour on the black screen, is black on paper.
  static constexpr Rgb kPaper[16] = {
      {0, 0, 0},      {0, 0, 170},    {0, 128, 0},    {0, 128, 128}, {170, 0, 0},    {170, 0, 170},
      {170, 85, 0},   {140, 140, 140}, {70, 70, 70},  {40, 40, 220}, {0, 150, 0},    {0, 140, 160},
      {220, 40, 40},  {190, 40, 190}, {170, 130, 0}, {0, 0, 0},
  };
  return kPaper[screen_colour & 15];
}

bool BoxesOverlap(const Box& a, const Box& b) {
  return a.x0 < b.x1 - 1e-6 && b.x0 < a.x1 - 1e-6 && a.y0 < b.y1 - 1e-6 && b.y0 < a.y1 - 1e-6;
}

bool SegmentInBox(Xy a, Xy b, const Box& box, double* t0, double* t1) {
  // Liang and Barsky: the segment clipped by the box's four sides.
  double lo = 0, hi = 1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - box.x0, box.x1 - a.x, a.y - box.y0, box.y1 - a.y};
  for (int k = 0; k < 4; ++k) {
    if (std::fabs(p[k]) < 1e-12) {
      if (q[k] < 0) return false;
      continue;
    }
    const double r = q[k] / p[k];
    if (p[k] < 0) {
      lo = std::max(lo, r);
    } else {
      hi = std::min(hi, r);
    }
  }
  if (lo >= hi - 1e-9) return false;
  *t0 = lo;
  *t1 = hi;
  return true;
}

WheelGeometry WheelGeometry::Single() { return WheelGeometry{}; }

WheelGeometry WheelGeometry::Combination() {
  WheelGeometry g;
  g.inner_symbol_radius = 1;  // set from the sizes of the marks
  return g;
}

Xy WheelGeometry::At(double longitude, double radius) const {
  // 0 Aries at the left of the centre, the zodiac counter-clockwise; y grows
  // downwards on the page as on the screen.
  const double a = Radians(longitude);
  return {centre_x - radius * std::cos(a), centre_y + radius * std::sin(a)};
}

namespace {

// A box of `size` centred at `at`.
Box BoxAt(Xy at, BoxSize size) {
  return {at.x - size.width / 2, at.y - size.height / 2, at.x + size.width / 2, at.y + size.height / 2};
}

// Half the diagonal of a box: how far it reaches from its centre.
double Reach(BoxSize s) { return std::hypot(s.width, s.height) / 2; }

// How far a box at longitude λ on a ring reaches along the ring (its
// projection on the tangent) and across it (on the radius).
double AlongRing(BoxSize s, double longitude) {
  const double a = Radians(longitude);
  return s.width / 2 * std::fabs(std::sin(a)) + s.height / 2 * std::fabs(std::cos(a));
}
double AcrossRing(BoxSize s, double longitude) {
  const double a = Radians(longitude);
  return s.width / 2 * std::fabs(std::cos(a)) + s.height / 2 * std::fabs(std::sin(a));
}

// The angle either side of its centre that a reach of `length` takes on a
// ring of `radius`.
double AngleOf(double length, double radius) { return Degrees(std::asin(std::min(1.0, length / radius))); }

// The points of one ring of symbols.
struct RingPoints {
  const ChartData* chart = nullptr;
  bool inner = false;
  std::vector<int> points;
  double radius = 0;
  double dot_radius = 0;
};

BoxSize Scaled(BoxSize s, double scale) { return {s.width * scale, s.height * scale}; }

// Where the motion mark of a symbol at `angle` on `radius` stands: just
// outside the symbol.
double MotionRadius(BoxSize symbol, BoxSize motion, double angle, double radius, double clearance) {
  return radius + AcrossRing(symbol, angle) + AcrossRing(motion, angle) + clearance;
}

// The room between two of the sorted walls that an angle lies in: the
// index of the wall it follows (the last wall for an angle before the
// first).
std::size_t RoomOf(double angle, const std::vector<double>& sorted_walls) {
  const double a = OnCircle(angle);
  std::size_t room = sorted_walls.size() - 1;
  for (std::size_t k = 0; k < sorted_walls.size(); ++k)
    if (a >= sorted_walls[k]) room = k;
  return room;
}

// The smallest a crowded house sets its symbols, of their size.
constexpr double kSmallestScale = 0.7;

// The symbols of a ring set as near their points as the walls and each
// other allow: the marks of the symbols and their motion marks. A house
// too narrow for its symbols sets them smaller, down to kSmallestScale,
// before they cross its cusps.
std::vector<Mark> PlaceRing(const RingPoints& ring, const WheelSizes& sizes, const std::vector<double>& walls,
                            const WheelGeometry& g) {
  const std::size_t n = ring.points.size();
  const auto point = [&](std::size_t k) { return ring.chart->points[static_cast<std::size_t>(ring.points[k])]; };
  const auto symbol = [&](std::size_t k) { return sizes.point[static_cast<std::size_t>(ring.points[k])]; };
  std::vector<double> angles(n), scale(n, 1.0);
  for (std::size_t k = 0; k < n; ++k) angles[k] = point(k).longitude;
  double clearance = g.clearance;
  const auto half_of = [&](std::size_t k) {
    const BoxSize s = Scaled(symbol(k), scale[k]), m = Scaled(sizes.motion, scale[k]);
    double half = AngleOf(AlongRing(s, angles[k]) + clearance, ring.radius);
    if (point(k).motion > 0)
      half = std::max(half, AngleOf(AlongRing(m, angles[k]) + clearance,
                                    MotionRadius(s, m, angles[k], ring.radius, clearance)));
    return half;
  };
  // The houses' needs at the symbols' full size.
  if (!walls.empty()) {
    std::vector<double> sorted = walls;
    for (double& w : sorted) w = OnCircle(w);
    std::sort(sorted.begin(), sorted.end());
    std::vector<double> need(sorted.size(), 0);
    for (std::size_t k = 0; k < n; ++k) need[RoomOf(angles[k], sorted)] += 2 * half_of(k);
    for (std::size_t k = 0; k < n; ++k) {
      const std::size_t room = RoomOf(angles[k], sorted);
      const double width = OnCircle(sorted[(room + 1) % sorted.size()] - sorted[room] - 1e-9) + 1e-9;
      if (need[room] > width) scale[k] = std::max(kSmallestScale, 0.97 * width / need[room]);
    }
  }
  std::vector<Mark> marks;
  for (int attempt = 0; attempt < 8; ++attempt) {
    // The reach of each symbol depends on where it stands: placed again
    // with the reaches of the places found, until they settle.
    for (int pass = 0; pass < 4; ++pass) {
      std::vector<RingItem> items;
      for (std::size_t k = 0; k < n; ++k) items.push_back({point(k).longitude, half_of(k)});
      angles = PlaceOnRing(items, walls).angles;
    }
    marks.clear();
    for (std::size_t k = 0; k < n; ++k) {
      const int i = ring.points[k];
      const BoxSize s = Scaled(symbol(k), scale[k]), m = Scaled(sizes.motion, scale[k]);
      marks.push_back({Mark::Kind::kPoint, i, ring.inner, angles[k], ring.radius,
                       BoxAt(g.At(angles[k], ring.radius), s), scale[k]});
      if (point(k).motion > 0) {
        const double r = MotionRadius(s, m, angles[k], ring.radius, clearance);
        marks.push_back({Mark::Kind::kMotion, i, ring.inner, angles[k], r, BoxAt(g.At(angles[k], r), m), scale[k]});
      }
    }
    bool clear = true;
    for (std::size_t a = 0; a < marks.size() && clear; ++a)
      for (std::size_t b = a + 1; b < marks.size() && clear; ++b) clear = !BoxesOverlap(marks[a].box, marks[b].box);
    if (clear) break;
    clearance += 0.6;
  }
  return marks;
}

// The segment from a to b without the parts that run through a box (each
// widened by the clearance): the pieces left, in order.
std::vector<std::pair<Xy, Xy>> Unbroken(Xy a, Xy b, const std::vector<Mark>& marks, double clearance) {
  std::vector<std::pair<double, double>> cut;
  for (const Mark& m : marks) {
    const Box wide{m.box.x0 - clearance, m.box.y0 - clearance, m.box.x1 + clearance, m.box.y1 + clearance};
    double t0 = 0, t1 = 0;
    if (SegmentInBox(a, b, wide, &t0, &t1)) cut.push_back({t0, t1});
  }
  std::sort(cut.begin(), cut.end());
  std::vector<std::pair<Xy, Xy>> pieces;
  const auto at = [&](double t) { return Xy{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; };
  double t = 0;
  for (const auto& [t0, t1] : cut) {
    if (t0 > t + 1e-6) pieces.push_back({at(t), at(t0)});
    t = std::max(t, t1);
  }
  if (t < 1 - 1e-6) pieces.push_back({at(t), at(1)});
  return pieces;
}

}  // namespace

WheelLayout LayOutWheel(const SheetData& data, const WheelSizes& sizes) {
  WheelLayout out;
  WheelGeometry& g = out.geometry;
  g = data.Combination() ? WheelGeometry::Combination() : WheelGeometry::Single();
  const double c = g.clearance;

  // The radii from the outside in, each band clear of the next.
  double sign_reach = 0, label_reach = 0, symbol_reach = 0;
  for (const BoxSize& s : sizes.sign) sign_reach = std::max(sign_reach, Reach(s));
  for (std::size_t k = 1; k <= 12; ++k) label_reach = std::max(label_reach, Reach(sizes.cusp[k]));
  for (std::size_t i = 1; i <= kLastPoint; ++i) symbol_reach = std::max(symbol_reach, Reach(sizes.point[i]));
  const double motion_reach = Reach(sizes.motion);
  g.sign_radius = (g.ring_radius + g.outer_radius) / 2;
  g.label_radius = g.ring_radius - 1 - c - label_reach;
  // A ring of symbols: from the inner edge of its symbols to the outer edge
  // of its motion marks.
  const double below = symbol_reach, above = symbol_reach + 2 * motion_reach + c;
  g.symbol_radius = g.label_radius - label_reach - 2 * c - above;
  const double leader_end = g.symbol_radius - symbol_reach - c;
  if (data.Combination()) {
    g.separation_radius = leader_end - 4;
    g.dot_radius = g.separation_radius;
    g.inner_symbol_radius = g.separation_radius - 1 - c - above;
    g.scale_radius = g.inner_symbol_radius - below - c - 5;
    g.inner_dot_radius = g.scale_radius - 1;
    g.aspect_radius = g.scale_radius - 4;
  }

  // The signs in the middle of their twelfths of the band.
  for (int sign = 0; sign < 12; ++sign) {
    const double angle = 30.0 * sign + 15;
    out.marks.push_back({Mark::Kind::kSign, sign, false, angle, g.sign_radius,
                         BoxAt(g.At(angle, g.sign_radius), sizes.sign[static_cast<std::size_t>(sign)])});
  }

  // The cusps of the chart whose houses the wheel shows are the walls of
  // every ring.
  const ChartData& houses = data.HouseChart();
  std::vector<double> walls;
  if (!houses.time_unknown)
    for (std::size_t k = 1; k <= 12; ++k) walls.push_back(houses.Cusps()[k]);

  // The rings of symbols. The house chart's Ascendant and Midheaven are the
  // labels of its cusps; a combination's second chart shows its own angles
  // among its symbols.
  std::vector<RingPoints> rings;
  const auto ring_of = [&](const ChartData& chart, bool inner, bool angles_as_symbols, double radius, double dot) {
    RingPoints r{&chart, inner, {}, radius, dot};
    for (int i = 1; i <= chart.LastPoint(); ++i)
      if (angles_as_symbols || (i != kAscendant && i != kMidheaven)) r.points.push_back(i);
    return r;
  };
  rings.push_back(ring_of(data.chart, false, data.Combination(), g.symbol_radius, g.dot_radius));
  if (data.first) rings.push_back(ring_of(*data.first, true, false, g.inner_symbol_radius, g.inner_dot_radius));
  for (const RingPoints& ring : rings) {
    const std::vector<Mark> marks = PlaceRing(ring, sizes, walls, g);
    out.marks.insert(out.marks.end(), marks.begin(), marks.end());
    // The leaders: from the dot of the true position to just inside the
    // ring's symbols, turning with the circle in short pieces, so that a
    // symbol fanned out far from its point is reached without the leader
    // cutting in towards the centre (across a combination's inner ring).
    const double end = ring.radius - symbol_reach - c;
    for (const Mark& m : marks) {
      if (m.kind != Mark::Kind::kPoint) continue;
      const double longitude = ring.chart->points[static_cast<std::size_t>(m.index)].longitude;
      const double turn = std::remainder(m.angle - longitude, 360.0);
      const int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(turn) / 4)));
      Xy from = g.At(longitude, ring.dot_radius);
      for (int k = 1; k <= pieces; ++k) {
        const double t = static_cast<double>(k) / pieces;
        const Xy to = g.At(longitude + turn * t, ring.dot_radius + (end - ring.dot_radius) * t);
        out.lines.push_back({Line::Kind::kLeader, m.index, ring.inner, from, to});
        from = to;
      }
    }
  }

  // The cusp labels a little into their houses (counter-clockwise), each in
  // its own house while the house is wide enough.
  if (!walls.empty()) {
    std::vector<RingItem> labels;
    for (std::size_t k = 1; k <= 12; ++k) {
      const double cusp = houses.Cusps()[k];
      double half = AngleOf(AlongRing(sizes.cusp[k], cusp) + c, g.label_radius);
      half = AngleOf(AlongRing(sizes.cusp[k], cusp + half) + c, g.label_radius);
      labels.push_back({cusp + half + 0.01, half});
    }
    const RingPlacement placed = PlaceOnRing(labels, walls);
    for (std::size_t k = 1; k <= 12; ++k) {
      const double angle = placed.angles[k - 1];
      out.marks.push_back({Mark::Kind::kCusp, static_cast<int>(k), false, angle, g.label_radius,
                           BoxAt(g.At(angle, g.label_radius), sizes.cusp[k])});
    }
  }

  // The cusp lines from the circle of the aspect lines to the ring, and the
  // sign boundaries across the band, broken where a mark stands on them.
  for (std::size_t k = 0; k < walls.size(); ++k) {
    for (const auto& [a, b] : Unbroken(g.At(walls[k], g.aspect_radius), g.At(walls[k], g.ring_radius), out.marks, c))
      out.lines.push_back({Line::Kind::kCusp, static_cast<int>(k + 1), false, a, b});
  }
  for (int sign = 0; sign < 12; ++sign) {
    for (const auto& [a, b] : Unbroken(g.At(30.0 * sign, g.ring_radius), g.At(30.0 * sign, g.outer_radius), out.marks, c))
      out.lines.push_back({Line::Kind::kSpoke, sign, false, a, b});
  }
  return out;
}

}  // namespace orvel::sheet
