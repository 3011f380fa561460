// kalvo core: the code page 866 -> code page 1251 re-encoding, free of I/O.
//
// Pipeline: main reads the input ("0TEXt.doc" unless named) in fixed-size
// blocks, hands every block to a LineRecoder, which appends the converted
// bytes (with CR LF line ends) to an output buffer that main writes to the
// output ("0text.txt" unless named) and clears. The recoder
// keeps only two flags between blocks, so memory stays constant whatever the
// file size and however long a line is.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kalvo {

// Bytes read from the input per block.
inline constexpr std::size_t kReadBlockBytes = 64 * 1024;

// recode_table[b] is the code page 1251 byte for the code page 866 byte b,
// or 0 when b is copied unchanged (ASCII, and the characters that code page
// 1251 does not hold: the pseudo-graphics 176..223, ∙ 249, √ 251, ■ 254).
using RecodeTable = std::array<std::uint8_t, 256>;

constexpr RecodeTable BuildRecodeTable() {
  RecodeTable table{};
  for (int b = 128; b <= 175; ++b) table[b] = static_cast<std::uint8_t>(b + 64);  // А..Я, а..п
  for (int b = 224; b <= 239; ++b) table[b] = static_cast<std::uint8_t>(b + 16);  // р..я
  // The letters and signs after я, each to its own byte of code page 1251
  // (F0, Ё, left as it was, would read as small р there).
  table[240] = 168;  // Ё
  table[241] = 184;  // ё
  table[242] = 170;  // Є
  table[243] = 186;  // є
  table[244] = 175;  // Ї
  table[245] = 191;  // ї
  table[246] = 161;  // Ў
  table[247] = 162;  // ў
  table[248] = 176;  // °
  table[250] = 183;  // ·
  table[252] = 185;  // №
  table[253] = 164;  // ¤
  table[255] = 160;  // no-break space
  return table;
}

inline constexpr RecodeTable recode_table = BuildRecodeTable();

// Input lines and how they come out:
//  - LF ends a line; a CR directly before the LF belongs to the terminator,
//    so CR LF and a lone LF both end a line;
//  - a CR anywhere else (also a CR as the very last byte of the file) is
//    data and is copied;
//  - a final line without a terminator is still a line;
//  - an empty input has no lines.
// Every line is written converted and followed by CR LF, so the output has
// exactly as many lines as the input.
class LineRecoder {
 public:
  // Converts the next piece of input and appends the result to out (at most
  // 2 * in.size() + 1 bytes). Pieces may split the input anywhere, even
  // between a CR and its LF.
  void Feed(std::string_view in, std::string& out);

  // Ends the input: closes a final line that had no terminator.
  void Finish(std::string& out);

 private:
  bool pending_cr_ = false;  // the last byte fed was a CR not yet known to be data
  bool line_open_ = false;   // bytes of the current line have been fed
};

}  // namespace kalvo
