#include "tests/support/widgets.h"

#include "core/session/logincontext.h"
#include "fiscal/invoices/lineprofit.h"
#include "fiscal/invoices/tfrmdevfornecedor.h"
#include "platform/radiogroup.h"
#include "tests/support/refusedcommits.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using platform::Button;
using namespace Qt::StringLiterals;

// Returning goods to a supplier: the return typed into an order of its own,
// its invoice with the supplier's ICMS rate and reduction and the return CFOP,
// the physical stock with its 'SD' rows on a total return only, the fiscal
// stock always; and the profit figures of a typed line.
class TestDevFornecedor : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void lineProfit_data();
    void lineProfit();
    void returnFromNewToSave_data();
    void returnFromNewToSave();
    void refusalsAndCancel();
    void defaultPriceByKindOfCode();
    void purchaseNoteFitsItsColumn();
    void productChangedElsewhereRefusesTheLine();
    void supplierChangedBeforeSaveIsNamed_data();
    void supplierChangedBeforeSaveIsNamed();
};

namespace {

QString row(const QString &sql, const QVariantList &values = {})
{
    return tests::scalar(sql, values).toString();
}

QString stock()
{
    return row(u"select group_concat(concat(quota, '/', qtestoque) order by codprod) from cadprod"_s);
}

// Types a line: the product by its code, then the quantity and the price.
void typeLine(TfrmDevFornecedor &w, const QString &code, const QString &qt, const QString &price)
{
    w.edtCodProd->setText(code);
    w.edtCodProdExit();
    w.edtQtde->setText(qt);
    w.edtQtdeExit();
    w.edtPreco->setText(price);
    w.edtPrecoExit();
    w.btnInserir->click();
}

void typeSupplier(TfrmDevFornecedor &w, const QString &code, const QString &note)
{
    w.edtCodFornec->setText(code);
    w.edtCodFornecExit();
    w.edtNotaCompra->setText(note);
}

} // namespace

void TestDevFornecedor::init()
{
    TestCase::init();
    tests::truncate({u"nfsaidas"_s, u"nfsaidasitens"_s, u"pedido"_s, u"pedidoitens"_s, u"cadcliente"_s,
                     u"cadprod"_s, u"extratoitens"_s});
    tests::exec(u"delete from cadparametos where codempresa <> 1"_s);
    tests::exec(u"insert ignore into cadparametos (codempresa) values (1)"_s);
    tests::exec(u"update cadparametos set numnota = 1500, SeloFiscal = 700, serienf = '1', CFOPDevInterno = 5202, "
                u"CFOPDevExterno = 6202"_s);
    tests::exec(u"update cadempresa set uf = 'SP'"_s);
    tests::exec(u"insert into cadcliente (codcli, cliente, uf, fornecedor, PercICMS, reducaoicms) values "
                u"(1, 'CONSUMIDOR', 'SP', 'N', 0, 0), (20, 'FABRICA PAULISTA', 'SP', 'S', 12, 10), "
                u"(21, 'DISTRIBUIDORA RIO', 'RJ', 'S', 7, 0), (22, 'CLIENTE COMUM', 'SP', 'N', 12, 0), "
                u"(23, 'SEM ICMS', 'SP', 'S', 0, 0), (24, 'REDUCAO QUEBRADA', 'SP', 'S', 17, 3.33)"_s);
    tests::exec(u"insert into cadprod (codprod, ean13, descricao, und, punit, pcompra, prconcorrente, pcusto, "
                u"custocont, percomis, percdebpiscofins, percofins, cst, quota, qtestoque, revenda) values "
                u"(1, '7890000000017', 'PARAFUSO', 'UN', 12, 5, 10, 4, 4.5, 0, 1.65, 7.6, '00', 100, 80, 'S'), "
                u"(2, '7890000000024', 'CAIXA', 'CX', 40, 30, 35, 15, 20, 0, 0, 0, '20', 10, 10, 'S')"_s);
    CurrentUserCode = u"7"_s;
    CurrentLogin = u"MARIA"_s;
}

