#pragma once

#include "app/TFilePlaces.h"
#include "data/TMemIni.h"

#include <QString>
#include <QStringList>
#include <optional>

// The three texts that let a copy of the program carry another brand: the window title,
// the web site the banner opens and the news page's address. They come from brand.dat
// (a dealer's beside the program, or one written on the brand page), or from the
// maker's defaults.
struct TBrand {
    QString Website;
    QString Caption;
    QString News;
    friend bool operator==(const TBrand&, const TBrand&) = default;
};

// The maker's web site, without a trailing slash.
inline const QString MakerWebsite = QStringLiteral("https://www.brisquaysystems.com");
inline const QString DefaultBrandCaption = QStringLiteral("Tolvik Zelmo from Brisquay Systems");
inline const QString BrandFileName = QStringLiteral("brand.dat");

// The defaults used when the file or a key is missing (news ends in "/zelmo/").
TBrand DefaultBrand();
// What the brand page's "Default" button writes (news ends in "/Zelmo/").
TBrand GeneratedDefaultBrand();

// The program-wide brand texts: empty until the first LoadBrand.
QString BrandWebsite();
QString BrandCaption();
QString BrandNews();
void SetBrand(const TBrand& Brand);

// Section "general", keys "website", "caption", "news" in any letter case; a present
// empty value stays empty, a missing one takes its default.
TBrand BrandFromIni(const TMemIni& Ini);
// The file's five lines: the section header, the three keys, an empty line. A line
// break typed into a text would split its line, so it is written as a blank.
QStringList BrandFileLines(const TBrand& Brand);

// brand.dat: the user's own once written, until then the one beside the program.
TKeptFile BrandFile();

// Reads brand.dat (or the defaults without one) into the program-wide texts. A file
// that cannot be read gives the defaults and one status line saying so.
void LoadBrand();
// Writes brand.dat; false when it could not be written (the old file stays as it was),
// with the reason in plain words in Problem.
bool SaveBrand(const TBrand& Brand, QString* Problem = nullptr);
// The message shown when SaveBrand failed for Problem: the file, why, and where it goes.
QString BrandNotWrittenMessage(const QString& Problem = QString());

// Why the brand page will not write Brand: its web site or news address is not an http:
// or https: address, which is all the program ever opens. Nothing when it may be written.
std::optional<QString> BrandRefusal(const TBrand& Brand);
// The status line when the web site was not opened because it is not a web address.
QString WebsiteNotOpenedLine(const QString& Website);
