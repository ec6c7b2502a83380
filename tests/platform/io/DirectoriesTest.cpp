#include "support/TempDir.h"

#include "platform/io/Directories.h"
#include "platform/io/IoError.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

using namespace platform;

namespace {
// Sets an environment variable for the scope of a test.
struct EnvVar {
    std::string name;
    std::optional<std::string> old;
    EnvVar(const char* n, const std::string& value) : name(n) {
        if (const char* v = std::getenv(n)) old = v;
        setenv(n, value.c_str(), 1);
    }
    ~EnvVar() {
        if (old)
            setenv(name.c_str(), old->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};
} // namespace

TEST(Directories, OverridesAreCreatedOnFirstUseAndTheExternalRootFollowsTheStorage) {
    TempDir tmp;
    Directories d;
    const auto app = tmp.path / "app" / "storage";
    d.setApplicationStorage(app);
    EXPECT_FALSE(std::filesystem::exists(app));
    EXPECT_EQ(d.applicationStorage(), app);
    EXPECT_TRUE(std::filesystem::is_directory(app));
    EXPECT_EQ(d.externalRoot(), app / "external");
    EXPECT_TRUE(std::filesystem::is_directory(app / "external"));

    const auto ext = tmp.path / "sdcard";
    d.setExternalRoot(ext);
    EXPECT_EQ(d.externalRoot(), ext);
    d.setDocuments(tmp.path / "docs");
    EXPECT_EQ(d.documents(), tmp.path / "docs");
    EXPECT_TRUE(std::filesystem::is_directory(tmp.path / "docs"));
}

TEST(Directories, DefaultStorageIsSdlsPreferencesPath) {
    TempDir tmp;
    EnvVar data("XDG_DATA_HOME", tmp.path.string());
    EnvVar home("HOME", (tmp.path / "home").string());
    Directories d;
    d.setApplicationNames("Brackenfold", "Pellimor 2");
    EXPECT_EQ(d.applicationStorage(), tmp.path / "Brackenfold" / "Pellimor 2");
    EXPECT_TRUE(std::filesystem::is_directory(d.applicationStorage()));
    EXPECT_EQ(d.documents(), tmp.path / "home" / "Documents");
    EXPECT_EQ(d.externalRoot(), tmp.path / "Brackenfold" / "Pellimor 2" / "external");
}

TEST(Directories, WithoutApplicationNamesThereIsNoDefaultStorage) {
    TempDir tmp;
    EnvVar data("XDG_DATA_HOME", tmp.path.string());
    Directories d;
    EXPECT_THROW(d.applicationStorage(), IoError);
    EXPECT_THROW(d.externalRoot(), IoError);
    EXPECT_TRUE(std::filesystem::is_empty(tmp.path)); // nothing was made
    d.setApplicationStorage(tmp.path / "app");
    EXPECT_EQ(d.externalRoot(), tmp.path / "app" / "external");
}

TEST(Directories, AStorageThatCannotBeMadeIsAnError) {
    TempDir tmp;
    std::ofstream(tmp.path / "file") << "x";
    Directories d;
    d.setApplicationStorage(tmp.path / "file" / "below");
    EXPECT_THROW(d.applicationStorage(), IoError);
}