void TestDevFornecedor::lineProfit_data()
{
    QTest::addColumn<double>("pcusto");
    QTest::addColumn<double>("promo");
    QTest::addColumn<double>("taxes"); // every tax percentage on the promotional price
    QTest::addColumn<double>("operating");
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("qt");
    QTest::addColumn<QString>("figures");
    QTest::newRow("so_custo") << 4.0 << 10.0 << 0.0 << 0.0 << 10.0 << 2.0 << u"12|60|12|60"_s;
    // Cost 4 + 10 x 7 x 1% (each of seven taxes) = 4.7, plus 10% of 10 operating.
    QTest::newRow("impostos_e_operacao") << 4.0 << 10.0 << 1.0 << 10.0 << 10.0 << 3.0 << u"12.9|43|15.9|53"_s;
    QTest::newRow("preco_zero") << 4.0 << 10.0 << 0.0 << 0.0 << 0.0 << 1.0 << u"-4|0|-4|0"_s;
}

void TestDevFornecedor::lineProfit()
{
    QFETCH(double, pcusto);
    QFETCH(double, promo);
    QFETCH(double, taxes);
    QFETCH(double, operating);
    QFETCH(double, price);
    QFETCH(double, qt);
    QFETCH(QString, figures);
    invoicing::profit::Costs c;
    c.pcusto = pcusto;
    c.prconcorrente = promo;
    c.percdebicms = c.iss = c.percdebpiscofins = c.perinss = c.perirpj = c.percsll = c.percofins = taxes;
    c.percustoop = operating;
    const auto f = invoicing::profit::lineProfit(c, price, qt);
    auto n = [](double v) { return QString::number(std::round(v * 1000) / 1000, 'g', 10); };
    QCOMPARE(QStringList({n(f.vllucro), n(f.perlucro), n(f.vllucroreal), n(f.perlucroreal)}).join(u'|'), figures);
}

// One return per row, typed on the window and saved: the invoice's lines and
// header, what the stock and the movement log hold afterwards.
void TestDevFornecedor::returnFromNewToSave_data()
{
    QTest::addColumn<QString>("supplier");
    QTest::addColumn<int>("kind"); // 0 "Total", 1 "Parcial"
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("stockAfter");
    QTest::addColumn<QString>("rows");
    // 10 x 5,00 at 12% with a tenth off the base: base 45, ICMS 5.4.
    QTest::newRow("total_reducao") << u"20"_s << 0 << u"5202|12|45|5.4|50|1.65|0.825|50|7.6|3.8|00|4.5"_s
                                   << u"20|5202|12|45|5.4|50|50|4321|1500|700"_s << u"90/70,10/10"_s
                                   << u"1:10:SD:20"_s;
    QTest::newRow("parcial_outro_estado") << u"21"_s << 1 << u"6202|7|50|3.5|50|1.65|0.825|50|7.6|3.8|00|4.5"_s
                                          << u"21|6202|7|50|3.5|50|50|4321|1500|700"_s << u"90/80,10/10"_s
                                          << QString();
    // Base 10 x (5,00 - 3,33%) = 48,335; 17% of it is 8,21695, cut to 8,216.
    QTest::newRow("icms_truncado_quarta_casa_9")
        << u"24"_s << 0 << u"5202|17|48.335|8.216|50|1.65|0.825|50|7.6|3.8|00|4.5"_s
        << u"24|5202|17|48.335|8.216|50|50|4321|1500|700"_s << u"90/70,10/10"_s << u"1:10:SD:24"_s;
    QTest::newRow("sem_icms") << u"23"_s << 0 << u"5202|0|0|0|50|1.65|0.825|50|7.6|3.8|00|4.5"_s
                              << u"23|5202|0|0|0|50|50|4321|1500|700"_s << u"90/70,10/10"_s << u"1:10:SD:23"_s;
}

