#pragma once
// The names under which members are listed and addressed: their own 8.3
// name when they have one, otherwise an 8.3 alias; and names made safe for
// showing and for the host file system.
#include <string>
#include <vector>

#include "platform/lha/header.h"

namespace lha {

// A valid DOS 8.3 name (Shift JIS; ASCII letters of either case).
bool isDosName(const std::string& name);

// One listing name per member, unique in the archive (ASCII letters
// upper-cased); empty for directory entries and links, which are not listed.
std::vector<std::string> listingNames(const std::vector<MemberHeader>& members);

// The member's stored path for showing: "\" between components, control
// characters and bytes that are not Shift JIS shown as ^X or <xx>.
std::string displayPath(const MemberHeader& m);
std::string displayText(const std::string& s);
// The method as stored ("-lh5-"), which may be one RUKAN cannot unpack.
std::string methodText(const MemberHeader& m);

// A path component as a host name: control characters and "/" become "_".
// Returns empty for a component that must not be created at all ("..").
std::string hostComponent(const std::string& component);

}  // namespace lha

namespace lha {

// The components under which a member is extracted with its path: a drive
// prefix and "." are dropped, so that the path is relative to the
// destination. False when a component climbs out ("..").
bool extractionPath(const MemberHeader& m, std::vector<std::string>& out);

}  // namespace lha
