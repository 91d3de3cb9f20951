/*
 * Builds the window's banner: a sky-filled panel under the banner picture, a click area for the
 * brand, and six picture buttons whose index in Places equals their TButton value. The current
 * page's button is held in FCurrentIcon, and the pictures are reset from it whenever the pointer
 * leaves a button.
 */
#include "ui/TBanner.h"

#include "ui/widgets/TImageButton.h"
#include "ui/widgets/TWidgetHelpers.h"

#include <QLabel>

TBanner::TBanner(QWidget* Parent) : QWidget(Parent) {
    setObjectName(QStringLiteral("Panel8"));
    setFixedHeight(97);
    setAutoFillBackground(true);
    // The banner picture is narrower than the window; the panel continues its sky.
    QLinearGradient Sky(0, 0, 0, 1);
    // Object-bounding coordinates stretch the 0-to-1 gradient over the panel's whole height.
    Sky.setCoordinateMode(QGradient::ObjectBoundingMode);
    Sky.setColorAt(0, HeadingColour);
    Sky.setColorAt(1, BannerColour);
    QPalette Colours = palette();
    Colours.setBrush(QPalette::Window, QBrush(Sky));
    setPalette(Colours);

    auto* Image1 = Named(new QLabel(this), QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, 1023, 95);
    // Rendered at the screen's pixel ratio so the picture stays sharp on scaled displays.
    Image1->setPixmap(SvgPixmap(QStringLiteral(":/images/Banner.svg"), QSize(1023, 95), devicePixelRatioF()));

    auto* JvImage7 = Named(new TImageButton(this), QStringLiteral("JvImage7"));
    JvImage7->setGeometry(62, 4, 259, 85);
    JvImage7->setToolTip(QStringLiteral("Visit Website"));
    connect(JvImage7, &TImageButton::Clicked, this, &TBanner::BrandClicked);

    struct TPlace {
        const char* Name;
        const char* Art;
        QRect Bounds;
        bool HasClicked;
        bool HasDown;
    };
    // Rows must follow the TButton order, because the index is cast to TButton when clicked. Only
    // News has a clicked picture, and Export has no down picture.
    const TPlace Places[] = {
        {"imgNews", "News", QRect(376, 1, 81, 98), true, true},
        {"imgDownload", "Download", QRect(480, 1, 89, 98), false, true},
        {"imgStatistics", "Chart", QRect(600, 1, 81, 98), false, true},
        {"imgSettings", "Settings", QRect(707, 1, 78, 98), false, true},
        {"imgDataInput", "LoadData", QRect(819, 1, 89, 95), false, true},
        {"imgExport", "Export", QRect(928, 1, 81, 98), false, false},
    };
    for (int I = 0; I < 6; ++I) {
        const TPlace& Place = Places[I];
        auto* Image = Named(new TImageButton(this), QString::fromLatin1(Place.Name));
        Image->setGeometry(Place.Bounds);
        const QString Art = QStringLiteral(":/images/img") + QString::fromLatin1(Place.Art);
        Image->SetPicture(stDefault, Art + QStringLiteral("Default.svg"));
        Image->SetPicture(stEntered, Art + QStringLiteral("Entered.svg"));
        if (Place.HasClicked)
            Image->SetPicture(stClicked1, Art + QStringLiteral("Clicked.svg"));
        if (Place.HasDown)
            Image->SetPicture(stDown, Art + QStringLiteral("Down.svg"));
        // Leaving any button except Export puts the current page's button back down and every
        // other one to default, undoing the entered picture.
        if (I != Export)
            connect(Image, &TImageButton::MouseLeave, this, &TBanner::imgNewsMouseLeave);
        connect(Image, &TImageButton::Clicked, this,
                [this, I] { emit ButtonClicked(static_cast<TButton>(I)); });
        FButtons[I] = Image;
    }
    // The window opens on News.
    FButtons[News]->SetState(stDown);
    FCurrentIcon = FButtons[News];
}

void TBanner::UpdateIcons(TImageButton* Image) {
    if (Image) {
        Image->SetState(stDown);
        FCurrentIcon = Image;
    }
    // With a null Image, every button goes to default and FCurrentIcon is kept.
    for (TImageButton* Other : FButtons)
        if (Other != Image)
            Other->SetState(stDefault);
}

void TBanner::imgNewsMouseLeave() {
    UpdateIcons(FCurrentIcon);
}
