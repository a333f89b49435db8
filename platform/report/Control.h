#pragma once
// A control of a report section: a label, a text box bound to a field, a function over a group,
// a line, a shape or an image. Positions and sizes are twips from the section's top left corner.
// The design comes from the report's layout file; the program changes captions, visibility and
// bindings at run time before the report is shown or printed.

#include <QColor>
#include <QFont>
#include <QString>

namespace report {

enum class ControlKind { Label, TextBox, Function, Line, Shape, Image };

// Alignment of text.
constexpr int rptJustifyLeft = 0;
constexpr int rptJustifyRight = 1;
constexpr int rptJustifyCenter = 2;
// BackStyle.
constexpr int rptBkTransparent = 0;
constexpr int rptBkOpaque = 1;
// BorderStyle.
constexpr int rptBSTransparent = 0;
constexpr int rptBSSolid = 1;

// What a function control computes over the rows of its group (Null values are left out).
enum class FunctionKind { Sum, Count, Min, Max };

enum class ShapeKind { Rectangle, Ellipse };

struct FontSpec {
    QString name = QStringLiteral("Arial");
    double size = 8;  // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool fixedPitch = false;  // a fixed-pitch face, whatever the name resolves to

    // The font in twip units (pixel size = twips), as the paginator and the painter use it:
    // the installed family with the metrics of the named one first (Arial: Liberation Sans,
    // Courier New: Liberation Mono, Times New Roman: Liberation Serif), and no shaping, so that
    // every character is drawn as its own glyph.
    QFont toQFont() const;
};

class Control {
  public:
    Control(ControlKind kind, const QString& name);

    ControlKind Kind() const { return kind_; }
    QString Name() const { return name_; }

    // Labels print their caption (with the page tokens %p %P %d %D %t %T %i %%).
    QString Caption() const { return caption_; }
    void setCaption(const QString& caption) { caption_ = caption; }
    bool Visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void setLeft(int v) { left_ = v; }
    void setTop(int v) { top_ = v; }
    void setWidth(int v) { width_ = v; }
    void setHeight(int v) { height_ = v; }

    // Text boxes and functions: the column, the level of a grouped data source it comes from
    // (empty: the section's own level, then the levels around it), and a vb::Format format.
    QString DataField() const { return dataField_; }
    void setDataField(const QString& v) { dataField_ = v; }
    QString DataMember() const { return dataMember_; }
    void setDataMember(const QString& v) { dataMember_ = v; }
    QString DataFormat() const { return dataFormat_; }
    void setDataFormat(const QString& v) { dataFormat_ = v; }
    FunctionKind FunctionType() const { return function_; }
    void setFunctionType(FunctionKind v) { function_ = v; }

    int Alignment() const { return alignment_; }
    void setAlignment(int v) { alignment_ = v; }
    // The control grows downwards to fit its text; what lies below it in the section moves down.
    bool CanGrow() const { return canGrow_; }
    void setCanGrow(bool v) { canGrow_ = v; }
    const FontSpec& Font() const { return font_; }
    void setFont(const FontSpec& font) { font_ = font; }

    QColor ForeColor() const { return foreColor_; }
    void setForeColor(const QColor& c) { foreColor_ = c; }
    QColor BackColor() const { return backColor_; }
    void setBackColor(const QColor& c) { backColor_ = c; }
    int BackStyle() const { return backStyle_; }
    void setBackStyle(int v) { backStyle_ = v; }
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int v) { borderStyle_ = v; }
    QColor BorderColor() const { return borderColor_; }
    void setBorderColor(const QColor& c) { borderColor_ = c; }
    int BorderWidth() const { return borderWidth_; }  // twips
    void setBorderWidth(int v) { borderWidth_ = v; }
    ShapeKind Shape() const { return shape_; }
    void setShape(ShapeKind v) { shape_ = v; }
    // Images: the picture file, absolute or relative to the layout folder.
    QString Picture() const { return picture_; }
    void setPicture(const QString& v) { picture_ = v; }

  private:
    ControlKind kind_;
    QString name_;
    QString caption_;
    bool visible_ = true;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    QString dataField_, dataMember_, dataFormat_;
    FunctionKind function_ = FunctionKind::Sum;
    int alignment_ = rptJustifyLeft;
    bool canGrow_ = false;
    FontSpec font_;
    QColor foreColor_ = Qt::black;
    QColor backColor_ = Qt::white;
    int backStyle_ = rptBkTransparent;
    int borderStyle_ = rptBSTransparent;
    QColor borderColor_ = Qt::black;
    int borderWidth_ = 15;
    ShapeKind shape_ = ShapeKind::Rectangle;
    QString picture_;
};

}  // namespace report
