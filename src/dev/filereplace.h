// Replacing a file the author owns as one step, so that nothing they wrote
// is lost to a write that fails half way.
#pragma once

#include <optional>
#include <string>

// The file at `path` (through a link, the file it names) gets `bytes`: they
// are written to a new file in the same folder, with the old file's
// permissions, flushed to the disk and renamed over it, so that a reader
// sees the old file or the new one whole. The reason when it cannot be
// done, with nothing changed.
std::optional<std::string> replaceFile(const std::string& path, const std::string& bytes);

// The file's bytes, up to `limit`; none when it cannot be read or holds
// more, with the reason in `why`.
std::optional<std::string> readWholeFile(const std::string& path, std::size_t limit, std::string& why);
