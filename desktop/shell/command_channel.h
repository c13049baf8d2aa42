// The native end of the command channel. A call is taken only from the application's own page and
// with this launch's invoke key; a plug-in command ("plugin:NAME|command") must be allowed by the
// granted permission sets and goes to its plug-in; any other name goes to the command handler.
// An answer longer than the page can hold is refused with its size. Called on the main thread, one
// call at a time.
#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "desktop/commands/command_handler.h"
#include "desktop/shell/app_context.h"
#include "desktop/shell/shell_builder.h"

namespace pennywhistle::desktop {

struct ChannelCall {
  std::string_view page_address;  // the page that made the call
  std::string_view key;
  std::string_view command;
  std::string_view arguments_json;  // the JSON text of the named arguments
};

// Opens an address with the system's default handler for it; the system's error text on failure.
using OpenWithSystem = std::expected<void, std::string> (*)(std::string_view address);

// The answer to the call; one whose text is longer than `answer_limit` bytes (page_answer_limit,
// or less) is refused instead.
[[nodiscard]] CommandAnswer answer_channel_call(const ShellBuilder& builder,
                                                const AppContext& context,
                                                OpenWithSystem open_with_system,
                                                const ChannelCall& call, std::size_t answer_limit);

// The shell plug-in's open pattern: ^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+
[[nodiscard]] bool matches_shell_open_pattern(std::string_view address);

}  // namespace pennywhistle::desktop
