#pragma once

#include <QString>
#include <QVariant>

namespace platform {

class Field;
class Query;

// The caption a person reads for a field of a window's dataset: the label
// declared for it, else the label standing for a control bound to it, else
// the title of a grid column showing it, else the name the screens give the
// figure (sql::declareFigureName); the column's name when none does.
QString captionOf(const Query &query, const Field &field);

// A value of the field as the window shows it, in a refusal's words
// ("vazio" for none).
QString shownText(const Field &field, const QVariant &value);

} // namespace platform
