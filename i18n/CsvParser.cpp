#include "i18n/CsvParser.h"

#include "app/Helpers.h"
#include "platform/files/FileUtils.h"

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
    std::string text = path ? pf::FileUtils::getInstance().getStringFromFile(path) : std::string();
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
        for (std::size_t j = 0; j < count; ++j) columns_[j].entries.emplace_back(cells[0], cells[j]);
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
