// The clock the export counts the show on.
#pragma once

// As vormix-capture's default: the soundtrack is the one a capture at this
// rate writes, and show.json counts the show's frames at it.
constexpr int kExportFps = 60;
