#include "platform/forms/qt/figure_keys.h"

#include <QRegularExpression>

namespace forms::qt {

QString halfWidthFigure(const QString& text) {
    QString out = text;
    for (QChar& ch : out) {
        const char16_t u = ch.unicode();
        if (u >= 0xFF10 && u <= 0xFF19) ch = QChar(char16_t(u'0' + (u - 0xFF10)));
        else if (u == 0xFF0E) ch = QLatin1Char('.');
        else if (u == 0xFF0C) ch = QLatin1Char(',');
        else if (u == 0xFF0B) ch = QLatin1Char('+');
        else if (u == 0xFF0D || u == 0x2212 || u == 0x30FC) ch = QLatin1Char('-');  // －, −, ー
    }
    return out;
}

QValidator::State FigureKeys::validate(QString& input, int&) const {
    static const QRegularExpression shape(QRegularExpression::anchoredPattern(QStringLiteral("[-+]?[0-9,]*(\\.[0-9]*)?")));
    // Converted in place: the cursor stays where it was, each character keeping its place.
    input = halfWidthFigure(input);
    return shape.match(input).hasMatch() ? Acceptable : Invalid;
}

}  // namespace forms::qt
