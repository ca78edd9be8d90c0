#pragma once

// The text that -?, -h and --help print.
extern const char* const usage_text;

// Where the drawn screens are kept, after --help's text.
extern const char* const cache_help;
