#pragma once
#include <string>

// A run is its options, its seed and the keys it was given at their frames:
// the command line that draws its frames again, for screenshots, recordings
// and the page's address.

// The program's own arguments (argv[1] on), noted as the command line is
// read: those that shape the frames go into the command.
void replay_note_arguments(int argc, char** argv);

// From the frame loop's first frame: notes each key the program takes with
// the frames shown by then (--keys at that count gives it again).
void replay_start_keys();

// The command that draws the frames shown so far again, ending on the
// `frames`-th: "hueloom -q --seed 5 --keys 30:c,60:e --frames 120", each
// word quoted for a POSIX shell where it needs it.
std::string replay_command(long frames);

// The command for the run as it was asked for: its script of keys and its
// --frames (none: until stopped), for a recording that has only just begun.
std::string replay_command_as_asked();

// A word as a POSIX shell reads it back: as it is when it holds nothing the
// shell would take, else in single quotes.
std::string shell_quoted(const std::string& word);
