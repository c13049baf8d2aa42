// The pieces of the GTK and WebKitGTK window that the application assembles: the private scheme
// serving the embedded page, the command channel's message handler, the filter that refuses
// requests to other origins, and opening with the system.
#pragma once

#include <webkit2/webkit2.h>

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include "desktop/shell/app_context.h"
#include "desktop/shell/shell_builder.h"

namespace pennywhistle::desktop {

// Serves the context's assets under the application's scheme, marked secure and CORS-enabled so
// the page's module script loads.
void register_asset_scheme(WebKitWebContext* web_context, const AppContext& context);

struct ChannelEnds {
  const ShellBuilder* builder;
  const AppContext* context;
  WebKitWebView* web_view;
  // Longer answers are refused (see page_answer_limit in desktop/commands/answer_limit.h).
  std::size_t answer_limit;
};

// Places the channel's function and the plug-ins' scripts into the top frame of the
// application's pages, and answers the page's calls on the main thread.
void install_command_channel(WebKitUserContentManager* content, ChannelEnds& ends);

// Bytes that own the text's buffer, so a large text reaches WebKit without a copy.
GBytes* bytes_taking(std::string text);

// The request filter (see page_policy.h) while WebKit compiles it into a folder of that name under
// the user's cache folder. The compiling goes on in the main loop, so that whatever WebKit has
// started meanwhile (a WebDriver session asking for the web view) is served.
struct RequestFilter {
  bool done = false;
  WebKitUserContentFilter* filter = nullptr;
  GError* error = nullptr;
};

void start_compiling_request_filter(std::string_view cache_folder_name, RequestFilter& compiling);

// Runs the main loop until the filter is compiled; the filter stays the RequestFilter's.
[[nodiscard]] std::expected<WebKitUserContentFilter*, std::string> await_request_filter(
    RequestFilter& compiling);

void release_request_filter(RequestFilter& compiling);

// The system's default handler for the address's scheme, through GIO; no shell command.
[[nodiscard]] std::expected<void, std::string> open_with_system(std::string_view address);

}  // namespace pennywhistle::desktop
