/*
 * Validates FictionBook documents against a schema loaded once with libxml2, and reads saved books
 * back for checking. The SchemaChecker constructor parses the schema file and gathers its parse
 * errors into one text for the exception it throws. Check parses a document from memory and then
 * validates it; CollectProblem turns each error into a SchemaProblem, grouped by KindOf and
 * shortened by ShortMessage. CheckHeader cuts a document after its description and adds a minimal
 * body, so only the header is judged. SavedBookBytes and SavedBookHeaderBytes supply that input,
 * taking the first book entry of a .zip or .fbz archive, or reading a plain file whole or up to
 * its description's end.
 */
#include "writing/schema_check.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "reading/book_loading.h"
#include "text/codepage.h"
#include "text/file_system.h"

namespace pellimore {

namespace {

// The longest validator message kept; ShortMessage cuts longer ones to this many bytes and adds
// "...".
constexpr std::size_t kMaxMessage = 300;
// Element names in the validator's messages carry the book's namespace, which says nothing here.
constexpr std::string_view kBookNamespace = "{http://www.gribuser.ru/xml/fictionbook/2.0}";

// The name of the element the error points at, or empty when the error carries no node or the node
// has no name.
std::string NodeName(const xmlError& error) {
  const auto* node = static_cast<const xmlNode*>(error.node);
  if (node == nullptr || node->name == nullptr) return {};
  return reinterpret_cast<const char*>(node->name);
}

// The checks run in this order so that a sequence or date complaint about its attribute is not
// taken as an Order problem. A genre error counts as Genre only when its text names no attribute.
// Anything about an unexpected or missing child falls to Order, and the rest to Other.
SchemaProblemKind KindOf(const xmlError& error, std::string_view message) {
  const std::string element = NodeName(error);
  const bool aboutAttribute = message.find("attribute '") != std::string_view::npos;
  if (element == "sequence" && message.find("attribute 'number'") != std::string_view::npos)
    return SchemaProblemKind::SeriesNumber;
  if (element == "date" && message.find("attribute 'value'") != std::string_view::npos)
    return SchemaProblemKind::DateValue;
  if (element == "genre" && !aboutAttribute) return SchemaProblemKind::Genre;
  if (message.find("This element is not expected") != std::string_view::npos ||
      message.find("Missing child element") != std::string_view::npos)
    return SchemaProblemKind::Order;
  return SchemaProblemKind::Other;
}

// The validator's text without its final line break, and without the schema's whole list of
// allowed values.
std::string ShortMessage(const char* text) {
  // A null message becomes empty; trailing line breaks and spaces are then trimmed.
  std::string message = text ? text : "";
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
  // Removes every copy of the namespace prefix; searching again from the same position works
  // because erasing shifts the rest of the text back onto it.
  for (std::size_t at = message.find(kBookNamespace); at != std::string::npos;
       at = message.find(kBookNamespace, at))
    message.erase(at, kBookNamespace.size());
  // Everything from " of the set {" onward is dropped, so "X of the set {a, b, c}." ends as "X of
  // the schema's list.".
  const std::size_t set = message.find(" of the set {");
  if (set != std::string::npos) message = message.substr(0, set) + " of the schema's list.";
  // The cut comes last, so a 400-byte message keeps its first 300 bytes plus "...".
  if (message.size() > kMaxMessage) message = message.substr(0, kMaxMessage) + "...";
  return message;
}

// Structured error handler for validation. problems points at the report's vector; warnings are
// dropped, and each error is added with its line number.
void CollectProblem(void* problems, xmlErrorPtr error) {
  if (error == nullptr || error->level == XML_ERR_WARNING) return;
  std::string message = ShortMessage(error->message);
  static_cast<std::vector<SchemaProblem>*>(problems)->push_back(
      {KindOf(*error, message), error->line, message});
}

// Handler used while loading the schema: joins the text of each non-warning error into one string,
// separated by "; ".
void CollectText(void* text, xmlErrorPtr error) {
  if (error == nullptr || error->level == XML_ERR_WARNING) return;
  auto& all = *static_cast<std::string*>(text);
  if (!all.empty()) all += "; ";
  all += ShortMessage(error->message);
}

// What stands for the body when only the header is checked: the least the schema takes.
constexpr std::string_view kStandInBody = "\n<body><section><p/></section></body></FictionBook>\n";

// Owners that free libxml2 objects on every path out of Check, including early returns and throws.
struct ParserContext {
  xmlParserCtxtPtr context = xmlNewParserCtxt();
  ~ParserContext() { xmlFreeParserCtxt(context); }
};

struct Document {
  xmlDocPtr doc = nullptr;
  ~Document() { xmlFreeDoc(doc); }
};

struct ValidContext {
  xmlSchemaValidCtxtPtr context;
  explicit ValidContext(xmlSchemaPtr schema) : context(xmlSchemaNewValidCtxt(schema)) {}
  ~ValidContext() { xmlSchemaFreeValidCtxt(context); }
};

}  // namespace

// Kept out of the header so it needs no libxml2 types; the parsed schema is freed along with the
// checker.
struct SchemaChecker::Schema {
  xmlSchemaPtr schema = nullptr;
  ~Schema() { xmlSchemaFree(schema); }
};

const char* SchemaProblemExplanation(SchemaProblemKind kind) {
  switch (kind) {
    case SchemaProblemKind::SeriesNumber:
      return "A series number is not a whole number";
    case SchemaProblemKind::DateValue:
      return "A date value is not a plain date (yyyy-mm-dd)";
    case SchemaProblemKind::Genre:
      return "A genre code is not in the schema's list";
    case SchemaProblemKind::Order:
      return "An element is out of order, unknown here, or a required one is missing";
    case SchemaProblemKind::Other:
      return "Other problems";
  }
  return "";
}

const char* SchemaProblemKey(SchemaProblemKind kind) {
  switch (kind) {
    case SchemaProblemKind::SeriesNumber:
      return "series-number";
    case SchemaProblemKind::DateValue:
      return "date-value";
    case SchemaProblemKind::Genre:
      return "genre";
    case SchemaProblemKind::Order:
      return "order";
    case SchemaProblemKind::Other:
      return "other";
  }
  return "";
}

// A null schema parser context and a failed parse both leave schema null, and either one throws
// with any collected errors appended.
SchemaChecker::SchemaChecker(const FilePath& schemaFile) : m_schema(std::make_unique<Schema>()) {
  xmlInitParser();
  xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(schemaFile.CStr());
  std::string errors;
  if (parser != nullptr) {
    xmlSchemaSetParserStructuredErrors(parser, CollectText, &errors);
    m_schema->schema = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
  }
  if (m_schema->schema == nullptr) {
    // libxml2 reports in UTF-8.
    throw MessageError("the schema \"" + PathMessage(schemaFile) + "\" cannot be loaded" +
                       (errors.empty() ? UserMessage() : ": " + UserMessage::FromUtf8(errors)));
  }
}

SchemaChecker::~SchemaChecker() = default;

SchemaReport SchemaChecker::Check(std::string_view document) const {
  SchemaReport report;
  // libxml2 takes the length as an int, so a larger document is reported as not well-formed
  // instead of being cast down.
  if (document.size() > static_cast<std::size_t>(INT_MAX)) {
    report.wellFormed = false;
    report.problems.push_back({SchemaProblemKind::Other, 0, "the book is too large to check"});
    return report;
  }
  ParserContext parser;
  if (parser.context == nullptr) throw std::bad_alloc();
  // No network, no messages on standard error, true line numbers past 65535.
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_BIG_LINES;
  Document parsed;
  // "book.fb2" only labels the in-memory document; no encoding is forced, so the document's own
  // declaration decides.
  parsed.doc = xmlCtxtReadMemory(parser.context, document.data(), static_cast<int>(document.size()),
                                 "book.fb2", nullptr, options);
  if (parsed.doc == nullptr) {
    report.wellFormed = false;
    const xmlError* error = xmlCtxtGetLastError(parser.context);
    report.problems.push_back(
        {SchemaProblemKind::Other, error ? error->line : 0,
         "not well-formed XML: " + ShortMessage(error ? error->message : "unknown error")});
    return report;
  }
  // A document that parses but breaks namespace rules is still validated; its namespace error is
  // kept as an Other problem, and wellFormed stays true.
  if (parser.context->nsWellFormed == 0) {
    const xmlError* error = xmlCtxtGetLastError(parser.context);
    report.problems.push_back({SchemaProblemKind::Other, error ? error->line : 0,
                               ShortMessage(error ? error->message : "namespace error")});
  }
  ValidContext validator(m_schema->schema);
  if (validator.context == nullptr) throw std::bad_alloc();
  xmlSchemaSetValidStructuredErrors(validator.context, CollectProblem, &report.problems);
  // A negative result means the validator itself failed. A generic problem is added only when no
  // error was collected, so Valid() cannot come out true.
  if (xmlSchemaValidateDoc(validator.context, parsed.doc) < 0 && report.problems.empty()) {
    report.problems.push_back({SchemaProblemKind::Other, 0, "the validator failed"});
  }
  return report;
}

SchemaReport SchemaChecker::CheckHeader(std::string_view document) const {
  constexpr std::string_view kEnd = "</description>";
  const std::size_t end = document.find(kEnd);
  if (end == std::string_view::npos) return Check(document);
  std::string header(document.substr(0, end + kEnd.size()));
  header += kStandInBody;
  return Check(header);
}

// Not well-formed takes precedence over any problem count; two problems give "2 schema problems".
std::string SchemaVerdict(const SchemaReport& report) {
  if (!report.wellFormed) return "not well-formed";
  if (report.problems.empty()) return "valid";
  const std::size_t count = report.problems.size();
  return std::to_string(count) + (count == 1 ? " schema problem" : " schema problems");
}

FilePath FindSchemaFile(const FilePath& executableFolder, const FilePath& dataFolder) {
  // The folders are tried in this order, and the first one holding the file wins.
  for (const FilePath& folder : {executableFolder, dataFolder, executableFolder / "../src/app"}) {
    const FilePath file = folder / FilePath(kSchemaFile);
    if (IsFile(file)) return file;
  }
  return {};
}

namespace {

// Compares the lowercased extension, so "Book.FBZ" counts as an archive.
bool IsArchivePath(const FilePath& path) {
  const std::string extension = AsciiLower(std::filesystem::path(path.Bytes()).extension().string());
  return extension == ".zip" || extension == ".fbz";
}

}  // namespace

std::string SavedBookHeaderBytes(const FilePath& path) {
  // Archives are read whole through SavedBookBytes; only plain files stop early.
  if (IsArchivePath(path)) return SavedBookBytes(path);
  std::ifstream in(path.Bytes(), std::ios::binary);
  if (!in) throw MessageError("\"" + PathMessage(path) + "\" cannot be read");
  constexpr std::string_view kEnd = "</description>";
  constexpr std::size_t kChunk = 64 * 1024;
  std::string bytes;
  // Reads 64 KiB at a time and stops at the first description end, keeping the bytes through its
  // closing '>'. At end of file without one, every byte read is returned.
  while (in) {
    const std::size_t before = bytes.size();
    bytes.resize(before + kChunk);
    in.read(bytes.data() + before, static_cast<std::streamsize>(kChunk));
    bytes.resize(before + static_cast<std::size_t>(in.gcount()));
    // The end tag may straddle two chunks.
    const std::size_t from = before >= kEnd.size() ? before - kEnd.size() : 0;
    const std::size_t end = bytes.find(kEnd, from);
    if (end != std::string::npos) {
      bytes.resize(end + kEnd.size());
      return bytes;
    }
  }
  return bytes;
}

// An archive yields its first .fb2 entry. An archive without one, or a file that cannot be read,
// throws MessageError naming the path.
std::string SavedBookBytes(const FilePath& path) {
  if (IsArchivePath(path)) {
    ZipBookEntry entry = ReadFirstBookEntry(path);
    if (!entry.found) throw MessageError("\"" + PathMessage(path) + "\" holds no .fb2 book");
    return std::move(entry.bytes);
  }
  std::optional<std::string> bytes = ReadWholeFile(path);
  if (!bytes) throw MessageError("\"" + PathMessage(path) + "\" cannot be read");
  return std::move(*bytes);
}

}  // namespace pellimore
