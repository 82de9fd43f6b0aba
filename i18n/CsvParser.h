#pragma once
// One small comma-separated table read whole at start: a header row naming the
// columns, one record per line, the first cell of a record is its id. Nothing
// is quoted, escaped or trimmed; cells are raw UTF-8 bytes.
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CsvParser {
public:
    /// A parser holding the table at path (resolved against the asset search
    /// paths). Never empty: an unreadable file gives a table with no columns.
    static std::shared_ptr<CsvParser> create(const char* path);

    CsvParser() = default;
    virtual ~CsvParser() = default;

    /// Two-phase construction for callers that build the object themselves; always true.
    bool init(const char* path);
    /// Reads and splits the file; called once per object.
    void parse(const char* path);

    /// The cell of the row whose id is id in the column named column; empty when
    /// either is missing. The leftmost of equal columns and the first of equal ids win.
    std::string GetData(std::string column, std::string id) const;
    /// The header cells in order, the id column included.
    std::vector<std::string> GetIds() const;

private:
    struct Column {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;  // (row id, cell)
    };

    std::vector<Column> columns_;
};
