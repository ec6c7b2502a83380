/*
 * Keeps a map of typed values in memory and mirrors it to one file. Opening a store checks its
 * name, builds the path and parses the file; after that the getters answer from the map alone,
 * while a change edits the map and then writes the entire file again. parse and serialize are the
 * two halves of the format and must change together. A file that fails to load only sets a flag,
 * and the next write moves that file aside before putting a new one in place.
 */
#include "platform/io/LocalStore.h"

#include "platform/io/AtomicFile.h"
#include "platform/io/Directories.h"
#include "platform/io/FileStream.h"
#include "platform/io/IoError.h"
#include "platform/io/MemoryStream.h"
#include "platform/io/PrintableText.h"
#include "platform/runtime/Diagnostics.h"

#include <cstring>
#include <stdexcept>
#include <system_error>

namespace platform {

namespace {
constexpr std::uint8_t kMagic[4] = {'P', 'K', 'V', 'S'};
constexpr std::uint8_t kVersion = 1;
// These numbers are stored in files, so renumbering one would make existing stores unreadable;
// parse rejects a number it has no case for.
enum Kind : std::uint8_t { kBool = 1, kNumber = 2, kText = 3 };
// Far above what the game keeps; bounds what a damaged count can make the reader try.
constexpr std::size_t kMaxFileBytes = 1 << 20;

std::string where(const std::string& name) {
    return "LocalStore " + name;
}
} // namespace

// With no separator allowed and no leading dot, a name is a single path component and cannot be
// "..". The constructor relies on this when it joins the name to the directory.
bool LocalStore::isValidName(std::string_view name) {
    if (name.empty() || name.size() > 64 || name.front() == '.') return false;
    for (char c : name) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

LocalStore::LocalStore(std::string_view name, Directories& directories)
    : LocalStore(name, directories.applicationStorage()) {}

LocalStore::LocalStore(std::string_view name, const std::filesystem::path& directory) : mName(name) {
    if (!isValidName(name))
        throw std::invalid_argument("LocalStore: invalid store name \"" + printable(name) + "\"");
    mFile = directory / (mName + ".store");
    load();
}

void LocalStore::load() {
    std::error_code ec;
    if (!std::filesystem::exists(mFile, ec)) return;
    try {
        FileStream in(mFile, FileMode::Read, ByteOrder::LittleEndian);
        // The length is checked before the read, so an oversized file is not loaded into memory.
        // The map is assigned only after parse returns, so a file that breaks off halfway leaves
        // no partial entries.
        if (in.length() > kMaxFileBytes)
            throw IoError("the file has " + std::to_string(in.length()) + " bytes, more than a store holds");
        std::vector<std::uint8_t> bytes = in.readBytes(static_cast<std::size_t>(in.length()));
        mEntries = parse(bytes);
    } catch (const std::exception& e) {
        mEntries.clear();
        // The file itself stays untouched here; the flag makes the next write keep it aside first.
        mDamaged = true;
        diagnostics::reportError(where(mName),
                                 "cannot read " + mFile.string() + " (" + e.what() + "); it starts empty");
    }
}

// Reads the 7-byte header, then exactly as many entries as it counts. One entry "login" = true
// takes 2 + 5 + 1 + 1 = 9 bytes, so that file has 16. A mismatch throws, and load then gives up
// the whole file rather than keeping the entries read so far.
LocalStore::Entries LocalStore::parse(std::span<const std::uint8_t> bytes) {
    MemoryStream in = MemoryStream::view(bytes, ByteOrder::LittleEndian);
    std::uint8_t magic[4];
    in.readBytes(magic, 4);
    if (std::memcmp(magic, kMagic, 4) != 0) throw IoError("not a store file");
    const std::uint8_t version = in.readU8();
    if (version != kVersion) throw IoError("unknown store version " + std::to_string(version));
    const std::uint16_t count = in.readU16();
    Entries entries;
    for (std::uint16_t i = 0; i < count; ++i) {
        std::string key = in.readStr();
        const std::uint8_t kind = in.readU8();
        Value v;
        switch (kind) {
        case kBool: {
            const std::uint8_t b = in.readU8();
            if (b > 1) throw IoError("bad truth value " + std::to_string(b) + " for \"" + printable(key) + "\"");
            v = b == 1;
            break;
        }
        case kNumber:
            v = in.readF64();
            break;
        case kText:
            v = in.readStr();
            break;
        default:
            throw IoError("unknown value kind " + std::to_string(kind) + " for \"" + printable(key) + "\"");
        }
        // emplace does not overwrite, so a repeated key shows in its false result. The key may
        // already have been moved from, so the message cannot name it.
        if (!entries.emplace(std::move(key), std::move(v)).second) throw IoError("a key appears twice");
    }
    if (in.bytesAvailable() != 0)
        throw IoError(std::to_string(in.bytesAvailable()) + " bytes after the last entry");
    return entries;
}

std::vector<std::uint8_t> LocalStore::serialize(const Entries& entries) {
    // The count field is a u16, so 65535 entries are the most it can express.
    if (entries.size() > 0xFFFF) throw IoError("too many entries for a store");
    MemoryStream out(ByteOrder::LittleEndian);
    out.writeBytes(kMagic, 4);
    out.writeU8(kVersion);
    out.writeU16(static_cast<std::uint16_t>(entries.size()));
    // The map iterates in key order, so equal contents give identical bytes.
    for (const auto& [key, value] : entries) {
        out.writeStr(key);
        if (const bool* b = std::get_if<bool>(&value)) {
            out.writeU8(kBool);
            out.writeU8(*b ? 1 : 0);
        } else if (const double* d = std::get_if<double>(&value)) {
            out.writeU8(kNumber);
            out.writeF64(*d);
        } else {
            // Text is the one alternative left. A new type in Value needs a kind, a branch here
            // and a case in parse.
            out.writeU8(kText);
            out.writeStr(std::get<std::string>(value));
        }
    }
    return out.release();
}

// For a store "login", 0 gives login.store.damaged and 2 gives login.store.damaged.2.
std::filesystem::path LocalStore::damagedCopy(int n) const {
    std::filesystem::path p = mFile;
    p += n == 0 ? std::string(".damaged") : ".damaged." + std::to_string(n);
    return p;
}

void LocalStore::keepDamagedAside() {
    // The copies rotate: ".damaged" is the newest, ".damaged.1" the one before, and so on; the
    // oldest goes. A copy keeps at most what a store can hold.
    std::error_code ec;
    std::filesystem::remove(damagedCopy(kDamagedCopies - 1), ec);
    // Works from the oldest slot down, so each slot is vacated before it is filled: .damaged.1
    // becomes .damaged.2, then .damaged becomes .damaged.1. A copy that does not exist makes its
    // rename fail, which is ignored.
    for (int n = kDamagedCopies - 1; n > 0; --n) {
        ec.clear();
        std::filesystem::rename(damagedCopy(n - 1), damagedCopy(n), ec);
    }
    const std::filesystem::path aside = damagedCopy(0);
    ec.clear();
    // A failure here matters only while the damaged file is still present; the throw then stops
    // write before it replaces that file.
    std::filesystem::rename(mFile, aside, ec);
    if (ec && std::filesystem::exists(mFile))
        throw IoError("cannot keep the damaged file aside as " + aside.string() + ": " + ec.message());
    ec.clear();
    if (std::filesystem::is_regular_file(aside, ec) && std::filesystem::file_size(aside, ec) > kMaxFileBytes)
        std::filesystem::resize_file(aside, kMaxFileBytes, ec);
}

bool LocalStore::write() {
    try {
        const std::vector<std::uint8_t> bytes = serialize(mEntries);
        // The flag is cleared only once the damaged file has been moved. If moving it throws, a
        // later write tries again; if only the replace fails, the copies are not rotated a second
        // time.
        if (mDamaged) {
            keepDamagedAside();
            mDamaged = false;
        }
        atomicReplace(mFile, bytes);
        return true;
    } catch (const std::exception& e) {
        diagnostics::reportError(where(mName),
                                 std::string("cannot write ") + mFile.string() + ": " + e.what());
        return false;
    }
}

bool LocalStore::has(std::string_view key) const {
    return mEntries.find(key) != mEntries.end();
}

std::optional<LocalStore::Value> LocalStore::get(std::string_view key) const {
    auto it = mEntries.find(key);
    if (it == mEntries.end()) return std::nullopt;
    return it->second;
}

// A value of another type counts as absent and is not converted, so has can be true while this
// returns the fallback.
bool LocalStore::getBool(std::string_view key, bool fallback) const {
    auto it = mEntries.find(key);
    if (it == mEntries.end()) return fallback;
    const bool* b = std::get_if<bool>(&it->second);
    return b ? *b : fallback;
}

double LocalStore::getNumber(std::string_view key, double fallback) const {
    auto it = mEntries.find(key);
    if (it == mEntries.end()) return fallback;
    const double* d = std::get_if<double>(&it->second);
    return d ? *d : fallback;
}

std::string LocalStore::getString(std::string_view key, std::string_view fallback) const {
    auto it = mEntries.find(key);
    if (it == mEntries.end()) return std::string(fallback);
    const std::string* s = std::get_if<std::string>(&it->second);
    return s ? *s : std::string(fallback);
}

bool LocalStore::set(std::string_view key, Value value) {
    // Lengths are stored as u16, so 65535 bytes fit and 65536 do not. Both checks come before the
    // map changes.
    if (key.size() > 0xFFFF) throw std::invalid_argument("LocalStore: key too long");
    if (const std::string* s = std::get_if<std::string>(&value); s && s->size() > 0xFFFF)
        throw std::invalid_argument("LocalStore: text value too long");
    auto it = mEntries.find(key);
    // Holds the old value so that a refused set can put it back; when it is empty the key was new
    // and is erased again instead.
    std::optional<Value> previous;
    if (it == mEntries.end()) {
        it = mEntries.emplace(std::string(key), std::move(value)).first;
    } else {
        previous = std::move(it->second);
        it->second = std::move(value);
    }
    // A file the next start could not read would lose the whole store: such a set is refused.
    if (const std::size_t size = serialize(mEntries).size(); size > kMaxFileBytes) {
        if (previous)
            it->second = std::move(*previous);
        else
            mEntries.erase(it);
        diagnostics::reportError(where(mName), "refused to set \"" + printable(key) + "\": the store would have " +
                                                   std::to_string(size) + " bytes, more than it reads back");
        return false;
    }
    // From here on the change stays in the map even if the write fails, unlike the refusal above.
    return write();
}

bool LocalStore::remove(std::string_view key) {
    auto it = mEntries.find(key);
    // An absent key is already removed: that is success, without touching the disk.
    if (it == mEntries.end()) return true;
    mEntries.erase(it);
    return write();
}

// Writes even when the map was already empty, so it also replaces a damaged file, after putting
// that aside.
bool LocalStore::clear() {
    mEntries.clear();
    return write();
}

} // namespace platform
