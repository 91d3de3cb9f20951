/*
 * Builds a placeholder page with the heading and a wrapped line of text at the top inside wide
 * margins, and a stretch below that keeps them there.
 */
#include "ui/pages/TNoticePage.h"

#include "ui/TWidgetHelpers.h"

#include <QBoxLayout>
#include <QLabel>

TNoticePage::TNoticePage(const QString& Name, const QString& Heading, const QString& Text, QWidget* Parent)
    : QWidget(Parent) {
    setObjectName(Name);
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(40, 32, 40, 32);
    Layout->addWidget(HeadingLabel(Heading, this));
    Layout->addSpacing(8);
    Layout->addWidget(WrappedLabel(Text, this));
    Layout->addStretch();
}
