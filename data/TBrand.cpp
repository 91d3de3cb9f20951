/*
 * Keeps one program-wide brand in a function-local static that starts empty, which LoadBrand fills
 * from the compressed ini file or from the defaults and the three accessors then read. SaveBrand
 * writes the lines BrandFileLines builds to the kept file's write path. BrandRefusal is the check
 * that decides whether those lines may be written at all. The accessors return empty texts until
 * LoadBrand or SetBrand has run.
 */
#include "data/TBrand.h"

#include "app/ETolvikError.h"
#include "app/TFilePlaces.h"
#include "app/TFileProblem.h"
#include "app/TProgramLogs.h"
#include "data/TCompressedLines.h"
#include "data/TExternalAddress.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A function-local static is built on its first call, so it exists whenever another file's code
// first asks for the brand.
TBrand& ProgramBrand() {
    static TBrand Value;
    return Value;
}

const QString Section = QStringLiteral("general");

// Each break character becomes its own blank, so "a\r\nb" is written as "a  b" with two blanks.
QString OneLine(QString Text) {
    Text.replace(u'\r', u' ');
    Text.replace(u'\n', u' ');
    return Text;
}

} // namespace

TBrand DefaultBrand() {
    return {MakerWebsite, DefaultBrandCaption, MakerWebsite + QStringLiteral("/zelmo/")};
}

// Differs from DefaultBrand only in the letter case of the news path, so the defaulted operator==
// tells the two apart.
TBrand GeneratedDefaultBrand() {
    return {MakerWebsite, DefaultBrandCaption, MakerWebsite + QStringLiteral("/Zelmo/")};
}

QString BrandWebsite() {
    return ProgramBrand().Website;
}
QString BrandCaption() {
    return ProgramBrand().Caption;
}
QString BrandNews() {
    return ProgramBrand().News;
}
void SetBrand(const TBrand& Brand) {
    ProgramBrand() = Brand;
}

// Each key falls back on its own: a file holding only a caption keeps that caption and takes the
// default web site and news address.
TBrand BrandFromIni(const TMemIni& Ini) {
    const TBrand Defaults = DefaultBrand();
    return {Ini.ReadString(Section, QStringLiteral("website"), Defaults.Website),
            Ini.ReadString(Section, QStringLiteral("caption"), Defaults.Caption),
            Ini.ReadString(Section, QStringLiteral("news"), Defaults.News)};
}

// The trailing empty QString is what gives the file its closing empty line.
QStringList BrandFileLines(const TBrand& Brand) {
    return {QStringLiteral("[general]"), QStringLiteral("website=") + OneLine(Brand.Website),
            QStringLiteral("caption=") + OneLine(Brand.Caption),
            QStringLiteral("news=") + OneLine(Brand.News), QString()};
}

TKeptFile BrandFile() {
    return KeptFile(BrandFileName);
}

// A missing file is the normal case and adds no status line; only a file that exists but fails to
// read is reported.
void LoadBrand() {
    const QString FileName = BrandFile().ReadPath();
    if (!QFileInfo::exists(FileName)) {
        SetBrand(DefaultBrand());
        return;
    }
    try {
        SetBrand(BrandFromIni(LoadCompressedIni(FileName)));
    } catch (const ETolvikError& Error) {
        SetBrand(DefaultBrand());
        AddStatusLine(QStringLiteral("The brand file %1 could not be read; the default brand is used.")
                          .arg(QDir::toNativeSeparators(FileName)));
        AddDebug(Error.Message());
    }
}

bool SaveBrand(const TBrand& Brand, QString* Problem) {
    return SaveCompressedLines(BrandFileLines(Brand), BrandFile().PrepareWrite(), Problem);
}

// The path named is WritePath, which can differ from the ReadPath that LoadBrand read from.
QString BrandNotWrittenMessage(const QString& Problem) {
    return NotSavedMessage(BrandFileName, Problem) + QStringLiteral("\r\rThe brand file is written to:\r") +
           QDir::toNativeSeparators(BrandFile().WritePath());
}

// The web site is checked before the news address, so only the first bad address is named; the
// caption is never checked.
std::optional<QString> BrandRefusal(const TBrand& Brand) {
    // Only the text shown in the message is trimmed; WebAddressFromText is given the text as it
    // stands.
    const auto Refusal = [](const QString& What, const QString& Text) {
        return QStringLiteral("The %1 must be a web address beginning with http:// or https://, such as "
                              "%2.\r\r\"%3\" is not one. The brand file was not written.")
            .arg(What, MakerWebsite, Text.trimmed());
    };
    if (!WebAddressFromText(Brand.Website))
        return Refusal(QStringLiteral("web site"), Brand.Website);
    if (!WebAddressFromText(Brand.News))
        return Refusal(QStringLiteral("news address"), Brand.News);
    return std::nullopt;
}

QString WebsiteNotOpenedLine(const QString& Website) {
    return QStringLiteral("The brand's web site \"%1\" was not opened: only http:// and https:// "
                          "addresses are opened.")
        .arg(Website.trimmed());
}
