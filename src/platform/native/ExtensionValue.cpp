/*
 * Renders a value as short text by its kind; each case dereferences its accessor unchecked,
 * because the kind is the index of the variant's held type.
 */
#include "platform/native/ExtensionValue.h"

#include <cstdio>

namespace platform {

std::string ExtensionValue::describe() const {
    switch (kind()) {
    case Kind::None:
        return "none";
    case Kind::Bool:
        return *asBool() ? "true" : "false";
    case Kind::Int:
        return std::to_string(*asInt());
    case Kind::Real: {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", *asReal());
        return buf;
    }
    case Kind::Text:
        return "\"" + *asText() + "\"";
    case Kind::TextList: {
        std::string s = "[";
        for (const auto& t : *asTextList()) {
            // Only the opening bracket is there before the first entry, so no comma leads the
            // list.
            if (s.size() > 1) s += ",";
            s += "\"" + t + "\"";
        }
        return s + "]";
    }
    case Kind::Bytes:
        return "bytes[" + std::to_string(asBytes()->length()) + "]";
    }
    return "none";
}

} // namespace platform
