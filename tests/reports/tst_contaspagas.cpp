/*
 * Checks the reports of paid and of open payables against ten seeded rows. A test builds its form,
 * sets the period to March, searches, and then reads the grids, the total label, the previewed
 * page or a saved file. Message boxes, the print preview and the file dialog are answered by
 * handlers registered beforehand, because the click that opens them does not return until they
 * close.
 */
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/query.h"
#include "platform/dateedit.h"
#include "platform/print/preview.h"
#include "reports/finance/tfrmrelacaocontaspagas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Branches 1 CENTRO and 2 NORTE; accounts 1 ALUGUEL, 2 SALARIOS; suppliers
// 30 IMOBILIARIA and 31 PAPELARIA, employee 20, customer 10. Paid in March:
// two alike rents of 300, a salary of 480 to the employee also named a
// supplier, a reversal of -20 to the customer, 50 on an account no one has,
// one marked open with a payment date and no amount. Open: 100 overdue
// (marked paid, no date), 200 due on the 20th, an employee's, one with a
// payment date though marked open.
void seed()
{
    tests::truncate({u"cadempresa"_s, u"cadcontagerencial"_s, u"cadfornec"_s, u"cadfunc"_s, u"cadcliente"_s,
                     u"contaspagar"_s});
    CurrentLogin = u"MARIA"_s;
    tests::exec(u"insert into cadempresa (codempresa, fantasia) values (1, 'CENTRO'), (2, 'NORTE')"_s);
    tests::exec(u"insert into cadcontagerencial (codconta, descricao, despesa) values (1, 'ALUGUEL', 'S'), "
                u"(2, 'SALARIOS', 'S')"_s);
    tests::exec(u"insert into cadfornec (codfornec, fornecedor) values (30, 'IMOBILIARIA'), (31, 'PAPELARIA')"_s);
    tests::exec(u"insert into cadfunc (codfunc, nome) values (20, 'JOAO SOUZA')"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente) values (10, 'ANA LIMA')"_s);
    // Account 99 was deleted after its payable was written.
    tests::writtenBeforeGone({{tests::Register::Account, 99}}, [] {
        // A payment date makes a payable paid, whatever quitado says: 10 is marked N and counts, 7
        // is marked S and is open. Paid on account 1 are 300 + 300 - 20 + 90 = 670, with nothing
        // from payable 6, whose vlpago is null; account 2 adds 480, which gives 1.150. Account 99
        // has no record, and none of the paid views shows payable 5.
        tests::exec(u"insert into contaspagar (coddebito, codfornec, codfunc, codcli, codconta, CodFilial, dtvencimento, "
                    u"dtpagamento, valor, vlpago, quitado, historico) values "
                    u"(1, 30, null, null, 1, 1, '2026-03-10', '2026-03-12', 300, 300, 'S', 'ALUGUEL'), "
                    u"(2, 30, null, null, 1, 1, '2026-03-10', '2026-03-12', 300, 300, 'S', 'ALUGUEL'), "
                    u"(3, 31, 20, null, 2, 2, '2026-03-05', '2026-03-13', 480, 480, 'S', 'SALARIO'), "
                    u"(4, null, null, 10, 1, 1, '2026-03-14', '2026-03-14', -20, -20, 'S', 'ESTORNO'), "
                    u"(5, 31, null, null, 99, 1, '2026-03-14', '2026-03-14', 50, 50, 'S', 'SEM CONTA'), "
                    u"(6, 30, null, null, 1, 1, '2026-03-15', '2026-03-15', 70, null, 'N', 'SEM VALOR'), "
                    u"(7, 30, null, null, 1, 1, '2026-03-01', null, 100, null, 'S', 'VENCIDA'), "
                    u"(8, 31, null, null, 1, 2, '2026-03-20', null, 200, null, 'N', 'A VENCER'), "
                    u"(9, null, 20, null, 2, 1, '2026-03-05', null, 150, null, 'N', 'FUNCIONARIO'), "
                    u"(10, 30, null, null, 1, 1, '2026-03-11', '2026-03-11', 90, 90, 'N', 'PAGA')"_s);
    });
}

// Fills in the two dates as text and does not search; the caller still has to click the search
// button.
void march(platform::DateEdit *first, platform::DateEdit *second)
{
    first->setText(u"01/03/2026"_s);
    second->setText(u"31/03/2026"_s);
}

} // namespace

