#pragma once

// Owned plain-text fields of the descriptions: heap copies made with array new and freed with
// array delete, a null text staying null.

namespace Orvex::DataModel
{

// A new array copy of text (length + 1), or null for null.
char* CopyText(const char* text);
// Frees the old text and stores a copy of the new one (null stores null). Safe when text lies
// inside the old one.
void ReplaceText(char*& field, const char* text);

} // namespace Orvex::DataModel
