#pragma once
// The private-profile (INI) routines with the behaviour of the Windows functions the system used:
// sections and keys without regard to case, first match wins, blanks around a value and one pair
// of double or single quotes enclosing it dropped, values read through a 255-character buffer
// (254 kept), a missing file, section or key reads "". A write adds or replaces one key, creating
// the file or section when missing, and keeps every other line. Files are Windows-1252 with CRLF;
// a write goes through a temporary file and a rename, so a reader never sees half a file, and
// keeps the file's mode, owner and group. Each change reads and rewrites the file under a lock of
// its folder, so two programs writing one file lose none of each other's keys. A file without
// write permission is read-only and refused, whoever runs; a name or value holding a line end is
// refused (it would add lines of its own). A file created for a password key ("Senha" in its
// name) is readable by its owner only.
// Paths are Windows paths (see paths.h) or local absolute paths.

#include <QString>
#include <QStringList>

namespace kvt::profile {

QString read(const QString& section, const QString& key, const QString& file,
             const QString& defaultValue = QString());
// False when the file could not be written or the text was refused (the file is then left as it was).
bool write(const QString& section, const QString& key, const QString& value, const QString& file);
// Removes a key (the Windows call with a null value); true when the file is as asked afterwards.
bool removeKey(const QString& section, const QString& key, const QString& file);
// Removes a whole section.
bool removeSection(const QString& section, const QString& file);
// The keys of a section, in file order, as written.
QStringList keys(const QString& section, const QString& file);
QStringList sections(const QString& file);

}  // namespace kvt::profile