// Qt Test calls init() before each test and before each data row of paidInThreeViews(), so the
// payables are written afresh for each run.
class tst_ContasPagas : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void paidInThreeViews_data();
    void paidInThreeViews();
    void aSupplierMustBeNamed();
    void printsThePeriodItsFieldsShow();
    void openPayablesOfSuppliers();
    void previewSavesPdfRtfAndText();
};

void tst_ContasPagas::init()
{
    TestCase::init();
    seed();
}

// Qt Test calls this first and then runs paidInThreeViews() once per row. Column names and types
// have to match the QFETCH lines there. A filial of 0 or an empty fornecedor leaves that filter
// off.
void tst_ContasPagas::paidInThreeViews_data()
{
    QTest::addColumn<int>("filial");
    QTest::addColumn<QString>("fornecedor");
    QTest::addColumn<QStringList>("sintetica");
    QTest::addColumn<QStringList>("analitica");
    QTest::addColumn<QStringList>("porFornecedor");
    // Without filters the total is 1.150,00, while the supplier view adds up to 1.170,00, since
    // the reversal of -20 has no line there.
    QTest::addColumn<QString>("total");
    // Both rents listed though alike; the salary once, under the supplier;
    // the customer's reversal in the total but in no supplier's line.
    QTest::newRow("todas") << 0 << QString()
                           << QStringList{u"1|ALUGUEL|670,00"_s, u"2|SALARIOS|480,00"_s}
                           << QStringList{u"11/03/2026|11/03/2026|1|ALUGUEL|90,00|PAGA"_s,
                                          u"10/03/2026|12/03/2026|1|ALUGUEL|300,00|ALUGUEL"_s,
                                          u"10/03/2026|12/03/2026|1|ALUGUEL|300,00|ALUGUEL"_s,
                                          u"14/03/2026|14/03/2026|1|ALUGUEL|-20,00|ESTORNO"_s,
                                          u"15/03/2026|15/03/2026|1|ALUGUEL||SEM VALOR"_s,
                                          u"05/03/2026|13/03/2026|2|SALARIOS|480,00|SALARIO"_s}
                           << QStringList{u"11/03/2026|IMOBILIARIA|90,00|11/03/2026|1|ALUGUEL|PAGA"_s,
                                          u"10/03/2026|IMOBILIARIA|300,00|12/03/2026|1|ALUGUEL|ALUGUEL"_s,
                                          u"10/03/2026|IMOBILIARIA|300,00|12/03/2026|1|ALUGUEL|ALUGUEL"_s,
                                          u"05/03/2026|PAPELARIA|480,00|13/03/2026|2|SALARIOS|SALARIO"_s,
                                          u"15/03/2026|IMOBILIARIA||15/03/2026|1|ALUGUEL|SEM VALOR"_s}
                           << u"1.150,00"_s;
    QTest::newRow("filial NORTE") << 2 << QString() << QStringList{u"2|SALARIOS|480,00"_s}
                                  << QStringList{u"05/03/2026|13/03/2026|2|SALARIOS|480,00|SALARIO"_s}
                                  << QStringList{u"05/03/2026|PAPELARIA|480,00|13/03/2026|2|SALARIOS|SALARIO"_s}
                                  << u"480,00"_s;
    // Supplier 31 has the salary, the 50 on account 99 and the open 200. Only the salary is both
    // paid and on an account that exists, hence 480,00 and not 530,00.
    QTest::newRow("fornecedor 31") << 0 << u"31"_s << QStringList{u"2|SALARIOS|480,00"_s}
                                   << QStringList{u"05/03/2026|13/03/2026|2|SALARIOS|480,00|SALARIO"_s}
                                   << QStringList{u"05/03/2026|PAPELARIA|480,00|13/03/2026|2|SALARIOS|SALARIO"_s}
                                   << u"480,00"_s;
}

