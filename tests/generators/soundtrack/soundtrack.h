// The example show's soundtrack, composed and synthesised in code.
#pragma once

#include "xm_writer.h"

// About a minute in A minor: drums, bass, arpeggiated chords and a lead with its echo.
xm::Module composeSoundtrack();
