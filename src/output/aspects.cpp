#include "output/aspects.h"

#include <cmath>
#include <cstddef>
#include <initializer_list>

#include "console/console.h"
#include "output/wheel.h"
#include "text/cp866.h"

namespace orvel::output {

using namespace orvel::literals;

namespace {


bool OneOf(int x, std::initializer_list<int> list) {
  for (const int v : list)
    if (x == v) return true;
  return false;
}

// The extra points of the synastry horoscope: the north node, Selena,
// Lilith, Proserpina, Ascendant, Midheaven and the Part of Fortune (the
// south node always mirrors the north node).
constexpr int kExtraPoints[] = {12, 14, 15, 16, 17, 18, 19};

// The drawn harmonic of the pair and its strength; harmonic 0 when the
// aspect is not drawn or scored.
struct Scored {
  int harmonic = 0;
  int strength = 0;
};
Scored ScorePair(const AspectTable& table, float a, float b, ZoneEdge edge) {
  const float s = Separation(a, b);
  const int k = AspectZone(table, s, edge);
  const int h = table.denominator[At(k)];
  if (h > kLastDrawnHarmonic) return {};
  return {h, AspectStrength(table, s, k)};
}

}  // namespace

AspectTable ChartAspectTable() { return {chart.aspect_denominator, chart.aspect_angle, chart.aspect_boundary}; }

float Separation(float a, float b) {
  float s = std::fabs(a - b);
  if (s > 180) s = 360 - s;
  return s;
}

int AspectZone(const AspectTable& table, float s, ZoneEdge edge) {
  for (int k = 1; k <= 99; ++k) {
    const float boundary = table.boundary[At(k)];
    if (boundary < s || (edge == ZoneEdge::kAtOrBelow && boundary == s)) return k;
  }
  return 99;
}

int AspectStrength(const AspectTable& table, float s, int k) {
  const double angle = table.angle[At(k)];
  const double x = s;
  double strength = 0;
  if (angle > x) {
    const double low = table.boundary[At(k)];
    strength = 10 * (x - low) / (angle - low);
  } else {
    const double high = table.boundary[At(k - 1)];
    strength = 10 * (high - x) / (high - angle);
  }
  return static_cast<int>(std::nearbyint(strength));
}

int AspectFamily(int harmonic) {
  switch (harmonic) {
    case 1: return 1;
    case 2: case 4: case 8: return 2;
    case 3: case 6: return 3;
    case 5: return 5;
    case 7: return 7;
    default: return 0;
  }
}

int FamilyColour(int family) {
  switch (family) {
    case 1: return 8;
    case 2: return 7;
    case 3: return 12;
    case 5: return 2;
    case 7: return 9;
    default: return 0;
  }
}

int DottedSteps(float separation) {
  return static_cast<int>(std::nearbyint(separation > 60 ? separation / 3 : separation / 2));
}

bool OppositionSuppressed(int i, int j) {
  const auto no_opposition = [](int p) { return OneOf(p, {0, 12, 13, 14, 15, 17, 18}); };
  return no_opposition(i) || no_opposition(j);
}

bool AspectDrawn(int harmonic, int i, int j, float aspect_level) {
  if (harmonic > 4 * aspect_level) return false;
  return !(harmonic == 2 && OppositionSuppressed(i, j));
}

PairAspect ClassifyPair(const AspectTable& table, float a, float b, int i, int j, float aspect_level) {
  PairAspect p;
  p.separation = Separation(a, b);
  p.zone = AspectZone(table, p.separation);
  p.harmonic = table.denominator[At(p.zone)];
  p.drawn = AspectDrawn(p.harmonic, i, j, aspect_level);
  if (p.drawn) p.family = AspectFamily(p.harmonic);
  return p;
}

std::array<float, 10> ExpectedCounts(float chart_kind, float table_last_point, int first_point) {
  const bool combination = chart_kind == ChartKind::kCombination;
  const double n = table_last_point;
  double pairs = n * n;
  if (!combination) {
    const double m = n - first_point;
    pairs = m * (m + 1) / 2;
  }
  const double p = pairs / 180;
  // The suppressed oppositions: 6.207 degrees is the width of the
  // opposition's zone.
  double correction = 0;
  for (const int i : {12, 13, 17, 18}) {
    if (i > n) continue;
    const int partners = combination || first_point == 0 ? i : i - 1;
    correction += partners * 6.207 / 180;
  }
  std::array<float, 10> expected{};
  // The total width in degrees of each family's drawn zones.
  expected[1] = static_cast<float>(12.414 * p);
  expected[2] = static_cast<float>(17.867 * p - correction);
  expected[3] = static_cast<float>(12.013 * p);
  expected[5] = static_cast<float>(9.237 * p);
  expected[7] = static_cast<float>(9.825 * p);
  double total = correction;
  for (std::size_t f = 1; f <= 9; ++f) total += expected[f];
  expected[0] = static_cast<float>(total);
  return expected;
}

float Deviation(float count, float expected) { return 10 * count / expected - 10; }

namespace {

// Which points' oppositions the extra scores leave out.
constexpr std::initializer_list<int> kExtraNoOpposition = {12, 14, 15, 17, 18};
constexpr std::initializer_list<int> kFirstChartExtraNoOpposition = {12, 17, 18};

// Adds to score[i], for each extra point i, the strengths of its aspects to
// the points 1..19 but the south node: i's longitude from `of`, the
// partner's from `with` (the partner and i swap charts when `partner_first`).
void AddExtraScores(const AspectTable& table, const WheelLongitudes& of, const WheelLongitudes& with,
                    bool partner_first, bool skip_itself, std::initializer_list<int> no_opposition,
                    ZoneEdge edge, PointScores& score) {
  for (const int i : kExtraPoints) {
    for (int j = 1; j <= 19; ++j) {
      if (j == 13 || (skip_itself && j == i)) continue;
      const Scored pair = partner_first ? ScorePair(table, with[At(j)], of[At(i)], edge)
                                        : ScorePair(table, of[At(i)], with[At(j)], edge);
      if (pair.harmonic == 0) continue;
      if (pair.harmonic == 2 && (OneOf(i, no_opposition) || OneOf(j, no_opposition))) continue;
      score[At(i)] = static_cast<int16_t>(score[At(i)] + pair.strength);
    }
  }
}

}  // namespace

SingleScores ScoreSingleChart(const AspectTable& table, const WheelLongitudes& points, bool with_extra_points) {
  SingleScores out;
  for (int i = 1; i <= 11; ++i) {
    for (int j = i + 1; j <= 11; ++j) {
      const Scored pair = ScorePair(table, points[At(i)], points[At(j)], ZoneEdge::kBelow);
      if (pair.harmonic == 0) continue;
      out.score[At(i)] = static_cast<int16_t>(out.score[At(i)] + pair.strength);
      out.score[At(j)] = static_cast<int16_t>(out.score[At(j)] + pair.strength);
      out.total += static_cast<float>(pair.strength);
    }
  }
  if (with_extra_points)
    AddExtraScores(table, points, points, false, true, kExtraNoOpposition, ZoneEdge::kBelow, out.score);
  return out;
}

OverlayScores ScoreOverlay(const AspectTable& table, const WheelLongitudes& shown, const WheelLongitudes& first,
                           bool with_extra_points) {
  OverlayScores out;
  for (int i = 1; i <= 11; ++i) {
    for (int j = 1; j <= 11; ++j) {
      const Scored pair = ScorePair(table, shown[At(i)], first[At(j)], ZoneEdge::kAtOrBelow);
      if (pair.harmonic == 0) continue;
      out.this_chart[At(i)] = static_cast<int16_t>(out.this_chart[At(i)] + pair.strength);
      out.first_chart[At(j)] = static_cast<int16_t>(out.first_chart[At(j)] + pair.strength);
      out.total += static_cast<float>(pair.strength);
    }
  }
  if (!with_extra_points) return out;
  // The extra points of the chart shown against every point of the first,
  // then those of the first chart against every point of the one shown.
  AddExtraScores(table, shown, first, false, false, kExtraNoOpposition, ZoneEdge::kAtOrBelow, out.this_chart);
  AddExtraScores(table, first, shown, true, false, kFirstChartExtraNoOpposition, ZoneEdge::kAtOrBelow,
                 out.first_chart);
  return out;
}

// --- Drawing over the chart state ---------------------------------------

void AspectPair(int i, int j) {
  ChartState& c = chart;
  const float a = c.point_longitude[At(i)];
  const float b = c.SecondChart() ? c.other_chart_longitude[At(j)] : c.point_longitude[At(j)];
  const PairAspect aspect = ClassifyPair(ChartAspectTable(), a, b, i, j, c.aspect_level);
  c.pair_separation[At(j)][At(i)] = aspect.separation;
  c.pair_harmonic[At(j)][At(i)] = static_cast<int16_t>(aspect.harmonic);
  if (!aspect.drawn) return;
  const int family = aspect.family;
  const ScreenPoint p1 = WheelPoint(a, kAspectRadius);
  const ScreenPoint p2 = WheelPoint(b, kAspectRadius);
  c.pair_line[0][At(j)][At(i)] = static_cast<int16_t>(p1.x);
  c.pair_line[1][At(j)][At(i)] = static_cast<int16_t>(p1.y);
  c.pair_line[2][At(j)][At(i)] = static_cast<int16_t>(p2.x);
  c.pair_line[3][At(j)][At(i)] = static_cast<int16_t>(p2.y);
  c.pair_family[At(j)][At(i)] = static_cast<int16_t>(family);
  RedrawPairLine(i, j, FamilyColour(family));
  c.family_count[At(family)] = static_cast<int16_t>(c.family_count[At(family)] + 1);
}

void RedrawPairLine(int i, int j, int colour) {
  const ChartState& c = chart;
  const int x1 = c.pair_line[0][At(j)][At(i)], y1 = c.pair_line[1][At(j)][At(i)];
  const int x2 = c.pair_line[2][At(j)][At(i)], y2 = c.pair_line[3][At(j)][At(i)];
  if (DottedHarmonic(c.pair_harmonic[At(j)][At(i)])) {
    DottedLine(x1, y1, x2, y2, DottedSteps(c.pair_separation[At(j)][At(i)]), colour);
  } else {
    console::DrawLine(x1, y1, x2, y2, colour);
  }
}

void DottedLine(int x1, int y1, int x2, int y2, int n, int colour) {
  console::SetPixel(x2, y2, colour);
  if (n <= 0 || (x1 == x2 && y1 == y2)) return;
  // The leading axis steps by d, the other by d times the slope m.
  const bool x_leads = std::abs(x2 - x1) >= std::abs(y2 - y1);
  const float lead_from = static_cast<float>(x_leads ? x1 : y1), lead_to = static_cast<float>(x_leads ? x2 : y2);
  const float other_from = static_cast<float>(x_leads ? y1 : x1), other_to = static_cast<float>(x_leads ? y2 : x2);
  const float m = (other_to - other_from) / (lead_to - lead_from);
  const float d = (lead_to - lead_from) / static_cast<float>(n);
  const float sign = d > 0 ? 1.0f : -1.0f;
  float lead = lead_from, other = other_from;
  while (std::floor(sign * (lead_to - lead) + 0.5f) > 0) {
    const int a = static_cast<int>(std::floor(lead + 0.5f)), b = static_cast<int>(std::floor(other + 0.5f));
    if (x_leads) {
      console::SetPixel(a, b, colour);
    } else {
      console::SetPixel(b, a, colour);
    }
    lead += d;
    other += d * m;
  }
}

void ExpectedAspectCounts() {
  const std::array<float, 10> expected = ExpectedCounts(chart.chart_kind, chart.table_last_point, chart.first_point);
  for (std::size_t f = 0; f < expected.size(); ++f) chart.family_expected[f] = expected[f];
}

void AspectLegend() {
  DrawGlyph(1, 82, 8, Symbol::kHollowBox);
  DrawGlyph(1, 98, 7, Symbol::kFilledBox);
  DrawGlyph(1, 114, 12, Symbol::kFilledBox);
  DrawGlyph(1, 130, 2, Symbol::kFilledBox);
  DrawGlyph(1, 146, 9, Symbol::kFilledBox);
  console::OutAt(4, 1).Text("Acпект Уклон"_cp);
  console::OutAt(11, 2).Text("----  --");
}

void AspectFamilyTable() {
  ChartState& c = chart;
  int total = c.family_count[0];
  for (std::size_t f = 1; f <= 9; ++f) total += c.family_count[f];
  c.family_count[0] = static_cast<int16_t>(total);
  for (std::size_t k = 0; k < kFamilies.size(); ++k) {
    const int family = kFamilies[k];
    const float count = c.family_count[At(family)];
    console::OutAt(6 + static_cast<int>(k), 4).Masked("## -##", {count, Deviation(count, c.family_expected[At(family)])});
  }
  const float all = c.family_count[0];
  console::OutAt(12, 3).Masked("### -##", {all, Deviation(all, c.family_expected[0])});
  c.family_count.fill(0);
}

void PointScoreTable() {
  ChartState& c = chart;
  const SingleScores scores = ScoreSingleChart(ChartAspectTable(), c.point_longitude, c.table_last_point == 19);
  for (std::size_t i = 0; i < scores.score.size(); ++i)
    c.point_score[i] = static_cast<int16_t>(c.point_score[i] + scores.score[i]);
  c.score_total += scores.total;
  console::OutAt(16, 73).Masked("### -##", {c.score_total, ScoreDeviation(c.score_total)});
  c.score_total = 0;
  for (int i = 1; i <= 11; ++i) {
    console::OutAt(3 + i, 74).Masked("##", {c.point_score[At(i)]});
    c.point_score[At(i)] = 0;
    console::OutAt(3 + i, 79).Text(c.motion_flag[At(i)] == 1 ? "R" : " ");
  }
}

void OverlayScoreTable() {
  ChartState& c = chart;
  const OverlayScores scores =
      ScoreOverlay(ChartAspectTable(), c.point_longitude, c.other_chart_longitude, c.table_last_point == 19);
  for (std::size_t i = 0; i < scores.this_chart.size(); ++i) {
    c.score_this[i] = static_cast<int16_t>(c.score_this[i] + scores.this_chart[i]);
    c.score_first[i] = static_cast<int16_t>(c.score_first[i] + scores.first_chart[i]);
  }
  c.score_total += scores.total;
  console::OutAt(16, 73).Masked("### -##", {c.score_total / 2, c.score_total / 22 - 10});
  c.score_total = 0;
  for (int i = 1; i <= 11; ++i) {
    console::OutAt(3 + i, 74).Masked("##", {c.score_this[At(i)]});
    console::OutAt(3 + i, 79).Masked("##", {c.score_first[At(i)]});
    c.score_this[At(i)] = 0;
    c.score_first[At(i)] = 0;
  }
}

void ExtraScoreRows() {
  ChartState& c = chart;
  const bool combination = c.SecondChart();
  const auto row = [&](int point, int at_row) {
    if (combination) {
      console::OutAt(at_row, 74).Masked("##   ##", {c.score_this[At(point)], c.score_first[At(point)]});
      return;
    }
    console::OutAt(at_row, 74).Masked("##", {c.point_score[At(point)]});
    const int16_t flag = c.motion_flag[At(point)];
    if (point >= 14 && point <= 16 && flag > 0) {
      console::OutAt(at_row, 79).Text(flag == 1 ? "R" : "S");
    }
  };
  row(17, 18);
  row(18, 19);
  row(19, 20);
  row(14, 22);
  row(15, 23);
  row(16, 24);
  row(12, 21);
  if (!combination) {
    c.point_score[12] = 0;
    console::OutAt(21, 79).Text("R");
  }
}

}  // namespace orvel::output
