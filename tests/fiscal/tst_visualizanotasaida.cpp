#include "tests/support/droppedbefore.h"
#include "tests/support/widgets.h"

#include "fiscal/cancellation/invoicecancellation.h"
#include "fiscal/invoices/tfrmvisualizanotasaida.h"
#include "platform/dialogs.h"
#include "platform/radiogroup.h"
#include "tests/support/refusedcommits.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTabWidget>

using platform::Button;
using namespace Qt::StringLiterals;

// The outgoing invoices' list and their edit: found by customer, document,
// number or key; edited freely while not sent as an NF-e, the lines' customer
// kept with the header's, and the fiscal stock following a changed line of a
// valid goods invoice so that its cancellation gives back what it took.
class TestVisualizaNotaSaida : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void listFilters_data();
    void listFilters();
    void openFromList();
    void editHeaderAndLines();
    void sentInvoiceIsNotChanged();
    void cancelledInvoiceEditedWithoutStock();
    void negotiatedNoteEditedMovesBothFigures();
    void leavingRefusedNamesWhatChanged_data();
    void leavingRefusedNamesWhatChanged();
    void discountAboveTheProductsIsNotWritten();
    void customerNotRegisteredIsNotWritten();
    void spaceOnSairRunsTheStepThatFailed();
    void customerGivenUpWithTheHeader();
    void leavingWithTheLinkLostSaysWhy_data();
    void leavingWithTheLinkLostSaysWhy();
};

