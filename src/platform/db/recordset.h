#pragma once
// The rows of one query, read whole when the query runs (so no cursor stays open on the
// database while a screen works). Fields are found by name without regard to case.

#include "platform/db/value.h"

#include <QHash>
#include <QStringList>
#include <memory>
#include <vector>

namespace kvt::db {

class Recordset {
public:
    Recordset() = default;

    bool failed() const { return failed_; }
    const QString& error() const { return error_; }

    int count() const { return rows_; }
    bool eof() const { return pos_ >= count(); }
    bool bof() const { return pos_ < 0 || count() == 0; }
    void moveFirst() { pos_ = 0; }
    void moveNext() { if (pos_ < count()) ++pos_; }
    void movePrevious() { if (pos_ >= 0) --pos_; }
    void moveLast() { pos_ = count() - 1; }
    int position() const { return pos_; }
    void setPosition(int p) { pos_ = p; }

    // Column names of a query and their index by lower-case name; shared by every run of a
    // prepared statement.
    struct Columns {
        QStringList names;
        QHash<QString, int> byName;
    };
    static std::shared_ptr<const Columns> makeColumns(QStringList names);

    const QStringList& fieldNames() const;
    bool hasField(const QString& name) const { return index(name) >= 0; }
    int index(const QString& name) const;
    // Field of the current row; an unknown name or no current row reads as NULL.
    Field field(const QString& name) const;
    Field field(int column) const;
    Field operator[](const QString& name) const { return field(name); }
    Field operator[](int column) const { return field(column); }
    // Field of a given row.
    Field at(int row, const QString& name) const;
    Field at(int row, int column) const;
    // The same field without a copy, for readers that convert every field of every row (the
    // record engine); NULL outside the set. Valid while the set lives and gets no new row.
    const Field& cell(int row, int column) const
    {
        if (row < 0 || row >= rows_ || column < 0 || column >= width_) return nulo();
        return blocks_[size_t(row / kBlockRows)][size_t(row % kBlockRows) * size_t(width_) + size_t(column)];
    }

    // Used by the connection to fill the set.
    void setColumns(QStringList names) { cols_ = makeColumns(std::move(names)); }
    void setColumns(std::shared_ptr<const Columns> cols) { cols_ = std::move(cols); }
    void addRow(std::vector<QVariant> row);
    // A new row at the end, its i-th field built by `campo(i)` for i below `width` (the rows of a
    // query are all of its columns' width).
    template <class F> void appendRow(int width, F campo)
    {
        std::vector<Field>& block = blockFor(width);
        for (int i = 0; i < width; ++i) block.emplace_back(campo(i));
        for (int i = width; i < width_; ++i) block.emplace_back();
        ++rows_;
    }
    // The fields of a row, width() of them; null outside the set.
    const Field* row(int r) const
    {
        if (r < 0 || r >= rows_) return nullptr;
        return blocks_[size_t(r / kBlockRows)].data() + size_t(r % kBlockRows) * size_t(width_);
    }
    int width() const { return width_; }
    void setFailed(const QString& error) { failed_ = true; error_ = error; }
    // No rows, no columns and no failure, the room of its rows kept for the rows of the next query
    // read into it (a walk's windows, one after another).
    void clear();
    // The fields of a row to take from, for a reader that serves each row once (the record engine's
    // walks move a row's texts into the record); null outside the set.
    Field* row(int r)
    {
        if (r < 0 || r >= rows_) return nullptr;
        return blocks_[size_t(r / kBlockRows)].data() + size_t(r % kBlockRows) * size_t(width_);
    }

private:
    std::shared_ptr<const Columns> cols_;
    static const Field& nulo();
    void widen(int width);
    std::vector<Field>& blockFor(int width);

    // Rows one after another, `width_` fields each (a row given shorter is filled with NULLs), in
    // blocks of kBlockRows rows: a large set is neither one allocation per row nor moved as it grows.
    // Blocks past the rows are empty room kept by clear().
    static constexpr int kBlockRows = 64;
    std::vector<std::vector<Field>> blocks_;
    int width_ = 0;
    int rows_ = 0;
    int pos_ = 0;
    bool failed_ = false;
    QString error_;
};

}  // namespace kvt::db
