#pragma once

// One entry of the file list's context menus; each sends its command to "DocViewManager".
struct DocViewManagerMenuEntry {
    const char* m_label;
    const char* m_command;
    const char* m_arguments;  // null for none
    int m_underline;          // index of the underlined letter
};

// For a file row (acting on the selected files) and for a folder row (acting on its files).
extern const DocViewManagerMenuEntry kFileContextMenu[4];
extern const DocViewManagerMenuEntry kFolderContextMenu[3];
