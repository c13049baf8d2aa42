/*
 * Maps permission identifiers to entries of a fixed table. For a list of granted entries, it
 * answers whether a plug-in command is allowed and whether an address falls in a set's scope.
 * resolve_grant returns pointers into the static table, so they stay valid for the whole run.
 */
#include "desktop/shell/permissions.h"

#include <algorithm>
#include <array>

namespace pennywhistle::desktop {

namespace {

using namespace std::string_view_literals;

// Of the application plug-in's default set, this shell has the three readers of identity.
constexpr std::array app_commands{"name"sv, "version"sv, "identifier"sv};
constexpr std::array opener_commands{"open_url"sv};
constexpr std::array opener_scope{"mailto:*"sv, "tel:*"sv, "http://*"sv, "https://*"sv};
constexpr std::array shell_commands{"open"sv};

constexpr std::array<PermissionSet, 12> tables{{
    {"core:app:default", "app", app_commands, {}},
    {"core:event:default", "event", {}, {}},
    {"core:image:default", "image", {}, {}},
    {"core:menu:default", "menu", {}, {}},
    {"core:path:default", "path", {}, {}},
    {"core:resources:default", "resources", {}, {}},
    {"core:tray:default", "tray", {}, {}},
    {"core:webview:default", "webview", {}, {}},
    {"core:window:default", "window", {}, {}},
    {"fs:default", "fs", {}, {}},
    {"opener:default", "opener", opener_commands, opener_scope},
    {"shell:allow-open", "shell", shell_commands, {}},
}};

// Plug-in and command must both match exactly, with no case folding.
bool allows(const PermissionSet& set, std::string_view plugin, std::string_view command) {
  return set.plugin == plugin && std::ranges::find(set.commands, command) != set.commands.end();
}

}  // namespace

std::expected<GrantedSets, std::string> resolve_grant(std::span<const std::string_view> grant) {
  GrantedSets granted;
  for (const auto identifier : grant) {
    // The first unknown name fails the whole grant. A name listed twice is kept twice, which
    // changes no answer.
    const auto* set = std::ranges::find(tables, identifier, &PermissionSet::identifier);
    if (set == tables.end()) {
      return std::unexpected("unknown permission " + std::string(identifier));
    }
    granted.push_back(set);
  }
  return granted;
}

// An empty grant permits nothing.
bool is_permitted(const GrantedSets& granted, std::string_view plugin, std::string_view command) {
  return std::ranges::any_of(
      granted, [&](const PermissionSet* set) { return allows(*set, plugin, command); });
}

bool address_in_scope(const GrantedSets& granted, std::string_view plugin, std::string_view command,
                      std::string_view address) {
  return std::ranges::any_of(granted, [&](const PermissionSet* set) {
    // A set with an empty scope never admits an address, even for a command it allows.
    return allows(*set, plugin, command) &&
           std::ranges::any_of(set->address_scope, [&](std::string_view pattern) {
             return matches_scope_pattern(pattern, address);
           });
  });
}

bool matches_scope_pattern(std::string_view pattern, std::string_view address) {
  // Greedy wildcard match with one backtrack point: linear enough for short patterns.
  std::size_t p = 0;
  std::size_t a = 0;
  std::size_t star = std::string_view::npos;
  std::size_t resume = 0;
  while (a < address.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = a;
    } else if (p < pattern.size() && pattern[p] == address[a]) {
      ++p;
      ++a;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      a = ++resume;
    } else {
      return false;
    }
  }
  // Trailing stars match an empty rest, so "tel:*" accepts "tel:".
  while (p < pattern.size() && pattern[p] == '*') {
    ++p;
  }
  return p == pattern.size();
}

}  // namespace pennywhistle::desktop
