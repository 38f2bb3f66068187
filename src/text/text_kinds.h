#pragma once

#include <compare>
#include <concepts>
#include <cstddef>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "text/codepage.h"

namespace pellimore {

// Three kinds of text travel through the program, each in a type of its own, so that every
// crossing from one kind to another is a conversion the compiler sees.

// A path: the file system's own bytes (UTF-8 on Linux), as the operating system takes them.
class FilePath {
 public:
  FilePath() = default;
  explicit FilePath(std::string bytes) : m_bytes(std::move(bytes)) {}
  explicit FilePath(std::string_view bytes) : m_bytes(bytes) {}
  explicit FilePath(const char* bytes) : m_bytes(bytes) {}

  // The bytes; a temporary path gives them away, and gives no view that would outlive it.
  const std::string& Bytes() const& { return m_bytes; }
  std::string Bytes() && { return std::move(m_bytes); }
  std::string_view View() const& { return m_bytes; }
  std::string_view View() const&& = delete;
  const char* CStr() const& { return m_bytes.c_str(); }
  const char* CStr() const&& = delete;
  bool Empty() const { return m_bytes.empty(); }

  // Joins path pieces as they are: a folder that ends with "/" and a name, or a path and an
  // extension written in the program (".zip").
  FilePath& operator+=(const FilePath& more) {
    m_bytes += more.m_bytes;
    return *this;
  }
  template <std::size_t N>
  FilePath& operator+=(const char (&literal)[N]) {
    m_bytes.append(literal, N - 1);
    return *this;
  }
  friend FilePath operator+(FilePath path, const FilePath& more) { return path += more; }
  template <std::size_t N>
  friend FilePath operator+(FilePath path, const char (&literal)[N]) {
    return path += literal;
  }

  // A name inside this folder, joined with one "/" (an empty folder gives the name alone): another
  // path or a literal, as with +.
  friend FilePath operator/(const FilePath& folder, const FilePath& name);
  template <std::size_t N>
  friend FilePath operator/(const FilePath& folder, const char (&literal)[N]) {
    return folder / FilePath(std::string_view(literal, N - 1));
  }

  friend bool operator==(const FilePath&, const FilePath&) = default;
  friend std::strong_ordering operator<=>(const FilePath&, const FilePath&) = default;

 private:
  std::string m_bytes;
};

// Header text: bytes of the working encoding (a single-byte page, or UTF-8 in the Unicode mode).
// It reads as a string_view for the text utilities; nothing becomes header text without saying so.
class HeaderText {
 public:
  HeaderText() = default;
  explicit HeaderText(std::string workingBytes) : m_bytes(std::move(workingBytes)) {}
  explicit HeaderText(std::string_view workingBytes) : m_bytes(workingBytes) {}
  explicit HeaderText(const char* workingBytes) : m_bytes(workingBytes) {}

  operator std::string_view() const& { return m_bytes; }
  operator std::string_view() const&& = delete;
  const std::string& Bytes() const& { return m_bytes; }
  std::string Bytes() && { return std::move(m_bytes); }
  bool Empty() const { return m_bytes.empty(); }

  HeaderText& operator+=(const HeaderText& more) {
    m_bytes += more.m_bytes;
    return *this;
  }
  friend HeaderText operator+(HeaderText text, const HeaderText& more) { return text += more; }

  friend bool operator==(const HeaderText&, const HeaderText&) = default;

 private:
  std::string m_bytes;
};

// What the user is told (failures, questions, log lines, status texts): UTF-8, with the paths it
// names in the file system's bytes. It starts from text written in the program, a translated
// text or the system's own words; paths go in through AddPath, header text converted to UTF-8.
class UserMessage {
 public:
  UserMessage() = default;
  template <std::size_t N>
  UserMessage(const char (&literal)[N]) : m_utf8(literal, N - 1) {}  // NOLINT: implicit on purpose
  // Text that already is UTF-8: a translation, the system's reason for a failure, a number.
  static UserMessage FromUtf8(std::string utf8);

  const std::string& Utf8() const { return m_utf8; }
  bool Empty() const { return m_utf8.empty(); }

  UserMessage& operator+=(const UserMessage& more) {
    m_utf8 += more.m_utf8;
    return *this;
  }
  friend UserMessage operator+(UserMessage message, const UserMessage& more) { return message += more; }

  // The path as it is: the window shows the message's bytes as the file system's.
  UserMessage& AddPath(const FilePath& path);

  friend bool operator==(const UserMessage&, const UserMessage&) = default;

 private:
  std::string m_utf8;
};

// An exception whose what() is a message for the user.
class MessageError : public std::runtime_error {
 public:
  explicit MessageError(const UserMessage& message) : std::runtime_error(message.Utf8()) {}
};

// A message that is just a path.
UserMessage PathMessage(const FilePath& path);
// What an exception says (its what(), UTF-8 like every message the program throws).
UserMessage MessageOf(const std::exception& error);
// The system's words for an error number (strerror).
UserMessage ErrorNumberMessage(int errorNumber);
// A count, a line or an offset, in decimal digits.
template <std::integral Number>
UserMessage NumberMessage(Number number) {
  return UserMessage::FromUtf8(std::to_string(number));
}

// A file name built from header text: its characters as the file system's bytes.
FilePath FileNameFromText(const CodePage& workingPage, const HeaderText& text);

}  // namespace pellimore

template <>
struct std::hash<pellimore::FilePath> {
  std::size_t operator()(const pellimore::FilePath& path) const noexcept {
    return std::hash<std::string_view>{}(path.View());
  }
};
