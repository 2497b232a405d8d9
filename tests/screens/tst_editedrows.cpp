// An edit is posted only over the row as it was read: every registered
// window is opened with rows to show (the demo company's and those handed to
// the windows that edit one row), and every dataset of it that writes a table
// has a stored row opened for editing, one of its columns changed, while
// another workstation changes another column of that row (not a figure the
// program keeps for itself). The Post must be refused, nothing of it written
// and the other's change kept; given up, the row shows that change. The
// datasets are found by what they are (a dataset with a table to write), so
// a window added later is walked too; the log lists those walked, those
// that only add rows (their statement reads none, whatever is stored) and
// those that had no stored row to open.
//
// The figures the program keeps for itself (core/keptfigures.cpp), posted
// over as they now are, are pinned here with their reasons: a column declared
// kept that this table does not name fails, as does a control of a window
// that edits one (unless the table names that window). And a goods receipt,
// which stamps the product's last purchase, does not refuse the edit of that
// product the clerk has open.

#include "tests/screens/demorows.h"
#include "tests/stock/receiptfixture.h"
#include "tests/support/testsupport.h"
#include "tests/support/widgets.h"

#include "app/registerwindow.h"
#include "db/schema.h"
#include "platform/connection.h"
#include "platform/data/binders.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/radiogroup.h"
#include "platform/windowregistry.h"
#include "registers/products/tfrmcustos.h"
#include "stock/receipt/tfrmentmercadoria.h"

#include <QApplication>
#include <QPointer>
#include <QSqlQuery>
#include <QSqlRecord>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

const QString kChanged = u"O registro foi alterado por outro usuário; nada foi gravado."_s;

// Each figure the program keeps for itself in a row windows edit, and why it
// may be posted over as it now is: only the program's own writers move it
// while others work on the row, and no window types it or works a value out
// of it (those that do are named, and are checked on it when they change it).
struct KeptFigure
{
    const char *table;
    const char *column;
    const char *reason;
    QStringList editedBy = {};
};

const KeptFigure kKeptFigures[] = {
    {"cadprod", "qtestoque",
     "the physical stock: moved by the stock writer at every sale, receipt, return, count and production; the "
     "product windows show it, and a new product starts at 0"},
    {"cadprod", "quota", "the fiscal stock: moved by the stock writer at every invoice, receipt and count"},
    {"cadprod", "custocont",
     "the average accounting cost: worked out by the stock writer at every receipt; corrected by hand in its own "
     "window, which is checked on it",
     {u"TfrmAlteraCustoCont"_s}},
    {"cadprod", "dtultvenda", "the last sale's day: stamped by every order, quote and typed order saved; only shown"},
    {"cadprod", "dtultcompra", "the last purchase's day: stamped by every goods receipt (the stock writer)"},
    {"cadcliente", "dtultvisita", "the last visit: stamped by every order, quote and typed order saved; only shown"},
    {"cadcliente", "dtprimeiroservico", "the first service: stamped by the first service order saved; only shown"},
    {"cadparametos", "numnota",
     "the invoice counter: advanced by every invoice issued (core/numbering); set by hand as the next invoice's "
     "number in the parameters window, which is checked on it",
     {u"TfrmParametros"_s}},
    {"cadparametos", "SeloFiscal",
     "the fiscal seal counter: advanced with the invoice number; set by hand as the last seal used in the "
     "parameters window, as a company of its own starts its forms",
     {u"TfrmParametros"_s}},
    {"cadparametos", "BarrasAtual", "the barcode counter: advanced by every barcode drawn"},
    {"cadparametos", "Num_Nfe", "the NF-e access key's bound: moved by every key drawn (core/fiscal/accesskey.h)"},
    {"pedidocompra", "Valor",
     "the purchase order's total over its lines: written with every line inserted, changed or deleted"},
    {"cadlote", "codos",
     "the load's production order: stamped by the production order generator; a new load starts at 0"},
};

const KeptFigure *keptFigure(const QString &table, const QString &column)
{
    for (const KeptFigure &k : kKeptFigures) {
        if (table.compare(QLatin1String(k.table), Qt::CaseInsensitive) == 0
            && column.compare(QLatin1String(k.column), Qt::CaseInsensitive) == 0)
            return &k;
    }
    return nullptr;
}

