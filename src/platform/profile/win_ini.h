#pragma once
// WIN.INI in the Windows directory.
#include <string>

namespace profile {

// The WIN.INI written when there is none: an [Extensions] section that opens
// common document types with the desktop's opener.
const std::string& defaultWinIni();

// Creates WIN.INI in the Windows directory when no file of that name is
// there; never touches an existing one. Cheap after the first call for a
// Windows directory.
void ensureWinIni();

}  // namespace profile
