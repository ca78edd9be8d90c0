/*
 * Holds three process-wide settings; set_program_name keeps only the pointer, so the string must
 * outlive later uses of program_name.
 */
#include "pc/program.h"

namespace {
const char* name = "hueloom";
bool from_command_line = true;
bool files_of_user = true;
}  // namespace

void set_program_name(const char* n) { name = n; }
const char* program_name() { return name; }

void set_command_line(bool c) { from_command_line = c; }
bool command_line() { return from_command_line; }

void set_user_files(bool u) { files_of_user = u; }
bool user_files() { return files_of_user; }
