// hueloom's command line (short and long options, '/' for '-'): every
// input is taken or refused through fatal. Inputs that ask for the usage
// text or the version are left out: those end the program by design.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "cache/cache.h"
#include "fuzz_exit.h"
#include "run/options.h"
#include "shell/parse_options.h"

namespace {

bool asks_to_print(const command_line& c) {
  for (size_t i = 1; i < c.args.size(); ++i) {
    const std::string& a = c.args[i];
    if (a.size() >= 2 && (a[0] == '-' || a[0] == '/') &&
        (a[1] == 'h' || a[1] == 'H' || a[1] == '?'))
      return true;
    if (a.compare(0, 6, "--help") == 0 || a.compare(0, 9, "--version") == 0) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  command_line c(data, size);
  if (asks_to_print(c)) return 0;
  options = run_options();
  int16_t resolution = 640, screen = 0, exit_after_draw = 0, quiet = 0;
  const bool taken = survives([&] {
    parse_options(c.argc(), c.argv.data(), &resolution, &screen, &exit_after_draw, &quiet);
  });
  if (taken && resolution != 640 && resolution != 800 && resolution != 1024 && resolution != 1280)
    std::abort();
  if (taken && (screen < 0 || screen > 2)) std::abort();
  return 0;
}
