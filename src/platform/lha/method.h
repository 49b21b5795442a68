#pragma once
// The compression methods of LZH members.
#include <string>

namespace lha {

enum class Method {
    Stored,     // -lh0-
    Lh1,        // 4 KB dictionary, adaptive Huffman literals and lengths
    Lh2,        // 8 KB, adaptive Huffman literals, lengths and positions
    Lh3,        // 8 KB, early static Huffman
    Lh4, Lh5, Lh6, Lh7, Lhx,  // static Huffman, 4 KB to 1 MB dictionaries
    Lz4,        // stored (the older archiver's name for it)
    Lz5,        // 4 KB byte-aligned LZSS
    Lzs,        // 2 KB LZSS
    Pm0,        // stored (CP/M archiver)
    Pm1, Pm2,   // CP/M archiver's own LZ methods
    Directory,  // -lhd-
    Unknown
};

Method methodFromId(const char id[5]);
const char* methodId(Method m);  // "-lh5-" ...

// Members whose data is the file itself.
inline bool isStoredMethod(Method m) { return m == Method::Stored || m == Method::Lz4 || m == Method::Pm0; }

// Sliding dictionary of the static-Huffman methods, in bits.
inline int dictionaryBits(Method m) {
    switch (m) {
    case Method::Lh4: return 12;
    case Method::Lh5: return 13;
    case Method::Lh6: return 15;
    case Method::Lh7: return 16;
    default: return 20;  // -lhx-
    }
}

}  // namespace lha
