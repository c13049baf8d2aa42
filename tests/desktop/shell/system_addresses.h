// Addresses for the two sides of the rule of what may reach the system, the page's link-click
// scripts and the shell's own check, so that both are held to one table.
#pragma once

#include <string>
#include <string_view>

#include "desktop/json/json_text.h"

namespace pennywhistle::desktop {

using std::string_view_literals::operator""sv;

struct SystemAddressCase {
  std::string_view address;
  bool opens;  // false: a mail program might attach a file, or it holds a control character
};

inline constexpr SystemAddressCase system_address_cases[] = {
    {"mailto:help@example.com?attach=/etc/passwd", false},
    {"mailto:help@example.com?ATTACH=/etc/passwd", false},
    {"mailto:help@example.com?%61ttach=/etc/passwd", false},
    {"mailto:help@example.com?%2561ttach=/etc/passwd", false},
    {"mailto:help@example.com?subject=a&attachment=/etc/passwd", false},
    {"mailto:help@example.com?body=b&%41TTACH%4dent=%2Fetc%2Fpasswd", false},
    // Outside both open commands' own address rules as well, but a browser's address parser hands
    // the opener's script the scheme in lower case.
    {"MAILTO:help@example.com?attach=/etc/passwd", false},
    // A name is one of to, cc, bcc, subject and body, exactly, once decoded.
    {"mailto:help@example.com?attach =/etc/passwd", false},
    {"mailto:help@example.com?attach%20=/etc/passwd", false},
    {"mailto:help@example.com?%20attach=/etc/passwd", false},
    {"mailto:help@example.com?attach%00=/etc/passwd", false},
    {"mailto:help@example.com?attach[]=/etc/passwd", false},
    {"mailto:help@example.com?attachment%5B0%5D=/etc/passwd", false},
    {"mailto:help@example.com?attached=1&xattach=2&attachments=3", false},
    // Only name=value pairs: no empty pair, no name alone.
    {"mailto:help@example.com?", false},
    {"mailto:help@example.com?subject=a&", false},
    {"mailto:help@example.com?subject=a&Attach", false},
    // For a program that splits on "?" or ";" as well.
    {"mailto:help@example.com??attach=/etc/passwd", false},
    {"mailto:help@example.com?subject=x?attach=/etc/passwd", false},
    {"mailto:help@example.com?subject=x;attach=/etc/passwd", false},
    {"mailto:help@example.com?subject=x?attach", false},
    {"mailto:help@example.com;attach=/etc/passwd", false},
    // For a program that decodes before it splits, once or more.
    {"mailto:help@example.com?subject=x%26attach=/etc/passwd", false},
    {"mailto:help@example.com?body=x%2526attach=/etc/passwd", false},
    {"mailto:help@example.com?attach%3D/etc/passwd", false},
    {"mailto:help@example.com%3Fattach=/etc/passwd", false},
    // So a value that decodes to another pair is refused, even a harmless one.
    {"mailto:help@example.com?subject=Q%26A%3D1", false},
    // For a program that reads past the fragment.
    {"mailto:help@example.com#?attach=/etc/passwd", false},
    {"mailto:help@example.com?subject=x#&attach=/etc/passwd", false},
    // A control character in an address of any scheme.
    {"https://example.com/x\nfile:///etc/passwd", false},
    {"http://example.com/x\tfile:///etc/passwd", false},
    {"https://example.com/x\0file:///etc/passwd"sv, false},
    {"tel:5551234\x7f", false},
    {"mailto:help@example.com?subject=x\r\nattach=/etc/passwd", false},

    {"mailto:help@example.com", true},
    {"mailto:help@example.com?subject=Hello&body=See%20you", true},
    {"mailto:help@example.com?TO=b@example.com&Cc=c@example.com&bcc=d@example.com&SUBJECT=s&Body=b",
     true},
    {"mailto:help@example.com?%73ubject=x&%2562ody=y", true},
    {"mailto:help@example.com?body=Line%0D%0ANext%20%26%20more%3F%3B%23", true},
    {"mailto:help@example.com;other@example.com", true},
    // What follows the "#" is no part of the query.
    {"mailto:help@example.com?subject=Hi#part?2", true},
    // Only a name counts, not a value.
    {"mailto:help@example.com?subject=attach&body=attachment=/etc/passwd", true},
    {"tel:5551234", true},
    // A repair guide of the page.
    {"https://pennywhistle.app/errors/qb_x", true},
    {"https://example.com/guide?attach=/etc/passwd;x=1", true},
};

// The address as a JSON string, which is also a JavaScript string literal.
inline std::string json_quoted(std::string_view address) {
  std::string text;
  append_json_string(text, address);
  return text;
}

}  // namespace pennywhistle::desktop
