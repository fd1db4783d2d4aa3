/*
 * Maps colours stored as blue-green-red numbers, and font names, to their Qt counterparts and back
 * for colours.
 */
#include "platform/forms/qt/convert.h"

#include <QApplication>
#include <QPalette>

namespace forms::qt {

QColor toQColor(long bgr) {
    if (bgr < 0) return {};
    if (bgr & 0x80000000L) return QApplication::palette().color(QPalette::Button);
    // Red sits in the lowest byte: 0x0000FF gives red 255, green 0, blue 0.
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

long fromQColor(const QColor& c) {
    return static_cast<long>(c.red()) | (static_cast<long>(c.green()) << 8) | (static_cast<long>(c.blue()) << 16);
}

QString mapFontFamily(const std::string& name) {
    if (name.find("明朝") != std::string::npos || name.find("Mincho") != std::string::npos)
        return QStringLiteral("IPAMincho");
    return QStringLiteral("IPAGothic");
}

QFont uiFont(const std::string& name, double points, bool bold) {
    QFont f(mapFontFamily(name));
    // Zero or a negative size means 10 points; Qt accepts only sizes above zero.
    f.setPointSizeF(points > 0 ? points : 10.0);
    f.setBold(bold);
    return f;
}

}  // namespace forms::qt
