/*
 * Implements the ANSI codec with iconv between CP932 and UTF-8, putting fixed replacement bytes in
 * place of what does not convert instead of failing.
 */
#include "support/Cp932Codec.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>

namespace rilo::test {
namespace {

// Converts, replacing what does not convert with `bad` and moving on one input byte.
std::string Convert(const char* to, const char* from, std::string_view in, std::string_view bad) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv_open failed");
  std::string out;
  char buf[4096];
  char* src = const_cast<char*>(in.data());
  size_t left = in.size();
  // Converts in 4096-byte chunks; E2BIG only means the chunk is full, so the loop goes round
  // again.
  while (left > 0) {
    char* dst = buf;
    size_t room = sizeof buf;
    size_t rc = iconv(cd, &src, &left, &dst, &room);
    out.append(buf, dst - buf);
    if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
      out.append(bad);
      // Skip one UTF-8 character or one byte.
      size_t skip = 1;
      // From UTF-8, continuation bytes are skipped too, so a whole character becomes a single "?".
      if (std::string_view(from) == "UTF-8") {
        while (skip < left && (static_cast<unsigned char>(src[skip]) & 0xC0) == 0x80) ++skip;
      }
      src += skip;
      left -= skip;
      // Resets the conversion state after a skip, so that the next character starts fresh.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::string Cp932Codec::ToUtf8(std::string_view ansi) const {
  return Convert("UTF-8", "CP932", ansi, "\xEF\xBF\xBD");
}

std::string Cp932Codec::FromUtf8(std::string_view utf8) const {
  return Convert("CP932", "UTF-8", utf8, "?");
}

}  // namespace rilo::test
