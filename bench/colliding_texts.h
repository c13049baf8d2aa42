// Texts made to defeat an unkeyed hash table: any number of distinct printable texts that all
// share one value of the standard library's string hash (libstdc++'s 64-bit Murmur variant).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace pennywhistle::bench {

// `count` distinct 16-byte texts of printable ASCII without blanks or "<", that all have one
// std::hash value. A few seconds a hundred thousand.
std::vector<std::string> std_hash_colliding_texts(std::size_t count);

}  // namespace pennywhistle::bench
