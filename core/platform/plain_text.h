// Texts as the program folds, searches and numbers them. The program does
// its own case folding and number conversion with these, and their exact
// results on odd input (signs, blanks, letters outside ASCII) are what the
// user sees. Positions count from 1.
#pragma once

#include <string>

namespace text {

// A copy with A to Z lowered; every other byte unchanged.
std::string LowerAscii(const std::string& text);
// LowerAscii(a) == LowerAscii(b), without making either copy.
bool SameLowerAscii(const std::string& a, const std::string& b);

// The 1-based position of the last occurrence of c, 0 when there is none.
int LastPos(const std::string& text, char c);

// Decimal text by repeated truncating division; a negative n gives the
// characters with codes 48 down to 39 for its remainders (-25 -> ".+").
std::string IntToText(int n);

// value := value * 10 + (code - 48) for every byte, wrapping at 32 bits.
// Nothing is tested or skipped, so TextToInt(IntToText(n)) == n for all n.
int TextToInt(const std::string& text);

// The text without the blanks and tabs around it.
std::string TrimmedBlanks(const std::string& text);

// The text's ASCII letters as they are, every other character as "?": for
// tests that look only at ASCII (a picture name's extension, a device's
// name) of a text the code page may not spell.
std::string AsciiShadow(const std::wstring& text);

}  // namespace text
