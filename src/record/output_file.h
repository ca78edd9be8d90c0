#pragma once
#include <sys/types.h>

#include <string>

// Where a file the program writes goes. An ordinary file (or a symbolic
// link to one: the file it leads to) is written under a fresh temporary
// name beside it and renamed over it only when complete, so that a
// half-written file never takes its name; the temporary file is removed if
// a signal ends the program meanwhile. A target that is not an ordinary
// file (a character device, a FIFO, a terminal; "-" for standard output)
// is written to directly, as a stream, and never renamed over. So is a
// name that leads to one of the process's own descriptors (/dev/stdout,
// /dev/fd/N, /proc/self/fd/N), whatever it is open on: written through it,
// appending where it appends. A file replaced keeps its mode (writable by
// its owner), and its owner and group where the process may give them.
// Before a temporary file is made, those the program's runs left in that
// folder when killed outright (their process gone) are removed, and a
// line on standard error says how many.

struct output_file {
  int fd = -1;          // where the bytes go, until finished or abandoned
  std::string target;   // the file that gets them once complete
  std::string temp;     // the file being written; empty for a stream
  bool stream = false;  // written to directly
  int slot = -1;        // the temporary file's place among the partial files
};

enum class output_rule {
  files_or_streams,
  files_only,  // something other than an ordinary file in the way is refused
};

// Opens the output for path. False, with the system's reason, when it
// cannot be written; nothing is left behind then. A directory, a block
// device or a socket is never written to, nor (with files_only) anything
// else that is not an ordinary file. With "-", standard output becomes the
// output's alone: what the program would print there goes to standard
// error from then on.
bool output_open(const std::string& path, output_file* out, std::string* reason,
                 output_rule rule = output_rule::files_or_streams);

// Makes the bytes written durable and gives the file its name (for a
// stream: closes it). False, with the reason, when that fails; nothing is
// left behind then.
bool output_finish(output_file* out, std::string* reason);

// Stops without keeping anything: the temporary file is removed.
void output_abandon(output_file* out);

// What a file of this kind is, for messages: "a directory", "a FIFO", ...
const char* file_kind(mode_t mode);
