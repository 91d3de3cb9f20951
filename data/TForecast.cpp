/*
 * Gives the command-line names of the forecast methods and loss kinds.
 */
#include "data/TForecast.h"

QString ForecastMethodName(TForecastMethod Method) {
    switch (Method) {
    case TForecastMethod::Seasonal:
        return QStringLiteral("seasonal");
    case TForecastMethod::DegreeDays:
        return QStringLiteral("degree-days");
    case TForecastMethod::Recent:
        // Recent, and any value outside the enum, falls through to "recent".
        break;
    }
    return QStringLiteral("recent");
}

QString LossKindName(TLossKind Kind) {
    // Any kind but Steady is written as sudden-loss.
    return Kind == TLossKind::Steady ? QStringLiteral("steady-loss") : QStringLiteral("sudden-loss");
}
