#pragma once

class Document;

// Refills the paragraph at the cursor (the selected lines, the run of comment lines or the run
// of non-blank lines around it) into lines of at most 79 characters, keeping the second line's
// indentation and, for a comment paragraph, the comment marker. Not in column mode.
void ReformatParagraph(Document& doc);
