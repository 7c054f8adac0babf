#pragma once

class MenuBar;

// Adds the menus and items of one menu file to the bar. A line names its menu ("menu=File",
// created when new) and, with a label, one item of it:
//     menu=File label="Save As..." key=5 object=DocViewManager command=SaveAsWithDialog
// A bad line adds no item (though a "menu=" on it may have made its menu) and the lines after it
// are read as usual; once the file is read, one warning names the file and its first bad
// lines. A file that cannot be opened is a fatal assertion. Lines may only add.
void LoadMenuFile(MenuBar& bar, const char* path);
