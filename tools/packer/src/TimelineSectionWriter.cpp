/*
 * Assembles a timeline section from definitions, names and sound groups. Definitions are encoded
 * at once into mDefinitions, while names and groups are kept as lists because their counts must
 * precede them. bytes() joins the three without changing the writer.
 */
#include "packer/TimelineSectionWriter.h"

#include "packer/Format.h"

namespace packer {

TimelineSectionWriter& TimelineSectionWriter::timelineObject(std::uint16_t id, ByteSpan definition) {
    mDefinitions.u8(section::cmdTimelineObject).u16(id).sizedBytes(definition);
    return *this;
}

TimelineSectionWriter& TimelineSectionWriter::shape(std::uint16_t id, std::uint8_t buffer,
                                                    std::uint32_t firstIndex, std::uint32_t triangles) {
    mDefinitions.u8(section::cmdTimelineShape2).u16(id).u8(buffer).u32(firstIndex).u32(triangles);
    return *this;
}

TimelineSectionWriter& TimelineSectionWriter::rawDefinition(std::uint8_t byte) {
    mDefinitions.u8(byte);
    return *this;
}

TimelineSectionWriter& TimelineSectionWriter::name(std::uint16_t id, std::string_view text) {
    // Copied into a string, as the view may not outlive the call. Repeated ids are kept as
    // separate entries, in call order.
    mNames.emplace_back(id, std::string(text));
    return *this;
}

TimelineSectionWriter& TimelineSectionWriter::soundGroup(std::uint8_t id, std::string_view text) {
    mGroups.emplace_back(id, std::string(text));
    return *this;
}

Bytes TimelineSectionWriter::bytes() const {
    ByteWriter out;
    // The end byte closes the definitions, which carry no count. The two counts are written even
    // when they are 0.
    out.u32(mLead).bytes(mDefinitions.data()).u8(section::cmdEnd);
    out.u32(static_cast<std::uint32_t>(mNames.size()));
    for (const auto& [id, text] : mNames)
        out.u16(id).str(text);
    out.u32(static_cast<std::uint32_t>(mGroups.size()));
    for (const auto& [id, text] : mGroups)
        out.u8(id).str(text);
    return out.take();
}

} // namespace packer
