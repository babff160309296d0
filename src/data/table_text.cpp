// The text form of the built-in tables: lines, the quoting of cells, and the authoring reader of the configuration
// asset's tables (no quoting at all).
#include <fmt/format.h>

#include "data/base_data.h"
#include "data/tables.h"
#include "engine/core/application.h"
#include "engine/io/env.h"

namespace data {

// Cuts table text into lines and cells, in two dialects. Built-in tables go through ReadResource,
// SplitLines and SplitLine, where quotes may protect commas; GetDatas reads the unquoted form in
// one pass. SplitLines breaks at either '\r' or '\n' and drops empty lines, so "a\r\n\r\nb" gives
// two lines, and it does so before quotes are looked at, so a quoted cell cannot span lines. Its
// results, like those of Split and Trim, are views that last only as long as the text.
std::vector<std::string_view> TableParser::SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\r' || text[i] == '\n') {
      if (i > start) lines.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return lines;
}

// A quote opens a quoted cell only as its first character; later in an unquoted cell it is plain
// text. The line "a,""b""",c gives the two cells a,"b" and c.
std::vector<std::string> TableParser::SplitLine(std::string_view line) {
  std::vector<std::string> cells;
  std::string cell;
  bool quoted = false;
  bool cellStart = true;
  for (size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (cellStart && c == '"') {
      quoted = true;
      cellStart = false;
      continue;
    }
    cellStart = false;
    if (!quoted) {
      if (c == ',') {
        cells.push_back(std::move(cell));
        cell.clear();
        cellStart = true;
      } else {
        cell += c;
      }
      continue;
    }
    if (c != '"') {
      cell += c;
      continue;
    }
    // A double quote inside a quoted cell: doubled, closing before a comma, or closing at the end of the line.
    if (i + 1 == line.size()) {
      quoted = false;
    } else if (line[i + 1] == '"') {
      cell += '"';
      ++i;
    } else if (line[i + 1] == ',') {
      quoted = false;
      cells.push_back(std::move(cell));
      cell.clear();
      cellStart = true;
      ++i;
    } else {
      throw TableError(fmt::format("[{}]:格式错误，错误的双引号转义 near [{}] ", i, line));
    }
  }
  cells.push_back(std::move(cell));  // a line ending in a comma has a last, empty cell
  return cells;
}

std::string TableParser::ReadResource(std::string_view tableName) {
  auto& app = engine::Application::Current();
  const engine::Path path = app.Options().assetDir / "csv" / (std::string(tableName) + ".csv");
  auto text = app.Environment().Read(path);
  // A failed read of whatever cause is reported as a missing table.
  if (!text) throw TableError(fmt::format("table csv/{} is missing", tableName));
  if (text->empty()) throw TableError(fmt::format("table csv/{} is empty", tableName));
  return std::move(*text);
}

std::vector<Cells> TextAssetExtension::GetDatas(std::string_view text) {
  std::vector<Cells> rows;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // Only a '#' in the very first column marks a comment; after a blank it is data.
    if (line.empty() || line.front() == '#') continue;
    Cells cells;
    size_t from = 0;
    while (true) {
      // Empty cells are kept, so positions hold: "1,,3" has three cells, and "1," has two.
      const size_t comma = line.find(',', from);
      cells.emplace_back(line.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from));
      if (comma == std::string_view::npos) break;
      from = comma + 1;
    }
    // A line such as ", ," holds nothing but whitespace cells and gives no row.
    const bool blank = std::all_of(cells.begin(), cells.end(), [](const std::string& c) {
      return c.find_first_not_of(" \t\r\f\v") == std::string::npos;
    });
    if (!blank) rows.push_back(std::move(cells));
  }
  return rows;
}

}  // namespace data

namespace data::table_cells {

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The cell is not trimmed first: "NULL" counts as none, but " null" has five characters and goes
// on to conversion.
bool IsNone(std::string_view cell) {
  if (cell.empty()) return true;
  if (cell.size() != 4) return false;
  std::string lower(cell);
  // The cast is needed because std::tolower is undefined for negative char values, which bytes of
  // non-ASCII text can be.
  for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
  return lower == "null";
}

std::vector<std::string_view> Split(std::string_view text, char at) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(at, start);
    if (end == std::string_view::npos) end = text.size();
    // Skips empty parts, so "a,,b," gives a and b, and an empty text gives no parts.
    if (end > start) parts.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

void LogParseError(size_t column, std::string_view name, std::string_view want, std::string_view cell,
                   std::string_view line) {
  engine::LogError("Table", "ParseError: Column={} Name={} Want={} Get={} Line={}", column, name, want, cell, line);
  engine::LogError("Table", "the cell '{}' is no {}", cell, want);
}

}  // namespace data::table_cells
