/*
 * Builds the small windows-1251 book with CR LF line ends that the library benchmark writes once
 * per book, each one differing only in the number.
 */
#pragma once

#include <string>

namespace pellimore::bench {

// A small book of about 30 KB with a real header, in windows-1251; number makes its title and
// identifier its own.
inline std::string SmallBook(int number) {
  std::string book =
      "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
      "<FictionBook "
      "xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\">\r\n<description>\r\n<title-info>\r\n"
      "<genre>prose_classic</genre>\r\n<author><first-name>\xCB\xE5\xE2</first-name><middle-name>"
      "\xCD\xE8\xEA\xEE\xEB\xE0\xE5\xE2\xE8\xF7</middle-name><last-name>\xD2\xEE\xEB\xF1\xF2\xEE\xE9</"
      "last-name>"
      "</author>\r\n<book-title>\xD0\xE0\xF1\xF1\xEA\xE0\xE7 " +
      std::to_string(number) +
      "</book-title>\r\n<lang>ru</lang>\r\n</title-info>\r\n<document-info>\r\n<author><nickname>maker</"
      "nickname>"
      "</author>\r\n<date value=\"2007-03-05\">2007</date>\r\n<id>bench-" +
      std::to_string(number) +
      "</id>\r\n<version>1.0</version>\r\n</document-info>\r\n</description>\r\n<body>\r\n<section>\r\n";
  // The same paragraph repeats until the text reaches 30,720 bytes, so the book ends past that by
  // less than one paragraph plus the closing tags.
  while (book.size() < 30 * 1024)
    book +=
        "<p>\xD1\xEB\xEE\xE2\xE0 \xE8 \xF1\xEB\xEE\xE2\xE0, "
        "\xEF\xF0\xE5\xE4\xEB\xEE\xE6\xE5\xED\xE8\xFF.</p>\r\n";
  return book + "</section>\r\n</body>\r\n</FictionBook>\r\n";
}

}  // namespace pellimore::bench