namespace {

QString row(const QString &sql, const QVariantList &values = {})
{
    return tests::scalar(sql, values).toString();
}

void leaveField(QWidget *field)
{
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(field, &in);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

QString quotas()
{
    return row(u"select group_concat(concat(codprod, ':', quota) order by codprod) from cadprod"_s);
}

// The line's cell of a column (by its field) typed as the clerk types it in the grid.
void typeCell(platform::DBGrid *grid, int line, const QString &column, const QString &text)
{
    const int c = gridFieldColumn(grid, column);
    QVERIFY2(c >= 0, qPrintable(column));
    QVERIFY(grid->model()->setData(grid->model()->index(line, c), text));
}

ChosenInvoice invoice(qint64 key)
{
    return ChosenInvoice{
        qint64(tests::scalar(u"select numnota from nfsaidas where numtranssaida = ?"_s, {key})
                   .toLongLong()),
        tests::scalar(u"select codcli from nfsaidas where numtranssaida = ?"_s, {key}), key};
}

} // namespace

void TestVisualizaNotaSaida::init()
{
    TestCase::init();
    tests::truncate(
        {u"nfsaidas"_s, u"nfsaidasitens"_s, u"cadcliente"_s, u"cadprod"_s, u"cadcfop"_s});
    tests::exec(u"insert into cadcliente (codcli, cliente, cpf, cnpj, ie, cidade, uf) values "
                u"(10, 'JOSE DAS COUVES', '111.222.333-44', '', '', 'RIO BRANCO', 'AC'), "
                u"(11, 'MARIA RIO', '', '12.345.678/0001-90', '0101', 'XAPURI', 'AC'), "
                u"(12, 'JOAO', '', '', '', '', '')"_s);
    tests::exec(u"insert into cadprod (codprod, descricao, und, quota, qtestoque, revenda) values "
                u"(1, 'PARAFUSO', 'UN', 97, 50, 'S'), (2, 'PORCA', 'UN', 40, 40, 'S')"_s);
    tests::exec(u"insert into cadcfop (cfop, descricao) values (5102, 'VENDA DE MERCADORIA'), "
                u"(6102, 'VENDA FORA DO ESTADO')"_s);
    // 1203 took 3 of product 1 from the fiscal stock; its lines still name an
    // old customer. 1201 was sent as an NF-e.
    tests::exec(
        u"insert into nfsaidas (numtranssaida, numnota, serie, tipo, dtemissao, codcli, cfop, "
        u"vlprod, vlnota, "
        u"SeloFiscal, ProtocoloNFe, dtcancel) values "
        u"(120, 1203, '1', 'A', '2026-03-12', 10, '5102', 30, 30, 9001, null, null), "
        u"(121, 1201, '1', 'A', '2026-03-10', 11, '5102', 8, 8, 120, '135260000001', null), "
        u"(35, 1202, '1', 'A', '2026-03-11', 12, '6102', 5, 5, 125, null, '2026-03-13')"_s);
    tests::exec(u"insert into nfsaidasitens (numsaidas, numtranssaida, numnota, codprod, qtsaida, "
                u"prvenda, vltotalnf, "
                u"codcli) values (1, 120, 1203, 1, 3, 10, 30, 99), (2, 121, 1201, 2, 1, 8, 8, 99), "
                u"(3, 35, 1202, 2, 1, 5, 5, 12)"_s);
}

void TestVisualizaNotaSaida::listFilters_data()
{
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("numbers");
    QTest::newRow("every invoice, by date") << 0 << QString() << u"1201,1202,1203"_s;
    QTest::newRow("customer, upper case") << 0 << u"jo"_s << u"1202,1203"_s;
    QTest::newRow("cpf") << 1 << u"111"_s << u"1203"_s;
    QTest::newRow("cnpj") << 2 << u"12.345"_s << u"1201"_s;
    QTest::newRow("ie") << 3 << u"0101"_s << u"1201"_s;
    QTest::newRow("number") << 4 << u"1202"_s << u"1202"_s;
    // The seal filter reads the invoice's key: 12 finds keys 120 and 121,
    // not the seals 120 and 125.
    QTest::newRow("seal is the key") << 5 << u"12"_s << u"1201,1203"_s;
    QTest::newRow("seal, no key") << 5 << u"9001"_s << QString();
}

void TestVisualizaNotaSaida::listFilters()
{
    QFETCH(int, filter);
    QFETCH(QString, text);
    QFETCH(QString, numbers);
    TfrmVisualizaNotaSaida w;
    w.rgFiltros->setItemIndex(filter);
    w.AbreConsulta();
    type(w.edtPesquisa, text);
    QStringList found;
    for (const QString &line : gridRows(w.DBGrid1))
        found << line.section(u'|', 0, 0);
    QCOMPARE(found.join(u','), numbers);
}

// A row opens the edit window for its invoice; the list shows its changes.
void TestVisualizaNotaSaida::openFromList()
{
    TfrmVisualizaNotaSaida w;
    QCOMPARE(gridTitles(w.DBGrid1),
             (QStringList{u"Nº Nota"_s, u"Emissão"_s, u"Cancelamento"_s, u"Selo Fiscal"_s,
                          u"Série"_s, u"CFOP"_s, u"Valor"_s, u"Cód. Cliente"_s, u"Cliente"_s}));
    QCOMPARE(gridRows(w.DBGrid1).first(), u"1201|10/03/2026||120|1|5102|8,00|11|MARIA RIO"_s);
    QVERIFY(w.qryNotas->Locate(u"numtranssaida"_s, 120));
    QString opened;
    tests::dialogs().onModal(u"TfrmEdicaoNFSaida"_s, [&](QDialog *d) {
        auto *edit = qobject_cast<TfrmEdicaoNFSaida *>(d);
        opened = edit->qryNota->FieldByName(u"numnota"_s).AsString();
        type(child<QLineEdit>(d, "edtVlNota"), u"31,5"_s);
        edit->btnSairClick();
        return 0;
    });
    Q_EMIT w.DBGrid1->rowDoubleClicked();
    QCOMPARE(opened, u"1203"_s);
    QCOMPARE(w.qryNotas->FieldByName(u"vlnota"_s).AsString(), u"31,5"_s);

    // Nothing opens from an empty list.
    type(w.edtPesquisa, u"NINGUEM"_s);
    Q_EMIT w.DBGrid1->rowDoubleClicked();
    QCOMPARE(tests::dialogs().take().size(), 1);
}

// The header is written as typed, nothing worked out from another value; a
// new customer is shown at once and goes onto the lines with the header; a
// line's quantity or product changed moves the fiscal stock by the
// difference, and the cancellation then gives back exactly what the invoice
// holds.
void TestVisualizaNotaSaida::editHeaderAndLines()
{
    TfrmEdicaoNFSaida w;
    w.prepare(invoice(120));
    QCOMPARE(row(u"select codcli from nfsaidasitens where numsaidas = 1"_s), u"10"_s);
    QCOMPARE(child<QLabel>(&w, "lblCliente")->text(), u"JOSE DAS COUVES"_s);
    QCOMPARE(w.lblDescCFOP->text(), u"VENDA DE MERCADORIA"_s);
    QVERIFY(w.pgcNota->widget(0)->isEnabled());

    type(w.edtCodCli, u"11"_s);
    leaveField(w.edtCodCli);
    QCOMPARE(row(u"select codcli from nfsaidasitens where numsaidas = 1"_s), u"10"_s);
    QCOMPARE(child<QLabel>(&w, "lblCliente")->text(), u"MARIA RIO"_s);
    type(w.edtCFOP, u"6102"_s);
    leaveField(w.edtCFOP);
    QCOMPARE(w.lblDescCFOP->text(), u"VENDA FORA DO ESTADO"_s);
    type(child<QLineEdit>(&w, "edtVlFrete"), u"12,5"_s);
    type(child<QLineEdit>(&w, "edtTransportador"), u"TRANSPORTES ACRE"_s);
    w.rgModFrete->setItemIndex(1);
    w.rgModFreteClick();

    // 3 units became 5, then the line went to product 2 with 4.
    typeCell(w.grdItens, 0, u"qtsaida"_s, u"5"_s);
    QVERIFY(w.qryItens->Post());
    QCOMPARE(quotas(), u"1:95,2:40"_s);
    typeCell(w.grdItens, 0, u"codprod"_s, u"2"_s);
    typeCell(w.grdItens, 0, u"qtsaida"_s, u"4"_s);
    QVERIFY(w.qryItens->Post());
    {
        // The lines' customer follows even when the server refuses the header's first commit.
        const tests::RefusedCommits refused(1);
        w.btnSairClick();
        QCOMPARE(refused.refused(), 1);
    }
    QCOMPARE(quotas(), u"1:100,2:36"_s);
    QCOMPARE(row(u"select concat_ws('|', codcli, cfop, VlFrete, vlnota, vlprod, Transportador, "
                 u"ModFrete) "
                 u"from nfsaidas where numtranssaida = 120"_s),
             u"11|6102|12.5|30|30|TRANSPORTES ACRE|DESTINATARIO"_s);
    QCOMPARE(row(u"select group_concat(distinct codcli) from nfsaidasitens where numtranssaida = 120"_s),
             u"11"_s);

    QCOMPARE(invoicing::cancellation::cancel(120), invoicing::cancellation::Outcome::Cancelled);
    QCOMPARE(quotas(), u"1:100,2:40"_s);
}

// A sent invoice opens read-only with its box, its lines still set to its
// customer; one sent by another workstation while it was open keeps what it
// holds when the clerk leaves.
void TestVisualizaNotaSaida::sentInvoiceIsNotChanged()
{
    tests::dialogs().answer(Button::Ok);
    {
        TfrmEdicaoNFSaida w;
        w.prepare(invoice(121));
        QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmEdicaoNFSaida::kTransmitida});
        QCOMPARE(row(u"select codcli from nfsaidasitens where numsaidas = 2"_s), u"11"_s);
        for (int i = 0; i < w.pgcNota->count(); ++i)
            QVERIFY(!w.pgcNota->widget(i)->isEnabled());
        QVERIFY(!w.grdItens->isEnabled());
        w.btnSairClick();
    }

    TfrmEdicaoNFSaida w;
    w.prepare(invoice(120));
    type(child<QLineEdit>(&w, "edtVlNota"), u"99"_s);
    typeCell(w.grdItens, 0, u"qtsaida"_s, u"9"_s);
    tests::exec(u"update nfsaidas set ProtocoloNFe = '135260000002' where numtranssaida = 120"_s);
    tests::dialogs().answer(Button::Ok);
    w.btnSairClick();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmEdicaoNFSaida::kTransmitida});
    QVERIFY(!w.grdItens->isEnabled());
    QCOMPARE(row(u"select vlnota from nfsaidas where numtranssaida = 120"_s), u"30"_s);
    QCOMPARE(row(u"select qtsaida from nfsaidasitens where numsaidas = 1"_s), u"3"_s);
    QCOMPARE(quotas(), u"1:97,2:40"_s);
}

