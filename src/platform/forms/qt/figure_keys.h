// What a number box or a number cell takes as it is typed or pasted: the characters a figure is
// written with, wherever they stand (what the field cannot keep, a sign, decimals, a size beyond
// its range, is said when it is left, never dropped key by key). Full-width figures from the input
// method or a pasted text ("２５０．５０", "－３") are taken as the figures they are and shown half
// width; any other character is refused (the line edit's inputRejected, which the views answer
// with a beep).
#pragma once

#include <QValidator>

namespace forms::qt {

class FigureKeys : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;
};

// Full-width digits, point, comma, signs and the minus signs of Japanese text in their ASCII form;
// other characters unchanged.
QString halfWidthFigure(const QString& text);

}  // namespace forms::qt
