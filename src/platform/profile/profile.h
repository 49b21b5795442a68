#pragma once
// Windows profile services over INI files, and the Windows directory.
//
// A file named without a directory ("rukan.ini") lives in the Windows
// directory; a name with a DOS path ("C:\TOOLS\X.INI", "SUB\X.INI") is found
// through the DOS layer. Files are Shift JIS bytes and are never converted.
//
// Reading rules: section and key names match without regard to ASCII letter
// case; the first section of a name and its first key of a name count; keys
// and values are trimmed of surrounding spaces and tabs, and a value in
// double quotes loses them; a key present with an empty value gives "", not
// the default; lines without "=", lines before the first section and lines
// starting with ";" are no keys. A NUL byte in a value ends it.
//
// The first call of any of these services creates WIN.INI in the Windows
// directory when there is none (see win_ini.cpp).

// The value of `key` in `section` of `file`, or `defaultValue` (null: "")
// when the file, the section or the key is missing; cut to size - 1 bytes.
// Returns the number of bytes copied, without the NUL.
// A null key lists the section's keys, a null section the file's sections,
// each followed by a NUL and the list by another one (cut to fit).
int GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                            char* buffer, int size, const char* file);

// The value read as a decimal integer: leading blanks and one sign allowed,
// digits up to the first other character ("12a" is 12), 0 when there are no
// digits, clamped to the int range. `defaultValue` when the key is missing.
int GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* file);

// Sets `key` of `section` to `value`, creating the file, the section and the
// key as needed; every other byte of the file stays as it was. A null value
// removes the key, a null key the whole section. The file is replaced as a
// whole (written beside it and renamed over it), so a failure never leaves it
// half written. Returns nonzero on success, 0 on failure (the file, its
// directory or its read-only bit; a name or value with a line break).
int WritePrivateProfileString(const char* section, const char* key, const char* value,
                              const char* file);

// GetPrivateProfileString on WIN.INI.
int GetProfileString(const char* section, const char* key, const char* defaultValue,
                     char* buffer, int size);

// "C:\WINDOWS". Returns its length; when `size` cannot hold it and its NUL,
// the size needed, leaving the buffer alone.
int GetWindowsDirectory(char* buffer, int size);
