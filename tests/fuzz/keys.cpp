// The --keys list: taken whole or refused whole, and every key taken is
// one the keyboard can give or one the viewer takes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_exit.h"
#include "run/command_line.h"
#include "run/options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string value(reinterpret_cast<const char*>(data), size);
  if (value.find('\0') != std::string::npos) return 0;  // no command line holds one
  std::string option = "--keys=" + value;
  char program[] = "hueloom";
  char* argv[] = {program, &option[0], nullptr};
  options = run_options();
  long_result r = parse_long_option(2, argv, 1);
  if (r.status == long_status::bad_value) {
    if (!options.keys.empty()) std::abort();  // refused whole
    return 0;
  }
  if (r.status != long_status::taken || options.keys.empty()) std::abort();
  for (const scripted_key& k : options.keys) {
    if (k.frame < 0 || k.frame > 2000000000L) std::abort();
    if (k.action != viewer::none) continue;  // the viewer takes it (f12); no code
    if (k.code != 0 && (k.code < 0x20 || k.code > 0x7E) && k.code != 27 && k.code != 13)
      std::abort();
    if (k.code == 0 && (k.scan < 59 || k.scan > 134)) std::abort();
  }
  return 0;
}
