// The shell's permission tables: what each permission set lets the page call of a plug-in, and
// for commands that take an address, which addresses. A grant names sets; every plug-in call is
// checked against the sets granted to the window.
#pragma once

#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pennywhistle::desktop {

struct PermissionSet {
  std::string_view identifier;  // "opener:default"
  std::string_view plugin;      // "opener"
  // The commands of this shell the set allows; a set may allow none that this shell has.
  std::span<const std::string_view> commands;
  // Address patterns for commands that take an address ("https://*"); "*" is any run of characters.
  std::span<const std::string_view> address_scope;
};

using GrantedSets = std::vector<const PermissionSet*>;

// The sets that a grant names, in its order; fails on a name that no table knows.
[[nodiscard]] std::expected<GrantedSets, std::string> resolve_grant(
    std::span<const std::string_view> grant);

[[nodiscard]] bool is_permitted(const GrantedSets& granted, std::string_view plugin,
                                std::string_view command);

// True when a granted set that allows the command has a scope pattern matching the address.
[[nodiscard]] bool address_in_scope(const GrantedSets& granted, std::string_view plugin,
                                    std::string_view command, std::string_view address);

[[nodiscard]] bool matches_scope_pattern(std::string_view pattern, std::string_view address);

}  // namespace pennywhistle::desktop
