#include "i18n/CsvParser.h"

#include <cstdio>

#include "app/Helpers.h"
#include "platform/files/FileUtils.h"

namespace {

// The shipped tables are 15 KB with cells of at most 100 bytes. A text longer
// than a cell may hold would take seconds to lay out and could never fit its box.
constexpr long long kMaxTableBytes = 8 << 20;
constexpr std::size_t kMaxCellBytes = 4096;

}  // namespace

std::shared_ptr<CsvParser> CsvParser::create(const char* path) {
    auto parser = std::make_shared<CsvParser>();
    parser->init(path);
    return parser;
}

bool CsvParser::init(const char* path) {
    parse(path);
    return true;
}

void CsvParser::parse(const char* path) {
    if (!path) return;
    pf::FileUtils& files = pf::FileUtils::getInstance();
    const long long size = files.getFileSize(path);
    if (size > kMaxTableBytes) {
        std::fprintf(stderr,
                     "table %s: the file holds %lld bytes, more than the %lld a table may hold; not read.\n",
                     path, size, kMaxTableBytes);
        return;
    }
    std::string text = files.getStringFromFile(path);
    // The table ends at the first NUL, as a C string of the file would.
    std::string::size_type nul = text.find('\0');
    if (nul != std::string::npos) text.resize(nul);

    std::vector<std::string> lines;
    SplitString(text, lines, "\n");
    text.clear();
    text.shrink_to_fit();
    if (lines.empty()) return;

    std::vector<std::string> header;
    SplitString(lines[0], header, ",");
    columns_.reserve(header.size());
    for (std::string& name : header) columns_.push_back(Column{std::move(name), {}});

    std::vector<std::string> cells;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        cells.clear();
        SplitString(lines[i], cells, ",");
        // A short record fills only the first columns; extra cells are dropped.
        std::size_t count = cells.size() < columns_.size() ? cells.size() : columns_.size();
        for (std::size_t j = 0; j < count; ++j) {
            if (cells[j].size() > kMaxCellBytes) {
                std::fprintf(
                    stderr,
                    "table %s: line %zu, column %zu holds %zu bytes, more than the %zu a cell may hold; "
                    "read as empty.\n",
                    path, i + 1, j + 1, cells[j].size(), kMaxCellBytes);
                cells[j].clear();
            }
            columns_[j].entries.emplace_back(cells[0], cells[j]);
        }
    }
}

std::string CsvParser::GetData(std::string column, std::string id) const {
    for (const Column& c : columns_) {
        if (c.name != column) continue;
        for (const auto& entry : c.entries) {
            if (entry.first == id) return entry.second;
        }
        return std::string();
    }
    return std::string();
}

std::vector<std::string> CsvParser::GetIds() const {
    std::vector<std::string> ids;
    ids.reserve(columns_.size());
    for (const Column& c : columns_) ids.push_back(c.name);
    return ids;
}
