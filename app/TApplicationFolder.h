#pragma once

#include <QString>

// The folder of the running program, ending in a separator; every file the program
// uses lies there or in its "data/" folder. Set once at start (the command-line tool
// may point it elsewhere with --folder).
QString ApplicationFolder();
QString DataFolder();
void SetApplicationFolder(const QString& Folder);

// The folder text with a separator at the end; an empty text stays empty.
QString WithTrailingSeparator(const QString& Folder);

// Files kept beside the program: the port and outlook settings, and the imported
// outdoor temperatures.
QString ConfigFileName();
QString OutdoorFileName();
