/*
 * Resolves three directories on demand and keeps each result in its Entry. The getters hand
 * resolve a fallback, which runs only when no override is set; those for documents and external
 * storage may call applicationStorage, so asking for one of them can create the application
 * storage first. Setters touch no disk: they replace the entry, which ends the life of a reference
 * returned earlier.
 */
#include "platform/io/Directories.h"

#include "platform/io/IoError.h"

#include <cstdlib>
#include <system_error>

namespace platform {

namespace {
std::filesystem::path withoutTrailingSeparator(std::filesystem::path p) {
    std::string s = p.string();
    // Stops at one character so that the root "/" survives; "/data/" becomes "/data".
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}
} // namespace

std::filesystem::path Directories::defaultDocuments() {
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset.
    if (home && *home) return std::filesystem::path(home) / "Documents";
    return applicationStorage() / "documents";
}

std::filesystem::path Directories::defaultExternalRoot() {
    return applicationStorage() / "external";
}

// The result is stored only after the directory is known to exist, so a failed call caches nothing
// and the next one tries again.
const std::filesystem::path& Directories::resolve(Entry& e, const char* what,
                                                  std::filesystem::path (Directories::*fallback)()) {
    if (e.resolved) return *e.resolved;
    std::filesystem::path p = e.override.empty() ? (this->*fallback)() : e.override;
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(p, ec);
    if (!ec) p = abs;
    p = withoutTrailingSeparator(p.lexically_normal());
    // Sets ec afresh, so a failure of absolute() above, which merely leaves p as it was given, is
    // not taken for a failure to create.
    std::filesystem::create_directories(p, ec);
    if (ec || !std::filesystem::is_directory(p, ec))
        throw IoError(std::string("Cannot create the ") + what + " directory " + p.string() + ": " +
                      (ec ? ec.message() : std::string("not a directory")));
    e.resolved = std::move(p);
    return *e.resolved;
}

const std::filesystem::path& Directories::applicationStorage() {
    return resolve(mApplication, "application storage", &Directories::defaultApplicationStorage);
}

const std::filesystem::path& Directories::documents() {
    return resolve(mDocuments, "documents", &Directories::defaultDocuments);
}

const std::filesystem::path& Directories::externalRoot() {
    return resolve(mExternal, "external storage", &Directories::defaultExternalRoot);
}

void Directories::setApplicationStorage(const std::filesystem::path& dir) {
    mApplication = Entry{dir, std::nullopt};
    // The defaults below it follow the new storage.
    if (mDocuments.override.empty()) mDocuments.resolved.reset();
    // An overridden directory does not depend on the storage and keeps its resolved path.
    if (mExternal.override.empty()) mExternal.resolved.reset();
}

void Directories::setApplicationNames(std::string organisation, std::string application) {
    mOrganisation = std::move(organisation);
    mApplicationName = std::move(application);
    // The names matter only to the default. Passing an empty path keeps that default in force
    // while dropping the cached path and those derived from it.
    if (mApplication.override.empty()) setApplicationStorage({});
}

void Directories::setDocuments(const std::filesystem::path& dir) {
    mDocuments = Entry{dir, std::nullopt};
}

void Directories::setExternalRoot(const std::filesystem::path& dir) {
    mExternal = Entry{dir, std::nullopt};
}

} // namespace platform
