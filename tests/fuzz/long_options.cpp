// The long options of every program, read as swirlgaze and starpulse read
// their command line: each input is taken, printed (--help, --version)
// or refused with a message, and what is taken is in range.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz_exit.h"
#include "run/command_line.h"
#include "run/options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  command_line c(data, size);
  options = run_options();
  std::string message;
  args_status s = args_status::run;
  if (!survives([&] { s = read_long_options_only(c.argc(), c.argv.data(), "usage\n", &message); }))
    std::abort();  // these options never end the program themselves
  if (s == args_status::refused && message.empty()) std::abort();
  if (s == args_status::run) {
    if (options.fps < 0 || options.fps > 1000) std::abort();
    if (options.frames != -1 && (options.frames < 1 || options.frames > 2000000000L)) std::abort();
  }
  return 0;
}
