#include "kalvo/recode.h"

#include <cstring>

namespace kalvo {
namespace {

// recode_table spelt out as a full byte-to-byte map, so the inner loop is
// one lookup per byte.
constexpr std::array<char, 256> BuildByteMap() {
  std::array<char, 256> map{};
  for (int b = 0; b < 256; ++b) {
    const int to = recode_table[b] != 0 ? recode_table[b] : b;
    map[b] = static_cast<char>(static_cast<unsigned char>(to));
  }
  return map;
}

constexpr std::array<char, 256> kByteMap = BuildByteMap();

void AppendConverted(const char* from, std::size_t count, std::string& out) {
  const std::size_t old_size = out.size();
  out.resize(old_size + count);
  char* to = out.data() + old_size;
  for (std::size_t i = 0; i < count; ++i) to[i] = kByteMap[static_cast<unsigned char>(from[i])];
}

}  // namespace

void LineRecoder::Feed(std::string_view in, std::string& out) {
  if (in.empty()) return;
  if (pending_cr_) {
    // The CR that ended the previous piece is data unless an LF follows it.
    pending_cr_ = false;
    if (in.front() != '\n') out.push_back('\r');
  }
  std::size_t pos = 0;
  while (pos < in.size()) {
    const void* found = std::memchr(in.data() + pos, '\n', in.size() - pos);
    const std::size_t end = found ? static_cast<std::size_t>(static_cast<const char*>(found) - in.data()) : in.size();
    std::size_t data_end = end;
    if (data_end > pos && in[data_end - 1] == '\r') {
      // Before an LF this CR is part of the terminator; at the end of the
      // piece it waits for the next one to tell.
      --data_end;
      if (!found) pending_cr_ = true;
    }
    AppendConverted(in.data() + pos, data_end - pos, out);
    if (end > pos) line_open_ = true;
    if (!found) break;
    out += "\r\n";
    line_open_ = false;
    pos = end + 1;
  }
}

void LineRecoder::Finish(std::string& out) {
  if (pending_cr_) out.push_back('\r');
  if (line_open_) out += "\r\n";
  pending_cr_ = false;
  line_open_ = false;
}

}  // namespace kalvo
