// The application: the mark that the show is over and the one teardown
// through which the program ends. Owns the global `engine`.
#pragma once

class CMain {
public:
    bool ended;  // the show is over: its "end" line, Escape or a close request

    // Marks the show as over; the frame loop leaves at its next look.
    void endShow();
    // Releases the music, shuts SDL down and ends the process with status 0.
    [[noreturn]] void quit();
    // The same teardown with status 1, after a failure that has been
    // reported (no window, no script, no "@sync", an undecodable picture).
    [[noreturn]] void fail();

private:
    [[noreturn]] void teardown(int status);
};

extern CMain engine;