void TestDevFornecedor::returnFromNewToSave()
{
    QFETCH(QString, supplier);
    QFETCH(int, kind);
    QFETCH(QString, line);
    QFETCH(QString, header);
    QFETCH(QString, stockAfter);
    QFETCH(QString, rows);
    TfrmDevFornecedor w;
    QCOMPARE(enabledButtons(&w, {u"btnNovo"_s, u"btnSalvar"_s, u"btnCancelar"_s, u"btnSair"_s}),
             (QStringList{u"btnNovo"_s, u"btnSair"_s}));
    {
        // The return's order is made once even when the server refuses its first commit.
        const tests::RefusedCommits refused(1);
        w.btnNovo->click();
        QCOMPARE(refused.refused(), 1);
    }
    const qint64 numped = w.numped();
    QCOMPARE(row(u"select count(*) from pedido"_s), u"1"_s);
    // Billed ('S') from "Novo", dated billed only by the invoice's build, so that no report of billed
    // orders counts one still being typed.
    QCOMPARE(row(u"select concat_ws('|', codcli, dtpedido, ifnull(dtfatura, '-'), faturado, devolucao, codusur) "
                 u"from pedido where numped = ?"_s,
                 {numped}),
             u"1|2026-03-16|-|S|S|7"_s);
    QCOMPARE(w.lblPedido->text(), u"Pedido: \r"_s + QString::number(numped));
    w.rgTipoDevolucao->setItemIndex(kind);
    typeSupplier(w, supplier, u"4321"_s);
    typeLine(w, u"1"_s, u"10"_s, u"5,00"_s);
    QVERIFY(!w.edtCodFornec->isEnabled());
    QVERIFY(!w.rgTipoDevolucao->isEnabled());
    QCOMPARE(gridRows(w.grdItens), QStringList{u"1|PARAFUSO|10,000|12,00|5,00|50,00"_s});
    QCOMPARE(w.lblTotal->text(), u"50,00"_s);
    QCOMPARE(row(u"select concat_ws('|', codcli, punit, qt, vldesc, vlliq, pcusto, ptabela, vllucro, perlucro) "
                 u"from pedidoitens where numped = ?"_s,
                 {numped}),
             supplier + u"|5|10|7|50|4|12|0.75|1.5"_s);
    // The line's profit is that of its ten units: the order's cost of sale
    // is 10 x 5,00 less 0,75, as on the sales orders (not 10 x (5,00 - 0,75),
    // which would count the profit ten times).
    QCOMPARE(row(u"select concat_ws('|', vltotal, vlpcustovenda, perlucro, vlpcustovendareal, perlucroreal) "
                 u"from pedido where numped = ?"_s,
                 {numped}),
             u"50|49.25|1.5|49.25|1.5"_s);
    QCOMPARE(row(u"select concat(dtultvenda, '|', (select dtultvisita from cadcliente where codcli = ?)) "
                 u"from cadprod where codprod = 1"_s,
                 {supplier}),
             u"2026-03-16|2026-03-16"_s);

    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    const QList<tests::RecordedDialog> asked = tests::dialogs().take();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[0].title, u"Pegunta"_s);
    QCOMPARE(asked[0].buttons, platform::Buttons(Button::Yes | Button::No));
    QCOMPARE(asked[1].text, u"Nota fiscal: \r\r1500\r\rGerada com sucesso!!!"_s);
    QCOMPARE(row(u"select concat_ws('|', cfop, aliqicms, bsicms, vlicms, vltotalnf, AliqPIS, VlPIS, VlBaseCofins, "
                 u"AliqCofins, VlCofins, CST, CustoContabil) from nfsaidasitens"_s),
             line);
    QCOMPARE(row(u"select concat_ws('|', h.codcli, h.cfop, h.pericms, h.baseicms, h.vlicms, h.vlprod, h.vlnota, "
                 u"h.numnotacompra, h.numnota, h.SeloFiscal) from nfsaidas h "
                 u"join nfsaidasitens i on i.numtranssaida = h.numtranssaida and i.numnota = h.numnota"_s),
             header);
    QCOMPARE(row(u"select concat_ws('|', codcli, notacompra, numnota, emissaonf, dtfatura) from pedido "
                 u"where numped = ?"_s,
                 {numped}),
             supplier + u"|4321|1500|2026-03-16|2026-03-16"_s);
    QCOMPARE(stock(), stockAfter);
    QCOMPARE(row(u"select ifnull(group_concat(concat_ws(':', codprod, qt, tipo, codcli, numped = ?)), '') "
                 u"from extratoitens"_s,
                 {numped}),
             rows.isEmpty() ? QString() : rows + u":1"_s);
    QCOMPARE(row(u"select concat(numnota, '/', SeloFiscal) from cadparametos"_s), u"1501/701"_s);
    QCOMPARE(enabledButtons(&w, {u"btnNovo"_s, u"btnSalvar"_s, u"btnCancelar"_s, u"btnSair"_s}),
             (QStringList{u"btnNovo"_s, u"btnSair"_s}));
}

