#pragma once

#include <QWidget>

// A page with a heading and a line of text, for a page whose content is still to come.
class TNoticePage : public QWidget {
    Q_OBJECT
public:
    TNoticePage(const QString& Name, const QString& Heading, const QString& Text, QWidget* Parent = nullptr);
};