// The kept figures a window's controls edit (bound fields that take typing
// and editable grid columns), where the table does not name the window.
QStringList keptFiguresEdited(QWidget *window, const QString &name)
{
    QStringList found;
    const auto check = [&](platform::Query *q, const QString &field, const QString &how) {
        if (!q || q->updateTable().isEmpty())
            return;
        const platform::Field *f = q->FindField(field);
        const std::optional<platform::ColumnInfo> column = f ? q->columnOf(*f) : std::nullopt;
        const QString columnName = column ? column->name : field;
        if (!platform::isKeptColumn(q->updateTable(), columnName))
            return;
        const KeptFigure *k = keptFigure(q->updateTable(), columnName);
        if (k && k->editedBy.contains(name))
            return;
        found << u"%1.%2 (%3)"_s.arg(q->updateTable(), columnName, how);
    };
    for (platform::FieldBinder *binder : window->findChildren<platform::FieldBinder *>()) {
        if (!qobject_cast<platform::LabelBinder *>(binder))
            check(binder->query(), binder->fieldName(), binder->parent()->objectName());
    }
    for (platform::DatasetModel *model : window->findChildren<platform::DatasetModel *>()) {
        if (!model->isEditable())
            continue;
        for (const platform::GridColumn &column : model->columns()) {
            if (!column.readOnly)
                check(model->query(), column.field, u"grade"_s);
        }
    }
    return found;
}

bool isText(const platform::ColumnInfo &c)
{
    return c.dataType == u"varchar" || c.dataType == u"char" || c.dataType == u"text"
           || c.dataType == u"tinytext" || c.dataType == u"mediumtext" || c.dataType == u"longtext";
}

bool isNumber(const platform::ColumnInfo &c)
{
    static const QStringList types{u"tinyint"_s, u"smallint"_s, u"mediumint"_s, u"int"_s, u"integer"_s,
                                   u"bigint"_s,  u"float"_s,    u"double"_s,    u"decimal"_s};
    return types.contains(c.dataType);
}

bool isDate(const platform::ColumnInfo &c)
{
    return c.dataType == u"date" || c.dataType == u"datetime" || c.dataType == u"timestamp";
}

// The new value another workstation gives the column, worked out by the
// server from what it holds; empty for a kind of column not changed so.
QString otherValue(const platform::ColumnInfo &c)
{
    const QString n = u'`' + c.name + u'`';
    if (isNumber(c))
        return u"if(ifnull(%1, 0) > 0, %1 - 1, ifnull(%1, 0) + 1)"_s.arg(n);
    if (isDate(c))
        return u"ifnull(%1, '2001-01-01') + interval 1 day"_s.arg(n);
    if (isText(c) && c.maxChars > 0)
        return u"if(ifnull(%1, '') = 'Y', 'W', 'Y')"_s.arg(n);
    return {};
}

// What this window's edit gives the column: another value of its kind.
std::optional<QVariant> editedValue(const platform::ColumnInfo &c, const platform::Field &f)
{
    if (isText(c) && c.maxChars > 0)
        return QVariant(f.AsString() == u"X" ? u"V"_s : u"X"_s);
    if (isNumber(c))
        return QVariant(f.AsFloat() > 0 ? f.AsFloat() - 1 : f.AsFloat() + 1);
    if (c.dataType == u"date")
        return QVariant(f.IsNull() ? QDate(2001, 1, 1) : f.AsDate().addDays(1));
    return std::nullopt;
}

