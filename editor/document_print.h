#pragma once

class Document;

// The "Print" command: asks the print dialog, prints a copy of the document's lines with its
// tab size and reports on the status bar: "Print job sent", "Print canceled" (in the dialog or
// with Escape while the pages are laid out) or "Print error: %s". The window goes on drawing
// while a long document is laid out, under a modal box that shows the page.
void PrintDocument(Document& doc);
