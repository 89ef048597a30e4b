#include "platform/db/recordset.h"

namespace kvt::db {

void Recordset::setColumns(QStringList names)
{
    names_ = std::move(names);
    byName_.clear();
    for (int i = 0; i < names_.size(); ++i) {
        const QString key = names_[i].toLower();
        if (!byName_.contains(key)) byName_.insert(key, i);  // first column of a name wins
    }
}

int Recordset::index(const QString& name) const
{
    QString key = name.toLower();
    if (key.startsWith(u'[') && key.endsWith(u']')) key = key.mid(1, key.size() - 2);
    return byName_.value(key, -1);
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