// The stored column as text, numbers by value, to compare with a field.
QString storedText(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return u"<nulo>"_s;
    bool number = false;
    const double d = v.toString().toDouble(&number);
    if (number)
        return QString::number(d, 'g', 12);
    if (v.metaType().id() == QMetaType::QDate || v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(Qt::ISODate);
    return v.toString().trimmed();
}

QString fieldText(const platform::Field &f)
{
    return storedText(f.value());
}

// The column of the table as stored now, on the test's own connection.
QVariant stored(const QString &table, const QString &column, const QString &key, const QVariant &keyValue)
{
    return tests::scalar(u"select `%1` from `%2` where `%3` = ?"_s.arg(column, table, key), {keyValue});
}

// A row of the table, every column that must hold something given a value
// of its kind: for a table the demo company leaves empty.
void insertRow(const QString &table)
{
    QSqlQuery columns(tests::TestDatabase::connection().database_());
    columns.prepare(u"select column_name, data_type, extra from information_schema.columns "
                    "where table_schema = database() and table_name = ? and is_nullable = 'NO' "
                    "and column_default is null order by ordinal_position"_s);
    columns.addBindValue(table);
    if (!columns.exec())
        return;
    QStringList names;
    QVariantList values;
    while (columns.next()) {
        const QString type = columns.value(1).toString().toLower();
        const QString extra = columns.value(2).toString().toLower();
        if (extra.contains(u"auto_increment") || extra.contains(u"generated"))
            continue;
        QVariant value;
        if (type.contains(u"char") || type.contains(u"text"))
            value = u"1"_s;
        else if (type == u"date")
            value = QDate(2026, 3, 16);
        else if (type == u"datetime" || type == u"timestamp")
            value = QDateTime(QDate(2026, 3, 16), QTime(10, 0));
        else if (type == u"time")
            value = QTime(10, 0);
        else
            value = 1;
        names << u'`' + columns.value(0).toString() + u'`';
        values << value;
    }
    QSqlQuery insert(tests::TestDatabase::connection().database_());
    insert.prepare(u"insert into `%1` (%2) values (%3)"_s.arg(table, names.join(u", "_s),
                                                              QStringList(names.size(), u"?"_s).join(u", "_s)));
    for (const QVariant &v : std::as_const(values))
        insert.addBindValue(v);
    insert.exec();
}

// A dataset that read nothing read again on a stored row of its table (one
// written when the table has none): its parameters that name a column of
// the table bound from that row.
void openOnAStoredRow(platform::Query *q)
{
    const QString sql = u"select * from `%1` limit 1"_s.arg(q->updateTable());
    QSqlQuery row(tests::TestDatabase::connection().database_());
    if (!row.exec(sql) || !row.next()) {
        insertRow(q->updateTable());
        if (!row.exec(sql) || !row.next())
            return;
    }
    const QSqlRecord record = row.record();
    const QStringList names = q->paramNames();
    for (const QString &name : names) {
        const int i = record.indexOf(name);
        if (i >= 0)
            q->bind(name, row.value(i));
    }
    // One parameter of another name: the row's key ("where key = :codigo").
    if (names.size() == 1 && record.indexOf(names.first()) < 0 && record.indexOf(q->keyField()) >= 0)
        q->bind(names.first(), row.value(record.indexOf(q->keyField())));
    q->Reopen();
}

} // namespace

class TestEditedRows : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void cleanupTestCase();
    void postOnlyOverTheRowAsRead_data();
    void postOnlyOverTheRowAsRead();
    void keptFiguresAreTheNamedOnes();
    void receiptKeepsTheProductBeingEdited();
    void deleteOnlyOverTheRowAsRead_data();
    void deleteOnlyOverTheRowAsRead();

private:
    // What one dataset's walk found wrong, empty when nothing; `note` says
    // what was walked or why it was not.
    QString walk(platform::Query *q, const QString &where, QString &note);
    QString walkDelete(platform::Query *q, QWidget *window, QString &note);

    QStringList m_walked;
    QStringList m_insertOnly;
    QStringList m_unreached;
};

void TestEditedRows::initTestCase()
{
    db::applyScript(tests::TestDatabase::connection(), u":/db/demo.sql"_s);
    seedRowsToEdit();
}

void TestEditedRows::cleanup()
{
    tests::dialogs().setLenient(false);
    tests::TestCase::cleanup();
}

void TestEditedRows::cleanupTestCase()
{
    qInfo("conjuntos de dados percorridos: %lld", qsizetype(m_walked.size()));
    for (const QString &line : std::as_const(m_walked))
        qInfo("  %s", qPrintable(line));
    qInfo("só incluem linhas: %lld", qsizetype(m_insertOnly.size()));
    for (const QString &line : std::as_const(m_insertOnly))
        qInfo("  %s", qPrintable(line));
    qInfo("não percorridos (sem linha gravada ou sem duas colunas a mudar): %lld", qsizetype(m_unreached.size()));
    for (const QString &line : std::as_const(m_unreached))
        qInfo("  %s", qPrintable(line));
}

