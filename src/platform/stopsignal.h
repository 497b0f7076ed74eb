// SIGTERM and SIGINT while the show plays: a request to end it, which the
// frame loop honours after the frame, and which long loops inside a frame
// look at so that the frame ends soon.
#pragma once

// From here on the two signals set the request instead of ending the process
// at once, so that the music and the window are shut down properly.
void catchStopSignals();

bool stopRequested();
