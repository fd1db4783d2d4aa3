// Small conversions between the forms model and Qt.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <string>

namespace forms::qt {

inline QString qs(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }
inline std::string ss(const QString& s) { return s.toUtf8().toStdString(); }

// 15 twips to a pixel at 96 dpi.
inline int px(int twips) { return (twips + 7) / 15; }
inline int twips(int pixels) { return pixels * 15; }

// &HBBGGRR (system colours &H800000xx map to the palette's button face) -> QColor; invalid for -1.
QColor toQColor(long bgr);
long fromQColor(const QColor& c);

// The program's fonts: "ＭＳ ゴシック" / "ＭＳ 明朝" map to IPA Gothic / IPA Mincho.
QFont uiFont(const std::string& name = {}, double points = 0, bool bold = false);
QString mapFontFamily(const std::string& name);

// Turns "次を検索(&O)" into Qt's mnemonic form (the same '&').
inline QString caption(const std::string& s) { return qs(s); }

}  // namespace forms::qt
