// Shape and Line: the figures drawn on a form (frames around groups, marker rectangles and
// circles, rules). They take no focus and no input. Both backends draw them from one description,
// DrawOp: the Qt backend paints it, tests read it through drawing().
#pragma once

#include <vector>

#include "platform/forms/control.h"

namespace forms {

// Shape kinds, border styles and fill styles by the numbers the screens' descriptions use.
enum ShapeKind : int {
    vbShapeRectangle = 0,
    vbShapeSquare = 1,
    vbShapeOval = 2,
    vbShapeCircle = 3,
    vbShapeRoundedRectangle = 4,
    vbShapeRoundedSquare = 5,
};
enum BorderStyle : int {
    vbTransparent = 0,
    vbBSSolid = 1,
    vbBSDash = 2,
    vbBSDot = 3,
    vbBSDashDot = 4,
    vbBSDashDotDot = 5,
    vbBSInsideSolid = 6,
};
enum FillStyle : int {
    vbFSSolid = 0,
    vbFSTransparent = 1,
    vbHorizontalLine = 2,
    vbVerticalLine = 3,
    vbUpwardDiagonal = 4,
    vbDownwardDiagonal = 5,
    vbCross = 6,
    vbDiagonalCross = 7,
};

// One figure as a backend draws it, in twips of the container (the form, or the frame or panel
// that holds the control).
struct DrawOp {
    enum Kind { Rectangle, RoundedRectangle, Ellipse, Segment } kind = Rectangle;
    const Control* control = nullptr;
    // Rectangle, RoundedRectangle, Ellipse: the box (left, top, right, bottom). Segment: the end points.
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int cornerRadius = 0;  // rounded rectangles
    int borderStyle = vbBSSolid;  // vbTransparent draws no outline
    int borderWidth = 1;          // pixels
    Color borderColor = 0;
    int fillStyle = vbFSTransparent;
    Color fillColor = 0;
    bool opaque = false;          // the back colour fills the figure under the fill pattern
    Color backColor = 0xFFFFFF;
};

class Shape : public Control {
public:
    Shape(Form& form, std::string name, int index = -1);
    const char* typeName() const override { return "Shape"; }
    bool canFocus() const override { return false; }

    int shape() const { return shape_; }
    void setShape(int kind);
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);
    int borderWidth() const { return borderWidth_; }
    void setBorderWidth(int pixels);
    Color borderColor() const { return borderColor_; }
    void setBorderColor(Color c);
    int fillStyle() const { return fillStyle_; }
    void setFillStyle(int style);
    Color fillColor() const { return fillColor_; }
    void setFillColor(Color c);
    // 0 transparent, 1 opaque (the back colour fills the figure).
    int backStyle() const { return backStyle_; }
    void setBackStyle(int style);

    // The figure in the box of the control's geometry: squares and circles take the shorter side,
    // centred.
    DrawOp drawOp() const;

private:
    int shape_ = vbShapeRectangle;
    int borderStyle_ = vbBSSolid;
    int borderWidth_ = 1;
    Color borderColor_ = 0;
    int fillStyle_ = vbFSTransparent;
    Color fillColor_ = 0;
    int backStyle_ = 0;
};

class Line : public Control {
public:
    Line(Form& form, std::string name, int index = -1);
    const char* typeName() const override { return "Line"; }
    bool canFocus() const override { return false; }

    int X1() const { return x1_; }
    int Y1() const { return y1_; }
    int X2() const { return x2_; }
    int Y2() const { return y2_; }
    // End points in twips of the container; the control's geometry becomes their bounding box.
    void setPoints(int x1, int y1, int x2, int y2);
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);
    int borderWidth() const { return borderWidth_; }
    void setBorderWidth(int pixels);
    Color borderColor() const { return borderColor_; }
    void setBorderColor(Color c);

    // A line placed by a layout row without end points runs across its box at mid height.
    DrawOp drawOp() const;

private:
    int x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    bool placed_ = false;
    int borderStyle_ = vbBSSolid;
    int borderWidth_ = 1;
    Color borderColor_ = 0;
};

// The visible shapes and lines of a container (nullptr = the form's body), back to front.
std::vector<DrawOp> drawing(const Form& form, const Control* container = nullptr);

}  // namespace forms
