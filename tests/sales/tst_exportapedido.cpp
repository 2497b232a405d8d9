/*
 * Checks the spreadsheet an order exports to by opening the finished .xlsx and comparing its
 * cells, formats included, with expected text. The helpers unzip the workbook's XML parts, resolve
 * shared strings and cell styles by index, and write a sheet row as one string. The tests that
 * click the export button first replace the global function that opens a spreadsheet, so they
 * learn the file's path and no program starts; a guard puts the old function back. Orders 401,
 * with two items, and 402, with none, are seeded again before each test.
 */
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "sales/orders/orderexport.h"
#include "sales/orders/tfrmconsultapedidos.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QScopeGuard>
#include <QXmlStreamReader>

#include <zip.h>

namespace {

// One part of an .xlsx (a ZIP of XML files); empty when it has none.
QByteArray zipPart(const QString &path, const char *name)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return {};
    const auto closeArchive = qScopeGuard([archive] { zip_close(archive); });
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(archive, name, 0, &stat) != 0)
        return {};
    zip_file_t *file = zip_fopen(archive, name, 0);
    if (!file)
        return {};
    // stat.size is the uncompressed size, so one read can fill the buffer. zip_fread returns -1 on
    // error, which fails the comparison at the end and gives an empty array instead of partial
    // XML.
    QByteArray data(qsizetype(stat.size), '\0');
    const zip_int64_t read = zip_fread(file, data.data(), stat.size);
    zip_fclose(file);
    return read == zip_int64_t(stat.size) ? data : QByteArray();
}

// The texts of the shared-strings part, in order.
QStringList sharedStrings(const QByteArray &xml)
{
    QStringList strings;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        // Cells refer to these texts by position, so the order must stay as read. Position and
        // index agree as long as a shared string holds a single t element.
        if (reader.isStartElement() && reader.name() == u"t")
            strings << reader.readElementText();
    }
    return strings;
}

// The number format of each cell style: style index -> format code.
QStringList cellFormats(const QByteArray &xml)
{
    QMap<int, QString> custom;
    const QMap<int, QString> builtIn{{0, QStringLiteral("General")}, {1, QStringLiteral("0")},
                                     {4, QStringLiteral("#,##0.00")}, {10, QStringLiteral("0.00%")}};
    QStringList formats;
    // The styles part also has xf elements under cellStyleXfs. A cell's s attribute counts only
    // those inside cellXfs, so taking in the others would shift the indexes.
    bool inCellXfs = false;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"numFmt") {
            custom.insert(reader.attributes().value(QLatin1String("numFmtId")).toInt(),
                          reader.attributes().value(QLatin1String("formatCode")).toString());
        } else if (reader.isStartElement() && reader.name() == u"cellXfs") {
            inCellXfs = true;
        } else if (reader.isEndElement() && reader.name() == u"cellXfs") {
            inCellXfs = false;
        } else if (inCellXfs && reader.isStartElement() && reader.name() == u"xf") {
            const int id = reader.attributes().value(QLatin1String("numFmtId")).toInt();
            // A format declared in the file wins, then the short built-in table, then the bare id:
            // id 10 gives 0.00%, and an id found in neither shows as its number.
            formats << custom.value(id, builtIn.value(id, QString::number(id)));
        }
    }
    return formats;
}

// The sheet's rows as "A1 'CODIGO' | D2 1.5 [General]": texts quoted, numbers
// with their format.
QStringList sheetRows(const QString &path)
{
    const QStringList strings = sharedStrings(zipPart(path, "xl/sharedStrings.xml"));
    const QStringList formats = cellFormats(zipPart(path, "xl/styles.xml"));
    QStringList rows;
    QStringList cells;
    QXmlStreamReader reader(zipPart(path, "xl/worksheets/sheet1.xml"));
    QString ref, type;
    int style = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == u"row") {
            cells.clear();
        } else if (reader.isEndElement() && reader.name() == u"row") {
            rows << cells.join(QStringLiteral(" | "));
        } else if (reader.isStartElement() && reader.name() == u"c") {
            // The value comes later, in a child element, so reference, type and style are kept
            // until then. A missing s attribute converts to 0, the first style.
            ref = reader.attributes().value(QLatin1String("r")).toString();
            type = reader.attributes().value(QLatin1String("t")).toString();
            style = reader.attributes().value(QLatin1String("s")).toInt();
        } else if (reader.isStartElement() && reader.name() == u"v") {
            // A cell without a v element adds nothing, so blank cells are absent from the row's
            // text.
            const QString value = reader.readElementText();
            if (type == u"s")
                cells << QStringLiteral("%1 '%2'").arg(ref, strings.value(value.toInt()));
            else
                cells << QStringLiteral("%1 %2 [%3]").arg(ref, value, formats.value(style));
        }
    }
    return rows;
}

