// Page address, key, command and argument text into the command channel, with a fake opener and
// the real command handler behind a counter. The opener may be reached only from the application's
// page, with this launch's key, through the two opening commands and for the allowed address
// forms; a handled call gets exactly one answer from the handler; a refused one reaches neither;
// no answer longer than the limit passes.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "desktop/commands/command_handler.h"
#include "desktop/shell/app_context.h"
#include "desktop/shell/command_channel.h"
#include "desktop/shell/page_scripts.h"
#include "desktop/shell/shell_builder.h"
#include "fuzz/command_support.h"
#include "tests/support/fixed_command_environment.h"
#include "tests/support/page_request.h"

namespace {

using namespace pennywhistle::desktop;
using pennywhistle::fuzz::fail;

constexpr std::array<std::string_view, 4> open_forms{"mailto:", "tel:", "http://", "https://"};

struct Observed {
  int opened = 0;
  std::string address;
  bool opener_fails = false;
  int handled = 0;
  bool taken = false;  // what the handler said of the name
  int answers = 0;
};
Observed observed;

[[nodiscard]] std::expected<void, std::string> fake_opener(std::string_view address) {
  ++observed.opened;
  observed.address = address;
  if (observed.opener_fails) {
    return std::unexpected(std::string("no handler for the address"));
  }
  return {};
}

bool counting_handler(const CommandCall& call) {
  ++observed.handled;
  // No temporary folder: a bug bundle is read and written in memory, and its save then fails.
  observed.taken = command_handler({call.command, call.arguments_json,
                                    [&](CommandAnswer answer) {
                                      ++observed.answers;
                                      call.respond(std::move(answer));
                                    }},
                                   pennywhistle::test_support::fixed_command_environment({}));
  return observed.taken;
}

struct Shell {
  ShellBuilder builder;
  AppContext context;
};

const Shell& shell() {
  static const Shell built = [] {
    ShellBuilder builder = make_shell_builder();
    for (const auto& [name, script] :
         {std::pair{"shell", shell_open_links_script()}, std::pair{"fs", std::string_view()},
          std::pair{"opener", opener_open_links_script()}}) {
      add_plugin(builder, *build_plugin(name, script));
    }
    set_command_handler(builder, counting_handler);
    auto context = build_app_context(app_config(), {});
    if (!context) {
      fail("the application context does not build");
    }
    return Shell{std::move(builder), std::move(*context)};
  }();
  return built;
}

// Written out here rather than asked of the channel, so that a fault there cannot hide itself.
bool from_app_page(std::string_view address) {
  constexpr std::string_view origin = "pennywhistle://localhost";
  return address.starts_with(origin) && (address.size() == origin.size() ||
                                         std::string_view("/?#").contains(address[origin.size()]));
}

std::string page_address(FuzzedDataProvider& input) {
  switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0:
      return "pennywhistle://localhost/";
    case 1:
      return "pennywhistle://localhost" + input.ConsumeRandomLengthString(64);
    default:
      return input.ConsumeRandomLengthString(64);
  }
}

std::string key(FuzzedDataProvider& input, std::string_view real) {
  switch (input.ConsumeIntegralInRange(0, 2)) {
    case 0:
      return std::string(real);
    case 1: {
      std::string changed(real);
      changed[input.ConsumeIntegralInRange<std::size_t>(0, changed.size() - 1)] ^=
          input.ConsumeIntegralInRange<char>(1, 127);
      return changed;
    }
    default:
      return input.ConsumeRandomLengthString(80);
  }
}

std::string command(FuzzedDataProvider& input) {
  constexpr std::array<std::string_view, 9> names{
      "plugin:shell|open",  "plugin:opener|open_url", "plugin:app|name",
      "plugin:app|version", "plugin:fs|read_file",    "get_app_config",
      "convert_payload",    "batch_process",          "export_bug_bundle"};
  if (input.ConsumeBool()) {
    return std::string(input.PickValueInArray(names));
  }
  return input.ConsumeRandomLengthString(40);
}

std::string arguments(FuzzedDataProvider& input) {
  if (input.ConsumeIntegralInRange(0, 3) == 0) {
    return input.ConsumeRandomLengthString(200);
  }
  const std::string_view name = input.ConsumeBool() ? "path" : "url";
  std::string address = input.ConsumeBool() ? std::string(input.PickValueInArray(open_forms)) : "";
  address += input.ConsumeRandomLengthString(120);
  return pennywhistle::test_support::arguments_with(name, address);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Shell& app = shell();
  FuzzedDataProvider input(data, size);
  const std::string address = page_address(input);
  const std::string given_key = key(input, app.builder.invoke_key);
  const std::string name = command(input);
  observed = Observed{.opener_fails = input.ConsumeBool()};
  const std::string args = arguments(input);
  // The window's own limit, or one small enough that answers run past it.
  const std::size_t limit =
      input.ConsumeBool() ? input.ConsumeIntegralInRange<std::size_t>(0, 300) : page_answer_limit;

  const CommandAnswer answer = answer_channel_call(app.builder, app.context, fake_opener,
                                                   {address, given_key, name, args}, limit);
  if (answer.ok && answer.text.size() > limit) {
    fail("an answer longer than the limit was passed on");
  }

  const bool admitted = from_app_page(address) && given_key == app.builder.invoke_key;
  if (!admitted && (answer.ok || observed.opened != 0 || observed.handled != 0)) {
    fail("a call from elsewhere or with another key got through");
  }
  if (observed.opened > 1) {
    fail("one call opened twice");
  }
  if (observed.opened == 1) {
    const bool opening_command = name == "plugin:shell|open" || name == "plugin:opener|open_url";
    const bool allowed_form = std::ranges::any_of(
        open_forms, [&](std::string_view form) { return observed.address.starts_with(form); });
    if (!opening_command || !allowed_form) {
      fail("the opener was reached for a command or an address it must not see");
    }
    if (answer.ok == observed.opener_fails) {
      fail("the answer does not tell how the opening went");
    }
  }
  if (observed.answers != (observed.taken ? 1 : 0)) {
    fail("the handler did not answer a call it took exactly once");
  }
  return 0;
}
