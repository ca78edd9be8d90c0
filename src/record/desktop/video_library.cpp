#include "record/desktop/video_library.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include "record/video_entry.h"

namespace {

// The folder of the running program, symbolic links followed (a
// screensaver manager runs it through one).
std::string program_dir() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  std::string path(buf, static_cast<size_t>(n));
  return path.substr(0, path.rfind('/') + 1);
}

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

video_open_fn load(std::string* reason) {
  const std::string dir = program_dir();
  const std::string places[] = {dir + LOOM_VIDEO_FILE,
                                dir + LOOM_VIDEO_RELATIVE "/" LOOM_VIDEO_FILE,
                                LOOM_VIDEO_DIR "/" LOOM_VIDEO_FILE};
  // The first that is there; the install's place named when none is.
  std::string path = places[2];
  for (const std::string& p : places)
    if (exists(p)) {
      path = p;
      break;
    }
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    *reason = std::string("the video encoders cannot be loaded: ") + (why ? why : path.c_str());
    return nullptr;
  }
  auto entry = reinterpret_cast<video_open_fn>(dlsym(library, LOOM_VIDEO_ENTRY));
  if (!entry) *reason = path + " is not the video encoders' library of this program";
  return entry;
}

}  // namespace

std::unique_ptr<recording_format> open_library_video(const char* extension,
                                                     const recording_sink& sink, int width,
                                                     int height, std::string* reason) {
  // Loaded once, for good: the encoders keep buffers of their own.
  static std::string failed;
  static const video_open_fn entry = load(&failed);
  if (!entry) {
    *reason = failed;
    return nullptr;
  }
  return std::unique_ptr<recording_format>(entry(extension, sink, width, height, reason));
}
