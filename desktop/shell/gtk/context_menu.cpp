#include "desktop/shell/gtk/context_menu.h"

#include <algorithm>
#include <array>

namespace pennywhistle::desktop {

namespace {

// What makes sense in a page that edits and copies text: no opening, downloading, navigating,
// media or inspector entries.
constexpr std::array kept_actions = {
    WEBKIT_CONTEXT_MENU_ACTION_COPY,
    WEBKIT_CONTEXT_MENU_ACTION_CUT,
    WEBKIT_CONTEXT_MENU_ACTION_PASTE,
    WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT,
    WEBKIT_CONTEXT_MENU_ACTION_DELETE,
    WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL,
    WEBKIT_CONTEXT_MENU_ACTION_COPY_LINK_TO_CLIPBOARD,
    WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS,
    WEBKIT_CONTEXT_MENU_ACTION_UNICODE,
    WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI,
    WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS,
    WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND,
    WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING,
    WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING,
    WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR,
};

bool kept(WebKitContextMenuItem* item) {
  return std::ranges::find(kept_actions, webkit_context_menu_item_get_stock_action(item)) !=
         kept_actions.end();
}

}  // namespace

void trim_context_menu(WebKitContextMenu* menu) {
  // Removing an item frees it, so each pass walks a copy of the list.
  GList* items = g_list_copy(webkit_context_menu_get_items(menu));
  for (GList* link = items; link != nullptr; link = link->next) {
    auto* item = static_cast<WebKitContextMenuItem*>(link->data);
    if (!webkit_context_menu_item_is_separator(item) && !kept(item)) {
      webkit_context_menu_remove(menu, item);
    }
  }
  g_list_free(items);

  // A separator stays only between two items.
  items = g_list_copy(webkit_context_menu_get_items(menu));
  bool after_item = false;
  WebKitContextMenuItem* pending = nullptr;
  for (GList* link = items; link != nullptr; link = link->next) {
    auto* item = static_cast<WebKitContextMenuItem*>(link->data);
    if (!webkit_context_menu_item_is_separator(item)) {
      after_item = true;
      pending = nullptr;
    } else if (after_item && pending == nullptr) {
      pending = item;
    } else {
      webkit_context_menu_remove(menu, item);
    }
  }
  if (pending != nullptr) {
    webkit_context_menu_remove(menu, pending);
  }
  g_list_free(items);
}

gboolean on_context_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*,
                         gpointer) {
  trim_context_menu(menu);
  // Nothing left: no menu at all.
  return webkit_context_menu_get_n_items(menu) == 0;
}

}  // namespace pennywhistle::desktop
