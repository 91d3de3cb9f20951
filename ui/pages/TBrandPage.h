#pragma once

#include <QWidget>
#include <functional>

struct TBrand;
class QLabel;
class QLineEdit;
class QPushButton;

// The brand page: edits the window title, web site and news address of this copy of
// the program and writes them to brand.dat. It also owns the brand's two commands:
// visiting the web site and opening the offline news page.
class TBrandPage : public QWidget {
    Q_OBJECT
public:
    using TTitleSetter = std::function<void(const QString& Title)>;
    // SetWindowTitle receives the brand caption whenever the brand is shown.
    explicit TBrandPage(TTitleSetter SetWindowTitle, QWidget* Parent = nullptr);

    // Reads brand.dat (or the defaults) into the program-wide brand and shows it.
    void LoadCustomisations();
    // Writes the edit boxes to brand.dat; false when the file could not be written.
    bool SaveCustomisations(QString* Problem = nullptr);
    // The brand as the edit boxes hold it.
    TBrand TypedBrand() const;
    // The window title and the three edit boxes from the program-wide brand.
    void DisplayBrand();
    // Start-up: the link names the offline news page.
    void SetNewsOfflineCaption();

public slots:
    void btnGenerateBrandClick();
    void btnBrandDefaultClick();
    void lblNewsOfflineClick();
    void actVisitWebsiteExecute();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TTitleSetter FSetWindowTitle;
    QLineEdit* edBrandWebsite = nullptr;
    QLineEdit* edBrandCaption = nullptr;
    QLineEdit* edBrandNews = nullptr;
    QPushButton* btnGenerateBrand = nullptr;
    QPushButton* btnBrandDefault = nullptr;
    QLabel* lblNewsOffline = nullptr;
};
