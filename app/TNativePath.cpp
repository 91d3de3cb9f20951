/*
 * Turns paths into the text the user sees: backslashes in Windows style, web addresses untouched,
 * and folders ending in a separator.
 */
#include "app/TNativePath.h"

#include <QRegularExpression>

namespace {
// A scheme of two or more letters: one letter before the colon is a drive.
bool IsWebAddress(const QString& Target) {
    // "https:" matches, while "C:\Data" does not, because its scheme would be a single letter.
    static const QRegularExpression Scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return Scheme.match(Target).hasMatch();
}
} // namespace

QString NativePathText(const QString& Path, bool WindowsStyle) {
    if (!WindowsStyle)
        return Path;
    QString Text = Path;
    return Text.replace(u'/', u'\\');
}

QString NativePathText(const QString& Path) {
    return NativePathText(Path, SystemPathsUseBackslashes);
}

QString NativeTargetText(const QString& Target, bool WindowsStyle) {
    return IsWebAddress(Target) ? Target : NativePathText(Target, WindowsStyle);
}

QString NativeTargetText(const QString& Target) {
    return NativeTargetText(Target, SystemPathsUseBackslashes);
}

QString WithTrailingSeparator(const QString& Folder, bool WindowsStyle) {
    // Either separator counts as already there, so "C:/Data/" gets no extra backslash.
    if (Folder.isEmpty() || Folder.endsWith(u'/') || Folder.endsWith(u'\\'))
        return Folder;
    return Folder + (WindowsStyle ? u'\\' : u'/');
}

QString NativeFolderText(const QString& Folder, bool WindowsStyle) {
    // The separator is added before the slashes are turned, so in Windows style "C:/Data" becomes
    // "C:/Data\" and then "C:\Data\".
    return NativePathText(WithTrailingSeparator(Folder, WindowsStyle), WindowsStyle);
}
