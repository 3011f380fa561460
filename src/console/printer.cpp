#include "console/printer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace orvel {

namespace {

// Room for the decimal text of any double in fixed notation.
constexpr std::size_t kNumberRoom = 400;

// Shortest decimal form in fixed notation ("2451545", "-0.5", "12.345"):
// the fewest digits that read back as the same float or double. Written
// into `buf`; the text is returned.
std::string_view ShortestFixed(double value, bool single, char (&buf)[kNumberRoom]) {
  const auto res = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(value), std::chars_format::fixed)
                          : std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
  return {buf, static_cast<std::size_t>(res.ptr - buf)};
}

// Rounds the decimal text of a value to `decimals` places, a final 5 away
// from zero, and appends it to `out`: the digits with the sign ("-" only
// when the rounded value is not zero) and always `decimals` decimals.
void AppendRoundedDecimal(std::string& out, std::string_view text, int decimals) {
  const bool negative = !text.empty() && text[0] == '-';
  const std::string_view digits = text.substr(negative ? 1 : 0);
  const std::size_t point = digits.find('.');
  const std::string_view whole = digits.substr(0, point);
  const std::string_view frac = point == std::string_view::npos ? std::string_view() : digits.substr(point + 1);
  const auto keep = static_cast<std::size_t>(decimals);
  // A leading 0 takes the carry of a number of nines; the whole part then
  // the kept decimals, padded with zeros.
  std::string all;
  all.reserve(1 + whole.size() + keep);
  all += '0';
  all += whole;
  all += frac.substr(0, keep);
  all.append(keep - std::min(keep, frac.size()), '0');
  if (frac.size() > keep && frac[keep] >= '5') {
    std::size_t i = all.size();
    while (all[--i] == '9') all[i] = '0';
    ++all[i];
  }
  // Leading zeros of the whole part go, but one digit stays.
  const std::size_t whole_end = all.size() - keep;
  std::size_t first = 0;
  while (first + 1 < whole_end && all[first] == '0') ++first;
  const bool zero = whole_end - first == 1 && all[first] == '0' &&
                    all.find_first_not_of('0', whole_end) == std::string::npos;
  if (negative && !zero) out += '-';
  out.append(all, first, whole_end - first);
  if (decimals > 0) {
    out += '.';
    out.append(all, whole_end, keep);
  }
}

struct Field {
  bool sign_position = false;
  int whole_digits = 0;
  bool point = false;
  int decimals = 0;
  int Width() const { return whole_digits + decimals + (point ? 1 : 0) + (sign_position ? 1 : 0); }
};

bool IsFieldChar(std::string_view m, std::size_t i) {
  return i < m.size() && (m[i] == '#' || (m[i] == '.' && i + 1 < m.size() && m[i + 1] == '#'));
}

// One piece of a mask from `at`: the literal text before the next numeric
// field and that field. A field is a run of "#" with at most one "."; a "-"
// right before such a run belongs to it.
struct MaskPart {
  std::string_view literal;
  bool has_field = false;
  Field field;
  std::size_t next = 0;  // where the next piece begins
};

MaskPart NextMaskPart(std::string_view m, std::size_t at) {
  MaskPart part;
  std::size_t i = at;
  while (i < m.size() && !(m[i] == '-' && IsFieldChar(m, i + 1)) && !IsFieldChar(m, i)) ++i;
  part.literal = m.substr(at, i - at);
  if (i < m.size()) {
    Field& f = part.field;
    if (m[i] == '-') { f.sign_position = true; ++i; }
    while (i < m.size() && m[i] == '#') { ++f.whole_digits; ++i; }
    if (i < m.size() && m[i] == '.') {
      f.point = true;
      ++i;
      while (i < m.size() && m[i] == '#') { ++f.decimals; ++i; }
    }
    part.has_field = true;
  }
  part.next = i;
  return part;
}

void AppendField(std::string& out, const Field& f, const MaskValue& v) {
  char buf[kNumberRoom];
  std::string number;
  AppendRoundedDecimal(number, ShortestFixed(v.value, v.single, buf), f.decimals);
  if (f.whole_digits == 0) {
    // No whole-number positions: ".##" prints ".50" for 0.5.
    const std::size_t at = number[0] == '-' ? 1 : 0;
    if (number.compare(at, 2, "0.") == 0) number.erase(at, 1);
  }
  const auto width = static_cast<std::size_t>(f.Width());
  if (number.size() > width) {
    out += '%';
  } else {
    out.append(width - number.size(), ' ');
  }
  out += number;
}

}  // namespace

std::string FormatPlain(float value) {
  char buf[kNumberRoom];
  const std::string_view digits = ShortestFixed(std::fabs(value), true, buf);
  std::string out(1, value < 0 ? '-' : ' ');
  out += digits;
  out += ' ';
  return out;
}

std::string FormatMasked(std::string_view mask, std::initializer_list<MaskValue> values) {
  if (!NextMaskPart(mask, 0).has_field) return std::string(mask);
  // Successive values fill successive fields; when the mask runs out before
  // the values, it starts again from its beginning. After the last value the
  // literal text up to the next field is still printed.
  std::string out;
  auto value = values.begin();
  do {
    for (std::size_t at = 0;;) {
      const MaskPart part = NextMaskPart(mask, at);
      out += part.literal;
      if (!part.has_field) break;
      if (value == values.end()) return out;
      AppendField(out, part.field, *value++);
      at = part.next;
    }
  } while (value != values.end());
  return out;
}

Printer& Printer::Text(std::string_view cp866) {
  sink_->Put(cp866);
  return *this;
}

Printer& Printer::Zone() {
  const int column = sink_->Column();
  const int next = (column / kZoneWidth + 1) * kZoneWidth;
  const int width = sink_->LineWidth();
  if (width > 0 && next >= width) {
    sink_->EndLine();
  } else {
    sink_->Put(std::string(static_cast<std::size_t>(next - column), ' '));
  }
  return *this;
}

Printer& Printer::Number(float value) { return Text(FormatPlain(value)); }

Printer& Printer::Masked(std::string_view mask, std::initializer_list<MaskValue> values) {
  return Text(FormatMasked(mask, values));
}

Printer& Printer::EndLine() {
  sink_->EndLine();
  return *this;
}

}  // namespace orvel
