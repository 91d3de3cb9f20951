#include "data/TDumpDecoder.h"

#include "app/TNumberText.h"

#include <QHash>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

namespace {

constexpr int JoinMissLimit = 20;    // the join stops after 21 numbers in a row without an address
constexpr int ExtractMissLimit = 20; // the extraction stops after 20 missed addresses in a row
constexpr int LastAddress = 10000;
// Numbers the join can reach are bounded by the text's size; ten digits cover any int.
constexpr int MaxNumberDigits = 10;

bool IsDigit(QChar C) {
    return C >= u'0' && C <= u'9';
}

// A comma with its four (or more) digits before it: the place a "nnnn," pattern can
// match. Replacing the comma by "=" (and any line break after it) cannot make or break
// the pattern at any other comma, so each comma is decided on its own.
struct TCommaSite {
    qsizetype Position = 0;
    int Removed = -1; // -1 while unjoined; else the characters after the comma dropped
};

} // namespace

QString TrimControl(const QString& Text) {
    qsizetype Start = 0;
    qsizetype End = Text.size();
    while (Start < End && Text[Start].unicode() <= u' ')
        ++Start;
    while (End > Start && Text[End - 1].unicode() <= u' ')
        --End;
    return Text.mid(Start, End - Start);
}

QStringList SplitTextLines(const QString& Text) {
    QStringList Lines;
    qsizetype Start = 0;
    const qsizetype Size = Text.size();
    for (qsizetype I = 0; I < Size; ++I) {
        const QChar C = Text[I];
        if (C == u'\r' || C == u'\n') {
            Lines.append(Text.mid(Start, I - Start));
            if (C == u'\r' && I + 1 < Size && Text[I + 1] == u'\n')
                ++I;
            Start = I + 1;
        }
    }
    if (Start < Size)
        Lines.append(Text.mid(Start));
    return Lines;
}

QStringList FindDumpLines(const QStringList& RawLines) {
    QStringList Dump;
    qsizetype I = 0;
    for (; I < RawLines.size(); ++I) {
        const QString Line = TrimControl(RawLines[I]);
        if (Line.left(5).toUpper() == QStringLiteral("DUMP:") ||
            Line.left(6).toUpper() == QStringLiteral(".DUMP:"))
            break;
    }
    for (++I; I < RawLines.size(); ++I) {
        const QString Line = TrimControl(RawLines[I]);
        if (!Line.isEmpty())
            Dump.append(Line);
    }
    return Dump;
}

QStringList JoinDumpLines(const QStringList& DumpLines) {
    QString Text;
    for (const QString& Line : DumpLines) {
        Text += Line;
        Text += QStringLiteral("\r\n");
    }

    // Every comma with at least four digits before it, listed under each number whose
    // pattern it ends: the last four digits, and longer runs that start with a non-zero
    // digit. Sorted by number, then by place in the text.
    struct TCandidate {
        std::int64_t Number;
        qsizetype Site;
    };
    std::vector<TCommaSite> Sites;
    std::vector<TCandidate> Candidates;
    const qsizetype Size = Text.size();
    for (qsizetype I = 0; I < Size; ++I) {
        if (Text[I] != u',')
            continue;
        qsizetype Run = 0;
        while (Run < I && Run < MaxNumberDigits && IsDigit(Text[I - 1 - Run]))
            ++Run;
        if (Run < 4)
            continue;
        const qsizetype SiteIndex = static_cast<qsizetype>(Sites.size());
        Sites.push_back({I, -1});
        std::int64_t Value = 0;
        std::int64_t Scale = 1;
        for (qsizetype K = 1; K <= Run; ++K) {
            const int Digit = Text[I - K].unicode() - u'0';
            Value += Digit * Scale;
            Scale *= 10;
            if (K == 4 || (K > 4 && Digit != 0))
                Candidates.push_back({Value, SiteIndex});
        }
    }
    std::sort(Candidates.begin(), Candidates.end(), [](const TCandidate& A, const TCandidate& B) {
        return A.Number != B.Number ? A.Number < B.Number : A.Site < B.Site;
    });

    auto Follows = [&](const TCommaSite& Site, QStringView After) {
        return QStringView(Text).mid(Site.Position + 1, After.size()) == After;
    };
    // One of a number's three replacements: the first of its commas still unjoined.
    auto JoinFirst = [&](size_t From, size_t To, QStringView After) {
        for (size_t C = From; C < To; ++C) {
            TCommaSite& Site = Sites[static_cast<size_t>(Candidates[C].Site)];
            if (Site.Removed < 0 && Follows(Site, After)) {
                Site.Removed = static_cast<int>(After.size());
                return;
            }
        }
    };

    int Misses = 0;
    size_t Next = 0;
    for (std::int64_t N = 0; Misses <= JoinMissLimit; ++N) {
        while (Next < Candidates.size() && Candidates[Next].Number < N)
            ++Next;
        size_t End = Next;
        bool Present = false;
        while (End < Candidates.size() && Candidates[End].Number == N) {
            Present = Present || Sites[static_cast<size_t>(Candidates[End].Site)].Removed < 0;
            ++End;
        }
        if (!Present) {
            ++Misses;
            continue;
        }
        Misses = 0;
        JoinFirst(Next, End, u"\r\n");
        JoinFirst(Next, End, u"\r");
        JoinFirst(Next, End, u"");
    }

    QString Joined;
    Joined.reserve(Size);
    qsizetype From = 0;
    for (const TCommaSite& Site : Sites) {
        if (Site.Removed < 0)
            continue;
        Joined += QStringView(Text).mid(From, Site.Position - From);
        Joined += u'=';
        From = Site.Position + 1 + Site.Removed;
    }
    Joined += QStringView(Text).mid(From);
    return SplitTextLines(Joined);
}

QStringList ExtractDumpBytes(const QStringList& DumpLines) {
    // The first line (dots removed) that starts with "nnnn=" answers address nnnn; the
    // lines are indexed once instead of being scanned again for every address.
    QHash<int, QString> FirstLine;
    for (const QString& Original : DumpLines) {
        QString Line = Original;
        Line.remove(u'.');
        if (Line.size() < 5 || Line[4] != u'=')
            continue;
        int Address = 0;
        bool Digits = true;
        for (int K = 0; K < 4; ++K) {
            if (!IsDigit(Line[K])) {
                Digits = false;
                break;
            }
            Address = Address * 10 + (Line[K].unicode() - u'0');
        }
        if (Digits && !FirstLine.contains(Address))
            FirstLine.insert(Address, Line);
    }

    QStringList Bytes;
    int Misses = 0;
    for (int J = 0; J <= LastAddress && Misses < ExtractMissLimit; ++J) {
        // Only four-digit addresses can start a line with "nnnn=".
        const auto Found = J < 10000 ? FirstLine.constFind(J) : FirstLine.constEnd();
        bool Read = false;
        if (Found != FirstLine.constEnd()) {
            QString Value = Found->mid(5);
            const qsizetype Comma = Value.indexOf(u',');
            Value = Comma < 0 ? QString() : Value.left(Comma);
            const qsizetype Semicolon = Value.indexOf(u';');
            if (Semicolon >= 0)
                Value = Value.left(Semicolon);
            const std::optional<int> Number = StrToIntStrict(Value);
            if (Number && *Number != INT_MAX) {
                while (Bytes.size() <= J)
                    Bytes.append(QString());
                Bytes[J] = Value;
                Read = true;
            }
        }
        if (Read)
            Misses = 0;
        else
            ++Misses;
    }
    return Bytes;
}
