#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class Directories;

// A small named key-value store that survives the run (the game keeps "login" with `wantLogin`).
// It lives in one file, "<name>.store" in the application storage, read when the store is opened
// and rewritten whole (atomic replace) on every change. A missing file is an empty store. A damaged
// file is reported and read as empty; before the first write replaces it, it is kept beside as
// "<name>.store.damaged", so nothing it held is lost.
//
// File format, little-endian: "PKVS", u8 version 1, u16 entry count, then per entry a str key
// (u16 length, UTF-8), a u8 kind (1 truth value, 2 number, 3 text) and the value (u8 0/1, f64,
// or str).
class LocalStore {
public:
    using Value = std::variant<bool, double, std::string>;
    using Entries = std::map<std::string, Value, std::less<>>;

    // Store names are 1 to 64 of A-Z a-z 0-9 _ - . and do not begin with '.'; others throw
    // std::invalid_argument. Throws IoError when the application storage cannot be made.
    LocalStore(std::string_view name, Directories& directories);
    LocalStore(std::string_view name, const std::filesystem::path& directory);

    const std::string& name() const { return mName; }
    const std::filesystem::path& file() const { return mFile; }

    bool has(std::string_view key) const;
    std::optional<Value> get(std::string_view key) const;
    bool getBool(std::string_view key, bool fallback = false) const;
    double getNumber(std::string_view key, double fallback = 0) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    const Entries& entries() const { return mEntries; }

    // Each change is written at once. Returns false, after reporting why, when the file could not
    // be written; the store keeps the change for the rest of the run.
    bool set(std::string_view key, Value value);
    bool setBool(std::string_view key, bool v) { return set(key, Value(v)); }
    bool setNumber(std::string_view key, double v) { return set(key, Value(v)); }
    bool setString(std::string_view key, std::string_view v) { return set(key, Value(std::string(v))); }
    bool remove(std::string_view key);
    bool clear();

    // The file format. parse throws IoError (EofError for cut-off data) naming what is wrong.
    static Entries parse(std::span<const std::uint8_t> bytes);
    static std::vector<std::uint8_t> serialize(const Entries& entries);
    static bool isValidName(std::string_view name);

private:
    void load();
    bool write();
    // How many copies of damaged files are kept beside the store, newest first.
    static constexpr int kDamagedCopies = 3;
    std::filesystem::path damagedCopy(int n) const;
    void keepDamagedAside();

    std::string mName;
    std::filesystem::path mFile;
    Entries mEntries;
    bool mDamaged = false; // the file on disk could not be read; keep it aside before replacing it
};

} // namespace platform
