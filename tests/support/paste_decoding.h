// Turns the bytes of a statement file into the UTF-8 text a user's paste would deliver: valid UTF-8
// stays as it is, anything else is decoded from its declared charset, else from Latin-1.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pennywhistle::test_support {

enum class Charset { latin1, windows1252 };

// The charset an OFX-style "CHARSET:" header entry names (1252, 8859-1 and their long forms),
// looked for before the first "<"; absent when there is none or it names another charset.
std::optional<Charset> header_charset(std::string_view bytes);

// Valid UTF-8 unchanged; otherwise decoded from `declared`, or from Latin-1 when it is absent.
std::string decode_as_pasted(std::string_view bytes, std::optional<Charset> declared);

// The same, with the charset taken from the file's own "CHARSET:" header entry.
std::string decode_as_pasted(std::string_view bytes);

}  // namespace pennywhistle::test_support
