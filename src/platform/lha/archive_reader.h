#pragma once
// Reading an archive: its member headers in order, and a member's data.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/lha/decoder.h"
#include "platform/lha/header.h"

namespace lha {

struct ArchiveContents {
    std::vector<MemberHeader> members;  // the intact ones, up to any damage
    bool damaged = false;               // headers or data stop before the end mark
    // A member whose header is whole but whose data the file cuts short.
    bool truncatedMember = false;
    MemberHeader truncated;
    std::uint64_t endOffset = 0;        // where the end mark (or the damage) is
    std::uint64_t start = 0;            // the first header: past a program's bytes when self-extracting
};

// The members from the first header on.
ArchiveContents scanArchive(ByteInput& in);

// Where the first member header is: at 0 in a plain archive; in a
// self-extracting one, the first place within its first megabyte that holds
// a sound header whose member fits in the file and is followed by another
// header or the end. False when there is none.
bool findFirstHeader(ByteInput& in, std::uint64_t& offset);

enum class ExtractResult { Ok, CrcError, Corrupt, Unsupported, WriteFailed };

// Decodes a member's data into `sink`, checking its CRC. The sink sees data
// before the CRC is known; the caller removes what it wrote on failure.
ExtractResult extractData(ByteInput& in, const MemberHeader& m, const ByteSink& sink);

}  // namespace lha
