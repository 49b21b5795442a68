#pragma once
// Starting other programs: the Run line (RunCommand, with the capture of a
// line ending in ">"), the editor, the program associated with
// an extension in WIN.INI, and the captured output shown when the frame is
// next activated or, for a capture, when its command has ended. Launching
// never waits and never reports a failure.
#include <string>

#include "platform/dos/dos.h"
#include "platform/win/windef.h"

class TFileWindow;
class TWindowsObject;

// A frame that shows captured output: the directory of the capture files,
// read once, and the Run lines ending in ">" whose command has not ended
// yet (their capture is still being written, and activation leaves it
// alone). A Run line counts on the frame its window sits in.
struct TCaptureFrame {
    virtual ~TCaptureFrame() = default;
    char tempDir[dos::PathBufferSize] = {};
    int capturesRunning = 0;
};

// Posted to the frame when the command of a Run line ending in ">" has ended.
constexpr UINT WM_CAPTUREENDED = WM_USER + 100;

// The text after the first "." of a name, or "" when it has none.
const char* ExtensionOf(const char* name);

// The command line with every "^" replaced by the name's part before its
// first "." (the whole name when it has none).
std::string ExpandCarets(const char* line, const char* name);

// The editor setting with the name: "%s %s".
void EditFile(const char* name);

// The association of the extension in WIN.INI's [Extensions], its carets
// expanded with the name, started; false when there is none.
bool LaunchAssociated(const char* extension, const char* name);

// A capture file ("stdout.bat", "stdout.tmp") in the capture directory: the
// name alone when the directory is empty. False (and "") when the path would
// not fit its buffer of JoinedPathSize bytes.
bool CaptureFile(const char* directory, const char* name, char* path);

// R and X: the Run line, starting with the name under the cursor.
void RunCommand(TFileWindow& window);

// Shows "stdout.tmp" of the frame's tempDir in a temporary viewer, when it
// exists and no captured command is still writing it, and removes "stdout.bat".
void CheckCapturedOutput(TWindowsObject& frame, TCaptureFrame& captures);

// A first start (no rukan.ini in the Windows directory) points "TEMP" at
// the Windows directory's TEMP, which always exists, so that a line ending
// in ">" works from whatever directory the user starts in. The built-in
// default, "\windows\temp", names a directory of the current drive only.
void SeedCaptureDirectory();