// A cancelled invoice is edited like any other, and its lines no longer move
// the stock it gave back.
void TestVisualizaNotaSaida::cancelledInvoiceEditedWithoutStock()
{
    TfrmEdicaoNFSaida w;
    w.prepare(invoice(35));
    QVERIFY(w.grdItens->isEnabled());
    typeCell(w.grdItens, 0, u"qtsaida"_s, u"7"_s);
    type(child<QLineEdit>(&w, "edtVlNota"), u"35"_s);
    w.btnSairClick();
    QCOMPARE(row(u"select concat(n.vlnota, '|', i.qtsaida) from nfsaidas n join nfsaidasitens i "
                 u"on i.numtranssaida = n.numtranssaida where n.numtranssaida = 35"_s),
             u"35|7"_s);
    QCOMPARE(quotas(), u"1:97,2:40"_s);
}

// A "nota a negociar" took its goods from the physical stock too: a line
// edited moves both figures by the difference, onto the product it names
// now, so that its cancellation leaves both as they were before the issue.
void TestVisualizaNotaSaida::negotiatedNoteEditedMovesBothFigures()
{
    // Issued with 3 of product 1: 100 and 53 before it.
    tests::exec(u"insert into nfsaidas (numtranssaida, numnota, serie, tipo, dtemissao, codcli, cfop, vlprod, "
                u"vlnota, EntSai, EstoqueFisico) values "
                u"(122, 1204, '1', 'A', '2026-03-12', 10, '5917', 30, 30, 'SAIDA', 'S')"_s);
    tests::exec(u"insert into nfsaidasitens (numsaidas, numtranssaida, numnota, codprod, qtsaida, prvenda, "
                u"vltotalnf, codcli) values (4, 122, 1204, 1, 3, 10, 30, 10)"_s);
    tests::exec(u"update cadprod set qtestoque = 50 where codprod = 1"_s);
    const auto figures = [] {
        return row(u"select group_concat(concat(codprod, ':', quota, '/', qtestoque) order by codprod) "
                   u"from cadprod"_s);
    };
    QCOMPARE(figures(), u"1:97/50,2:40/40"_s);
    TfrmEdicaoNFSaida w;
    w.prepare(invoice(122));
    typeCell(w.grdItens, 0, u"qtsaida"_s, u"5"_s);
    QVERIFY(w.qryItens->Post());
    QCOMPARE(figures(), u"1:95/48,2:40/40"_s);
    typeCell(w.grdItens, 0, u"codprod"_s, u"2"_s);
    typeCell(w.grdItens, 0, u"qtsaida"_s, u"4"_s);
    w.btnSairClick();
    QCOMPARE(figures(), u"1:100/53,2:36/36"_s);
    QCOMPARE(invoicing::cancellation::cancel(122), invoicing::cancellation::Outcome::Cancelled);
    QCOMPARE(figures(), u"1:100/53,2:40/40"_s);
}


