// header_save SRC DST [--utf8]: the in-process header_save yardstick as a program of its own, so
// that a whole-process save can be compared with it.
#include <cstdio>
#include <exception>
#include <string>

#include "../yardsticks.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: header_save SRC DST [--utf8]\n");
    return 2;
  }
  try {
    pellimore::bench::HeaderSave(argv[1], argv[2], argc > 3 && std::string(argv[3]) == "--utf8");
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "header_save: %s\n", failure.what());
    return 1;
  }
  return 0;
}
