#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pellimore {

// The cover picture of a book: the binary element its coverpage image links to.
struct CoverPicture {
  std::string id;
  std::string contentType;  // as the binary element declares it ("image/jpeg")
  std::string data;         // the picture's bytes, decoded from base64
};

// The id the cover tag (E_CoverPage, "<image l:href="#cover.jpg"/>") links to, without "#";
// empty when it links to nothing in the book.
std::string CoverPictureId(std::string_view coverTag);

// The binary element with that id in the document, decoded; nothing when there is none.
std::optional<CoverPicture> FindCoverPicture(std::string_view document, std::string_view id);

// Base64 text as binary elements hold it: blanks and line breaks skipped, the end at "=" or at
// the first character that is no base64 digit.
std::string DecodeBase64(std::string_view text);

}  // namespace pellimore