void TestVisualizaNotaSaida::leavingRefusedNamesWhatChanged_data()
{
    QTest::addColumn<QString>("meanwhile"); // another desk's change of invoice 120
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("freight");  // "Vl Frete:" after the refusal
    QTest::addColumn<QString>("customer"); // the customer's name shown after it
    QTest::addColumn<QString>("stored");   // frete|peso|cliente|transportador; the lines' customer
    QTest::newRow("coluna_nao_digitada")
        << u"update nfsaidas set VlFrete = 9 where numtranssaida = 120"_s
        << u"Outra estação alterou este registro: Vl Frete (vazio na tela, 9,00 agora)."_s << u"9,00"_s
        << u"JOSE DAS COUVES"_s << u"9||10|TRANSPORTES ACRE;10"_s;
    QTest::newRow("duas_colunas")
        << u"update nfsaidas set VlFrete = 9, PesoBruto = 2.5 where numtranssaida = 120"_s
        << u"Outra estação alterou este registro: Vl Frete (vazio na tela, 9,00 agora); "
           u"PesoBruto (vazio na tela, 2,50 agora)."_s
        << u"9,00"_s << u"JOSE DAS COUVES"_s << u"9|2.5|10|TRANSPORTES ACRE;10"_s;
    // The invoice names another customer now: shown, and the lines take it.
    QTest::newRow("cliente")
        << u"update nfsaidas set codcli = 11 where numtranssaida = 120"_s
        << u"Outra estação alterou este registro: Código do Cliente (10 na tela, 11 agora)."_s << QString()
        << u"MARIA RIO"_s << u"||11|TRANSPORTES ACRE;11"_s;
}

// A customer typed and left, then "Sair" refused because another desk
// changed the invoice: given up, nothing of what was typed is written, the
// lines' customer no more than the header's, as the question says.
void TestVisualizaNotaSaida::customerGivenUpWithTheHeader()
{
    TfrmEdicaoNFSaida w;
    w.show();
    w.prepare(invoice(120));
    type(w.edtCodCli, u"11"_s);
    leaveField(w.edtCodCli);
    tests::SecondDesk desk;
    desk.act([] { tests::exec(u"update nfsaidas set VlFrete = 9 where numtranssaida = 120"_s); });
    tests::dialogs().answer(Button::Yes);
    w.btnSairClick();
    QVERIFY(tests::dialogs().takeTexts().last().endsWith(u"Deseja sair sem gravá-las?"_s));
    QVERIFY(!w.isVisible());
    QCOMPARE(row(u"select codcli from nfsaidas where numtranssaida = 120"_s), u"10"_s);
    QCOMPARE(row(u"select group_concat(distinct codcli) from nfsaidasitens where numtranssaida = 120"_s),
             u"10"_s);
}

