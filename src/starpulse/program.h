#pragma once

// The starfield demo from its command line to its exit status.
int starpulse_main(int argc, char** argv);
