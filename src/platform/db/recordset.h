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

    int count() const { return int(rows_.size()); }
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

    // Used by the connection to fill the set.
    void setColumns(QStringList names) { cols_ = makeColumns(std::move(names)); }
    void setColumns(std::shared_ptr<const Columns> cols) { cols_ = std::move(cols); }
    void addRow(std::vector<QVariant> row) { rows_.push_back(std::move(row)); }
    void setFailed(const QString& error) { failed_ = true; error_ = error; }

private:
    std::shared_ptr<const Columns> cols_;
    std::vector<std::vector<QVariant>> rows_;
    int pos_ = 0;
    bool failed_ = false;
    QString error_;
};

}  // namespace kvt::db