void TestDevFornecedor::refusalsAndCancel()
{
    tests::exec(u"update cadparametos set CFOPDevExterno = '62'"_s);
    tests::dialogs().setLenient(true);
    TfrmDevFornecedor w;
    w.btnNovo->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmDevFornecedor::kCfopDevolucao});
    QCOMPARE(row(u"select count(*) from pedido"_s), u"0"_s);
    tests::exec(u"update cadparametos set CFOPDevExterno = '6202'"_s);
    // An order the server refuses at every run: the window stays idle.
    {
        const tests::RefusedCommits refused(platform::kConflictRuns);
        w.btnNovo->click();
    }
    QCOMPARE(tests::dialogs().takeTexts().size(), 1);
    QCOMPARE(enabledButtons(&w, {u"btnNovo"_s, u"btnSalvar"_s, u"btnCancelar"_s, u"btnSair"_s}),
             (QStringList{u"btnNovo"_s, u"btnSair"_s}));
    QCOMPARE(row(u"select count(*) from pedido"_s), u"0"_s);
    w.btnNovo->click();
    const qint64 numped = w.numped();

    // A customer that is no supplier is not taken; the search is not wanted.
    tests::dialogs().answer(Button::No);
    typeSupplier(w, u"22"_s, u"0"_s);
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmDevFornecedor::kFornecedorNaoEncontrado});
    w.edtCodProd->setText(u"1"_s);
    w.edtCodProdExit();
    w.btnInserir->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmDevFornecedor::kSemFornecedor});
    typeSupplier(w, u"20"_s, u"0"_s);
    w.btnInserir->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmDevFornecedor::kSemNotaCompra});
    tests::exec(u"update cadcliente set uf = 'S' where codcli = 20"_s);
    typeSupplier(w, u"20"_s, u"99"_s);
    w.btnInserir->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmDevFornecedor::kSemUf});
    QCOMPARE(row(u"select count(*) from pedidoitens"_s), u"0"_s);

    // Cancel drops the order and its lines.
    tests::exec(u"update cadcliente set uf = 'SP' where codcli = 20"_s);
    typeSupplier(w, u"20"_s, u"99"_s);
    w.btnInserir->click();
    QCOMPARE(row(u"select count(*) from pedidoitens where numped = ?"_s, {numped}), u"1"_s);
    tests::dialogs().answer(Button::Yes);
    w.btnCancelar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{TfrmDevFornecedor::kCancelar});
    QCOMPARE(row(u"select concat((select count(*) from pedido), '|', (select count(*) from pedidoitens))"_s),
             u"0|0"_s);
    QCOMPARE(stock(), u"100/80,10/10"_s);
    // The line's stamps go with it: the product never sold, the supplier
    // never visited.
    QCOMPARE(row(u"select concat(ifnull((select dtultvenda from cadprod where codprod = 1), '-'), '|', "
                 u"ifnull((select dtultvisita from cadcliente where codcli = 20), '-'))"_s),
             u"-|-"_s);

    // Saving without lines, answered Yes, deletes the order and writes no invoice.
    w.btnNovo->click();
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Yes);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), (QStringList{TfrmDevFornecedor::kSalvar, TfrmDevFornecedor::kSemItens}));
    QCOMPARE(row(u"select concat((select count(*) from pedido), '|', (select count(*) from nfsaidas))"_s), u"0|0"_s);
}

// The supplier's invoice number takes no more digits than an invoice number
// has and the order's column holds: an eleventh typed is not taken, and the
// return is saved with what the field shows.
void TestDevFornecedor::purchaseNoteFitsItsColumn()
{
    TfrmDevFornecedor w;
    w.btnNovo->click();
    typeSupplier(w, u"20"_s, QString());
    w.edtNotaCompra->setFocus();
    type(w.edtNotaCompra, u"12345678901"_s);
    QCOMPARE(w.edtNotaCompra->text(), u"123456789"_s);
    typeLine(w, u"1"_s, u"1"_s, u"5,00"_s);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts().value(1), u"Nota fiscal: \r\r1500\r\rGerada com sucesso!!!"_s);
    QCOMPARE(row(u"select concat(p.notacompra, '|', n.numnotacompra) from pedido p join nfsaidas n on n.numped = p.numped"_s),
             u"123456789|123456789"_s);
}

void TestDevFornecedor::defaultPriceByKindOfCode()
{
    TfrmDevFornecedor w;
    w.btnNovo->click();
    w.edtCodProd->setText(u"2"_s);
    w.edtCodProdExit();
    QCOMPARE(w.edtPreco->text(), u"30,00"_s);
    QCOMPARE(w.edtQtde->text(), u"1"_s);
    w.rgTipoPesquisa->setItemIndex(1);
    w.rgTipoPesquisaClick();
    QCOMPARE(w.lblPrompt->text(), u"Digite o cógido\rEAN 13 do produto:"_s);
    w.edtCodProd->setText(u"7890000000024"_s);
    w.edtCodProdExit();
    QCOMPARE(w.edtPreco->text(), u"40,00"_s);
    QCOMPARE(w.lblDescricao->text(), u"CAIXA"_s);
}

