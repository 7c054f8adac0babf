#pragma once

class MenuBar;

// Adds the menus and items of one menu file to the bar. A line names its menu ("menu=File",
// created when new) and, with a label, one item of it:
//     menu=File label="Save As..." key=5 object=DocViewManager command=SaveAsWithDialog
// Problems are fatal assertions naming the file and line; lines may only add.
void LoadMenuFile(MenuBar& bar, const char* path);
