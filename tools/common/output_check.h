#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace pellimore::tools {

// A run whose standard output could not be written whole (a full disk, a closed pipe) fails: a
// script must not take a run it was not told about for a good one. status is the run's own code.
inline int WithOutputChecked(const char* program, int status) {
  std::cout.flush();
  if (std::fflush(stdout) == 0 && !std::ferror(stdout) && std::cout.good()) return status;
  std::cerr << program << ": the output could not be written: " << std::strerror(errno) << '\n';
  return 1;
}

}  // namespace pellimore::tools