void TestEditedRows::postOnlyOverTheRowAsRead_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : platform::WindowRegistry::instance().names())
        QTest::newRow(qPrintable(name)) << name;
}

void TestEditedRows::postOnlyOverTheRowAsRead()
{
    QFETCH(QString, name);
    tests::dialogs().setLenient(true);
    const OpenedWindow window(name);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    QStringList faults;
    // No control of the window edits a figure the program keeps for itself.
    for (const QString &edited : keptFiguresEdited(window, name))
        faults << name + u": edita um valor guardado pelo programa: "_s + edited;
    for (platform::Query *q : window->findChildren<platform::Query *>()) {
        if (!window)
            break;
        if (q->updateTable().isEmpty() || q->master())
            continue;
        const QString where = name + u'/' + q->objectName() + u" (" + q->updateTable() + u')';
        QString note;
        const QString fault = walk(q, where, note);
        if (!fault.isEmpty())
            faults << where + u": " + fault;
        (note.startsWith(u"sem ") ? m_unreached : note.startsWith(u"só ") ? m_insertOnly : m_walked)
            << where + u": " + note;
    }
    tests::dialogs().take();
    if (!faults.isEmpty())
        QFAIL(qPrintable(faults.join(u"\n    "_s)));
}

// Every column of the schema declared kept is one the table names, with its
// reason, and every one the table names is declared.
void TestEditedRows::keptFiguresAreTheNamedOnes()
{
    QSqlQuery columns(tests::TestDatabase::connection().database_());
    QVERIFY(columns.exec(u"select table_name, column_name from information_schema.columns "
                         u"where table_schema = database() order by table_name, ordinal_position"_s));
    QStringList unnamed;
    QStringList declared;
    while (columns.next()) {
        const QString table = columns.value(0).toString();
        const QString column = columns.value(1).toString();
        if (!platform::isKeptColumn(table, column))
            continue;
        declared << table.toLower() + u'.' + column.toLower();
        if (!keptFigure(table, column))
            unnamed << table + u'.' + column;
    }
    QStringList missing;
    for (const KeptFigure &k : kKeptFigures) {
        QVERIFY2(QByteArray(k.reason).size() > 0, k.column);
        const QString named = QString::fromLatin1(k.table).toLower() + u'.' + QString::fromLatin1(k.column).toLower();
        if (!declared.contains(named))
            missing << named;
    }
    QVERIFY2(unnamed.isEmpty(), qPrintable(u"guardados sem razão: "_s + unnamed.join(u", "_s)));
    QVERIFY2(missing.isEmpty(), qPrintable(u"na tabela e não guardados: "_s + missing.join(u", "_s)));
}

// The clerk has a product open for a change in "Produtos" when a goods
// receipt of it is saved (another clerk's, at the receipt's window): the
// receipt stamps the product's last purchase and moves its stock and cost,
// all figures the program keeps, so the clerk's change is saved over them.
void TestEditedRows::receiptKeepsTheProductBeingEdited()
{
    receiptfixture::seed();
    const auto cleared = qScopeGuard([] { receiptfixture::clear(); });
    tests::exec(u"update cadprod set codsecao = 902, dtultcompra = '2026-03-01' where codprod = 1"_s);
    TfrmCustos product;
    product.edtRefConf->setText(u"AN1"_s);
    product.BitBtn1->click();
    QCOMPARE(product.edtDescricao->text(), u"ANEL PRATA"_s);
    tests::dialogs().setLenient(true);
    product.btnAlterar->click();
    type(product.edtDescricao, u"ANEL PRATA 925"_s);

    TfrmEntMercadoria receipt;
    receiptfixture::typeHeader(receipt);
    receipt.rgTipo->setItemIndex(2); // a purchase
    Q_EMIT receipt.rgTipo->itemClicked(2);
    receipt.edtCodProd->setText(u"1"_s);
    receipt.edtCodProdExit();
    receipt.edtQt->setText(u"4"_s);
    receipt.edtPrUnit->setText(u"7"_s);
    receipt.btnAdicionaItem->click();
    tests::dialogs().answer(platform::Button::Yes);
    tests::dialogs().answer(platform::Button::Yes);
    receipt.btnSalvar->click();
    QCOMPARE(tests::scalar(u"select concat_ws('|', qtestoque, dtultcompra) from cadprod where codprod = 1"_s)
                 .toString(),
             u"9|2026-03-16"_s);
    tests::dialogs().take();

    product.btnSalvar->click();
    const QStringList told = tests::dialogs().takeTexts();
    QVERIFY2(!told.join(u' ').contains(kChanged), qPrintable(told.join(u" / "_s)));
    QCOMPARE(tests::scalar(u"select concat_ws('|', descricao, qtestoque, dtultcompra) from cadprod "
                           u"where codprod = 1"_s)
                 .toString(),
             u"ANEL PRATA 925|9|2026-03-16"_s);
}