// The clerk typed the carrier; another desk changed the invoice meanwhile,
// so "Sair" cannot write it: the question of leaving without writing names
// what the other desk changed, for the clerk to decide knowing it. Staying,
// the clerk sees the invoice as it now is with the carrier typed over it,
// and "Sair" again writes that, leaving the other desk's figures as they are.
void TestVisualizaNotaSaida::leavingRefusedNamesWhatChanged()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, named);
    QFETCH(QString, freight);
    QFETCH(QString, customer);
    QFETCH(QString, stored);
    const QString question = named + u" As alterações não puderam ser gravadas. Deseja sair sem gravá-las?"_s;
    TfrmEdicaoNFSaida w;
    w.show();
    w.prepare(invoice(120));
    type(child<QLineEdit>(&w, "edtTransportador"), u"TRANSPORTES ACRE"_s);
    tests::SecondDesk desk;
    desk.act([&] { tests::exec(meanwhile); });

    tests::dialogs().answer(Button::No);
    w.btnSairClick();
    QCOMPARE(tests::dialogs().takeTexts().last(), question);
    QVERIFY(w.isVisible());
    QCOMPARE(child<QLineEdit>(&w, "edtTransportador")->text(), u"TRANSPORTES ACRE"_s);
    QCOMPARE(child<QLineEdit>(&w, "edtVlFrete")->text(), freight);
    QCOMPARE(child<QLabel>(&w, "lblCliente")->text(), customer);

    w.btnSairClick();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QVERIFY(!w.isVisible());
    QCOMPARE(row(u"select concat_ws('|', ifnull(VlFrete, ''), ifnull(PesoBruto, ''), codcli, Transportador) "
                 u"from nfsaidas where numtranssaida = 120"_s)
                 + u';'
                 + row(u"select group_concat(distinct codcli) from nfsaidasitens where numtranssaida = 120"_s),
             stored);
}

// A discount larger than the products would make an invoice of less than
// nothing: "Sair" tells it naming both fields, writes nothing, and leaves
// the clerk to mend it or to leave without writing.
void TestVisualizaNotaSaida::discountAboveTheProductsIsNotWritten()
{
    TfrmEdicaoNFSaida w;
    w.show();
    w.prepare(invoice(120));
    QApplication::setActiveWindow(&w);
    auto *discount = child<QLineEdit>(&w, "edtVlDesconto");
    discount->setFocus();
    type(discount, u"30,01"_s);
    tests::dialogs().answer(Button::Ok);
    tests::dialogs().answer(Button::No);
    w.btnSairClick();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"O desconto de 30,01 em \"Vl Desconto\" é maior que o valor dos produtos em \"Vl "
                          u"Produtos\", 30,00: informe um desconto de até 30,00. Nada foi gravado."_s,
                          u"As alterações não puderam ser gravadas. Deseja sair sem gravá-las?"_s}));
    QVERIFY(w.isVisible());
    QCOMPARE(discount->text(), u"30,01"_s);
    QCOMPARE(row(u"select ifnull(VlDesconto, 0) from nfsaidas where numtranssaida = 120"_s), u"0"_s);
    type(discount, u"30"_s);
    w.btnSairClick();
    QVERIFY(!w.isVisible());
    QCOMPARE(row(u"select VlDesconto from nfsaidas where numtranssaida = 120"_s), u"30"_s);
}

