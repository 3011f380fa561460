// The yardstick for orvel's start-up: a small C++ program linked with libpng
// alone. It reads its standard input line by line, as a scripted dialogue
// does, and writes each line back with the libpng version.
#include <png.h>

#include <iostream>
#include <string>

int main() {
  std::string line;
  while (std::getline(std::cin, line)) std::cout << png_get_libpng_ver(nullptr) << ' ' << line << '\n';
  return 0;
}
