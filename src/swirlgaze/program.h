#pragma once

// The after-effect program from its command line to its exit status.
int swirlgaze_main(int argc, char** argv);
