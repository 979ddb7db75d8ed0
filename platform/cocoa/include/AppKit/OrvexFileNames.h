#pragma once

// Stand-in extension: how the file panels show a file name and read one typed back, for code
// that names files as the panels do (a preset's name shown from its file name, a name to save).

#include <string>

// The name as the panels list it: each byte that is no UTF-8 (no overlong form, surrogate or
// code point past U+10FFFF) as \xHH and each backslash doubled, so that no two names show alike
// (a name of the byte 0xFF shows "\xFF", one written "\xFF" shows "\\xFF").
std::string OrvexShownFileName(const std::string& name);

// The name a text typed in that form stands for: two backslashes are one, a backslash, "x" and
// two hex digits from 80 up the byte they give (the shown form writes no other); any other
// backslash is taken as it is, so that no typed text names a NUL or a "/" it does not show.
std::string OrvexTypedFileName(const std::string& typed);
