#pragma once
// The statuses of a directory's entries, read by helper threads ahead of
// the search of a running command that hands them out.
#include "platform/dos/dos_internal.h"

namespace dos::detail {

// What the host said of one entry: its own status and, for an entry that is
// no link, the raw read of its stored bits.
struct AheadStatus {
    int statError;  // 0, or the errno of its lstat
    struct stat st;
    StoredRead stored;
};

class ReadAhead;

// A directory of this many entries is worth reading ahead here.
bool readAheadPays(std::size_t entries);

// Starts reading ahead the statuses of the entries `order` lists in table
// `t`, a directory open as `dir` whose host path is `dirPath`. `early`: begun before the search, while the names get their DOS
// names, and so allowed further ahead. Null when no helper thread can run
// or the directory is too small to pay for one.
std::shared_ptr<ReadAhead> startReadAhead(const DirTable& t,
                                          std::shared_ptr<const std::vector<std::uint32_t>> order,
                                          std::shared_ptr<const DirHandle> dir, const std::string& dirPath,
                                          bool early = false);
// The status read for order position `pos`; positions are asked in rising
// order. Null when none was read for it.
const AheadStatus* aheadAt(ReadAhead& r, const DirTable& t, std::size_t pos);
// The search is gone: what is not yet read is left alone.
void stopReadAhead(ReadAhead& r);

}  // namespace dos::detail
