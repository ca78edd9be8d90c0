// How the presentation path is chosen without paying for GL at every
// start: the plan, what an X server offers, and what a window run maps.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/xwindow.h"
#include "host/sdl/gl_probe.h"
#include "host/sdl/path_plan.h"
#include "host/x11/gl_offer.h"
#include "support/files.h"
#include "support/programs.h"

namespace {

struct plan_case {
  present_choice choice;
  const char* driver;
  const char* display;
  const char* wayland;
  x_gl server;
  path_plan want;
};

const char* shown(const char* v) { return v ? v : "unset"; }

TEST(present_path, the_plan_looks_at_gl_only_where_the_server_cannot_tell) {
  using c = present_choice;
  using p = path_plan;
  const x_gl soft = x_gl::software_only, gpu = x_gl::maybe_gpu, none = x_gl::unreachable;
  const plan_case cases[] = {
      // Forced either way, whatever the server.
      {c::surface, nullptr, ":0", nullptr, gpu, p::surface},
      {c::gpu, nullptr, ":0", nullptr, soft, p::gpu},
      {c::gpu, "wayland", nullptr, "wayland-0", none, p::gpu},
      // An X server without direct rendering: software GL only.
      {c::automatic, nullptr, ":0", nullptr, soft, p::surface},
      {c::automatic, nullptr, ":0", "wayland-0", soft, p::surface},
      {c::automatic, "x11", ":0", nullptr, soft, p::surface},
      {c::automatic, "", ":0", nullptr, soft, p::surface},
      // One with it: GL alone can tell.
      {c::automatic, nullptr, ":0", nullptr, gpu, p::probe},
      {c::automatic, "x11", ":0", nullptr, gpu, p::probe},
      // Not on X: what X offers says nothing of that display.
      {c::automatic, "wayland", ":0", "wayland-0", soft, p::probe},
      {c::automatic, nullptr, nullptr, "wayland-0", none, p::probe},
      {c::automatic, nullptr, ":9", "wayland-0", none, p::probe},
      // No window can open: nothing to look at.
      {c::automatic, nullptr, nullptr, nullptr, none, p::surface},
      {c::automatic, nullptr, "", "", none, p::surface},
      {c::automatic, nullptr, ":9", nullptr, none, p::surface},
      {c::automatic, "x11", ":9", nullptr, none, p::surface},
  };
  for (const plan_case& k : cases) {
    SCOPED_TRACE(std::string("driver ") + shown(k.driver) + ", display " + shown(k.display) +
                 ", wayland " + shown(k.wayland) + ", server " +
                 std::to_string(static_cast<int>(k.server)));
    EXPECT_EQ(plan_path(k.choice, k.driver, k.display, k.wayland, k.server), k.want);
  }
}

TEST(present_path, a_display_that_is_not_there_is_unreachable) {
  EXPECT_EQ(x_server_gl(":4093"), x_gl::unreachable);
}

// The GL libraries (the loader, Mesa's drivers, LLVM) the process maps.
std::string gl_mapped(const std::string& maps_path) {
  return mapped_files(maps_path,
                      {"libGLX", "libGL.so", "libEGL", "_dri.so", "libgallium", "libLLVM"});
}

TEST(present_path, xvfb_offers_software_gl_only) {
  REQUIRE_X_OR_SKIP();
  // The tests' servers are Xvfb's (use_private_display).
  const char* display = std::getenv("DISPLAY");
  ASSERT_TRUE(display);
  EXPECT_EQ(x_server_gl(display), x_gl::software_only);
}

TEST(present_path, the_look_at_gl_leaves_nothing_of_it_loaded) {
  REQUIRE_X_OR_SKIP();
  std::string name = gl_renderer_name();
  if (name.empty()) GTEST_SKIP() << "no GL on this display (Mesa's drivers missing?)";
  // Xvfb's GL is done in software.
  EXPECT_NE(name.find("pipe"), std::string::npos) << name;
  EXPECT_EQ(gl_mapped("/proc/self/maps"), "");
}

TEST(present_path, a_window_on_a_software_gl_server_maps_no_gl) {
  REQUIRE_X_OR_SKIP();
  struct run_case {
    std::vector<std::string> args;
    const char* quit;
  };
  const run_case runs[] = {{{HUELOOM_BIN, "-q"}, "Escape"}, {{STARPULSE_BIN}, "x"}};
  scratch_dir cache;
  for (const run_case& k : runs) {
    SCOPED_TRACE(k.args[0]);
    program_call job;
    job.args = k.args;
    job.env = {"LOOM_PRESENT", "XDG_CACHE_HOME=" + cache.path};
    window_run run(job);
    ASSERT_NE(run.window(), "");
    EXPECT_EQ(gl_mapped("/proc/" + std::to_string(run.pid()) + "/maps"), "");
    ASSERT_TRUE(run.quit(k.quit));
    EXPECT_EQ(run.finish().status, 0);
  }
  // Nothing to keep: the server alone gave the answer (hueloom's screen
  // cache shares the folder).
  EXPECT_NE(access((cache.path + "/hueloom/present").c_str(), F_OK), 0);
}

}  // namespace
