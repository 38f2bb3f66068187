#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/codepage.h"
#include "writing/file_replace.h"

namespace pellimore {

// Sinks a saved document passes through on its way to the file, piece by piece.

// Appends everything to a string.
class StringSink : public ByteSink {
 public:
  explicit StringSink(std::string& text) : m_text(text) {}
  void Write(std::string_view bytes) override { m_text.append(bytes); }

 private:
  std::string& m_text;
};

// Gathers small pieces into blocks before handing them on; large pieces go on as they are.
class BufferedSink : public ByteSink {
 public:
  explicit BufferedSink(ByteSink& next, std::size_t capacity = std::size_t{1} << 20);
  void Write(std::string_view bytes) override;
  // Hands on what is gathered; call once at the end.
  void Flush();

 private:
  ByteSink& m_next;
  std::size_t m_capacity;
  std::string m_buffer;
};

// Writes every line end as CR LF, as CrLfText does for a whole text: a CR LF pair, a lone CR and
// a lone LF each become CR LF, a NUL byte ends the text, and a text that does not end with a
// line break gains one at Finish.
class CrLfSink : public ByteSink {
 public:
  explicit CrLfSink(ByteSink& next) : m_next(next) {}
  void Write(std::string_view bytes) override;
  void Finish();

 private:
  ByteSink& m_next;
  bool m_ended = false;         // a NUL byte was met
  bool m_any = false;           // some byte came before it
  bool m_lastWasBreak = false;  // the last byte was CR or LF
  bool m_skipLf = false;        // the last byte was a CR already written as CR LF
};

// Converts text of the working code page to UTF-8 on its way through.
class Utf8Sink : public ByteSink {
 public:
  Utf8Sink(const CodePage& workingPage, ByteSink& next) : m_workingPage(workingPage), m_next(next) {}
  void Write(std::string_view bytes) override;

 private:
  CodePage m_workingPage;
  ByteSink& m_next;
  std::string m_converted;
};

}  // namespace pellimore
