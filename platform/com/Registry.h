#pragma once
// The component registry: which library file serves which programmatic identifier. A small
// settings file in the user's configuration folder that component libraries write when they are
// registered (DllRegisterServer) and CreateObject reads.
//
// Place: $ROLLWERK_COMPONENT_REGISTRY when set; otherwise
// $XDG_CONFIG_HOME/Rollwerk/components.ini, or ~/.config/Rollwerk/components.ini (none at all
// without a home folder).
// Format: an ini file with one section [ProgID] of lines "<progid>=<absolute library path>".
// Identifiers are compared without regard to letter case, as COM does.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace com {

class Registry {
  public:
    // The registry file in use; empty when there is none.
    static std::filesystem::path path();

    // Points the registry at another file (tests), or back to the default with an empty path.
    // It is kept in the environment variable, so that component libraries loaded into this
    // process, which carry their own copy of this code, use the same file.
    static void setPath(const std::filesystem::path& file);

    // The library registered for an identifier, if any.
    static std::optional<std::filesystem::path> find(std::string_view progid);

    // Every entry, in file order.
    static std::vector<std::pair<std::string, std::filesystem::path>> entries();

    // Registers (or re-registers) an identifier. The library path must be absolute. The file is
    // rewritten atomically under a lock, so concurrent registrations lose nothing. Raises
    // vb::Err 5 for an identifier or path that cannot be stored, 75 when the file cannot be
    // written.
    static void add(std::string_view progid, const std::filesystem::path& library);

    // Removes an identifier; answers whether it was registered. Raises vb::Err 75 when the file
    // cannot be written.
    static bool remove(std::string_view progid);
};

}  // namespace com
