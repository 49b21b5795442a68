#pragma once
// The compression methods of LZH members.
#include <string>

namespace lha {

enum class Method { Stored, Lh5, Lh6, Lh7, Directory, Unknown };

Method methodFromId(const char id[5]);
const char* methodId(Method m);  // "-lh5-" ...

// Sliding dictionary of the static-Huffman methods, in bits.
inline int dictionaryBits(Method m) {
    return m == Method::Lh5 ? 13 : m == Method::Lh6 ? 15 : 16;
}

}  // namespace lha
