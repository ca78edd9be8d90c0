#pragma once

// Puts the options read (options.h) into effect before the program opens
// its display: the retrace clock's rate, the seed, what the windows are to
// be, the recording of --record and what the viewer's keys do. The option
// readers call it once they are done; a test that sets options by hand
// calls it too.
void start_run();
