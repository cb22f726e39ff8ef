#pragma once

#include <QFont>
#include <QPointF>
#include <QString>
#include <vector>

class QWidget;

namespace vantorcl::testing
{

// One piece of text as a widget painted it, in the font it was painted in.
struct DrawnPiece
{
    QString text;
    QFont font;
    // Where its baseline starts, in the painted widget.
    QPointF at;
};

// Every piece of text that `widget` and its children paint, in the order painted: what a
// user reads, whatever the widget made of its text (markup turned into bold, entities into
// characters, an ampersand into an underline).
std::vector<DrawnPiece> DrawnPieces(QWidget& widget);

// The pieces one after another, with nothing between them but a line break where a piece
// starts on a baseline of its own (a wrapped line; the blank that wrapped is not drawn).
QString DrawnText(QWidget& widget);

} // namespace vantorcl::testing
