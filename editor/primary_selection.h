#pragma once

class Document;

// The documents' selections as the desktop's primary selection, and the middle-click paste.

// Offers the document's selection as the primary selection when it is not empty and differs
// from what this document had at its previous call (so a selection kept while another program
// takes the primary selection is not offered again and again). The text is made only when
// asked for. Called once a pass for each view's document.
void OfferSelectionAsPrimary(Document& doc);

// The document goes away: it offers nothing from now on.
void ForgetPrimaryDocument(Document& doc);

// Inserts the primary selection's text at (x, y), the cursor ending after it, as one undo step.
// Nothing happens when the primary selection holds no text.
void PastePrimaryAt(Document& doc, int x, int y);