// The two products sort in opposite ways: AN0001 comes first by reference, CO0002 by OrdemTabela,
// because its section has 1 and the other 2. The items go in with CO0002 first, so a listing by
// reference cannot come from insertion order. The chain has no weight.
void seedOrder()
{
    tests::exec(QStringLiteral("insert into cadcliente (codcli, cliente, revenda) values (1, 'ANA', 'N')"));
    tests::exec(QStringLiteral(R"(
        insert into cadsecao (codsecao, secao, OrdemTabela) values (1, 'ANÉIS', 2), (2, 'CORRENTES', 1))"));
    tests::exec(QStringLiteral(R"(
        insert into cadprod (codprod, Referencia, descricao, codsecao, peso)
        values (1, 'AN0001', 'ANEL DE PRATA', 1, 1.5), (2, 'CO0002', 'CORRENTE 45CM', 2, null))"));
    tests::exec(QStringLiteral(R"(
        insert into pedido (numped, tipopedido, status, Estatistica, VENDABRUTO, codcli, dtpedido, vlliquido)
        values (401, 'O', 'O', 'S', 'N', 1, '2026-03-16', 240), (402, 'O', 'O', 'S', 'N', 1, '2026-03-16', 0))"));
    tests::exec(QStringLiteral(R"(
        insert into pedidoitens (numped, codprod, qt, punit, vldesc, vlliq)
        values (401, 2, 3, 50, 0, 150), (401, 1, 2, 50, 10, 90))"));
}

} // namespace

class TestExportaPedido : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init before and cleanup after each test function and each data row, so a change
    // to the orders in one row does not reach the next.
    void init();
    void cleanup();

    void planilhaComAsLinhasDoPedido_data();
    void planilhaComAsLinhasDoPedido();
    void pedidoSemItensSoTitulos();
    void semProgramaDePlanilhasAvisa();
};

void TestExportaPedido::init()
{
    tests::TestCase::init();
    tests::truncate({QStringLiteral("pedido"), QStringLiteral("pedidoitens"), QStringLiteral("cadcliente"),
                     QStringLiteral("cadprod"), QStringLiteral("cadsecao")});
    seedOrder();
    CurrentLogin = QStringLiteral("JOAO");
}

void TestExportaPedido::cleanup()
{
    ClearLoginContext();
    tests::TestCase::cleanup();
}

void TestExportaPedido::planilhaComAsLinhasDoPedido_data()
{
    QTest::addColumn<QString>("vendaBruto");
    QTest::addColumn<QStringList>("rows");
    const QString titles = QStringLiteral("A1 'CODIGO' | B1 'CATEGORIA' | C1 'NOME' | D1 'PESO' | E1 'QUANTIDADE' | "
                                          "F1 'VALOR VAREJO' | G1 'VALOR DESCONTO' | H1 'VALOR LÍQUIDO'");
    // arg fills the lowest-numbered marker first: arg(2) sets the row number throughout, the next
    // arg the name's prefix. The discount is a fraction of the gross, 10 / (2 x 50) = 0.1, and the
    // net value is per unit, 90 / 2 = 45.
    const QString ring = QStringLiteral("A%1 'AN0001' | B%1 'ANÉIS' | C%1 '%2ANEL DE PRATA' | D%1 1.5 [General] | "
                                        "E%1 2 [General] | F%1 50 [#,##0.00] | G%1 0.1 [#,##0.00%] | "
                                        "H%1 45 [#,##0.00]");
    // There is no D cell, since the chain's weight is null, and the zero discount carries format 0
    // instead of the percentage.
    const QString chain = QStringLiteral("A%1 'CO0002' | B%1 'CORRENTES' | C%1 '%2CORRENTE 45CM' | "
                                         "E%1 3 [General] | F%1 50 [#,##0.00] | "
                                         "G%1 0 [0] | H%1 50 [#,##0.00]");
    QTest::newRow("por_referencia") << "N" << QStringList{titles, ring.arg(2).arg(QString()),
                                                          chain.arg(3).arg(QString())};
    QTest::newRow("bruto") << "S" << QStringList{titles, ring.arg(2).arg(QStringLiteral("BRUTO - ")),
                                                 chain.arg(3).arg(QStringLiteral("BRUTO - "))};
    // K lists by the section's OrdemTabela, so the chain moves up to row 2 and the ring down to
    // row 3.
    QTest::newRow("atacado_pela_tabela") << "K"
                                         << QStringList{titles, chain.arg(2).arg(QStringLiteral("ATACADO - ")),
                                                        ring.arg(3).arg(QStringLiteral("ATACADO - "))};
}

void TestExportaPedido::planilhaComAsLinhasDoPedido()
{
    QFETCH(QString, vendaBruto);
    QFETCH(QStringList, rows);
    tests::exec(QStringLiteral("update pedido set VENDABRUTO = ?"), {vendaBruto});
    QString opened;
    // Copies the current opener before it is replaced. The replacement refers to the local
    // variable opened, so it must not outlive this function, even when a QVERIFY returns early.
    const auto restore = qScopeGuard([previous = spreadsheetOpener()] { spreadsheetOpener() = previous; });
    spreadsheetOpener() = [&](const QString &path) {
        opened = path;
        return true;
    };
    TfrmConsultaPedidos w;
    QVERIFY(w.qryEst->Locate(QStringLiteral("numped"), 401));
    w.GerarExcelClick();
    QVERIFY(opened.endsWith(QStringLiteral(".xlsx")));
    const auto remove = qScopeGuard([&] { QFile::remove(opened); });
    QCOMPARE(sheetRows(opened), rows);
}

void TestExportaPedido::pedidoSemItensSoTitulos()
{
    const QString path = QDir::temp().filePath(QStringLiteral("tarvelo_exporta_vazio.xlsx"));
    const auto remove = qScopeGuard([&] { QFile::remove(path); });
    // Works without the form: the order is filled in by hand and the export functions are called
    // directly.
    ListedOrder order;
    order.numped = 402;
    order.vendaBruto = QStringLiteral("N");
    QVERIFY(writeOrderWorkbook(path, readExportLines(order), false));
    QCOMPARE(sheetRows(path).size(), 1);
    QVERIFY(sheetRows(path).first().startsWith(QStringLiteral("A1 'CODIGO'")));
}

void TestExportaPedido::semProgramaDePlanilhasAvisa()
{
    QString opened;
    const auto restore = qScopeGuard([previous = spreadsheetOpener()] { spreadsheetOpener() = previous; });
    spreadsheetOpener() = [&](const QString &path) {
        opened = path;
        return false;
    };
    TfrmConsultaPedidos w;
    QVERIFY(w.qryEst->Locate(QStringLiteral("numped"), 401));
    // Queued before the click, because the warning opens while the click is being handled.
    tests::dialogs().answer(platform::Button::Ok);
    w.GerarExcelClick();
    const auto remove = qScopeGuard([&] { QFile::remove(opened); });
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{QStringLiteral("A planilha foi gravada em %1, mas nenhum programa de planilhas pôde abri-la.")
                             .arg(opened)});
    // A failed opening does not undo the export: the file stays where the warning says it is.
    QVERIFY(QFile::exists(opened));
}

// The class has Q_OBJECT inside a .cpp, so the moc output has to be included here, after the class
// is defined.
TARVELO_TEST_MAIN(TestExportaPedido)
#include "tst_exportapedido.moc"
