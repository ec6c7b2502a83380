#include "support/TempDir.h"

#include "platform/io/Directories.h"
#include "platform/io/IoError.h"
#include "platform/io/LocalStore.h"
#include "platform/runtime/Diagnostics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

using namespace platform;

namespace {
std::vector<std::uint8_t> fileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Collects reported error lines for the scope of a test.
struct ErrorLines {
    std::vector<std::string> lines;
    ErrorLines() {
        diagnostics::setErrorSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~ErrorLines() { diagnostics::setErrorSink(nullptr); }
};
} // namespace

TEST(LocalStore, EveryChangeIsWrittenAndReadBackByTheNextRun) {
    TempDir tmp;
    Directories dirs;
    dirs.setApplicationStorage(tmp.path);
    {
        LocalStore login("login", dirs);
        EXPECT_FALSE(login.has("wantLogin"));
        EXPECT_FALSE(std::filesystem::exists(login.file())); // absent until first written
        EXPECT_TRUE(login.setBool("wantLogin", true));
        EXPECT_TRUE(std::filesystem::exists(tmp.path / "login.store"));
        EXPECT_TRUE(login.setNumber("count", 3.5));
        EXPECT_TRUE(login.setString("who", "gnome"));
    }
    LocalStore again("login", dirs);
    EXPECT_TRUE(again.getBool("wantLogin"));
    EXPECT_DOUBLE_EQ(again.getNumber("count"), 3.5);
    EXPECT_EQ(again.getString("who"), "gnome");
    EXPECT_EQ(again.getString("wantLogin", "none"), "none"); // another kind gives the fallback
    EXPECT_TRUE(again.remove("count"));
    EXPECT_TRUE(again.setBool("wantLogin", false));
    LocalStore third("login", tmp.path);
    EXPECT_FALSE(third.getBool("wantLogin", true));
    EXPECT_FALSE(third.has("count"));
    EXPECT_EQ(tmp.names(), (std::vector<std::string>{"login.store"}));
}

TEST(LocalStore, ADamagedFileIsReportedReadAsEmptyAndKeptAside) {
    TempDir tmp;
    const std::vector<std::uint8_t> damaged = {'P', 'K', 'V', 'S', 1, 5, 0, 3};
    {
        std::ofstream out(tmp.path / "login.store", std::ios::binary);
        out.write(reinterpret_cast<const char*>(damaged.data()),
                  static_cast<std::streamsize>(damaged.size()));
    }
    ErrorLines errors;
    LocalStore store("login", tmp.path);
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("login.store"), std::string::npos) << errors.lines[0];
    EXPECT_TRUE(store.entries().empty());
    EXPECT_EQ(fileBytes(tmp.path / "login.store"), damaged); // reading changes nothing
    EXPECT_TRUE(store.setBool("wantLogin", true));
    EXPECT_EQ(fileBytes(tmp.path / "login.store.damaged"), damaged);
    EXPECT_TRUE(LocalStore("login", tmp.path).getBool("wantLogin"));
}

TEST(LocalStore, ParseRejectsDamagedData) {
    auto valid = LocalStore::serialize({{"wantLogin", true}, {"n", 2.0}, {"s", std::string("x")}});
    EXPECT_EQ(LocalStore::parse(valid).size(), 3u);
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"empty", {}},
        {"other magic", {'P', 'K', 'V', 'X', 1, 0, 0}},
        {"other version", {'P', 'K', 'V', 'S', 2, 0, 0}},
        {"count cut off", {'P', 'K', 'V', 'S', 1, 1}},
        {"entry missing", {'P', 'K', 'V', 'S', 1, 1, 0}},
        {"key longer than the data", {'P', 'K', 'V', 'S', 1, 1, 0, 0xFF, 0xFF, 'k'}},
        {"unknown kind", {'P', 'K', 'V', 'S', 1, 1, 0, 1, 0, 'k', 9, 0}},
        {"truth value 2", {'P', 'K', 'V', 'S', 1, 1, 0, 1, 0, 'k', 1, 2}},
        {"number cut off", {'P', 'K', 'V', 'S', 1, 1, 0, 1, 0, 'k', 2, 0, 0}},
        {"key twice", {'P', 'K', 'V', 'S', 1, 2, 0, 1, 0, 'k', 1, 1, 1, 0, 'k', 1, 0}},
        {"bytes after the end", {'P', 'K', 'V', 'S', 1, 0, 0, 7}},
    };
    for (const Case& c : cases)
        EXPECT_THROW(LocalStore::parse(c.bytes), IoError) << c.what;
}

