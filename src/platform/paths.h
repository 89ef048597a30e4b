#pragma once
// Windows paths of the system mapped under one root folder: "C:\Varneto.Net\Kvt.INI" is
// <root>/C/Varneto.Net/Kvt.INI; every drive letter (A: for the diskette) is a folder of the root.
// Existing components are matched without regard to case, as Windows does.

#include <QString>

namespace kvt::paths {

// The root of all drives. Set once at start (tests set a fresh temporary folder each).
// Default: $KAVETRA_ROOT, else the user's data folder (~/.local/share/kavetra).
void setRoot(const QString& localFolder);
QString root();
QString defaultRoot();

// The current drive and folder of the program ("C:\Varneto.Net"), against which paths without a
// drive are resolved; ChDrive/ChDir of the system.
void setCurrentDir(const QString& windowsPath);
QString currentDir();

// The local path of a Windows path. Accepts "C:\a\b", "c:/a/b", "\a\b" (current drive),
// "a\b" (current folder), "\\server\share\x" (under <root>/UNC). Components that exist are
// matched without regard to case; the rest are kept as written (for files about to be created).
// "." and ".." are resolved; ".." never climbs above the drive folder or the UNC share, and a
// path that would leave the root (a UNC server or share named "." or "..") gives "".
QString toLocal(const QString& windowsPath);
// The folder of a drive letter ("C" or "C:") under the root.
QString driveFolder(const QString& drive);
// The Windows form of a local path under the root ("<root>/C/x" -> "C:\x"); empty when outside.
QString toWindows(const QString& localPath);

// Joins the system's way: plain concatenation, with no separator added or removed
// (the application folder is "C:" followed by a settings value).
inline QString join(const QString& a, const QString& b) { return a + b; }

bool exists(const QString& windowsPath);
// Creates the folder and its parents; true when it exists afterwards.
bool makeFolder(const QString& windowsPath);

}  // namespace kvt::paths
