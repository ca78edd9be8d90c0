// Signals that end a program: the first of SIGINT, SIGTERM and SIGHUP is
// the ending key; any later one ends the program at once, by that signal,
// and takes the partial files with it.
#include "pc/interrupt.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "support/files.h"
#include "support/headless.h"

namespace {

const int ending_signals[] = {SIGINT, SIGTERM, SIGHUP};

// Each case runs in a child process, which raises the signals: the test
// program itself never sees one.
class Interrupt : public headless {
 protected:
  scratch_dir scratch;
  std::string file(const std::string& name) {
    const std::string path = scratch.path + "/" + name;
    FILE* f = std::fopen(path.c_str(), "w");
    if (f) std::fclose(f);
    return path;
  }
};

// The key comes at the display's next chance: a retrace, or a pump during
// a drawing; a key test alone does not look.
TEST_F(Interrupt, TheFirstSignalIsEscAtTheNextChance) {
  for (int sig : ending_signals)
    for (void (*chance)() : {display_wait_retrace, display_pump}) {
      SCOPED_TRACE(strsignal(sig));
      EXPECT_EXIT(
          {
            display_open(64, 48);
            std::raise(sig);
            if (kbhit()) std::_Exit(3);
            chance();
            if (!kbhit() || getch() != 27 || kbhit()) std::_Exit(4);
            std::_Exit(0);
          },
          testing::ExitedWithCode(0), "");
    }
}

// Once the key has been taken, or before, any of the three ends the
// program by itself, removing the files still listed.
TEST_F(Interrupt, ALaterSignalEndsTheProgramAndRemovesThePartialFiles) {
  for (int first : ending_signals)
    for (int second : ending_signals)
      for (bool taken : {false, true}) {
        SCOPED_TRACE(std::string(strsignal(first)) + ", then " + strsignal(second) +
                     (taken ? " after the key was taken" : ""));
        const std::string a = file("a.tmp"), b = file("b.tmp"), kept = file("kept.tmp");
        EXPECT_EXIT(
            {
              display_open(64, 48);
              partial_file_add(a.c_str());
              int k = partial_file_add(kept.c_str());
              partial_file_add(b.c_str());
              partial_file_drop(k);
              std::raise(first);
              if (taken) display_wait_retrace();
              std::raise(second);
              std::_Exit(0);
            },
            testing::KilledBySignal(second), "");
        EXPECT_EQ(entries(scratch.path), std::vector<std::string>{"kept.tmp"});
        std::remove(kept.c_str());
      }
}

// Signals that end a program at once without a key: they too remove them.
TEST_F(Interrupt, OtherSignalsThatEndTheProgramRemoveThePartialFiles) {
  for (int sig : {SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM}) {
    SCOPED_TRACE(strsignal(sig));
    const std::string a = file("a.tmp");
    EXPECT_EXIT(
        {
          rlimit none;
          none.rlim_cur = none.rlim_max = 0;
          setrlimit(RLIMIT_CORE, &none);  // SIGQUIT would leave a core dump
          display_open(64, 48);
          partial_file_add(a.c_str());
          std::raise(sig);
          std::_Exit(0);
        },
        testing::KilledBySignal(sig), "");
    EXPECT_TRUE(entries(scratch.path).empty());
  }
}

// nohup, or a job started in the background: what was ignored stays so.
TEST_F(Interrupt, AnIgnoredSignalStaysIgnored) {
  // A fresh process, in which the handlers are not yet in place.
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::signal(SIGHUP, SIG_IGN);
        display_open(64, 48);
        for (int n = 0; n < 3; ++n) std::raise(SIGHUP);
        display_wait_retrace();
        std::_Exit(kbhit() ? 3 : 0);
      },
      testing::ExitedWithCode(0), "");
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
