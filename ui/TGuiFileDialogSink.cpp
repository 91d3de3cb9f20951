/*
 * Answers the program's file requests with modal QFileDialogs over the active window. A cancel, or
 * an accepted dialog with no file selected, gives nothing.
 */
#include "ui/TGuiFileDialogSink.h"

#include <QApplication>
#include <QFileDialog>

std::optional<TSaveFileAnswer> TGuiFileDialogSink::AskSaveFileName(const TSaveFileRequest& Request) {
    QFileDialog Dialog(QApplication::activeWindow(), Request.Title, QString(),
                       Request.Filters.join(QStringLiteral(";;")));
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    Dialog.setFileMode(QFileDialog::AnyFile);
    // The default extension is added when the typed name has none.
    Dialog.setDefaultSuffix(Request.DefaultExtension);
    if (!Request.FileName.isEmpty())
        Dialog.selectFile(Request.FileName);
    // An index outside the list leaves the dialog's own first filter chosen.
    if (Request.FilterIndex >= 0 && Request.FilterIndex < Request.Filters.size())
        Dialog.selectNameFilter(Request.Filters.at(Request.FilterIndex));
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // The filter index is the chosen filter's place in Request.Filters, or -1 if the dialog
    // reports one that is not in the list.
    return TSaveFileAnswer{Dialog.selectedFiles().constFirst(),
                           static_cast<int>(Request.Filters.indexOf(Dialog.selectedNameFilter()))};
}

std::optional<QString> TGuiFileDialogSink::AskOpenFileName(const TOpenFileRequest& Request) {
    QFileDialog Dialog(QApplication::activeWindow(), Request.Title, QString(),
                       Request.Filters.join(QStringLiteral(";;")));
    Dialog.setAcceptMode(QFileDialog::AcceptOpen);
    Dialog.setFileMode(QFileDialog::ExistingFile);
    if (Request.FilterIndex >= 0 && Request.FilterIndex < Request.Filters.size())
        Dialog.selectNameFilter(Request.Filters.at(Request.FilterIndex));
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return Dialog.selectedFiles().constFirst();
}
