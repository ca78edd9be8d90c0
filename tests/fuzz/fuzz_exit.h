#pragma once
// What the harnesses share. fatal ends the program through fatal_exit;
// here that throws instead, so an input the programs reject is one run
// and the next input follows. The code on the way out releases what it
// holds as it unwinds, and the leak check sees what is left.
#include <string>
#include <vector>

struct fatal_end {
  int status;
};

// Runs f; true when it returned, false when it ended through fatal.
template <class F>
bool survives(F f) {
  try {
    f();
    return true;
  } catch (const fatal_end&) {
    return false;
  }
}

// The input as a command line: arguments split at each NUL byte, after
// argv[0]. The strings stay valid while the vector does.
struct command_line {
  std::vector<std::string> args;
  std::vector<char*> argv;
  command_line(const uint8_t* data, size_t size) {
    args.emplace_back("hueloom");
    args.emplace_back();
    for (size_t i = 0; i < size; ++i) {
      if (data[i] == 0)
        args.emplace_back();
      else
        args.back().push_back(static_cast<char>(data[i]));
    }
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
  }
  int argc() const { return static_cast<int>(args.size()); }
};
