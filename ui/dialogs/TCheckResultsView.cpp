/*
 * Shows the connection check's steps as an HTML table inside a read-only text browser. ShowSteps
 * chooses between the placeholder and the table. CheckStepsHtml builds the table with one row per
 * step, taking each step's symbol, colour and word from MarkOf.
 */
#include "ui/dialogs/TCheckResultsView.h"

namespace {
struct TMark {
    const char* Symbol;
    const char* Colour;
    const char* Word;
};

// Each named verdict gets its own symbol, colour and word. Skipped falls through to the final
// return, which also serves any value the switch does not name.
TMark MarkOf(TVerdict Verdict) {
    switch (Verdict) {
    case TVerdict::Passed:
        return {"\u2714", "#2E7D32", "OK"};
    case TVerdict::Warning:
        return {"!", "#C77700", "Warning"};
    case TVerdict::Failed:
        return {"\u2716", "#C62828", "Problem"};
    case TVerdict::Skipped:
        break;
    }
    return {"\u2013", "#7A8A99", "Not tried"};
}
} // namespace

TCheckResultsView::TCheckResultsView(QWidget* Parent) : QTextBrowser(Parent) {
    // Links in a step's detail are not followed inside the view.
    setOpenLinks(false);
    setFrameShape(QFrame::StyledPanel);
    setStyleSheet(QStringLiteral("QTextBrowser { background: #FFFFFF; }"));
    setPlaceholderText(QStringLiteral("The results of the check appear here."));
}

void TCheckResultsView::ShowSteps(const QList<TCheckStep>& Steps, bool Running) {
    if (Steps.isEmpty() && !Running)
        clear(); // the placeholder again
    else
        setHtml(CheckStepsHtml(Steps, Running));
}

QString CheckStepsHtml(const QList<TCheckStep>& Steps, bool Running) {
    QString Html = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">");
    for (const TCheckStep& Step : Steps) {
        const TMark Mark = MarkOf(Step.Verdict);
        // The detail is escaped before the line and space replacements, so the tags those add stay
        // unescaped. A run of four spaces becomes four non-breaking spaces.
        QString Detail = Step.Detail.toHtmlEscaped();
        Detail.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        Detail.replace(QStringLiteral("  "), QStringLiteral("&nbsp;&nbsp;"));
        // %1 is used twice, for the symbol's colour and the word's colour, and the word doubles as
        // the symbol's tooltip.
        Html += QStringLiteral(
                    "<tr><td valign=\"top\" width=\"18\"><b><font color=\"%1\" title=\"%2\">%3</font></b>"
                    "</td><td><b>%4</b> <font color=\"%1\">%2</font><br>%5</td></tr>")
                    .arg(QLatin1String(Mark.Colour), QLatin1String(Mark.Word), QString::fromUtf8(Mark.Symbol),
                         Step.Title.toHtmlEscaped(), Detail);
    }
    if (Running)
        Html +=
            QStringLiteral("<tr><td></td><td><i><font color=\"#7A8A99\">Checking\u2026</font></i></td></tr>");
    Html += QStringLiteral("</table>");
    return Html;
}
