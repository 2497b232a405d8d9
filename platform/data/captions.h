#pragma once

#include <QString>
#include <QVariant>

class QWidget;

namespace platform {

class Field;
class Query;

// The caption a person reads for a field of a window's dataset: the label
// declared for it, else the label standing for a control bound to it, else
// the title of a grid column showing it, else the name the screens give the
// figure (sql::declareFigureName); the column's name when none does.
QString captionOf(const Query &query, const Field &field);

// The caption a person reads for a control of a window: the label that is its
// buddy, a check box's or a group's own text, the label its layout puts just
// before it (or before the row it has to itself, with its search button);
// empty when none.
QString controlCaption(const QWidget *control);

// A field's refusal of a figure in words that name the field: "'150' está
// fora da faixa de valores do campo "Desc. %"." for "... deste campo.", so
// that the clerk knows which of a line's figures to mend; unchanged when the
// caption is empty or the words name no field.
QString namingField(const QString &refusal, const QString &caption);

// A value of the field as the window shows it, in a refusal's words
// ("vazio" for none).
QString shownText(const Field &field, const QVariant &value);

} // namespace platform
