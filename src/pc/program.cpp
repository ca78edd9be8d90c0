#include "pc/program.h"

namespace {
const char* name = "hueloom";
}

void set_program_name(const char* n) { name = n; }
const char* program_name() { return name; }
