// Comma-separated tables: the cell grammar, and the step between rows of cells and record values.
#include "engine/io/table.h"

#include <map>

#include "engine/io/json.h"

namespace engine {

namespace {

std::string LinePrefix(size_t line) { return "line " + text::FormatUInt(line) + ": "; }

// `i` must be inside the text. A carriage return without a line feed after it is not a line end
// and stays part of its cell.
bool IsLineEnd(std::string_view text, size_t i) {
  return text[i] == '\n' || (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n');
}

// Nothing but blanks up to the end of the line (or of the text).
bool BlankLine(std::string_view text, size_t i) {
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  return i == text.size() || IsLineEnd(text, i);
}

}  // namespace

// The outer loop takes one line or row a pass, the loop inside it one cell, and the innermost the
// characters of a quoted cell.
ParseResult<std::vector<CsvRow>> ParseCsv(std::string_view text) {
  // Left in place, the mark would become part of the first column's name, which would then match
  // no field.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  std::vector<CsvRow> rows;
  size_t i = 0;
  size_t line = 1;
  const auto skipLineEnd = [&] {
    // Call only at a line end: a carriage return there is known to have its line feed, so skipping
    // two stays inside the text.
    i += text[i] == '\r' ? 2 : 1;
    ++line;
  };
  while (i < text.size()) {
    // Asked only where a row would start, so blank lines inside a quoted cell are kept. A line
    // holding just "" is a row of one cell.
    if (BlankLine(text, i)) {
      while (i < text.size() && !IsLineEnd(text, i)) ++i;
      if (i < text.size()) skipLineEnd();
      continue;
    }
    // The line is noted now because quoted cells may span lines and move `line` on before the row
    // ends.
    CsvRow row{line, {}};
    // A comma always leads to one more pass, so "a," gives two cells, the second empty, even at
    // the end of the text.
    for (;;) {
      CsvCell cell;
      // A quote opens a quoted cell only as its very first character; in a"b, or after a space, it
      // is plain text.
      if (i < text.size() && text[i] == '"') {
        cell.quoted = true;
        ++i;
        for (;;) {
          if (i >= text.size())
            return ParseResult<std::vector<CsvRow>>::Error(LinePrefix(row.line) + "a quoted cell is never closed");
          const char c = text[i];
          if (c == '"') {
            // Two quotes stand for one: "a""b" reads as a"b. A single one closes the cell.
            if (i + 1 < text.size() && text[i + 1] == '"') {
              cell.text += '"';
              i += 2;
              continue;
            }
            ++i;
            break;
          }
          // Counting line feeds alone counts CRLF once; both characters stay in the cell.
          if (c == '\n') ++line;
          cell.text += c;
          ++i;
        }
        if (i < text.size() && text[i] != ',' && !IsLineEnd(text, i))
          return ParseResult<std::vector<CsvRow>>::Error(LinePrefix(line) + "text after a closing quote");
      } else {
        while (i < text.size() && text[i] != ',' && !IsLineEnd(text, i)) cell.text += text[i++];
      }
      row.cells.push_back(std::move(cell));
      if (i < text.size() && text[i] == ',') {
        ++i;
        continue;
      }
      if (i < text.size()) skipLineEnd();
      break;
    }
    rows.push_back(std::move(row));
  }
  if (rows.empty()) return ParseResult<std::vector<CsvRow>>::Empty();
  return ParseResult<std::vector<CsvRow>>::Ok(std::move(rows));
}

std::string WriteCsvLine(std::span<const CsvCell> cells) {
  std::string out;
  for (size_t c = 0; c < cells.size(); ++c) {
    if (c) out += ',';
    const std::string& text = cells[c].text;
    // The flag forces quotes where the text alone would not need them, which keeps empty text ("")
    // apart from an absent cell. The text a,"b is written "a,""b".
    const bool quote = cells[c].quoted || text.find_first_of(",\"\r\n") != std::string::npos;
    if (!quote) {
      out += text;
      continue;
    }
    out += '"';
    for (char ch : text) {
      if (ch == '"') out += '"';
      out += ch;
    }
    out += '"';
  }
  return out;
}

namespace detail {

// The first row names the columns and each later row becomes an object. Scalars stay text here, to
// be converted when the record is filled.
ParseResult<std::vector<TableRow>> TableToValues(std::string_view text, const Shape& shape) {
  using Result = ParseResult<std::vector<TableRow>>;
  auto csv = ParseCsv(text);
  if (csv.IsEmpty()) return Result::Empty();
  if (csv.IsError()) return Result::Error(csv.Error());
  const std::vector<CsvRow>& rows = *csv;

  // Which field each column fills; columns the record does not have are left out.
  struct Column {
    size_t index;
    std::string name;
    bool scalar;
  };
  std::vector<Column> columns;
  std::map<std::string, size_t, std::less<>> seen;
  const auto& header = rows.front().cells;
  for (size_t c = 0; c < header.size(); ++c) {
    const std::string& name = header[c].text;
    // Skipped before the check for duplicates, so a header may end in several commas.
    if (name.empty()) continue;
    // Columns unknown to the record are entered too, so a repeated one is refused all the same.
    if (!seen.emplace(name, c).second)
      return Result::Error(LinePrefix(rows.front().line) + "column " + name + " appears twice");
    for (const auto& [field, maker] : shape.fields)
      if (field == name) columns.push_back({c, name, maker().IsScalar()});
  }

  std::vector<TableRow> out;
  // Cannot wrap below zero: ParseCsv reports a text without rows as empty, and that has returned
  // above.
  out.reserve(rows.size() - 1);
  for (size_t r = 1; r < rows.size(); ++r) {
    const CsvRow& row = rows[r];
    // Surplus cells pass while they are unquoted and empty. Under three columns 1,2,3,, is
    // accepted, but 1,2,3,,x fails as 5 cells.
    for (size_t c = header.size(); c < row.cells.size(); ++c)
      if (row.cells[c].quoted || !row.cells[c].text.empty())
        return Result::Error(LinePrefix(row.line) + text::FormatUInt(row.cells.size()) +
                             " cells, but the header names " + text::FormatUInt(header.size()) + " columns");
    Value::Members members;
    for (const Column& column : columns) {
      // A row that ends early adds no member for the column, unlike an empty cell, which adds a
      // null.
      if (column.index >= row.cells.size()) continue;
      const CsvCell& cell = row.cells[column.index];
      if (!cell.quoted && cell.text.empty()) {
        members.emplace_back(column.name, Value());  // null: a plain field keeps its default, an optional is cleared
        continue;
      }
      if (column.scalar) {
        members.emplace_back(column.name, Value::String(cell.text));
        continue;
      }
      auto parsed = ParseJson(cell.text);
      if (parsed.IsError()) return Result::Error(LinePrefix(row.line) + column.name + ": " + parsed.Error());
      // A quoted cell without any JSON in it adds no member, as if the row had ended before it.
      if (parsed.IsOk()) members.emplace_back(column.name, std::move(parsed.Value()));
    }
    out.push_back({row.line, Value::Object(std::move(members))});
  }
  return Result::Ok(std::move(out));
}

// Cells follow the order of each row's members and the header that of shape.fields, so the two
// orders must agree.
std::string ValuesToTable(const Shape& shape, std::span<const Value> rows) {
  std::vector<CsvCell> cells;
  for (const auto& [name, maker] : shape.fields) cells.push_back({std::string(name), false});
  std::string out = WriteCsvLine(cells) + "\n";
  for (const Value& row : rows) {
    cells.clear();
    for (const auto& [name, value] : row.AsMembers()) {
      switch (value.GetKind()) {
        // Comes out as nothing between commas, which TableToValues reads back as null.
        case Value::Kind::Null: cells.push_back({}); break;
        case Value::Kind::Bool: cells.push_back({value.AsBool() ? "true" : "false"}); break;
        case Value::Kind::Int: cells.push_back({text::FormatInt(value.AsInt())}); break;
        case Value::Kind::UInt: cells.push_back({text::FormatUInt(value.AsUInt())}); break;
        case Value::Kind::Real: cells.push_back({value.Text()}); break;
        // Only empty text asks for quotes here; WriteCsvLine finds the other texts that need them.
        case Value::Kind::String: cells.push_back({value.Text(), value.Text().empty()}); break;
        case Value::Kind::Array:
        // The quotes in JSON make WriteCsvLine quote the cell: {"a":1} becomes "{""a"":1}".
        case Value::Kind::Object: cells.push_back({WriteJson(value), false}); break;
      }
    }
    out += WriteCsvLine(cells);
    out += '\n';
  }
  return out;
}

}  // namespace detail

}  // namespace engine
