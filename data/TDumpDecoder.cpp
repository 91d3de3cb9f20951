#include "data/TDumpDecoder.h"

#include "app/TNumberText.h"

#include <QHash>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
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

// A number a comma's digits end with, and that comma's index in the sites.
struct TCandidate {
    std::int64_t Number;
    qsizetype Site;
};

// Every comma with at least four digits before it, listed under each number whose
// pattern it ends: the last four digits, and longer runs that start with a non-zero
// digit. Candidates come sorted by number, then by place in the text.
class TJoinSites {
public:
    explicit TJoinSites(const QString& Text) : FText(Text) {
        for (qsizetype I = 0; I < Text.size(); ++I) {
            if (Text[I] == u',')
                AddComma(I);
        }
        std::sort(Candidates.begin(), Candidates.end(), [](const TCandidate& A, const TCandidate& B) {
            return A.Number != B.Number ? A.Number < B.Number : A.Site < B.Site;
        });
    }

    // Joins the numbers from 0 up until more than MissLimit numbers in a row have no
    // unjoined comma left; each number takes up to three joins, one per line ending.
    void JoinAll(int MissLimit) {
        int Misses = 0;
        size_t Next = 0;
        for (std::int64_t N = 0; Misses <= MissLimit; ++N) {
            while (Next < Candidates.size() && Candidates[Next].Number < N)
                ++Next;
            size_t End = Next;
            bool Present = false;
            for (; End < Candidates.size() && Candidates[End].Number == N; ++End)
                Present = Present || Site(End).Removed < 0;
            if (!Present) {
                ++Misses;
                continue;
            }
            Misses = 0;
            JoinFirst(Next, End, u"\r\n");
            JoinFirst(Next, End, u"\r");
            JoinFirst(Next, End, u"");
        }
    }

    // The text with each joined comma (and what it dropped after it) turned into "=".
    QString Joined() const {
        QString Out;
        Out.reserve(FText.size());
        qsizetype From = 0;
        for (const TCommaSite& CommaSite : Sites) {
            if (CommaSite.Removed < 0)
                continue;
            Out += QStringView(FText).mid(From, CommaSite.Position - From);
            Out += u'=';
            From = CommaSite.Position + 1 + CommaSite.Removed;
        }
        Out += QStringView(FText).mid(From);
        return Out;
    }

private:
    void AddComma(qsizetype I) {
        qsizetype Run = 0;
        while (Run < I && Run < MaxNumberDigits && IsDigit(FText[I - 1 - Run]))
            ++Run;
        if (Run < 4)
            return;
        const qsizetype SiteIndex = static_cast<qsizetype>(Sites.size());
        Sites.push_back({I, -1});
        std::int64_t Value = 0;
        std::int64_t Scale = 1;
        for (qsizetype K = 1; K <= Run; ++K) {
            const int Digit = FText[I - K].unicode() - u'0';
            Value += Digit * Scale;
            Scale *= 10;
            if (K == 4 || (K > 4 && Digit != 0))
                Candidates.push_back({Value, SiteIndex});
        }
    }

    TCommaSite& Site(size_t Candidate) { return Sites[static_cast<size_t>(Candidates[Candidate].Site)]; }

    // One of a number's three replacements: the first of its commas still unjoined
    // that After follows.
    void JoinFirst(size_t From, size_t To, QStringView After) {
        for (size_t C = From; C < To; ++C) {
            TCommaSite& CommaSite = Site(C);
            if (CommaSite.Removed < 0 &&
                QStringView(FText).mid(CommaSite.Position + 1, After.size()) == After) {
                CommaSite.Removed = static_cast<int>(After.size());
                return;
            }
        }
    }

    const QString& FText;
    std::vector<TCommaSite> Sites;
    std::vector<TCandidate> Candidates;
};

// The address of a line (dots removed) that starts with "nnnn="; nothing otherwise.
std::optional<int> LineAddress(const QString& Line) {
    if (Line.size() < 5 || Line[4] != u'=')
        return std::nullopt;
    int Address = 0;
    for (int K = 0; K < 4; ++K) {
        if (!IsDigit(Line[K]))
            return std::nullopt;
        Address = Address * 10 + (Line[K].unicode() - u'0');
    }
    return Address;
}

// The value a line "nnnn=value,..." gives its address: the text up to the first comma
// and any semicolon, when it is a whole number; nothing otherwise.
std::optional<QString> LineValue(const QString& Line) {
    QString Value = Line.mid(5);
    const qsizetype Comma = Value.indexOf(u',');
    Value = Comma < 0 ? QString() : Value.left(Comma);
    const qsizetype Semicolon = Value.indexOf(u';');
    if (Semicolon >= 0)
        Value = Value.left(Semicolon);
    const std::optional<int> Number = StrToIntStrict(Value);
    if (!Number || *Number == INT_MAX)
        return std::nullopt;
    return Value;
}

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
    TJoinSites Sites(Text);
    Sites.JoinAll(JoinMissLimit);
    return SplitTextLines(Sites.Joined());
}

QStringList ExtractDumpBytes(const QStringList& DumpLines) {
    // The first line (dots removed) that starts with "nnnn=" answers address nnnn; the
    // lines are indexed once instead of being scanned again for every address.
    QHash<int, QString> FirstLine;
    for (const QString& Original : DumpLines) {
        QString Line = Original;
        Line.remove(u'.');
        const std::optional<int> Address = LineAddress(Line);
        if (Address && !FirstLine.contains(*Address))
            FirstLine.insert(*Address, Line);
    }

    QStringList Bytes;
    int Misses = 0;
    for (int J = 0; J <= LastAddress && Misses < ExtractMissLimit; ++J) {
        // Only four-digit addresses can start a line with "nnnn=".
        const auto Found = J < 10000 ? FirstLine.constFind(J) : FirstLine.constEnd();
        const std::optional<QString> Value =
            Found != FirstLine.constEnd() ? LineValue(*Found) : std::optional<QString>();
        if (!Value) {
            ++Misses;
            continue;
        }
        Misses = 0;
        while (Bytes.size() <= J)
            Bytes.append(QString());
        Bytes[J] = *Value;
    }
    return Bytes;
}
