#pragma once

#include "data/TDayCollection.h"
#include "data/TTolvikStream.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>

// JSON and text forms of data sets and readings shared by the commands.
QJsonValue DownloadTimeJson(TDateTime Time);
QJsonObject SettingsJson(const TTolvikStream& Stream);
QJsonObject ReadingJson(const TTolvikDayRecord& Record);
QJsonArray LinesJson(const QStringList& Lines);

QString ReadingsHeaderText(bool WithSource);
QString ReadingText(const TTolvikDayRecord& Record, const QString& Source = QString());

// The status log's lines without their time stamps.
QStringList StatusMessages();
