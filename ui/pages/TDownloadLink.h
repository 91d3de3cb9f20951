#pragma once

#include <QObject>

// What the main window needs of the data module's download: start it, and hear how
// far it got. The program passes the data module itself; the window tests pass a fake.
class TDownloadLink : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // A new download from address 0; one already running starts over.
    virtual void StartDownload() = 0;

signals:
    // Block is the reply block just stored, of Blocks in a whole download.
    void Progress(int Block, int Blocks);
    // The download ended: saved, or failed with the status log telling why.
    void Ended(bool Saved);
};
