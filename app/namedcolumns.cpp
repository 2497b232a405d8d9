/*
 * Finds the words a clerk knows a table column by. A window declares its columns with the two
 * nameColumn overloads, which store entries in a Names child of that window under a lower-case
 * "table.column" key. columnCaption reads them back, trying the declared entry first, then a line
 * edit named after the column, then the fixed words of registerWords. captionDuringPress is the
 * same lookup for a caller that holds the window as an untyped pointer.
 */
#include "app/namedcolumns.h"

#include "platform/data/captions.h"

#include <QHash>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace namedcolumns {

namespace {

struct Named
{
    // A QPointer turns null when the widget is destroyed, so a stored entry never leaves a
    // dangling pointer; columnCaption then uses `words` instead.
    QPointer<QWidget> field;
    QString words;
    bool typed = true;
};

// The names a window gave, kept by the window (a child, gone with it).
class Names : public QObject
{
public:
    explicit Names(QWidget *window)
        : QObject(window)
    {
        setObjectName(QStringLiteral("namedColumns"));
    }
    QHash<QString, Named> columns;
};

Names *namesOf(const QWidget *window, bool create)
{
    if (!window)
        return nullptr;
    for (QObject *child : window->children()) {
        if (auto *names = dynamic_cast<Names *>(child))
            return names;
    }
    // Only the nameColumn overloads pass `create`, so the const_cast never adds a child during a
    // lookup.
    return create ? new Names(const_cast<QWidget *>(window)) : nullptr;
}

// What the code of a column names, in the clerk's words, where the window
// shows no field of it: a code the login, the parameters or a document
// handed the statement, which the clerk did not type there.
QString registerWords(const QString &table, const QString &column)
{
    static const QHash<QString, QString> words{
        {QStringLiteral("codcli"), QStringLiteral("Cliente")},
        {QStringLiteral("codcliente"), QStringLiteral("Cliente")},
        {QStringLiteral("codfunc"), QStringLiteral("Funcionário")},
        {QStringLiteral("codvendedor"), QStringLiteral("Vendedor")},
        {QStringLiteral("codfuncorigem"), QStringLiteral("Funcionário de origem")},
        {QStringLiteral("codfuncdest"), QStringLiteral("Funcionário de destino")},
        {QStringLiteral("codfornec"), QStringLiteral("Fornecedor")},
        {QStringLiteral("codconta"), QStringLiteral("Conta gerencial")},
        {QStringLiteral("codbanco"), QStringLiteral("Caixa ou banco")},
        {QStringLiteral("codbancoorig"), QStringLiteral("Caixa ou banco de origem")},
        {QStringLiteral("codbancodest"), QStringLiteral("Caixa ou banco de destino")},
        {QStringLiteral("codcaixa"), QStringLiteral("Caixa")},
        {QStringLiteral("moeda"), QStringLiteral("Moeda")},
        {QStringLiteral("codmoeda"), QStringLiteral("Moeda")},
        {QStringLiteral("moedaorig"), QStringLiteral("Moeda de origem")},
        {QStringLiteral("numbanco"), QStringLiteral("Banco")},
        {QStringLiteral("codprod"), QStringLiteral("Produto")},
    };
    // The keys above are lower case, so the column must be too; one not listed gives an empty
    // text.
    const QString name = column.toLower();
    // A cheque's bank and the bank a holder's row names are banks alone.
    if (name == u"codbanco" && (table.compare(u"portador", Qt::CaseInsensitive) == 0 ||
                                table.compare(u"cadchequeproprio", Qt::CaseInsensitive) == 0))
        return QStringLiteral("Banco");
    return words.value(name);
}

} // namespace

void nameColumn(QWidget *window, const QString &tableColumn, QWidget *field)
{
    // A second call for the same column replaces the first. The window must not be null, since
    // namesOf then returns null.
    namesOf(window, true)->columns.insert(tableColumn.toLower(), {field, {}, true});
}

void nameColumn(QWidget *window, const QString &tableColumn, const QString &words, bool typed)
{
    namesOf(window, true)->columns.insert(tableColumn.toLower(), {nullptr, words, typed});
}

platform::ColumnShown columnCaption(const QWidget *window, const QString &table, const QString &column)
{
    if (!window)
        return {};
    if (const Names *names = namesOf(window, false)) {
        // A declared entry settles the answer, even when its words are empty: the searches below
        // are not tried.
        if (const auto named = names->columns.constFind((table + u'.' + column).toLower());
            named != names->columns.cend())
            return named->field ? platform::ColumnShown{platform::controlCaption(named->field)}
                                : platform::ColumnShown{named->words, named->typed};
    }
    const QString own = QStringLiteral("edt") + column;
    for (const QLineEdit *edit : window->findChildren<QLineEdit *>()) {
        // findChildren also descends into dialogs parented to this window; their edits belong to
        // another window and are passed over. For column "CodCli" the name sought is "edtCodCli",
        // in any case.
        if (edit->window() != window || edit->objectName().compare(own, Qt::CaseInsensitive) != 0)
            continue;
        if (const QString caption = platform::controlCaption(edit); !caption.isEmpty())
            return {caption};
    }
    return {registerWords(table, column), false};
}

platform::ColumnShown captionDuringPress(const void *window, const QString &table, const QString &column)
{
    // The cast is valid only if the pointer was a QWidget pointer when it became void: QWidget has
    // several bases, whose addresses may differ.
    return columnCaption(static_cast<const QWidget *>(window), table, column);
}

} // namespace namedcolumns