namespace {

void openAtKeyboard(TfrmEdicaoNFSaida &w, qint64 key)
{
    w.prepare(invoice(key));
    w.show();
    QApplication::setActiveWindow(&w);
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

QString customers(qint64 key)
{
    return row(u"select concat(n.codcli, '/', group_concat(i.codcli)) from nfsaidas n "
               u"join nfsaidasitens i on i.numtranssaida = n.numtranssaida where n.numtranssaida = ?"_s,
               {key});
}

} // namespace

// A customer code that no customer has: "Sair" does not write it over the
// invoice's customer, says why and keeps the window, the code left to mend.
void TestVisualizaNotaSaida::customerNotRegisteredIsNotWritten()
{
    TfrmEdicaoNFSaida w;
    openAtKeyboard(w, 120);
    QCOMPARE(customers(120), u"10/10"_s);
    QTest::mouseClick(w.edtCodCli, Qt::LeftButton);
    w.edtCodCli->selectAll();
    type(w.edtCodCli, u"999"_s);
    pressTab(&w);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    tests::dialogs().answer(Button::Ok);
    tests::dialogs().answer(Button::No);
    QTest::mouseClick(w.btnSair, Qt::LeftButton);
    const QStringList told = tests::dialogs().takeTexts();
    QCOMPARE(told.value(0),
             u"O cliente de código 999 não está cadastrado. Informe o código de um cliente cadastrado."_s);
    QCOMPARE(told.size(), 2);
    QVERIFY(w.isVisible());
    QCOMPARE(customers(120), u"10/10"_s);
    QVERIFY(w.edtCodCli->hasFocus());
    w.edtCodCli->selectAll();
    type(w.edtCodCli, u"12"_s);
    QTest::mouseClick(w.btnSair, Qt::LeftButton);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(customers(120), u"12/12"_s);
}

// The customer's look-up lost its server as the code was left: Space on
// "Sair" is a press as the mouse's and Enter's are, so the look-up runs again
// first, and the header and its lines are written with the customer typed.
void TestVisualizaNotaSaida::spaceOnSairRunsTheStepThatFailed()
{
    TfrmEdicaoNFSaida w;
    openAtKeyboard(w, 120);
    QTest::mouseClick(w.edtCodCli, Qt::LeftButton);
    w.edtCodCli->selectAll();
    type(w.edtCodCli, u"11"_s);
    {
        tests::DroppedBefore drop(u"select codcli, cliente"_s, true);
        tests::dialogs().setLenient(true);
        pressTab(&w);
        QVERIFY(!drop.statement().isEmpty());
        QVERIFY(!tests::dialogs().takeTexts().isEmpty());
        tests::dialogs().setLenient(false);
    }
    w.btnSair->setFocus();
    QTest::keyClick(w.btnSair, Qt::Key_Space);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(customers(120), u"11/11"_s);
}

// The link to the server lost at any statement of "Sair" before its write
// is kept, the server back at once or still gone: the clerk is told why
// nothing was written before he is asked whether to leave without it, and
// "Não" keeps the window with his typing.
void TestVisualizaNotaSaida::leavingWithTheLinkLostSaysWhy_data()
{
    QTest::addColumn<int>("at");
    QTest::addColumn<bool>("gone");
    for (int at = 1; at <= 7; ++at) {
        QTest::addRow("instrução %d, servidor de volta", at) << at << false;
        QTest::addRow("instrução %d, servidor fora do ar", at) << at << true;
    }
}

void TestVisualizaNotaSaida::leavingWithTheLinkLostSaysWhy()
{
    QFETCH(int, at);
    QFETCH(bool, gone);
    platform::Connection &connection = tests::TestDatabase::connection();
    connection.onError = [](const QString &message) { platform::Warn(nullptr, message, platform::titles::Atencao); };
    const auto restore = qScopeGuard([&] {
        connection.onError = nullptr;
        connection.ensureOpen();
    });
    TfrmEdicaoNFSaida w;
    w.show();
    w.prepare(invoice(120));
    QApplication::setActiveWindow(&w);
    auto *carrier = child<QLineEdit>(&w, "edtTransportador");
    QTest::mouseClick(carrier, Qt::LeftButton);
    type(carrier, u"TRANSPORTES ACRE"_s);
    tests::dialogs().setLenient(true);
    {
        tests::DroppedBefore drop(tests::DroppedBefore::FromNow{}, at, gone);
        QTest::mouseClick(w.btnSair, Qt::LeftButton);
        drop.stop();
        tests::dialogs().setLenient(false);
        if (drop.statement().isEmpty() || drop.afterCommit())
            QSKIP("a perda cai depois da gravação");
    }
    const QStringList told = tests::dialogs().takeTexts();
    const qsizetype cause = told.indexOf(QRegularExpression(u".*(perdida|conectar).*não foi gravad.*|.*(perdida|conectar).*nada foi gravado.*"_s));
    const qsizetype question = told.indexOf(u"As alterações não puderam ser gravadas. Deseja sair sem gravá-las?"_s);
    QVERIFY2(cause >= 0 && question > cause, qPrintable(told.join(u" / "_s)));
    QVERIFY(w.isVisible());
    QCOMPARE(carrier->text(), u"TRANSPORTES ACRE"_s);
}

TARVELO_TEST_MAIN(TestVisualizaNotaSaida)
#include "tst_visualizanotasaida.moc"
