#pragma once

// The text that -?, -h and --help print.
extern const char* const usage_text;
