#include "swirlgaze/program.h"

int main(int argc, char** argv) { return swirlgaze_main(argc, argv); }
