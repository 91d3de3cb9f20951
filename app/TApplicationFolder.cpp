#include "app/TApplicationFolder.h"

namespace {
QString& Folder() {
    static QString Value;
    return Value;
}
} // namespace

QString WithTrailingSeparator(const QString& Folder) {
    if (Folder.isEmpty() || Folder.endsWith(u'/') || Folder.endsWith(u'\\'))
        return Folder;
    return Folder + u'/';
}

QString ApplicationFolder() { return Folder(); }

QString DataFolder() { return Folder() + QStringLiteral("data/"); }

void SetApplicationFolder(const QString& Value) { Folder() = WithTrailingSeparator(Value); }

QString ConfigFileName() { return Folder() + QStringLiteral("config.ini"); }

QString OutdoorFileName() { return Folder() + QStringLiteral("outdoor.csv"); }
