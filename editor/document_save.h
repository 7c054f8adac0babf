#pragma once

class Document;

// Clears the file's read-only attribute and says on the status bar whether that worked.
void MakeDocumentWritable(Document& doc);
