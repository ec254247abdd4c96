/*
 * Converts text between UTF-8, UTF-16 code units and raw UTF-16 bytes, and on top of that reads
 * and writes whole text files in the encoding they were found in. NextUtf8 is the single strict
 * decoder: Utf8ToUtf16, SanitizeUtf8 and the UTF-8 detection all use it, so they agree on what is
 * ill-formed. DecodeTextFile picks the encoding by mark, then by GuessUnmarkedEncoding, and
 * returns it with the UTF-8 text so that EncodeTextFile can write the file back the same way. The
 * code-page case goes through the IAnsiCodec port.
 */
#include "common/TextEncoding.h"

#include <cstdint>

namespace rilo {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Callers pass only values up to U+10FFFF: NextUtf8's output, a non-surrogate UTF-16 unit or a
// surrogate-pair sum. For example, U+00E9 gives 0xC0|0x03 = C3, then 0x80|0x29 = A9.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Decodes one code point at i, advancing i; returns U+FFFD for an ill-formed sequence
// (consuming one byte so that decoding resynchronises).
char32_t NextUtf8(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int len = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  // A sequence cut off by the end of the input yields one replacement, and decoding resumes at the
  // next byte.
  if (i + len > s.size()) {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // min rejects overlong forms: C0 80 decodes to 0, which is below 0x80. Leads F5 to F7 pass the
  // lead test but fail the 0x10FFFF bound here.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += len;
  return cp;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  // One unit per byte is an upper bound, since every UTF-8 sequence has at least as many bytes as
  // the UTF-16 units it yields.
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const char32_t cp = NextUtf8(utf8, i);
    if (cp >= 0x10000) {
      // For example, U+1F600 gives v = 0xF600, then high 0xD800 + 0x3D = 0xD83D and low 0xDC00 +
      // 0x200 = 0xDE00.
      const char32_t v = cp - 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  // Three bytes per unit bounds the output, because a surrogate pair's two units make only four
  // bytes.
  out.reserve(utf16.size() * 3);
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t u = utf16[i];
    // A high surrogate combines only when a low one follows it; otherwise it falls to the
    // lone-surrogate branch and becomes U+FFFD.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      AppendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

std::u16string Utf16FromBytes(std::string_view bytes, bool bigEndian) {
  std::u16string out;
  out.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto a = static_cast<unsigned char>(bytes[i]);
    const auto b = static_cast<unsigned char>(bytes[i + 1]);
    out.push_back(static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a));
  }
  return out;
}

std::string Utf16ToBytes(std::u16string_view text, bool bigEndian) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char16_t u : text) {
    const char hi = static_cast<char>(u >> 8);
    const char lo = static_cast<char>(u & 0xFF);
    out.push_back(bigEndian ? hi : lo);
    out.push_back(bigEndian ? lo : hi);
  }
  return out;
}

std::string SanitizeUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) AppendUtf8(out, NextUtf8(bytes, i));
  return out;
}

}  // namespace rilo

#include "platform/TextPorts.h"

namespace rilo {

namespace {

// True for strictly valid UTF-8 (no overlong forms, surrogates or code points past U+10FFFF)
// that holds at least one multi-byte sequence: plain ASCII says nothing about the encoding.
bool IsMultiByteUtf8(std::string_view bytes) {
  bool multiByte = false;
  for (std::size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t at = i;
    NextUtf8(bytes, i);
    if (i == at + 1) return false;  // an ill-formed sequence moves on by one byte
    multiByte = true;
  }
  return multiByte;
}

}  // namespace

TextFileEncoding GuessUnmarkedEncoding(std::string_view bytes) {
  // Text in a code page or in UTF-8 has no NUL bytes; UTF-16 has one in every code unit below
  // U+0100, which in a settings file is every bracket, "=" and line break, so in far more than
  // one unit of eight. The side with more NULs is the high byte. A stray NUL, an odd size or a
  // tie is not UTF-16.
  if (bytes.size() % 2 == 0) {
    // even counts NULs in each unit's first byte and odd counts them in its second. Little-endian
    // text keeps the zero high byte second, so odd wins for it.
    std::size_t even = 0, odd = 0;
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
      even += bytes[i] == '\0';
      odd += bytes[i + 1] == '\0';
    }
    const std::size_t units = bytes.size() / 2;
    // For example, 100 bytes make 50 units, so UTF-16LE needs at least 7 odd-side NULs (7 * 8 = 56
    // ≥ 50) and more of them than on the even side.
    if (odd > even && odd * 8 >= units) return TextFileEncoding::Utf16LENoMark;
    if (even > odd && even * 8 >= units) return TextFileEncoding::Utf16BENoMark;
  }
  return IsMultiByteUtf8(bytes) ? TextFileEncoding::Utf8NoMark : TextFileEncoding::Ansi;
}

DecodedText DecodeTextFile(std::string_view bytes, const IAnsiCodec& ansi) {
  // substr clamps to the file's length, so a file shorter than the mark simply does not match.
  auto starts = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  // UTF-8 behind a mark is still sanitized, so the returned text is always valid.
  if (starts("\xEF\xBB\xBF")) return {TextFileEncoding::Utf8Bom, SanitizeUtf8(bytes.substr(3))};
  if (starts("\xFF\xFE")) {
    return {TextFileEncoding::Utf16LE, Utf16ToUtf8(Utf16FromBytes(bytes.substr(2), false))};
  }
  if (starts("\xFE\xFF")) {
    return {TextFileEncoding::Utf16BE, Utf16ToUtf8(Utf16FromBytes(bytes.substr(2), true))};
  }
  switch (const TextFileEncoding e = GuessUnmarkedEncoding(bytes)) {
    case TextFileEncoding::Utf16LENoMark:
    case TextFileEncoding::Utf16BENoMark:
      return {e, Utf16ToUtf8(Utf16FromBytes(bytes, e == TextFileEncoding::Utf16BENoMark))};
    case TextFileEncoding::Utf8NoMark:
      // No sanitizing is needed here: GuessUnmarkedEncoding gives Utf8NoMark only after NextUtf8
      // has accepted every sequence.
      return {e, std::string(bytes)};
    default:
      break;
  }
  // The code page's conversion is sanitized too, so the text is valid UTF-8 whatever the codec
  // returns.
  return {TextFileEncoding::Ansi, SanitizeUtf8(ansi.ToUtf8(bytes))};
}

std::string EncodeTextFile(std::string_view utf8, TextFileEncoding encoding,
                           const IAnsiCodec& ansi) {
  switch (encoding) {
    case TextFileEncoding::Utf8Bom:
      return "\xEF\xBB\xBF" + std::string(utf8);
    case TextFileEncoding::Utf16LE:
      return "\xFF\xFE" + Utf16ToBytes(Utf8ToUtf16(utf8), false);
    case TextFileEncoding::Utf16BE:
      return "\xFE\xFF" + Utf16ToBytes(Utf8ToUtf16(utf8), true);
    case TextFileEncoding::Utf8NoMark:
      return std::string(utf8);
    case TextFileEncoding::Utf16LENoMark:
      return Utf16ToBytes(Utf8ToUtf16(utf8), false);
    case TextFileEncoding::Utf16BENoMark:
      return Utf16ToBytes(Utf8ToUtf16(utf8), true);
    case TextFileEncoding::Ansi:
      break;
  }
  // Ansi, and any value outside the listed enumerators, is converted through the code page.
  return ansi.FromUtf8(utf8);
}

}  // namespace rilo
