#pragma once

#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace pellimore::testing {

// A small FictionBook 2 book in windows-1251 with one author and a title.
inline std::string SmallBook(const std::string& last, const std::string& title) {
  return "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
         "<FictionBook xmlns=\"http://www.gribuser.ru/xml/fictionbook/2.0\">\r\n"
         "<description><title-info><genre>prose</genre><author><first-name>John</first-name>"
         "<last-name>" +
         last + "</last-name></author><book-title>" + title +
         "</book-title><lang>en</lang></title-info><document-info><author><nickname>maker</nickname>"
         "</author><id>id-" +
         title +
         "</id><version>1.0</version></document-info></description>\r\n"
         "<body><section><p>Text of " +
         title + "</p></section></body>\r\n</FictionBook>\r\n";
}

// Writes bytes at folder/relative, creating the folders on the way; returns the path.
inline FilePath Put(const TempFolder& folder, const std::string& relative, const std::string& bytes = "x") {
  const std::filesystem::path path = folder.Path() / relative;
  std::filesystem::create_directories(path.parent_path());
  WriteFileBytes(path.string(), bytes);
  return FilePath(path.string());
}

}  // namespace pellimore::testing

namespace pellimore::testing {
inline bool FolderIsEmpty(const std::filesystem::path& folder) {
  return std::filesystem::directory_iterator(folder) == std::filesystem::directory_iterator();
}
}  // namespace pellimore::testing
