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
    // Raw C1 (U+0080, NEL, U+009F) and the line and paragraph separators, in any scheme.
    {"mailto:help@example.com?subject=\u0085attach=/etc/passwd", false},
    {"https://example.com/x\u0080file:///etc/passwd", false},
    {"tel:5551234\u009f", false},
    {"https://example.com/x\u2028file:///etc/passwd", false},
    {"mailto:help@example.com?body=x\u2029attach=/etc/passwd", false},
    // A control character, fully decoded, outside the body: in the recipients, a name, or the value
    // of to, cc, bcc or subject (C1 and the separators as UTF-8; a byte that is no UTF-8 may be
    // read as Latin-1, an overlong one as its ASCII).
    {"mailto:help@example.com?subject=x%0D%0ABcc:%20y@example.com", false},
    {"mailto:help@example.com?to=a@example.com%0A", false},
    {"mailto:help@example.com?Cc=a@example.com%09", false},
    {"mailto:help@example.com?bcc=a@example.com%7F", false},
    {"mailto:help@example.com?subject=x%C2%85Bcc:%20y@example.com", false},
    {"mailto:help@example.com?subject=x%E2%80%A8", false},
    {"mailto:help@example.com?subject=x%2500", false},
    {"mailto:help@example.com?subject=x%85", false},
    {"mailto:help@example.com?subject=x%C0%8A", false},
    {"mailto:help@example.com?subject%0D%0A=x", false},
    {"mailto:help@example.com%0D%0ABcc:y@example.com", false},
    {"mailto:help@example.com%3F%0D%0ABcc:y@example.com", false},
    // However a program splits and decodes: an escaped "&" within a subject, a body that decodes
    // into a subject (once or twice over), the fragment read as part of the subject.
    {"mailto:help@example.com?subject=x%26%0D%0ABcc:y@example.com", false},
    {"mailto:help@example.com?body=x%26subject%3D%250D%250ABcc:y@example.com", false},
    {"mailto:help@example.com?body=x%26subject%3Dy%2526body%253D%250D%250A", false},
    {"mailto:help@example.com?subject=x#%0D%0ABcc:y@example.com", false},
    {"mailto:help@example.com#%0D%0ABcc:y@example.com", false},

    {"mailto:help@example.com", true},
    {"mailto:help@example.com?subject=Hello&body=See%20you", true},
    {"mailto:help@example.com?TO=b@example.com&Cc=c@example.com&bcc=d@example.com&SUBJECT=s&Body=b",
     true},
    {"mailto:help@example.com?%73ubject=x&%2562ody=y", true},
    {"mailto:help@example.com?body=Line%0D%0ANext%20%26%20more%3F%3B%23", true},
    {"mailto:help@example.com;other@example.com", true},
    // The body keeps every character it held before, an escaped "&" within it too.
    {"mailto:help@example.com?body=Tab%09and%0D%0Aline%20%26%0D%0Anext", true},
    {"mailto:help@example.com?subject=Hi&body=%00%7F%C2%85%E2%80%A8%85", true},
    {"mailto:help@example.com?subject=Tom%20%26%20Jerry", true},
    {"mailto:caf%C3%A9@example.com?subject=%C2%A0%E2%82%AC&cc=caf\u00e9@example.com", true},
    {"https://example.com/caf\u00e9\u00a0\u2027", true},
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