void tst_ContasPagas::paidInThreeViews()
{
    QFETCH(int, filial);
    QFETCH(QString, fornecedor);
    QFETCH(QStringList, sintetica);
    QFETCH(QStringList, analitica);
    QFETCH(QStringList, porFornecedor);
    QFETCH(QString, total);
    TfrmRelacaoContasPagas w;
    march(w.edtDt1, w.edtDt2);
    if (filial) {
        w.CheckBox2->click();
        // Picks the branch by the code in the item data, not by its place in the list; findData()
        // gives -1 for an unknown code, which would leave no branch chosen.
        w.DBLookupComboBox2->setCurrentIndex(w.DBLookupComboBox2->findData(filial));
    }
    if (!fornecedor.isEmpty()) {
        tests::dialogs().answer(platform::Button::Ok); // the box asks for a supplier first
        w.CheckBox1->click();
        w.Edit1->setText(fornecedor);
        w.Edit1->setFocus();
        // setText() does not emit editingFinished(), so the signal is emitted by hand to set off
        // the lookup that puts the supplier's name in the label.
        w.Edit1->editingFinished();
        QCOMPARE(w.lblFornecedor->text(), u"PAPELARIA"_s);
    }
    w.btnPesquisar->click();
    QCOMPARE(gridRows(w.grdSintetica), sintetica);
    QCOMPARE(gridRows(w.grdAnalitica), analitica);
    QCOMPARE(gridRows(w.grdFornecedor), porFornecedor);
    QCOMPARE(w.findChild<QLabel *>(u"lblTotalSintetica"_s)->text(), total);
}

void tst_ContasPagas::aSupplierMustBeNamed()
{
    TfrmRelacaoContasPagas w;
    march(w.edtDt1, w.edtDt2);
    w.btnPesquisar->click();
    const QStringList before = gridRows(w.grdSintetica);
    tests::dialogs().answer(platform::Button::Ok);
    w.CheckBox1->click();
    const auto boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.first().text, u"Por favor, informe o nome de um fornecedor válido."_s);
    QCOMPARE(boxes.first().title, u"Atenção"_s);
    QCOMPARE(boxes.first().icon, platform::Icon::Warning);
    QCOMPARE(gridRows(w.grdSintetica), before);
    // A code typed, then the box cleared: back to "0", no filter.
    w.Edit1->setText(u"31"_s);
    // The first click left the box ticked in spite of the warning, so this second one clears it.
    w.CheckBox1->click();
    QCOMPARE(w.Edit1->text(), u"0"_s);
    QVERIFY(!w.Edit1->isEnabled());
    QCOMPARE(gridRows(w.grdSintetica), before);
}

// A period typed after the search and printed at once: the heading names
// it, and the rows and the total under it are that period's, searched again,
// never the rows of the month searched before.
void tst_ContasPagas::printsThePeriodItsFieldsShow()
{
    TfrmRelacaoContasPagas w;
    march(w.edtDt1, w.edtDt2);
    w.btnPesquisar->click();
    // Only the first date changes and no search follows, so the form still holds the whole month
    // when the print button is clicked.
    w.edtDt1->setText(u"14/03/2026"_s);
    QStringList texts;
    // Registers its handler anew for each print, before the click that opens the preview. The
    // handler copies the texts of the first page while the dialog still exists; its cast relies on
    // the class name given with it.
    const auto print = [&] {
        tests::dialogs().onModal(u"platform::PrintPreview"_s, [&](QDialog *d) {
            texts = static_cast<platform::PrintPreview *>(d)->document()->texts(0);
            return 0;
        });
        w.btnImprimirSintetica->click();
        return texts;
    };
    // From 14/03 on, the paid rows left are the reversal of -20 and the one without an amount, so
    // 670,00 and 1.150,00 could only come from the earlier search.
    const QStringList atOnce = print();
    QVERIFY2(atOnce.contains(u"Pagamento: 14/03/2026 a 31/03/2026"_s), qPrintable(atOnce.join(u'|')));
    QVERIFY2(!atOnce.contains(u"670,00"_s) && !atOnce.contains(u"1.150,00"_s), qPrintable(atOnce.join(u'|')));
    // A search over the same dates must print the very same texts, which shows that the first
    // printout was already worked out for them.
    w.btnPesquisar->click();
    QCOMPARE(print(), atOnce);
}