QString TestEditedRows::walk(platform::Query *q, const QString &where, QString &note)
{
    Q_UNUSED(where);
    try {
        if (!q->Active() && !q->sql().trimmed().isEmpty())
            q->Open();
        if (q->State() == platform::DatasetState::Insert)
            q->Cancel();
        if (q->Active() && q->IsEmpty() && q->State() == platform::DatasetState::Browse)
            openOnAStoredRow(q);
    } catch (const platform::DatabaseError &e) {
        note = u"sem linha: o conjunto não abre (%1)"_s.arg(e.message());
        return {};
    }
    if (!q->Active() || q->IsEmpty()) {
        // A statement with nothing to bind that reads no row of a table that
        // holds one ("where 1 = 0") is there to add rows, never to edit one.
        note = q->Active() && q->paramNames().isEmpty() ? u"só inclui: o conjunto não lê linha gravada"_s
                                                        : u"sem linha gravada"_s;
        return {};
    }
    const QString table = q->updateTable();
    const QString key = q->keyField();
    const platform::Field *keyField = q->FindField(key);
    if (!keyField || keyField->IsNull()) {
        note = u"sem chave na linha"_s;
        return {};
    }
    const QVariant keyValue = keyField->value();
    // The column this window's edit changes and the one the other changes,
    // of those the dataset read from its table.
    const platform::ColumnInfo *edited = nullptr;
    const platform::ColumnInfo *other = nullptr;
    std::optional<QVariant> value;
    const QList<platform::ColumnInfo> &columns = q->connection()->columns(table);
    for (const platform::ColumnInfo &c : columns) {
        const platform::Field *f = q->FindField(c.name);
        if (!f || !q->columnOf(*f) || c.name.compare(key, Qt::CaseInsensitive) == 0 || c.generated
            || c.autoIncrement)
            continue;
        if (!edited && isText(c) && (value = editedValue(c, *f)))
            edited = &c;
    }
    for (const platform::ColumnInfo &c : columns) {
        const platform::Field *f = q->FindField(c.name);
        if (edited || !f || !q->columnOf(*f) || c.name.compare(key, Qt::CaseInsensitive) == 0
            || c.generated || c.autoIncrement)
            continue;
        if ((value = editedValue(c, *f)))
            edited = &c;
    }
    // A number first: texts may be keys of their own.
    for (const bool number : {true, false}) {
        for (const platform::ColumnInfo &c : columns) {
            const platform::Field *f = q->FindField(c.name);
            if (other || !f || !q->columnOf(*f) || &c == edited
                || c.name.compare(key, Qt::CaseInsensitive) == 0 || c.generated || c.autoIncrement
                || platform::isKeptColumn(table, c.name) || isNumber(c) != number || otherValue(c).isEmpty())
                continue;
            other = &c;
        }
    }
    if (!edited || !other) {
        note = u"sem duas colunas a mudar"_s;
        return {};
    }
    if (!q->Editing())
        q->Edit();
    q->FieldByName(edited->name).setValue(*value);
    const QVariant editedBefore = stored(table, edited->name, key, keyValue);
    {
        const QString sql = u"update `%1` set `%2` = %3 where `%4` = ?"_s.arg(table, other->name, otherValue(*other), key);
        tests::OtherWorkstation otherDesk([&](platform::Connection &c, tests::OtherWorkstation &) {
            if (c.execute(sql, {keyValue}).numRowsAffected() != 1)
                throw std::runtime_error("a outra estação não mudou a linha");
        });
        const QString failed = otherDesk.finish();
        if (!failed.isEmpty()) {
            q->Cancel();
            note = u"sem mudança da outra estação (%1)"_s.arg(failed);
            return {};
        }
    }
    const QVariant otherNow = stored(table, other->name, key, keyValue);
    bool posted = false;
    QString refusal;
    try {
        posted = q->Post();
    } catch (const platform::DatabaseError &e) {
        refusal = e.message();
    }
    note = u"%1 editada, %2 mudada pela outra estação: %3"_s.arg(
        edited->name, other->name, posted ? u"gravou"_s : refusal.isEmpty() ? u"recusada em silêncio"_s : refusal);
    QStringList wrong;
    if (posted)
        wrong << u"gravou %1 sobre a linha que a outra estação mudou (%2)"_s.arg(edited->name, other->name);
    else if (!refusal.startsWith(kChanged))
        wrong << u"recusada sem dizer que a linha mudou: %1"_s.arg(refusal.isEmpty() ? u"(nada dito)"_s : refusal);
    if (storedText(stored(table, edited->name, key, keyValue)) != storedText(editedBefore))
        wrong << u"%1 gravada"_s.arg(edited->name);
    if (storedText(stored(table, other->name, key, keyValue)) != storedText(otherNow))
        wrong << u"a mudança de %1 da outra estação se perdeu"_s.arg(other->name);
    if (!posted && q->Editing()) {
        q->Cancel();
        // Given up, the row shows the other's change.
        if (refusal.startsWith(kChanged) && q->Active() && q->Locate(key, keyValue)
            && fieldText(q->FieldByName(other->name)) != storedText(otherNow))
            wrong << u"cancelada, a linha mostra %1 = %2, gravado %3"_s.arg(
                other->name, fieldText(q->FieldByName(other->name)), storedText(otherNow));
    }
    return wrong.join(u"; "_s);
}