// The line takes the product's table price and cost: another workstation's
// change of them between the lookup and "Inserir" is not booked as a
// discount the clerk never saw; the line is refused naming the price, and
// added once the window shows the product as it now is.
void TestDevFornecedor::productChangedElsewhereRefusesTheLine()
{
    tests::dialogs().setLenient(true);
    TfrmDevFornecedor w;
    w.btnNovo->click();
    tests::dialogs().take();
    typeSupplier(w, u"20"_s, u"99"_s);
    w.edtCodProd->setText(u"1"_s);
    w.edtCodProdExit();
    w.edtQtde->setText(u"2"_s);
    w.edtQtdeExit();
    w.edtPreco->setText(u"11"_s);
    w.edtPrecoExit();
    tests::dialogs().take();
    tests::OtherWorkstation other([](platform::Connection &connection, tests::OtherWorkstation &) {
        (void)connection.execute(u"update cadprod set punit = 13 where codprod = 1"_s, {});
    });
    QCOMPARE(other.finish(), QString());
    w.btnInserir->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"O preço do produto mudou em outra estação (12,00 na tela, 13,00 agora); nada foi gravado."_s});
    QCOMPARE(row(u"select count(*) from pedidoitens"_s), u"0"_s);
    w.btnInserir->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList());
    QCOMPARE(row(u"select concat(ptabela, '|', punit, '|', qt) from pedidoitens"_s), u"13|11|2"_s);
}

// The supplier is read again under lock at the Save: one deleted, no longer
// a supplier or left without a state at another workstation after the first
// line is named, and no invoice, number or stock is taken; the return stays
// typed to be saved once the register is mended.
void TestDevFornecedor::supplierChangedBeforeSaveIsNamed_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("undo");
    QTest::addColumn<QString>("refusal");
    const QString gone = u"O fornecedor 21 não está mais cadastrado como fornecedor; nada foi gravado."_s;
    QTest::newRow("excluido") << u"delete from cadcliente where codcli = 21"_s
                              << u"insert into cadcliente (codcli, cliente, uf, fornecedor, PercICMS, reducaoicms) "
                                 u"values (21, 'DISTRIBUIDORA RIO', 'RJ', 'S', 7, 0)"_s
                              << gone;
    QTest::newRow("nao_fornecedor") << u"update cadcliente set fornecedor = 'N' where codcli = 21"_s
                                    << u"update cadcliente set fornecedor = 'S' where codcli = 21"_s << gone;
    QTest::newRow("uf_vazia") << u"update cadcliente set uf = '' where codcli = 21"_s
                              << u"update cadcliente set uf = 'RJ' where codcli = 21"_s
                              << u"O fornecedor 21 não tem o código da UF informada em seu cadastro; nada foi gravado."_s;
}

void TestDevFornecedor::supplierChangedBeforeSaveIsNamed()
{
    QFETCH(QString, change);
    QFETCH(QString, undo);
    QFETCH(QString, refusal);
    TfrmDevFornecedor w;
    w.btnNovo->click();
    typeSupplier(w, u"21"_s, u"4321"_s);
    typeLine(w, u"1"_s, u"10"_s, u"5,00"_s);
    // The schema keeps a supplier the typed lines name from deletion; one
    // deleted all the same (a database from before that guard) is still
    // told at the Save.
    if (change.startsWith(u"delete from cadcliente"_s))
        tests::beforeTheDeleteGuard(u"cadcliente"_s, [&] { tests::exec(change); });
    else
        tests::exec(change);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), (QStringList{TfrmDevFornecedor::kSalvar, refusal}));
    QCOMPARE(row(u"select concat((select count(*) from nfsaidas), '|', (select count(*) from nfsaidasitens), '|', "
                 u"numnota, '|', SeloFiscal) from cadparametos"_s),
             u"0|0|1500|700"_s);
    QCOMPARE(stock(), u"100/80,10/10"_s);
    QVERIFY(w.btnSalvar->isEnabled());
    tests::exec(undo);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts().value(1), u"Nota fiscal: \r\r1500\r\rGerada com sucesso!!!"_s);
    QCOMPARE(row(u"select concat(codcli, '|', cfop) from nfsaidas"_s), u"21|6202"_s);
}

TARVELO_TEST_MAIN(TestDevFornecedor)
#include "tst_devfornecedor.moc"
