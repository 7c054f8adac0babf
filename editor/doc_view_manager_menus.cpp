/*
 * Fills the tables for the file list's two context menus; the Unix and Windows copy entries share
 * one command and differ in its argument.
 */
#include "editor/doc_view_manager_menus.h"

// Underline index 2 marks the "p" of "Copy", counting from zero.
const DocViewManagerMenuEntry kFileContextMenu[4] = {
    {"Copy filename(s) to clipboard (Unix separators)", "CopyAllSelectedFilenamesToClipboard",
     "false", 2},
    {"Copy filename(s) to clipboard (Windows separators)", "CopyAllSelectedFilenamesToClipboard",
     "true", 2},
    {"Reload", "RecloadAllSelected", nullptr, 0},
    {"Close", "CloseAllSelected", nullptr, 0},
};

const DocViewManagerMenuEntry kFolderContextMenu[3] = {
    {"Open from folder", "OpenInThisFolder", nullptr, 0},
    {"Reload folder", "ReloadAllInFolder", nullptr, 0},
    {"Close folder", "CloseAllInFolder", nullptr, 0},
};