void tst_ContasPagas::openPayablesOfSuppliers()
{
    TfrmRelacaoContasAPagar w;
    march(w.edtDt1, w.edtDt2);
    // Payables 7 and 8 are expected, 100 + 200 = 300. Payable 9 has no payment date either, but it
    // belongs to an employee and names no supplier, so it stays out.
    w.btnPesquisar->click();
    // Suppliers' payables without a payment date, whatever "quitado" says.
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"7|01/03/2026|100,00|30|IMOBILIARIA|VENCIDA"_s,
                                               u"8|20/03/2026|200,00|31|PAPELARIA|A VENCER"_s}));
    QCOMPARE(w.findChild<QLabel *>(u"lblTotal"_s)->text(), u"300,00"_s);
    // Due before today: red.
    const auto colour = [&](int row) {
        // A cell without a colour of its own gives a default QBrush, which is black, so the check
        // for not red holds for a plain row too.
        return w.DBGrid1->model()->index(row, 0).data(Qt::ForegroundRole).value<QBrush>().color();
    };
    // Row 0 is due on 01/03/2026 and row 1 on 20/03/2026, so the two checks need a current date
    // after the first and not after the second.
    QCOMPARE(colour(0), QColor(Qt::red));
    QVERIFY(colour(1) != QColor(Qt::red));

    QStringList texts;
    tests::dialogs().onModal(u"platform::PrintPreview"_s, [&](QDialog *d) {
        texts = static_cast<platform::PrintPreview *>(d)->document()->texts(0);
        return 0;
    });
    w.btnImprimir->click();
    QCOMPARE(texts, (QStringList{u"Relação de Contas a Pagar"_s, u"Página 1 de 1"_s, u"Emitido por: MARIA"_s,
                                 u"Vencimento: 01/03/2026 a 31/03/2026"_s, u"Filial: TODAS"_s, u"Vencimento"_s,
                                 u"Débito"_s, u"Código"_s, u"Fornecedor"_s, u"Valor"_s, u"01/03/2026"_s, u"7"_s,
                                 u"30"_s, u"IMOBILIARIA"_s, u"100,00"_s, u"Histórico: VENCIDA"_s, u"20/03/2026"_s,
                                 u"8"_s, u"31"_s, u"PAPELARIA"_s, u"200,00"_s, u"Histórico: A VENCER"_s,
                                 u"Total:"_s, u"300,00"_s}));
}

// The preview saves the list as PDF, RTF or plain text; the text keeps each
// row on a line of its own.
void tst_ContasPagas::previewSavesPdfRtfAndText()
{
    // Declared first so that it is destroyed last: the folder is removed only after the file
    // object below has been closed.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    TfrmRelacaoContasPagas w;
    march(w.edtDt1, w.edtDt2);
    w.btnPesquisar->click();
    QStringList offered;
    const QString path = folder.filePath(u"pagas.txt"_s);
    // Two dialogs nest here: this handler clicks save, which opens the file dialog while the
    // preview is still open. Both handlers must be in place before the print click that starts the
    // chain.
    tests::dialogs().onModal(u"platform::PrintPreview"_s, [](QDialog *d) {
        static_cast<platform::PrintPreview *>(d)->btnSalvar->click();
        return 0;
    });
    tests::dialogs().onModal(u"QFileDialog"_s, [&](QDialog *d) {
        auto *dialog = static_cast<QFileDialog *>(d);
        offered = dialog->nameFilters();
        dialog->selectFile(path);
        return int(QDialog::Accepted);
    });
    w.btnImprimirSintetica->click();
    QCOMPARE(offered, (QStringList{u"Adobe Acrobat (PDF) (*.pdf)"_s, u"Rich Text Format (RTF) (*.rtf)"_s,
                                   u"Plain Text (TXT) (*.txt)"_s}));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QStringList lines;
    // simplified() turns the runs of spaces between columns into one and drops a trailing carriage
    // return, so the checks below do not depend on column widths.
    for (const QByteArray &line : saved.readAll().split('\n'))
        lines.append(QString::fromLatin1(line).simplified());
    QVERIFY2(lines.contains(u"1 ALUGUEL 670,00"_s), qPrintable(lines.join(u'|')));
    QVERIFY2(lines.contains(u"2 SALARIOS 480,00"_s), qPrintable(lines.join(u'|')));
    QVERIFY2(lines.contains(u"Total: 1.150,00"_s), qPrintable(lines.join(u'|')));
}

// The .moc include has to come after the class, whose meta-object code it defines.
TARVELO_TEST_MAIN(tst_ContasPagas)
#include "tst_contaspagas.moc"
