#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "record/recording_format.h"

// One kind of recording file, a row of the table the recorder looks a
// file name up in.
struct recording_kind {
  const char* extension;  // without the dot, in lower case: "gif"
  const char* writes;     // what it is for, in --help: "every frame exact"
  std::unique_ptr<recording_format> (*open)(const recording_sink& sink, int width, int height,
                                            std::string* reason);
  // Told when it goes to a stream (no name to reread it by), after "NAME is
  // not an ordinary file: "; null when a stream changes nothing.
  const char* on_stream;
  // Whether it can be written to a stream that cannot seek (a pipe).
  bool pipes = true;
};

// The kinds a build writes, in the order --help names them.
struct recording_kinds {
  const recording_kind* rows;
  size_t count;
};

// The kinds this program writes. Each build links one list: the
// desktop's in record/video/, the browser's in record/browser/.
extern const recording_kinds linked_recording_kinds;

// The kind a file name asks for by its extension (any case); a name
// without one ("-", a FIFO, a device) asks for the kind `bare` names (an
// extension, a GIF unless told). Null for a kind not in the list.
const recording_kind* find_recording_kind(const recording_kinds& kinds, const std::string& path,
                                          const std::string& bare = "gif");

// The kinds that can be written to a pipe, for messages: "gif, mp4, ...".
std::string piped_kinds(const recording_kinds& kinds);
