/*
 * Keeps the program folder in one static string, stored with a trailing separator in the system's
 * style, and builds the data folder and the two settings file paths by appending names to it.
 * Until SetApplicationFolder runs, the folder is empty and these return bare names such as
 * "config.ini".
 */
#include "app/TApplicationFolder.h"

namespace {
QString& Folder() {
    static QString Value;
    return Value;
}
} // namespace

QString WithTrailingSeparator(const QString& Folder, bool WindowsStyle) {
    // An empty text stays empty, so an unset folder never turns into the root folder.
    if (Folder.isEmpty() || Folder.endsWith(u'/') || Folder.endsWith(u'\\'))
        return Folder;
    return Folder + (WindowsStyle ? u'\\' : u'/');
}

QString ApplicationFolderText(const QString& Folder, bool WindowsStyle) {
    return NativePathText(WithTrailingSeparator(Folder, WindowsStyle), WindowsStyle);
}

QString ApplicationFolder() { return Folder(); }

QString DataFolder() {
    return Folder() + QStringLiteral("data") + (SystemPathsUseBackslashes ? u'\\' : u'/');
}

void SetApplicationFolder(const QString& Value) {
    Folder() = ApplicationFolderText(Value, SystemPathsUseBackslashes);
}

QString ConfigFileName() { return Folder() + QStringLiteral("config.ini"); }

QString OutdoorFileName() { return Folder() + QStringLiteral("outdoor.csv"); }