TEST(LocalStore, NamesCannotLeaveTheStorageDirectory) {
    TempDir tmp;
    for (const char* bad : {"", ".hidden", "../login", "a/b", "sp ace",
                            "0123456789012345678901234567890123456789012345678901234567890123x"})
        EXPECT_THROW(LocalStore(bad, tmp.path), std::invalid_argument) << bad;
    EXPECT_NO_THROW(LocalStore("login.v2_a-b", tmp.path));
}

TEST(LocalStore, AFailedWriteIsReportedAndTheChangeKeptForTheRun) {
    TempDir tmp;
    const auto dir = tmp.path / "gone";
    std::filesystem::create_directory(dir);
    LocalStore store("login", dir);
    std::filesystem::remove(dir);
    ErrorLines errors;
    EXPECT_FALSE(store.setBool("wantLogin", true));
    EXPECT_EQ(errors.lines.size(), 1u);
    EXPECT_TRUE(store.getBool("wantLogin"));
}

TEST(LocalStore, ASetPastWhatTheStoreReadsBackIsRefusedAndChangesNothing) {
    TempDir tmp;
    ErrorLines errors;
    LocalStore store("big", tmp.path);
    const std::string half(0xFFFF, 'x');
    int kept = 0;
    // Texts of 64 KiB each until the next would pass the 1 MiB the store reads back.
    for (; kept < 40; ++kept)
        if (!store.setString("k" + std::to_string(kept), half)) break;
    ASSERT_LT(kept, 40) << "no set was refused";
    EXPECT_GT(kept, 10);
    EXPECT_FALSE(store.has("k" + std::to_string(kept))) << "the refused set is not kept";
    ASSERT_FALSE(errors.lines.empty());
    EXPECT_NE(errors.lines.back().find("refused"), std::string::npos) << errors.lines.back();
    // The space an entry gives up takes the refused one; then a change of an existing entry that
    // would pass the limit is refused and keeps the old value.
    EXPECT_TRUE(store.setString("k0", "small"));
    EXPECT_TRUE(store.setString("k" + std::to_string(kept), half));
    EXPECT_FALSE(store.setString("k0", half));
    EXPECT_EQ(store.getString("k0"), "small");
    const LocalStore again("big", tmp.path);
    EXPECT_EQ(again.entries().size(), static_cast<std::size_t>(kept) + 1) << "everything written reads back";
    EXPECT_EQ(again.getString("k0"), "small");
    EXPECT_EQ(again.getString("k1"), half);
}

TEST(LocalStore, DamagedCopiesAreBoundedInNumberAndSizeNewestKept) {
    TempDir tmp;
    ErrorLines errors;
    auto damage = [&](const std::string& bytes) {
        std::ofstream(tmp.path / "login.store", std::ios::binary) << bytes;
        LocalStore store("login", tmp.path);
        EXPECT_TRUE(store.setBool("wantLogin", true));
    };
    for (const char* text : {"first", "second", "third", "fourth"})
        damage(text);
    auto text = [&](const char* name) {
        const std::vector<std::uint8_t> b = fileBytes(tmp.path / name);
        return std::string(b.begin(), b.end());
    };
    EXPECT_EQ(text("login.store.damaged"), "fourth");
    EXPECT_EQ(text("login.store.damaged.1"), "third");
    EXPECT_EQ(text("login.store.damaged.2"), "second");
    EXPECT_FALSE(std::filesystem::exists(tmp.path / "login.store.damaged.3"));
    // A huge damaged file is kept only up to what a store can hold.
    damage(std::string((1u << 20) + 4096, 'z'));
    EXPECT_EQ(std::filesystem::file_size(tmp.path / "login.store.damaged"), 1u << 20);
    EXPECT_EQ(text("login.store.damaged.1"), "fourth");
    EXPECT_EQ(tmp.names().size(), 4u) << "the store and three copies";
}

TEST(LocalStore, AFifoInPlaceOfTheFileIsNotOpenedAndTheStoreStartsEmpty) {
    TempDir tmp;
    ASSERT_EQ(::mkfifo((tmp.path / "login.store").c_str(), 0644), 0);
    ErrorLines errors;
    LocalStore store("login", tmp.path); // opening the FIFO would wait for a writer
    EXPECT_TRUE(store.entries().empty());
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("not a regular file"), std::string::npos) << errors.lines[0];
}
