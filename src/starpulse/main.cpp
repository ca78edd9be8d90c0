#include "starpulse/program.h"

int main(int argc, char** argv) { return starpulse_main(argc, argv); }
