// vormix-capture --jobs: the capture rendered as stretches in processes of
// its own, one per core, then joined into what one process would write.
#pragma once

#include "capture_options.h"

#include <optional>

// Renders and joins the capture in several processes and gives the exit
// status; nothing when the capture is better made in this process: one job,
// too few frames to share, or a show that the capture will refuse, which it
// then refuses with its own message.
std::optional<int> captureInJobs(const CaptureOptions& options, int argc, char** argv);
