// SIGTERM and SIGINT from the start of loading on: a request to end the
// program, which loading honours between its steps, the frame loop after the
// frame, and which long loops look at so that they end soon.
#pragma once

// From here on the two signals set the request instead of ending the process
// at once, so that the music and the window are shut down properly. Installed
// before SDL starts, SDL leaves them to us.
void catchStopSignals();

bool stopRequested();
