// The web view's context menu, trimmed on real WebKit menus: which items stay, and which
// separators still stand between two of them.
#include "desktop/shell/gtk/context_menu.h"

#include <gtest/gtest.h>

#include <vector>

namespace pennywhistle::desktop {
namespace {

// A separator is written as NO_ACTION.
using Actions = std::vector<WebKitContextMenuAction>;
// NO_ACTION marks a separator both when building a menu and when reading it back.
constexpr auto separator = WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION;

// The caller owns the returned menu and unrefs it after the check.
WebKitContextMenu* menu_of(const Actions& actions) {
  WebKitContextMenu* menu = webkit_context_menu_new();
  for (const auto action : actions) {
    webkit_context_menu_append(menu, action == separator
                                         ? webkit_context_menu_item_new_separator()
                                         : webkit_context_menu_item_new_from_stock_action(action));
  }
  return menu;
}

// Lists the menu's items in order, mapping each separator back to the separator marker.
Actions actions_of(WebKitContextMenu* menu) {
  Actions actions;
  for (GList* link = webkit_context_menu_get_items(menu); link != nullptr; link = link->next) {
    auto* item = static_cast<WebKitContextMenuItem*>(link->data);
    actions.push_back(webkit_context_menu_item_is_separator(item)
                          ? separator
                          : webkit_context_menu_item_get_stock_action(item));
  }
  return actions;
}

TEST(ContextMenu, KeepsOnlyWhatMakesSenseInThePage) {
  struct Case {
    const char* what;
    Actions offered;
    Actions kept;
  };
  // An input field's menu is kept whole, separators included.
  const Actions input_field = {WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS,
                               separator,
                               WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING,
                               WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING,
                               separator,
                               WEBKIT_CONTEXT_MENU_ACTION_CUT,
                               WEBKIT_CONTEXT_MENU_ACTION_COPY,
                               WEBKIT_CONTEXT_MENU_ACTION_PASTE,
                               WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT,
                               WEBKIT_CONTEXT_MENU_ACTION_DELETE,
                               separator,
                               WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL,
                               separator,
                               WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI,
                               WEBKIT_CONTEXT_MENU_ACTION_UNICODE,
                               WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS};
  // A link keeps only "copy link", and the page menu loses everything. In the image case, the
  // leading, doubled and trailing separators go, leaving only the separator between COPY and
  // SELECT_ALL.
  const Case cases[] = {
      {"on a link",
       {WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK, WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK_IN_NEW_WINDOW,
        WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_LINK_TO_DISK,
        WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD},
       {WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD}},
      {"on the page",
       {WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD,
        WEBKIT_CONTEXT_MENU_ACTION_STOP, WEBKIT_CONTEXT_MENU_ACTION_RELOAD, separator,
        WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT},
       {}},
      {"on an input field, all of it kept", input_field, input_field},
      {"on a selected image and media",
       {separator, WEBKIT_CONTEXT_MENU_ACTION_OPEN_IMAGE_IN_NEW_WINDOW,
        WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_IMAGE_TO_DISK, separator, separator,
        WEBKIT_CONTEXT_MENU_ACTION_COPY, separator,
        WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_VIDEO_TO_DISK,
        WEBKIT_CONTEXT_MENU_ACTION_OPEN_FRAME_IN_NEW_WINDOW, separator,
        WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, separator,
        WEBKIT_CONTEXT_MENU_ACTION_DOWNLOAD_AUDIO_TO_DISK},
       {WEBKIT_CONTEXT_MENU_ACTION_COPY, separator, WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL}},
  };
  for (const auto& c : cases) {
    WebKitContextMenu* menu = menu_of(c.offered);
    // The other signal arguments are null, so the function must work from the menu alone. It
    // returns true exactly when nothing is left, so no empty menu is shown.
    const gboolean no_menu = on_context_menu(nullptr, menu, nullptr, nullptr, nullptr);
    EXPECT_EQ(actions_of(menu), c.kept) << c.what;
    EXPECT_EQ(no_menu, c.kept.empty()) << c.what;
    // Each case's menu is released here.
    g_object_unref(menu);
  }
}

}  // namespace
}  // namespace pennywhistle::desktop
