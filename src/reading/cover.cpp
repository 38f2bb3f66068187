/*
 * Finds a book's cover picture by scanning its text, not by parsing XML. CoverPictureId takes the
 * in-book link from the cover tag's href attribute. FindCoverPicture then searches the document
 * for the binary element with that id and decodes its base64 content with DecodeBase64.
 * AttributeValue does the attribute matching for both functions.
 */
#include "reading/cover.h"

#include <array>

namespace pellimore {

namespace {

// The value of the first attribute of a tag's text whose name is name or ends with ":" name.
std::string_view AttributeValue(std::string_view tag, std::string_view name) {
  // A match counts only after a blank, a line break or ":" (so "l:href" matches "href"), and only
  // when blanks, "=" and a quote follow it.
  for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    const char before = at > 0 ? tag[at - 1] : ' ';
    if (before != ' ' && before != ':' && before != '\t' && before != '\r' && before != '\n') continue;
    std::size_t pos = at + name.size();
    while (pos < tag.size() && (tag[pos] == ' ' || tag[pos] == '\t')) ++pos;
    if (pos >= tag.size() || tag[pos] != '=') continue;
    ++pos;
    while (pos < tag.size() && (tag[pos] == ' ' || tag[pos] == '\t')) ++pos;
    if (pos >= tag.size() || (tag[pos] != '"' && tag[pos] != '\'')) continue;
    const std::size_t end = tag.find(tag[pos], pos + 1);
    // A value whose quote never closes gives empty at once; later matches are not tried.
    if (end == std::string_view::npos) return {};
    return tag.substr(pos + 1, end - pos - 1);
  }
  return {};
}

// Maps every byte to its base64 digit, 0 to 63, and every other byte to -1.
constexpr std::array<signed char, 256> Base64Digits() {
  std::array<signed char, 256> digits{};
  for (auto& d : digits) d = -1;
  constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < kAlphabet.size(); ++i)
    digits[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
  return digits;
}

}  // namespace

std::string CoverPictureId(std::string_view coverTag) {
  const std::string_view href = AttributeValue(coverTag, "href");
  // A lone "#", or a link without "#", points outside the book and gives empty.
  if (href.size() < 2 || href.front() != '#') return {};
  return std::string(href.substr(1));
}

std::optional<CoverPicture> FindCoverPicture(std::string_view document, std::string_view id) {
  if (id.empty()) return std::nullopt;
  constexpr std::string_view kOpen = "<binary";
  constexpr std::string_view kClose = "</binary>";
  for (std::size_t at = document.find(kOpen); at != std::string_view::npos;
       at = document.find(kOpen, at + 1)) {
    const std::size_t tagEnd = document.find('>', at);
    // A binary start tag without ">" ends the search.
    if (tagEnd == std::string_view::npos) return std::nullopt;
    const std::string_view tag = document.substr(at + kOpen.size(), tagEnd - at - kOpen.size());
    if (AttributeValue(tag, "id") != id) continue;
    const std::size_t close = document.find(kClose, tagEnd);
    // Without a closing tag, the data runs to the end of the document.
    const std::size_t end = close == std::string_view::npos ? document.size() : close;
    CoverPicture picture;
    picture.id = id;
    picture.contentType = AttributeValue(tag, "content-type");
    picture.data = DecodeBase64(document.substr(tagEnd + 1, end - tagEnd - 1));
    return picture;
  }
  return std::nullopt;
}

std::string DecodeBase64(std::string_view text) {
  static constexpr std::array<signed char, 256> kDigits = Base64Digits();
  std::string out;
  out.reserve(text.size() / 4 * 3);
  unsigned int bits = 0;
  int count = 0;
  for (char c : text) {
    if (c == ' ' || c == '\r' || c == '\n' || c == '\t') continue;
    const int digit = kDigits[static_cast<unsigned char>(c)];
    if (digit < 0) break;  // "=" or anything else ends the data
    bits = (bits << 6) | static_cast<unsigned int>(digit);
    // Four 6-bit digits make 24 bits, written out as three bytes.
    if (++count == 4) {
      out += static_cast<char>((bits >> 16) & 0xFF);
      out += static_cast<char>((bits >> 8) & 0xFF);
      out += static_cast<char>(bits & 0xFF);
      bits = 0;
      count = 0;
    }
  }
  // Two leftover digits (12 bits) hold one byte and three (18 bits) hold two; the low bits are
  // padding, and a single leftover digit is dropped.
  if (count == 2) out += static_cast<char>((bits >> 4) & 0xFF);
  if (count == 3) {
    out += static_cast<char>((bits >> 10) & 0xFF);
    out += static_cast<char>((bits >> 2) & 0xFF);
  }
  return out;
}

}  // namespace pellimore
