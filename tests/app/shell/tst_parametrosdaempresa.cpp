// A company of its own starts with, or sets on the parameters window, every
// parameter the program reads: each column of the parameters row a
// statement, a field or a check of the program names has a value from the
// rows a new company starts with, or a field on the parameters window a
// manager can change. The program's texts are searched for the columns, so
// that one read later is found too.
#include "tests/db/sourcescan.h"
#include "tests/support/testsupport.h"

#include "app/shell/tfrmparametros.h"
#include "db/schema.h"
#include "platform/data/binders.h"
#include "platform/data/query.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// Columns read without a seed or a field, and why none is needed.
const QList<std::pair<QString, QString>> kNeedsNone = {
    // Written by the backup itself; empty until the first one.
    {u"UltBackup"_s, u"a data do último backup"_s},
    // Without a bound the access key draws its code from the whole range.
    {u"Num_Nfe"_s, u"o limite do código numérico da chave"_s},
    // Read only to keep an account the parameter names from being deleted.
    {u"containadimplencia"_s, u"guarda da exclusão a conta nomeada"_s},
    {u"contaadiantfornec"_s, u"guarda da exclusão a conta nomeada"_s},
    {u"contaverbafornec"_s, u"guarda da exclusão a conta nomeada"_s},
};

// The columns of the parameters row a control of the window edits (not a
// label that only shows one, nor a control hidden for good).
QSet<QString> columnsWithAField(TfrmParametros &window)
{
    QSet<QString> columns;
    for (auto *binder : window.findChildren<platform::FieldBinder *>()) {
        if (binder->query() != window.qryParametros || qobject_cast<platform::LabelBinder *>(binder))
            continue;
        QObject *holder = binder->parent();
        if (auto *group = qobject_cast<QButtonGroup *>(holder))
            holder = group->parent();
        auto *control = qobject_cast<QWidget *>(holder);
        auto *edit = qobject_cast<QLineEdit *>(control);
        if (control && !control->isHidden() && !(edit && edit->isReadOnly()))
            columns.insert(binder->fieldName().toLower());
    }
    return columns;
}

} // namespace

class TestParametrosDaEmpresa : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void everyParameterReadHasASeedOrAField();
};

void TestParametrosDaEmpresa::everyParameterReadHasASeedOrAField()
{
    const QString root = qEnvironmentVariable("TARVELO_SOURCE_DIR");
    QVERIFY2(!root.isEmpty(), "TARVELO_SOURCE_DIR não definido");
    // What the set-up command gives a company of its own, beside the
    // starting rows the test database has.
    db::applyScript(tests::TestDatabase::connection(), u":/db/own_company.sql"_s);

    QStringList columns;
    {
        platform::Query names(nullptr);
        names.setSql(u"select column_name from information_schema.columns "
                     "where table_schema = database() and table_name = 'cadparametos' order by ordinal_position"_s);
        names.Open();
        for (; !names.Eof(); names.Next())
            columns << names.fieldAt(0).AsString();
    }
    QVERIFY(columns.size() > 100);
    QSet<QString> seeded;
    {
        platform::Query row(nullptr);
        row.setSql(u"select * from cadparametos where codempresa = 1"_s);
        row.Open();
        QVERIFY(!row.IsEmpty());
        for (const QString &column : std::as_const(columns)) {
            if (!row.FieldByName(column).IsNull())
                seeded.insert(column.toLower());
        }
    }
    TfrmParametros window;
    const QSet<QString> withField = columnsWithAField(window);

    // The window's own sources edit the row, and db/ seeds it: neither reads it.
    QMap<QString, QString> readAt; // column -> where first read
    const auto sources = sourcescan::programSources(root, {u"app/shell/tfrmparametros"_s, u"db/"_s},
                                                    sourcescan::Joins::Added);
    for (const QString &column : std::as_const(columns)) {
        const QRegularExpression word(u"\\b"_s + QRegularExpression::escape(column) + u"\\b"_s,
                                      QRegularExpression::CaseInsensitiveOption);
        for (const sourcescan::Source &source : sources) {
            for (const sourcescan::Literal &literal : source.literals) {
                if (literal.text.contains(word)) {
                    readAt.insert(column, u"%1:%2"_s.arg(source.path).arg(literal.line));
                    break;
                }
            }
            if (readAt.contains(column))
                break;
        }
    }
    QVERIFY(readAt.contains(u"serienf"_s));

    QStringList faults;
    QSet<QString> declared;
    for (const auto &none : kNeedsNone)
        declared.insert(none.first.toLower());
    for (auto it = readAt.cbegin(); it != readAt.cend(); ++it) {
        const QString column = it.key().toLower();
        if (column == u"codempresa"_s || seeded.contains(column) || withField.contains(column) ||
            declared.contains(column))
            continue;
        faults << u"%1, lido em %2: sem valor numa empresa nova e sem campo na janela de parâmetros"_s.arg(
            it.key(), it.value());
    }
    for (const auto &none : kNeedsNone) {
        if (!readAt.contains(none.first))
            faults << u"%1 não é lido pelo programa: tire-o da lista"_s.arg(none.first);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

TARVELO_TEST_MAIN(TestParametrosDaEmpresa)
#include "tst_parametrosdaempresa.moc"
