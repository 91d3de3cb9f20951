/*
 * Shows the program's messages in a QMessageBox. Line breaks become newlines, the kind picks the
 * icon, the button set picks the standard buttons, and the pressed button is mapped back to a
 * TMessageAnswer.
 */
#include "ui/TGuiMessageSink.h"

#include <QApplication>
#include <QMessageBox>

QString MessageBoxText(const QString& Text) {
    QString Result = Text;
    // "\r\n" is replaced first so it becomes one newline, not two: "a\r\nb\rc" gives "a\nb\nc".
    Result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Result.replace(u'\r', u'\n');
    return Result;
}

TMessageAnswer TGuiMessageSink::Show(TMessageKind Kind, const QString& Title, const QString& Text,
                                     TMessageButtons Buttons) {
    QMessageBox::Icon Icon = QMessageBox::Information;
    switch (Kind) {
    case TMessageKind::Error:
        Icon = QMessageBox::Critical;
        break;
    case TMessageKind::Warning:
        Icon = QMessageBox::Warning;
        break;
    case TMessageKind::Information:
        Icon = QMessageBox::Information;
        break;
    case TMessageKind::Confirmation:
        Icon = QMessageBox::Question;
        break;
    }
    QMessageBox::StandardButtons Standard = QMessageBox::Ok;
    switch (Buttons) {
    case TMessageButtons::Ok:
        Standard = QMessageBox::Ok;
        break;
    case TMessageButtons::OkCancel:
        Standard = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case TMessageButtons::YesNo:
        Standard = QMessageBox::Yes | QMessageBox::No;
        break;
    case TMessageButtons::YesNoCancel:
        Standard = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    }
    // Parented to the active window, or to none when no window is active.
    QMessageBox Box(Icon, Title, MessageBoxText(Text), Standard, QApplication::activeWindow());
    switch (Box.exec()) {
    case QMessageBox::Cancel:
        return TMessageAnswer::Cancel;
    case QMessageBox::Yes:
        return TMessageAnswer::Yes;
    case QMessageBox::No:
        return TMessageAnswer::No;
    // Any other result, Ok included, counts as Ok when the box offered Ok, and as Cancel for
    // Yes/No boxes.
    default:
        return Buttons == TMessageButtons::Ok || Buttons == TMessageButtons::OkCancel
                   ? TMessageAnswer::Ok
                   : TMessageAnswer::Cancel;
    }
}