void TestEditedRows::deleteOnlyOverTheRowAsRead_data()
{
    postOnlyOverTheRowAsRead_data();
}

// A delete is written only over the row as it was read, as a Post is: every
// dataset of every registered window that writes a table, on a stored row,
// is asked to delete it after another workstation changed a column of it
// (a money or quantity one first, not a figure the program keeps). Nothing
// may be deleted, the refusal names what changed (a figure by its name,
// with both values) and the dataset shows the row as it now is.
void TestEditedRows::deleteOnlyOverTheRowAsRead()
{
    QFETCH(QString, name);
    tests::dialogs().setLenient(true);
    const OpenedWindow window(name);
    QVERIFY(window);
    QStringList faults;
    QStringList walked;
    for (platform::Query *q : window->findChildren<platform::Query *>()) {
        if (!window)
            break;
        if (q->updateTable().isEmpty() || q->master())
            continue;
        const QString where = name + u'/' + q->objectName() + u" (" + q->updateTable() + u')';
        QString note;
        const QString fault = walkDelete(q, window, note);
        if (!fault.isEmpty())
            faults << where + u": " + fault;
        walked << where + u": " + note;
    }
    tests::dialogs().take();
    for (const QString &line : std::as_const(walked))
        qInfo("  exclusão %s", qPrintable(line));
    if (!faults.isEmpty())
        QFAIL(qPrintable(faults.join(u"\n    "_s)));
}

