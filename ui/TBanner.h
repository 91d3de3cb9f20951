#pragma once

#include <QWidget>

class TImageButton;

// The banner across the top of the window: the banner picture, the brand's click area
// and the six navigation pictures. Exactly one page button shows its down picture:
// the current page's, whatever the pointer did.
class TBanner : public QWidget {
    Q_OBJECT
public:
    enum TButton { News, Download, Statistics, Settings, DataInput, Export };
    Q_ENUM(TButton)

    explicit TBanner(QWidget* Parent = nullptr);

    TImageButton* Button(TButton Which) const { return FButtons[Which]; }
    // Marks Image as the current page's button (nullptr: none) and puts every other
    // button into its default picture.
    void UpdateIcons(TImageButton* Image);
    TImageButton* CurrentIcon() const { return FCurrentIcon; }
    void SetCurrentIcon(TImageButton* Image) { FCurrentIcon = Image; }

signals:
    // A page button (News to DataInput) or the Export picture was clicked.
    void ButtonClicked(TBanner::TButton Which);
    // The brand's area at the left of the banner was clicked.
    void BrandClicked();

private:
    void imgNewsMouseLeave();

    TImageButton* FButtons[6] = {};
    TImageButton* FCurrentIcon = nullptr;
};
