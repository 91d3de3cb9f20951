#include "app/TFileProblem.h"

#include <QFileInfo>
#include <cerrno>

namespace {

struct TProblem {
    int ErrorNumber;
    const char* Text;
};

// The problems a user can do something about, in the words shown to them.
const TProblem Problems[] = {
    {ENOSPC, "the disk is full"},
#ifdef EDQUOT
    {EDQUOT, "the disk is full"},
#endif
    {EACCES, "permission denied"},
    {EPERM, "permission denied"},
#ifdef EROFS
    {EROFS, "the disk is read-only"},
#endif
    {EFBIG, "the file is larger than this system allows"},
    {ENOENT, "the folder does not exist"},
    {EISDIR, "a folder of that name is in the way"},
};

} // namespace

QString FileProblemText(int ErrorNumber, const QString& SystemText) {
    for (const TProblem& P : Problems)
        if (ErrorNumber == P.ErrorNumber)
            return QString::fromLatin1(P.Text);
    // The error number may be gone by the time the failure is noticed; the system's text
    // for it stays with the file.
    if (!SystemText.isEmpty())
        for (const TProblem& P : Problems)
            if (SystemText == qt_error_string(P.ErrorNumber))
                return QString::fromLatin1(P.Text);
    return QString();
}

QString FileProblemOr(int ErrorNumber, const QString& SystemText) {
    const QString Plain = FileProblemText(ErrorNumber, SystemText);
    return Plain.isEmpty() ? SystemText : Plain;
}

QString NotAPlainFileText() {
    return QStringLiteral("it is not a plain file");
}

QString NotSavedMessage(const QString& Path, const QString& Problem) {
    const QString Name = QFileInfo(Path).fileName();
    if (Problem.isEmpty())
        return QStringLiteral("Could not save %1.").arg(Name);
    return QStringLiteral("Could not save %1: %2.").arg(Name, Problem);
}
