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

// How a text file was stored: chosen by its byte-order mark; without one, UTF-16 when NUL bytes
// fill every other position, UTF-8 when the bytes are valid UTF-8 with a multi-byte sequence,
// the ANSI code page otherwise. The NoMark kinds are written back without a mark.
enum class TextFileEncoding {
  Ansi,
  Utf8Bom,
  Utf16LE,
  Utf16BE,
  Utf8NoMark,
  Utf16LENoMark,
  Utf16BENoMark
};

struct DecodedText {
  TextFileEncoding encoding = TextFileEncoding::Ansi;
  std::string text;  // UTF-8, always valid
};

// Decodes a whole file's bytes by the rule of TextFileEncoding (a mark is dropped).
DecodedText DecodeTextFile(std::string_view bytes, const IAnsiCodec& ansi);

// The inverse: the text in the given encoding, with its byte-order mark where it has one.
std::string EncodeTextFile(std::string_view utf8, TextFileEncoding encoding,
                           const IAnsiCodec& ansi);

// The encoding a file without a mark is taken to be in, by the rule above: Utf16LENoMark,
// Utf16BENoMark, Utf8NoMark or Ansi.
TextFileEncoding GuessUnmarkedEncoding(std::string_view bytes);

}  // namespace rilo
