// How the process keeps memory that it frees: a software OpenGL driver frees
// and allocates megabytes with every draw it flushes.
#pragma once

#include <cstddef>

// Freed memory up to this much stays in the process for the next frame
// instead of going back to the system, which would fault it in, page by
// page, at the next flush: many times a frame with the ribbon.
constexpr std::size_t kKeptFreeMemory = std::size_t{64} << 20;
// Blocks below this come from the reused heap; larger ones (huge pictures)
// are mapped on their own and returned at once.
constexpr std::size_t kOwnMappingFrom = std::size_t{32} << 20;

// Sets both limits for the rest of the process; called before the window opens.
void keepFreedMemory();
