#pragma once
#include "platform/native/ExtensionBytes.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// One argument or result of a native extension call: none, a truth value, a 32-bit integer, a
// real, a text, a list of texts or a byte array. The accessors answer null for another kind, so a
// caller converts a result of the wrong kind by its own rule.
class ExtensionValue {
public:
    enum class Kind { None, Bool, Int, Real, Text, TextList, Bytes };

    ExtensionValue() = default;
    ExtensionValue(bool v) : mValue(v) {}
    ExtensionValue(std::int32_t v) : mValue(v) {}
    ExtensionValue(double v) : mValue(v) {}
    ExtensionValue(std::string v) : mValue(std::move(v)) {}
    ExtensionValue(const char* v) : mValue(std::string(v)) {} // not a truth value
    ExtensionValue(std::vector<std::string> v) : mValue(std::move(v)) {}
    ExtensionValue(ExtensionBytes v) : mValue(std::move(v)) {}

    Kind kind() const { return static_cast<Kind>(mValue.index()); }
    bool isNone() const { return kind() == Kind::None; }
    const bool* asBool() const { return std::get_if<bool>(&mValue); }
    const std::int32_t* asInt() const { return std::get_if<std::int32_t>(&mValue); }
    const double* asReal() const { return std::get_if<double>(&mValue); }
    const std::string* asText() const { return std::get_if<std::string>(&mValue); }
    const std::vector<std::string>* asTextList() const {
        return std::get_if<std::vector<std::string>>(&mValue);
    }
    const ExtensionBytes* asBytes() const { return std::get_if<ExtensionBytes>(&mValue); }

    // A short readable form for diagnostics and test messages: none, true, 7, 0.5, "text", ["a","b"],
    // bytes[8].
    std::string describe() const;

    bool operator==(const ExtensionValue&) const = default;

private:
    // The order matches Kind.
    std::variant<std::monostate, bool, std::int32_t, double, std::string, std::vector<std::string>,
                 ExtensionBytes>
        mValue;
};

} // namespace platform
