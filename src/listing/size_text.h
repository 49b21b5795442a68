#pragma once
// The size of a file as a listing shows it.
#include <cstdint>
#include <string>

// The widest size text: from the end of a three-character extension, one
// blank, up to where sizes end.
constexpr std::size_t SizeFieldWidth = 7;

// The bytes in decimal when they fit the field; a larger size in whole
// units of 1024 bytes (K, M, G, T, P), rounded down, in the first unit that
// fits: 150,000,000 is 146484K, 3,000,000,000 is 2861M. The unit letter keeps
// sizes of different units apart, so the texts order as the sizes do.
std::string SizeText(std::int64_t size);
