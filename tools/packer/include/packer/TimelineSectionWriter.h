#pragma once
#include "packer/ByteWriter.h"
#include "packer/Bytes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace packer {

// The timeline data section of cmdTimelineData / cmdTimelineData2: a leading u32, the definitions
// (sprite definitions, code 11; shapes, code 13) ended by 0, the name table and the sound-group
// table. Definitions and table entries are written in the order they were added.
// Left to the writer: the leading u32, which the reader does not interpret, is 0 unless set.
class TimelineSectionWriter {
public:
    TimelineSectionWriter& lead(std::uint32_t value) {
        mLead = value;
        return *this;
    }
    TimelineSectionWriter& timelineObject(std::uint16_t id, ByteSpan definition);
    TimelineSectionWriter& shape(std::uint16_t id, std::uint8_t buffer, std::uint32_t firstIndex,
                                 std::uint32_t triangles);
    // Any byte among the definitions, for sections with a code outside 11 and 13.
    TimelineSectionWriter& rawDefinition(std::uint8_t byte);
    TimelineSectionWriter& name(std::uint16_t id, std::string_view text);
    TimelineSectionWriter& soundGroup(std::uint8_t id, std::string_view text);

    Bytes bytes() const;

private:
    std::uint32_t mLead = 0;
    ByteWriter mDefinitions;
    std::vector<std::pair<std::uint16_t, std::string>> mNames;
    std::vector<std::pair<std::uint8_t, std::string>> mGroups;
};

} // namespace packer
