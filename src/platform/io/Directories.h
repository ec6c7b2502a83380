#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The directories the game reads and writes. Each is decided and created on first use; tests and
// the command line inject their own before that.
// - application storage: the game's private files (the save file, the local stores, ".noLogin");
//   by default SDL's preferences path for the application's names (setApplicationNames; without
//   them there is no default).
// - documents: the user's documents directory ($HOME/Documents; <application storage>/documents
//   when there is no home directory).
// - external root: where the device's external storage would be, under which the expansion archive
//   lies; by default <application storage>/external.
class Directories {
public:
    // The organisation's and the application's names, which place the default application storage.
    void setApplicationNames(std::string organisation, std::string application);

    // Throw IoError when the directory cannot be found or created.
    const std::filesystem::path& applicationStorage();
    const std::filesystem::path& documents();
    const std::filesystem::path& externalRoot();

    // An empty path restores the default. A change takes effect at the next use.
    void setApplicationStorage(const std::filesystem::path& dir);
    void setDocuments(const std::filesystem::path& dir);
    void setExternalRoot(const std::filesystem::path& dir);

private:
    struct Entry {
        std::filesystem::path override;
        std::optional<std::filesystem::path> resolved;
    };
    const std::filesystem::path& resolve(Entry& e, const char* what,
                                         std::filesystem::path (Directories::*fallback)());
    std::filesystem::path defaultApplicationStorage();
    std::filesystem::path defaultDocuments();
    std::filesystem::path defaultExternalRoot();

    Entry mApplication, mDocuments, mExternal;
    std::string mOrganisation, mApplicationName;
};

} // namespace platform
