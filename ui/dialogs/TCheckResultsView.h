#pragma once

#include "device/TConnectionCheck.h"

#include <QTextBrowser>

// The connection check's steps, each with its verdict mark, title and explanation.
class TCheckResultsView : public QTextBrowser {
    Q_OBJECT
public:
    explicit TCheckResultsView(QWidget* Parent = nullptr);
    // Running adds a line saying that the check is still at work.
    void ShowSteps(const QList<TCheckStep>& Steps, bool Running);
};

// The view's text as HTML; plain so that it can be checked without a window.
QString CheckStepsHtml(const QList<TCheckStep>& Steps, bool Running);
