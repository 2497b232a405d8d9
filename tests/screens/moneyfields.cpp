#include "tests/screens/moneyfields.h"

#include "tests/db/copiedtexts.h"
#include "tests/support/testsupport.h"

#include "db/schema.h"
#include "platform/connection.h"

#include <QDialog>
#include <QFile>
#include <QMetaObject>
#include <QRegularExpression>
#include <QSqlQuery>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace moneyfields {

using copiedtexts::Commas;

namespace {

// A rate, a commission's percentage, points or a quantity kept in a finance
// table: a figure, but no amount of money.
bool notAnAmount(const QString &column)
{
    static const QRegularExpression rate(u"^(tx|perc|aliq|qt|pontos)"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    return rate.match(column).hasMatch();
}

// The tables the schema's finance changes create.
QSet<QString> financeTables()
{
    static const QRegularExpression finance(u"^\\d+_finance"_s);
    static const QRegularExpression created(
        u"create\\s+table\\s+(?:if\\s+not\\s+exists\\s+)?`?(\\w+)"_s,
        QRegularExpression::CaseInsensitiveOption);
    QSet<QString> tables;
    for (const db::SchemaChange &change : db::schemaChanges()) {
        if (!finance.match(change.file).hasMatch())
            continue;
        QFile file(u":/db/"_s + change.file);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("mudança do esquema ilegível");
        const QString text = QString::fromUtf8(file.readAll());
        for (auto m = created.globalMatch(text); m.hasNext();)
            tables.insert(m.next().captured(1).toLower());
    }
    return tables;
}

// What an expression of C++ hands on unchanged: an edit's figure read
// (typedMoney(edtValor), edtValor->text()), a member read (`payment.valor`)
// or a local (`valor`), through conversions that keep the figure
// (.toDouble(), Money::fromDouble, a dereference, a sign) and either branch
// of a condition. A figure worked into another (a quantity times a price)
// hands nothing on.
struct Made
{
    QSet<QString> edits;
    QSet<QString> members;
    QSet<QString> locals;
};

QString trimmed(QString expr);

// The expression that starts at `start`, read to its `;` or the bracket
// closing it; to a comma of its level too when `commas` end it.
QString expressionAt(const QString &text, qsizetype start, Commas commas = Commas::Continue)
{
    return text.mid(start, copiedtexts::expressionEnd(text, start, commas) - start);
}

QString trimmed(QString expr)
{
    static const QRegularExpression conversion(
        uR"(^\s*(?:(?:platform::)?Money::fromDouble|QVariant|std::optional|std::abs|qAbs)\s*\((.*)\)\s*$)"_s,
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression after(
        uR"(\s*(?:\.|->)\s*(?:toDouble|value|value_or|AsFloat|AsMoney)\s*\([^()]*\)\s*$)"_s);
    for (;;) {
        const QString before = expr;
        expr = expr.trimmed();
        if (expr.startsWith(u'*') || expr.startsWith(u'-') || expr.startsWith(u'+'))
            expr.remove(0, 1);
        if (expr.startsWith(u'(') &&
            copiedtexts::expressionEnd(expr, 1, Commas::Continue) == expr.size() - 1)
            expr = expr.mid(1, expr.size() - 2);
        if (const auto m = conversion.match(expr);
            m.hasMatch() &&
            copiedtexts::expressionEnd(m.captured(1), 0, Commas::Continue) == m.captured(1).size())
            expr = m.captured(1);
        expr.remove(after);
        if (expr == before)
            return expr;
    }
}

Made madeOf(const QString &expr)
{
    static const QRegularExpression read(
        uR"(^(?:::)?(?:typedMoney|typedFigure|typedWhole|readTypedNumber)\s*\(\s*(\w+)\s*(?:,[^()]*)?\)$)"_s);
    static const QRegularExpression text(uR"(^(\w+)\s*->\s*text\s*\(\s*\)(?:\.trimmed\(\))?$)"_s);
    static const QRegularExpression chain(
        uR"(^([A-Za-z_]\w*)((?:\s*(?:\.|->)\s*[A-Za-z_]\w*)*)$)"_s);
    static const QRegularExpression last(uR"(([A-Za-z_]\w*)$)"_s);
    Made made;
    const QString whole = trimmed(expr);
    // Either branch of a condition hands its figure on.
    if (const QStringList asked = copiedtexts::topLevelSplit(whole, u'?'); asked.size() == 2) {
        for (const QString &branch : copiedtexts::topLevelSplit(asked[1], u':')) {
            const Made part = madeOf(branch);
            made.edits.unite(part.edits);
            made.members.unite(part.members);
            made.locals.unite(part.locals);
        }
        return made;
    }
    if (const auto m = read.match(whole); m.hasMatch())
        made.edits.insert(m.captured(1));
    else if (const auto t = text.match(whole); t.hasMatch())
        made.edits.insert(t.captured(1));
    else if (const auto c = chain.match(whole); c.hasMatch()) {
        if (c.captured(2).isEmpty())
            made.locals.insert(c.captured(1));
        else
            made.members.insert(last.match(c.captured(2)).captured(1));
    }
    return made;
}

// The expressions a name is given in the file: `name = ...;`, `name{...}`,
// `name(...)` where it is declared.
QStringList givenTo(const QString &text, const QString &name)
{
    QStringList out;
    const QRegularExpression given(u"(?<![\\w.>:])"_s + QRegularExpression::escape(name) +
                                   uR"(\s*(=(?!=)|\{|\((?=[^;]*\)\s*;)))"_s);
    for (auto m = given.globalMatch(text); m.hasNext();) {
        const auto g = m.next();
        const qsizetype start = g.capturedEnd();
        out << expressionAt(text, start);
    }
    return out;
}

// The edits an expression reads, straight or through the locals of the file
// it was given (two steps back at most), each with how it becomes money.
QHash<QString, QString> editsOf(const QString &expr, const QString &text, const QString &how,
                                int steps = 2)
{
    QHash<QString, QString> edits;
    const Made made = madeOf(expr);
    for (const QString &e : made.edits)
        edits.insert(e, how);
    if (steps == 0)
        return edits;
    for (const QString &local : made.locals)
        for (const QString &given : givenTo(text, local))
            edits.insert(editsOf(given, text, how + u", "_s + local, steps - 1));
    return edits;
}

struct FileMoney
{
    QString path;
    QString text;
    QHash<QString, QString> params; // placeholder (lower case) -> the money column it goes into
};

} // namespace

MoneyColumns moneyColumns()
{
    const QSet<QString> tables = financeTables();
    MoneyColumns money;
    QSqlQuery q(tests::TestDatabase::connection().database_());
    if (!q.exec(
            u"select lower(table_name), lower(column_name) from information_schema.columns "
            u"where table_schema = database() and data_type in ('double', 'float', 'decimal')"_s))
        throw std::runtime_error("information_schema ilegível");
    while (q.next()) {
        const QString table = q.value(0).toString();
        const QString column = q.value(1).toString();
        if (tables.contains(table) && !notAnAmount(column)) {
            money.columns.insert(table + u'.' + column);
            money.names.insert(column);
        }
    }
    if (!money.has(u"contaspagar"_s, u"valor"_s) || !money.has(u"contasreceber"_s, u"vlliq"_s) ||
        money.has(u"contasreceber"_s, u"txjuros"_s))
        throw std::runtime_error("as colunas de dinheiro do esquema não são as esperadas");
    return money;
}

QList<WrittenAsMoney> writtenAsMoney(const QString &root, const MoneyColumns &money)
{
    // The statements' writes into money columns, found by the analysis of
    // copied texts given the money columns in place of the text columns.
    copiedtexts::Schema asTexts;
    copiedtexts::Columns columns;
    for (const QString &c : money.columns)
        asTexts[c.section(u'.', 0, 0)].insert(c.section(u'.', 1), 1);
    QSqlQuery q(tests::TestDatabase::connection().database_());
    q.exec(u"select lower(table_name), lower(column_name) from information_schema.columns "
           u"where table_schema = database() order by table_name, ordinal_position"_s);
    while (q.next())
        columns[q.value(0).toString()] << q.value(1).toString();
    const copiedtexts::Analyzer analyzer(asTexts, columns);

    QList<FileMoney> files;
    for (const copiedtexts::SourceFile &source : copiedtexts::programSources(root)) {
        FileMoney file{source.path, source.text, {}};
        for (const copiedtexts::Literal &literal : source.literals) {
            for (const copiedtexts::Analyzer::Target &target : analyzer.writes(literal.text))
                for (const QString &p : target.value.params)
                    file.params.insert(p.toLower(), target.column);
        }
        files << file;
    }

    // Where a value goes into a money column: a placeholder of such a write
    // bound (bind("valor", ...), {"valor", ...}), or a dataset's field of a
    // money column's name set.
    static const QRegularExpression bound(
        uR"re((?:\bbind(?:Value)?\s*\(|\{)\s*(?:QStringLiteral\s*\(\s*|QLatin1String\s*\(\s*)?u?":?(\w+)"(?:_s)?\s*\)?\s*,)re"_s);
    static const QRegularExpression fieldSet(
        uR"re(\bFieldByName\s*\(\s*(?:QStringLiteral\s*\(\s*)?u?"(\w+)"(?:_s)?\s*\)?\s*\)\s*(?:\.|->)\s*(?:setValue|setText)\s*\()re"_s);
    static const QRegularExpression readAsMoney(uR"(\btypedMoney\s*\(\s*(\w+)\s*\))"_s);
    QHash<QString, QString> moneyMembers; // member -> how it becomes money
    QList<WrittenAsMoney> out;
    for (const FileMoney &file : std::as_const(files)) {
        WrittenAsMoney found{file.path, file.text, {}};
        const auto follow = [&](const QString &expr, const QString &how) {
            const Made made = madeOf(expr);
            for (const QString &m : made.members)
                moneyMembers.insert(m, how + u", ."_s + m);
            found.fields.insert(editsOf(expr, file.text, how));
            // A local given the value before: the members it was given.
            for (const QString &local : made.locals) {
                for (const QString &given : givenTo(file.text, local))
                    for (const QString &m : madeOf(given).members)
                        moneyMembers.insert(m, how + u", "_s + local + u", ."_s + m);
            }
        };
        // A figure the window reads as money by the field's name.
        for (auto m = readAsMoney.globalMatch(file.text); m.hasNext();)
            found.fields.insert(m.next().captured(1), u"lido por typedMoney (%1)"_s.arg(file.path));
        for (auto m = bound.globalMatch(file.text); m.hasNext();) {
            const auto b = m.next();
            const QString column = file.params.value(b.captured(1).toLower());
            if (column.isEmpty())
                continue;
            const qsizetype start = b.capturedEnd();
            follow(expressionAt(file.text, start),
                   u"%1 por :%2 (%3)"_s.arg(column, b.captured(1), file.path));
        }
        for (auto m = fieldSet.globalMatch(file.text); m.hasNext();) {
            const auto s = m.next();
            if (!money.names.contains(s.captured(1).toLower()))
                continue;
            const qsizetype start = s.capturedEnd();
            follow(expressionAt(file.text, start), u"campo %1 (%2)"_s.arg(s.captured(1), file.path));
        }
        out << found;
    }

    // A member bound into a money column is money wherever it is given an
    // edit's figure: `.valor = typedMoney(edtValor)`.
    for (WrittenAsMoney &found : out) {
        for (auto it = moneyMembers.cbegin(); it != moneyMembers.cend(); ++it) {
            const QRegularExpression given(
                u"(?:\\.|->)\\s*"_s + QRegularExpression::escape(it.key()) + uR"(\s*=(?!=))"_s);
            for (auto m = given.globalMatch(found.text); m.hasNext();) {
                const qsizetype start = m.next().capturedEnd();
                const QString expr = expressionAt(found.text, start, Commas::End);
                found.fields.insert(editsOf(expr, found.text, it.value()));
            }
        }
    }
    out.removeIf([](const WrittenAsMoney &w) { return w.fields.isEmpty(); });
    return out;
}

QHash<QString, QString> writtenAsMoneyBy(const QDialog *window, const QString &name,
                                         const QList<WrittenAsMoney> &sources)
{
    QStringList classes{name};
    for (const QMetaObject *m = window->metaObject(); m && m != &QDialog::staticMetaObject;
         m = m->superClass())
        classes << QString::fromLatin1(m->className());
    QHash<QString, QString> fields;
    for (const WrittenAsMoney &source : sources) {
        for (const QString &c : std::as_const(classes)) {
            if (c != u"TfrmModelo" && source.text.contains(c + u"::"_s)) {
                fields.insert(source.fields);
                break;
            }
        }
    }
    return fields;
}

} // namespace moneyfields
