// Text in code page 1252 (the PDF's WinAnsiEncoding), for a font that draws single bytes.
#pragma once

#include <string>
#include <string_view>

namespace pennywhistle::core {

// Appends the UTF-8 text as code page 1252 bytes; a character the code page lacks, a C1 control
// and a malformed byte each become one "?".
void append_cp1252(std::string& out, std::string_view utf8);

}  // namespace pennywhistle::core
