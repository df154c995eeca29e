// The program's 8-bit texts and their Unicode form at the edges: the OEM listing font shows
// code page 437, every other font and every text file uses Windows-1252.
#pragma once

#include <string>
#include <string_view>

namespace tavix {

char32_t Cp437ToUnicode(unsigned char c);
char32_t Cp1252ToUnicode(unsigned char c);

std::string Cp437ToUtf8(std::string_view s);
std::string Cp1252ToUtf8(std::string_view s);
// Characters without an 8-bit code become "?".
std::string Utf8ToCp1252(std::string_view s);
std::string Utf8ToCp437(std::string_view s);
// One Unicode character to Windows-1252; 0 when it has no code there.
unsigned char UnicodeToCp1252(char32_t u);

// UTF-8 helpers.
std::u32string DecodeUtf8(std::string_view s);
std::string EncodeUtf8(std::u32string_view s);
void AppendUtf8(std::string& out, char32_t u);

}  // namespace tavix
