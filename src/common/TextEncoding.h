// Conversions between UTF-8 (the logic's text) and UTF-16. Invalid input never fails:
// ill-formed sequences and lone surrogates become U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace rilo {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// Reads UTF-16 code units from raw bytes (little or big endian); an odd last byte is dropped.
std::u16string Utf16FromBytes(std::string_view bytes, bool bigEndian);
std::string Utf16ToBytes(std::u16string_view text, bool bigEndian);

// Makes any byte string valid UTF-8 (ill-formed sequences become U+FFFD).
std::string SanitizeUtf8(std::string_view bytes);

}  // namespace rilo

namespace rilo {

class IAnsiCodec;

// How a text file was stored: chosen by its byte-order mark, the ANSI code page without one.
enum class TextFileEncoding { Ansi, Utf8Bom, Utf16LE, Utf16BE };

struct DecodedText {
  TextFileEncoding encoding = TextFileEncoding::Ansi;
  std::string text;  // UTF-8, always valid
};

// Decodes a whole file's bytes: a UTF-8, UTF-16 LE or UTF-16 BE byte-order mark selects that
// encoding (the mark is dropped); otherwise the bytes are in the ANSI code page.
DecodedText DecodeTextFile(std::string_view bytes, const IAnsiCodec& ansi);

// The inverse: the text in the given encoding, with its byte-order mark.
std::string EncodeTextFile(std::string_view utf8, TextFileEncoding encoding,
                           const IAnsiCodec& ansi);

}  // namespace rilo
