#pragma once

#include "gui/menu_item.h"

#include <optional>

// The menu items whose look follows the editor's state: Cut and Copy are greyed while the
// current document has no selection, and "Record Macro" reads "Stop Recording" while a macro is
// being recorded. Null for every other item.
std::optional<MenuItemState> EditorMenuItemState(const MenuItem& item);
