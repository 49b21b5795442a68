#include "platform/profile/win_ini.h"

#include "platform/dos/dos.h"
#include "platform/profile/profile_file.h"

#include <sys/stat.h>

namespace profile {

// Keys are extensions as the program looks them up: the part of an 8.3 name
// after its dot, so at most three letters (a host file "page.html" is seen as
// PAGE~1.HTM and found under "htm"). "^" stands for the file's base name; the
// launcher resolves "PAGE~1.htm" to the host file, whatever the case.
const std::string& defaultWinIni() {
    static const std::string text =
        "; Created by RUKAN. In [Extensions], a key is an extension (lower case, no dot)\r\n"
        "; and its value the command that opens such a file; ^ stands for the name\r\n"
        "; before the dot.\r\n"
        "[Extensions]\r\n"
        "txt=xdg-open ^.txt\r\n"
        "doc=xdg-open ^.doc\r\n"
        "xls=xdg-open ^.xls\r\n"
        "pdf=xdg-open ^.pdf\r\n"
        "htm=xdg-open ^.htm\r\n"
        "jpg=xdg-open ^.jpg\r\n"
        "jpe=xdg-open ^.jpe\r\n"
        "png=xdg-open ^.png\r\n"
        "gif=xdg-open ^.gif\r\n"
        "bmp=xdg-open ^.bmp\r\n";
    return text;
}

void ensureWinIni() {
    // One check per Windows directory (tests switch installations).
    static std::string checked;
    const std::string directory = dos::windowsDirectory();
    if (directory.empty() || directory == checked)
        return;
    std::string path;
    if (!hostPathOf("WIN.INI", path))
        return;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 || createWhole(path, defaultWinIni()))
        checked = directory;
}

}  // namespace profile