QString TestEditedRows::walkDelete(platform::Query *q, QWidget *window, QString &note)
{
    try {
        if (!q->Active() && !q->sql().trimmed().isEmpty())
            q->Open();
        if (q->State() == platform::DatasetState::Insert)
            q->Cancel();
        if (q->Active() && q->IsEmpty() && q->State() == platform::DatasetState::Browse)
            openOnAStoredRow(q);
    } catch (const platform::DatabaseError &e) {
        note = u"sem linha: o conjunto não abre (%1)"_s.arg(e.message());
        return {};
    }
    if (!q->Active() || q->IsEmpty()) {
        note = u"sem linha gravada"_s;
        return {};
    }
    const QString table = q->updateTable();
    const QString key = q->keyField();
    const platform::Field *keyField = q->FindField(key);
    if (!keyField || keyField->IsNull()) {
        note = u"sem chave na linha"_s;
        return {};
    }
    const QVariant keyValue = keyField->value();
    // A money or quantity column first, then any number, then the rest.
    const platform::ColumnInfo *other = nullptr;
    const QList<platform::ColumnInfo> &columns = q->connection()->columns(table);
    for (const int rank : {0, 1, 2}) {
        for (const platform::ColumnInfo &c : columns) {
            const platform::Field *f = q->FindField(c.name);
            if (other || !f || !q->columnOf(*f) || c.name.compare(key, Qt::CaseInsensitive) == 0
                || c.generated || c.autoIncrement || platform::isKeptColumn(table, c.name)
                || otherValue(c).isEmpty())
                continue;
            const bool figure = c.dataType == u"double" || c.dataType == u"float" || c.dataType == u"decimal";
            if ((rank == 0 && figure) || (rank == 1 && isNumber(c)) || rank == 2)
                other = &c;
        }
    }
    if (!other) {
        note = u"sem coluna a mudar"_s;
        return {};
    }
    const bool figure =
        other->dataType == u"double" || other->dataType == u"float" || other->dataType == u"decimal";
    // A register offers "Excluir" on the row it shows, some only once
    // "Alterar" took the row up: taken up as the clerk does, before the other
    // desk's change.
    auto *form = dynamic_cast<RegisterWindow *>(window);
    if (form && form->table() == q && form->btnExcluir && !form->btnExcluir->isEnabled() && form->btnAlterar
        && form->btnAlterar->isVisible() && form->btnAlterar->isEnabled())
        QTest::mouseClick(form->btnAlterar, Qt::LeftButton);
    {
        const QString sql = u"update `%1` set `%2` = %3 where `%4` = ?"_s.arg(table, other->name, otherValue(*other), key);
        tests::OtherWorkstation otherDesk([&](platform::Connection &c, tests::OtherWorkstation &) {
            if (c.execute(sql, {keyValue}).numRowsAffected() != 1)
                throw std::runtime_error("a outra estação não mudou a linha");
        });
        const QString failed = otherDesk.finish();
        if (!failed.isEmpty()) {
            note = u"sem mudança da outra estação (%1)"_s.arg(failed);
            return {};
        }
    }
    const QVariant otherNow = stored(table, other->name, key, keyValue);
    bool deleted = false;
    QString refusal;
    // A register's own "Excluir" where it offers it on the row, clicked as
    // the clerk clicks it and answered "Sim"; else the dataset's delete.
    if (form && form->table() == q && form->btnExcluir && form->btnExcluir->isVisible()
        && form->btnExcluir->isEnabled()) {
        tests::dialogs().take();
        tests::dialogs().answer(platform::Button::Yes);
        QTest::mouseClick(form->btnExcluir, Qt::LeftButton);
        for (const tests::RecordedDialog &box : tests::dialogs().take()) {
            if (box.text.contains(u" mudou em outra estação ("_s) || box.text.startsWith(kChanged))
                refusal = box.text;
        }
        note = u"pelo botão Excluir, "_s;
    } else {
        try {
            deleted = q->Delete(std::function<bool()>());
        } catch (const platform::DatabaseError &e) {
            refusal = e.message();
        }
    }
    const bool gone = tests::scalar(u"select count(*) from `%1` where `%2` = ?"_s.arg(table, key), {keyValue})
                          .toInt() == 0;
    note += u"%1 mudada pela outra estação: %2"_s.arg(
        other->name, deleted || gone ? u"excluiu"_s : refusal.isEmpty() ? u"recusada em silêncio"_s : refusal);
    QStringList wrong;
    if (deleted || gone)
        wrong << u"excluiu a linha que a outra estação mudou (%1)"_s.arg(other->name);
    else if (figure ? !refusal.contains(u" mudou em outra estação ("_s)
                    : !refusal.contains(u" mudou em outra estação ("_s) && !refusal.startsWith(kChanged))
        wrong << u"recusada sem dizer o que mudou: %1"_s.arg(refusal.isEmpty() ? u"(nada dito)"_s : refusal);
    else if (q->Active() && q->Locate(key, keyValue)
             && fieldText(q->FieldByName(other->name)) != storedText(otherNow))
        wrong << u"recusada, a linha mostra %1 = %2, gravado %3"_s.arg(
            other->name, fieldText(q->FieldByName(other->name)), storedText(otherNow));
    return wrong.join(u"; "_s);
}

TARVELO_TEST_MAIN(TestEditedRows)

#include "tst_editedrows.moc"
