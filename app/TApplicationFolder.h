#pragma once

#include <QString>

#include "app/TNativePath.h"

// The folder of the running program in the system's own style, ending in a separator
// (a backslash on Windows); every file the program uses lies there or in its "data"
// folder. Set once at start (the command-line tool may point it elsewhere with --folder).
QString ApplicationFolder();
QString DataFolder();
void SetApplicationFolder(const QString& Folder);

// The folder text with a separator at the end (a backslash in Windows style, unless
// it already ends in "/"); an empty text stays empty.
QString WithTrailingSeparator(const QString& Folder, bool WindowsStyle = SystemPathsUseBackslashes);
// ApplicationFolder for a folder text in the given style.
QString ApplicationFolderText(const QString& Folder, bool WindowsStyle);

// Files kept beside the program: the port and outlook settings, and the imported
// outdoor temperatures.
QString ConfigFileName();
QString OutdoorFileName();
