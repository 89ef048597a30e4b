/*
 * Stores query rows as one run of fields in blocks of 64 rows and finds columns by lower-cased
 * name. appendRow() gets its block from blockFor(), which first widens the stored rows if the new
 * one is wider, so a single stride, width_, holds for the whole set. Reads by name go through
 * index() and end in cell(), where the -1 of an unknown name is out of range and yields the shared
 * NULL field.
 */
#include "platform/db/recordset.h"

namespace kvt::db {

std::shared_ptr<const Recordset::Columns> Recordset::makeColumns(QStringList names)
{
    auto c = std::make_shared<Columns>();
    c->names = std::move(names);
    for (int i = 0; i < c->names.size(); ++i) {
        const QString key = c->names[i].toLower();
        if (!c->byName.contains(key)) c->byName.insert(key, i);  // first column of a name wins
    }
    return c;
}

const QStringList& Recordset::fieldNames() const
{
    static const QStringList none;
    return cols_ ? cols_->names : none;
}

int Recordset::index(const QString& name) const
{
    QString key = name.toLower();
    // "[Total]" is looked up as "total".
    if (key.startsWith(u'[') && key.endsWith(u']')) key = key.mid(1, key.size() - 2);
    return cols_ ? cols_->byName.value(key, -1) : -1;
}

Field Recordset::field(const QString& name) const { return at(pos_, index(name)); }
Field Recordset::field(int column) const { return at(pos_, column); }
Field Recordset::at(int row, const QString& name) const { return at(row, index(name)); }

Field Recordset::at(int row, int column) const { return cell(row, column); }

const Field& Recordset::nulo()
{
    static const Field n;
    return n;
}

void Recordset::widen(int width)
{
    if (width <= width_) return;
    for (size_t b = 0; b < blocks_.size(); ++b) {
        std::vector<Field>& block = blocks_[b];
        // With 130 rows the blocks hold 64, 64 and 2.
        const int rows = qMin(kBlockRows, rows_ - int(b) * kBlockRows);
        if (rows <= 0) break;   // the room past the rows holds no field
        std::vector<Field> wider;
        wider.reserve(size_t(kBlockRows) * size_t(width));
        for (size_t r = 0; r < size_t(rows); ++r) {
            for (int c = 0; c < width_; ++c) wider.push_back(std::move(block[r * size_t(width_) + size_t(c)]));
            wider.resize(wider.size() + size_t(width - width_));
        }
        block = std::move(wider);
    }
    // Set only after the loop, which needs the old stride to find each field.
    width_ = width;
}

std::vector<Field>& Recordset::blockFor(int width)
{
    widen(width);
    // Row 128 goes to block 2, which may already exist, emptied by clear(), and is then reused.
    const size_t b = size_t(rows_ / kBlockRows);
    if (b == blocks_.size()) blocks_.emplace_back();
    std::vector<Field>& block = blocks_[b];
    if (rows_ % kBlockRows == 0) block.reserve(size_t(kBlockRows) * size_t(width_));
    return block;
}

void Recordset::clear()
{
    for (std::vector<Field>& block : blocks_) block.clear();
    cols_.reset();
    width_ = 0;
    rows_ = 0;
    pos_ = 0;
    failed_ = false;
    error_.clear();
}

void Recordset::addRow(std::vector<QVariant> row)
{
    // The row is this function's own, so its values can be moved out.
    appendRow(int(row.size()), [&row](int i) { return Field(std::move(row[size_t(i)])); });
}

}  // namespace kvt::db
