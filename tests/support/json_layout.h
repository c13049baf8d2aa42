// Stored expected answers are laid out one member or element to a line, so that a changed answer
// shows as a readable diff; taking the layout away again gives back the exact compact text.
#pragma once

#include <string>
#include <string_view>

namespace pennywhistle::test_support {

// A line break and two blanks a level before every member and element and before every closing
// bracket of a non-empty object or array; nothing inside strings changes. `compact` holds no white
// space outside strings (as the answer writers give it).
std::string with_layout(std::string_view compact);

// Every blank, tab, line feed and carriage return outside strings removed.
std::string without_layout(std::string_view text);

}  // namespace pennywhistle::test_support
