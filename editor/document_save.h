#pragma once

#include <string>

class Document;
struct SaveFailure;

// What follows the message of a failed save: the system's reason in parentheses, and where the
// old content was kept when a file written in place was left part written.
std::string SaveFailureDetail(const SaveFailure& failure);

// Clears the file's read-only attribute and says on the status bar whether that worked.
void MakeDocumentWritable(Document& doc);
