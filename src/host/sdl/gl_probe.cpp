/*
 * Asks GL for its renderer string in a forked child and brings the answer back through a pipe. The
 * child writes the name and exits, and the closing of its end tells the parent that the answer is
 * complete. The parent returns the name only after end of file and an exit status of 0, so a
 * crash, a hang or a read error gives "".
 */
#include "host/sdl/gl_probe.h"

#include <SDL.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace {

std::string renderer_here() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || SDL_GL_LoadLibrary(nullptr) != 0) return "";
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!probe) return "";
  std::string name;
  if (SDL_GL_CreateContext(probe)) {
    using get_string = const unsigned char* (*)(unsigned);
    auto get = reinterpret_cast<get_string>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned gl_renderer = 0x1F01;
    const unsigned char* text = get ? get(gl_renderer) : nullptr;
    if (text) name = reinterpret_cast<const char*>(text);
  }
  return name;
}

}  // namespace

std::string gl_renderer_name() {
  int ends[2];
  if (pipe(ends) != 0) return "";
  pid_t child = fork();
  if (child < 0) {
    close(ends[0]);
    close(ends[1]);
    return "";
  }
  if (child == 0) {
    // Nothing of this process's own ends (files, SDL, GL) is run: _exit.
    close(ends[0]);
    std::string name = renderer_here();
    const char* p = name.data();
    size_t left = name.size();
    while (left > 0) {
      ssize_t n = write(ends[1], p, left);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      p += n;
      left -= static_cast<size_t>(n);
    }
    _exit(0);
  }
  // The parent's own copy of the write end has to go, or read() would never see end of file.
  close(ends[1]);
  // A driver that hangs costs a few seconds, then counts as no GL.
  std::string name;
  bool whole = false;
  for (;;) {
    pollfd in{ends[0], POLLIN, 0};
    // The wait starts afresh after each piece of data; it does not bound the whole exchange.
    int ready = poll(&in, 1, 5000);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buf[256];
    ssize_t n = read(ends[0], buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      whole = n == 0;
      break;
    }
    name.append(buf, static_cast<size_t>(n));
  }
  close(ends[0]);
  if (!whole) kill(child, SIGKILL);
  int status = 0;
  // The child is reaped on success and failure alike, so that no zombie stays behind.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  if (!whole || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return "";
  return name;
}
