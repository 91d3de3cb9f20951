#pragma once

#include <QString>

// Windows users see paths with backslashes, while Qt hands paths out with forward
// slashes on every system: everything the program shows goes through here.
#ifdef Q_OS_WIN
constexpr bool SystemPathsUseBackslashes = true;
#else
constexpr bool SystemPathsUseBackslashes = false;
#endif

// Path as the system shows it: in Windows style every "/" becomes "\"; otherwise the
// text is unchanged (a backslash is an ordinary character in a Unix file name).
QString NativePathText(const QString& Path, bool WindowsStyle);
QString NativePathText(const QString& Path);

// A file name or a web address as shown to the user: paths in the system's style,
// addresses ("https://…", "mailto:…") exactly as given.
QString NativeTargetText(const QString& Target, bool WindowsStyle);
QString NativeTargetText(const QString& Target);

// The folder text with a separator at the end (a backslash in Windows style, unless
// it already ends in "/"); an empty text stays empty.
QString WithTrailingSeparator(const QString& Folder, bool WindowsStyle = SystemPathsUseBackslashes);
// A folder as the program keeps it: in the given style, ending in its separator.
QString NativeFolderText(const QString& Folder, bool WindowsStyle);
