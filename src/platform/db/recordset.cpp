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
    if (key.startsWith(u'[') && key.endsWith(u']')) key = key.mid(1, key.size() - 2);
    return cols_ ? cols_->byName.value(key, -1) : -1;
}

Field Recordset::field(const QString& name) const { return at(pos_, index(name)); }
Field Recordset::field(int column) const { return at(pos_, column); }
Field Recordset::at(int row, const QString& name) const { return at(row, index(name)); }

Field Recordset::at(int row, int column) const
{
    if (row < 0 || row >= count() || column < 0 || column >= int(rows_[size_t(row)].size()))
        return Field();
    return Field(rows_[size_t(row)][size_t(column)]);
}

}  // namespace kvt::db
