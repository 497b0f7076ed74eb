// The names in the data folder and what the player's scan makes of them.
#pragma once

#include "assets/dir.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DataFolder {
public:
    // Lists `folder`, which must exist.
    explicit DataFolder(const std::string& folder);

    // Every entry, in the order in which the player's scan loads them.
    const std::vector<std::string>& names() const { return names_; }
    bool holds(std::string_view name) const;
    // What the scan does with the entry; Ignored when there is none.
    AssetKind kindOf(std::string_view name) const;
    bool loads(std::string_view name, AssetKind kind) const { return kindOf(name) == kind; }
    // Entries that differ from `name` only in letter case or in the form of
    // their ending (".jpeg" for ".jpg"), `name` itself included.
    std::vector<std::string> lookAlikes(std::string_view name) const;
    // The first picture or model whose name holds a blank and begins with
    // `word` before it; null when there is none.
    const std::string* blankedNameStartingWith(std::string_view word) const;

private:
    std::string folder_;
    std::vector<std::string> names_;  // in byte order
    std::vector<AssetKind> kinds_;  // what the scan makes of each of names_
    // Positions in names_ by a key, sorted: a check asks for each name of a
    // long script, and a folder may hold thousands of files.
    using Index = std::vector<std::pair<std::string, std::size_t>>;
    Index byLooseForm_;
    Index blankedByFirstWord_;  // pictures and models only
};
