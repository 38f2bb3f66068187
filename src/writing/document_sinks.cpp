/*
 * Implements three sinks that each pass bytes on to a next sink. One gathers small writes into
 * blocks, one rewrites every line end as CR LF across piece boundaries and stops at a NUL, and one
 * converts the working code page to UTF-8 in slices.
 */
#include "writing/document_sinks.h"

#include <algorithm>

#include "text/byte_scan.h"
#include "text/codepage.h"

namespace pellimore {

namespace {

constexpr std::string_view kCrLf = "\r\n";
// Utf8Sink converts at most 64 KiB at a time, which bounds its conversion buffer.
constexpr std::size_t kConversionSlice = std::size_t{1} << 16;

}  // namespace

BufferedSink::BufferedSink(ByteSink& next, std::size_t capacity) : m_next(next), m_capacity(capacity) {}

void BufferedSink::Write(std::string_view bytes) {
  if (m_buffer.size() + bytes.size() <= m_capacity) {
    // The reserve happens once, so later appends up to capacity do not reallocate.
    if (m_buffer.capacity() < m_capacity) m_buffer.reserve(m_capacity);
    m_buffer.append(bytes);
    return;
  }
  // The gathered bytes go on first to keep their order. A piece at least as large as the capacity
  // then goes on directly, and a smaller one starts a new block.
  Flush();
  if (bytes.size() >= m_capacity) {
    m_next.Write(bytes);
  } else {
    m_buffer.append(bytes);
  }
}

void BufferedSink::Flush() {
  if (m_buffer.empty()) return;
  m_next.Write(m_buffer);
  m_buffer.clear();
}

void CrLfSink::Write(std::string_view bytes) {
  if (m_ended || bytes.empty()) return;
  std::size_t runStart = 0;
  std::size_t i = 0;
  // A CR that ended the previous piece was already written as CR LF, so an LF opening this piece
  // is its pair and is skipped.
  if (m_skipLf && bytes[0] == '\n') runStart = i = 1;
  m_skipLf = false;
  for (;;) {
    // CR LF pairs stay in the run.
    i = FirstLoneLineBreakOrNul(bytes, i);
    if (i == bytes.size()) break;
    if (i > runStart) m_next.Write(bytes.substr(runStart, i - runStart));
    if (bytes[i] == '\0') {
      // Everything after the NUL, in this piece and in any later one, is dropped.
      m_ended = true;
      m_any = m_any || i > 0;
      if (i > 0) m_lastWasBreak = bytes[i - 1] == '\r' || bytes[i - 1] == '\n';
      return;
    }
    m_next.Write(kCrLf);
    m_skipLf = bytes[i] == '\r';  // a CR at the end of this piece may meet its LF in the next
    runStart = i = i + 1;
  }
  if (runStart < bytes.size()) {
    m_next.Write(bytes.substr(runStart));
    m_skipLf = false;  // only a lone CR at the very end waits for the next piece
  }
  m_any = true;
  m_lastWasBreak = bytes.back() == '\r' || bytes.back() == '\n';
}

void CrLfSink::Finish() {
  if (m_any && !m_lastWasBreak) m_next.Write(kCrLf);
  m_any = false;
}

void Utf8Sink::Write(std::string_view bytes) {
  for (std::size_t at = 0; at < bytes.size(); at += kConversionSlice) {
    m_converted.clear();
    AppendWorkingAsUtf8(m_workingPage, m_converted, bytes.substr(at, kConversionSlice));
    m_next.Write(m_converted);
  }
}

}  // namespace pellimore
