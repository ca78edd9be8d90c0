/*
 * Holds the fixed help texts as constants for the option parser to print.
 */
#include "shell/usage.h"

// The sizes and screen names repeat what parse_options accepts, so a change to either list there
// has to be made here too.
const char* const usage_text =
    "usage: hueloom [options]\n"
    "The HUELOOM environment variable indicates where to look for files.\n"
    "Options:\n"
    "     -r resolution\n"
    "          Give the x-size: 640, 800, 1024, or 1280.\n"
    "     -s screen\n"
    "          Types are: vortex, vortex-centered, spider\n"
    "     -q\n"
    "          (quiet, no logo)\n"
    "     -x\n"
    "          (exit after drawing the screen; implies -q)\n\n"
    "Press <esc> to exit the program.\n";

const char* const cache_help =
    "Drawn screens are kept in $XDG_CACHE_HOME/hueloom/ (else ~/.cache/hueloom/);\n"
    "with HUELOOM set, HUELOOM is the start of their names (HUELOOM64vortex.gif).\n";
