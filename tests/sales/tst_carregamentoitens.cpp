#include "tests/support/paper.h"
#include "tests/support/widgets.h"

#include "app/logincontext.h"
#include "app/tfrmpincipal.h"
#include "core/finance/paidtoemployee.h"
#include "platform/numbers/conversionerror.h"
#include "platform/dateedit.h"
#include "platform/print/printdata.h"
#include "sales/loads/loadprints.h"
#include "sales/loads/loadsearches.h"
#include "sales/loads/tfrmlanccontapagarlote.h"
#include "sales/loads/tfrmlancprodcarregamento.h"
#include "sales/loads/tfrmreldevolucao.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

using platform::Button;
using namespace Qt::StringLiterals;

namespace {

// Load 7 "SERTAO NORTE" of employee 3 (CAPITAO). Products: 1 ANEL (12,90),
// 2 BRINCO, 3 CORRENTE, 4 PULSEIRA (a raw material), 5 TIARA (not for resale).
void seed()
{
    tests::truncate({u"cadlote"_s, u"loteitens"_s, u"pedido"_s, u"pedidoitens"_s, u"cadfunc"_s,
                     u"cadprod"_s, u"contaspagar"_s, u"cadparametos"_s, u"cadcontagerencial"_s,
                     u"extratoitens"_s});
    CurrentLogin = u"MARIA"_s;
    CurrentUserCode = u"4"_s;
    CurrentCashAccount = u"2"_s;
    CodLoteAtual = u"7"_s;
    NomeLoteAtual = u"SERTAO NORTE"_s;
    CodFuncLoteAtual = u"3"_s;
    tests::exec(u"insert into cadfunc (codfunc, nome, Apelido, cpf) values "
                u"(3, 'ANTONIO CARLOS', 'CAPITAO', '123.456.789-00')"_s);
    tests::exec(u"insert into cadlote (codlote, lote, datalote, CodFunc, codos) values "
                u"(7, 'SERTAO NORTE', '2026-03-10', 3, 0), (8, 'LITORAL', '2026-03-10', null, 0)"_s);
    tests::exec(u"insert into cadprod (codprod, descricao, punit, qtestoque, revenda, materiaprima) values "
                u"(1, 'ANEL', 12.9, 5, 'S', 'N'), (2, 'BRINCO', 8, 9, 'S', 'N'), "
                u"(3, 'CORRENTE', 30, 2, 'S', 'N'), (4, 'PULSEIRA', 5, 0, 'S', 'S'), "
                u"(5, 'TIARA', 7, 0, 'N', 'N')"_s);
    tests::exec(u"insert into cadparametos (codempresa, ContaDespesaViagem, ContaDespesaValeViagem, "
                u"moedadinheiro) values (1, 30, 31, '5')"_s);
    tests::exec(u"insert into cadcontagerencial (codconta, descricao, despesa) values "
                u"(12, 'COMBUSTIVEL', 'S'), (30, 'DESPESAS DE VIAGEM', 'S'), (31, 'VALES DE VIAGEM', 'S')"_s);
    tests::registered(tests::Register::CashBox, {1, 2});
}

QString lines()
{
    return tests::scalar(u"select group_concat(concat_ws(':', CodLote, CodProd, Qtde, Preco, Data, Hora, "
                         u"CodUsuario, Usuario) order by CodItem separator ' ') from loteitens"_s)
        .toString();
}

void leave(QLineEdit *field, QWidget *next, const QString &text)
{
    field->setFocus();
    type(field, text);
    next->setFocus();
}

} // namespace

class tst_CarregamentoItens : public tests::TestCase
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void loadsGoodsOncePerLoad();
    void refusesWhatIsNoLoading_data();
    void refusesWhatIsNoLoading();
    void changesAndDeletesLines();
    void lineChangedAtAnotherDesk_data();
    void lineChangedAtAnotherDesk();
    void searchesProductsForResale();
    void printsTheLoadSheet();
    void returnListSetsSoldAgainstLoaded();
    void printsTheReturnList();
    void loadSheetAndReturnListAtFullWidth();
    void booksTripExpensesAndVouchers();
    void refusesTripPaymentsWithoutAccountOrLoad();
    void voucherHistoryKeepsToItsColumn();
    void refusesAnAccountThatIsNone_data();
    void refusesAnAccountThatIsNone();
    void refusesTripMoneyThatNamesNothing_data();
    void refusesTripMoneyThatNamesNothing();
    void leavingEndsTheCurrentLoad();
    void sairIsAWayOutOfATypedCode();
};

void tst_CarregamentoItens::init()
{
    TestCase::init();
    seed();
}

void tst_CarregamentoItens::loadsGoodsOncePerLoad()
{
    TfrmLancProdCarregamento w;
    w.show();
    QApplication::setActiveWindow(&w);
    QCOMPARE(w.lblLote->text(), u"SERTAO NORTE"_s);
    QCOMPARE(w.lblVendedor->text(), u"ANTONIO CARLOS"_s);
    QVERIFY(!w.btnInserir->isEnabled());
    leave(w.edtCodProd, w.edtQtde, u"1"_s);
    QVERIFY(w.btnInserir->isEnabled());
    QCOMPARE(w.lblDescricao->text(), u"ANEL"_s);
    QCOMPARE(w.edtValor->text(), u"12,90"_s);
    type(w.edtQtde, u"2,5"_s);
    type(w.edtValor, u"12,50"_s);
    w.btnInserir->click();
    QCOMPARE(lines(), u"7:1:2.500:12.50:2026-03-16:10:30:00:4:MARIA"_s);
    QCOMPARE(gridRows(w.grdItens),
             QStringList{u"1|ANEL|2,5|12,50|31,25|16/03/2026|10:30:00|4|MARIA"_s});
    QCOMPARE(w.lblQuantidade->text(), u"Quantidade: 01"_s);
    QCOMPARE(w.lblTotal->text(), u"Total: 31,25"_s);
    // The fields keep what was typed.
    QCOMPARE(w.edtQtde->text(), u"2,5"_s);

    // A second line of the product is refused; it may go on another load.
    tests::dialogs().answer(Button::Ok);
    w.btnInserir->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Este item já está inserido no carregamento."_s});
    QCOMPARE(tests::scalar(u"select count(*) from loteitens"_s).toInt(), 1);
    CodLoteAtual = u"8"_s;
    TfrmLancProdCarregamento other;
    other.show();
    QApplication::setActiveWindow(&other);
    leave(other.edtCodProd, other.edtQtde, u"1"_s);
    other.edtQtde->setText(u"1"_s);
    other.btnInserir->click();
    QCOMPARE(tests::scalar(u"select group_concat(CodLote order by CodItem) from loteitens"_s).toString(),
             u"7,8"_s);
    // Loading moves no stock.
    QCOMPARE(tests::scalar(u"select qtestoque from cadprod where codprod = 1"_s).toInt(), 5);
    QCOMPARE(tests::scalar(u"select count(*) from extratoitens"_s).toInt(), 0);
}

void tst_CarregamentoItens::refusesWhatIsNoLoading_data()
{
    QTest::addColumn<QString>("qtde");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("message");
    QTest::newRow("sem preço") << u"1"_s << QString() << u"Não está informado o valor unitário."_s;
    QTest::newRow("preço zero") << u"1"_s << u"0,00"_s << u"Não está informado um valor maior que zero."_s;
    QTest::newRow("preço negativo") << u"1"_s << u"-3,00"_s
                                    << u"'-3,00' não é um valor válido: o valor não pode ser negativo."_s;
    QTest::newRow("sem quantidade") << QString() << u"5,00"_s
                                    << u"Não está informada a quantidade para este produto."_s;
    QTest::newRow("quantidade zero") << u"0"_s << u"5,00"_s
                                     << u"Não está informada uma quantidade maior que zero."_s;
    QTest::newRow("quantidade negativa") << u"-2"_s << u"5,00"_s
                                         << u"Não está informada uma quantidade maior que zero."_s;
    QTest::newRow("quantidade além da coluna") << u"1e308"_s << u"5,00"_s
                                               << u"'1e308' não é um valor numérico válido"_s;
    QTest::newRow("quantidade com casas demais")
        << u"1,23456"_s << u"5,00"_s
        << u"'1,23456' não é um valor válido: informe o valor com até três casas decimais."_s;
    QTest::newRow("fração de centavo") << u"1"_s << u"5,005"_s
                                       << u"'5,005' não é um valor válido: informe o valor com até duas casas "
                                          u"decimais."_s;
}

void tst_CarregamentoItens::refusesWhatIsNoLoading()
{
    QFETCH(QString, qtde);
    QFETCH(QString, valor);
    QFETCH(QString, message);
    TfrmLancProdCarregamento w;
    w.show();
    QApplication::setActiveWindow(&w);
    leave(w.edtCodProd, w.grdItens, u"2"_s);
    w.edtQtde->setText(qtde);
    w.edtValor->setText(valor);
    tests::dialogs().answer(Button::Ok);
    w.btnInserir->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{message});
    QCOMPARE(tests::scalar(u"select count(*) from loteitens"_s).toInt(), 0);
    QCOMPARE(w.edtValor->text(), valor);

    // Without a current load nothing is shown nor loaded.
    CodLoteAtual = u"0"_s;
    TfrmLancProdCarregamento none;
    none.show();
    QApplication::setActiveWindow(&none);
    QCOMPARE(none.lblLote->text(), QString());
    leave(none.edtCodProd, none.edtQtde, u"2"_s);
    tests::dialogs().answer(Button::Ok);
    none.btnInserir->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"É necessário selecionar um lote para que o processo seja feito."_s});
    QCOMPARE(tests::scalar(u"select count(*) from loteitens"_s).toInt(), 0);
}

void tst_CarregamentoItens::changesAndDeletesLines()
{
    tests::exec(u"insert into loteitens (CodItem, CodLote, CodProd, Qtde, Preco) values "
                u"(1, 7, 1, 2, 10), (2, 7, 2, 1, 8)"_s);
    TfrmLancProdCarregamento w;
    QVERIFY(w.qryItens->Locate(u"CodItem"_s, 2));
    tests::dialogs().answerInput(u"3,5"_s);
    w.AlterarQuantidade1->trigger();
    tests::dialogs().answerInput(u"0"_s);
    w.AlterarQuantidade1->trigger();
    tests::dialogs().answerInput(u"1e308"_s);
    tests::dialogs().answer(Button::Ok);
    w.AlterarQuantidade1->trigger();
    tests::dialogs().answerInput(u"-2"_s);
    tests::dialogs().answer(Button::Ok);
    w.AlterarQuantidade1->trigger();
    tests::dialogs().answerInput(QString());
    w.AlterarPreco1->trigger();
    tests::dialogs().answerInput(u"9,75"_s);
    w.AlterarPreco1->trigger();
    const auto inputs = tests::dialogs().take();
    QCOMPARE(inputs.first().title, u"Alterar quantidade"_s);
    QCOMPARE(inputs.first().text, u"Digite a nova quantidade para este item"_s);
    QCOMPARE(inputs.last().title, u"Alterar preço unitário"_s);
    QCOMPARE(inputs.last().text, u"Digite o Preço deste produto"_s);
    // A quantity past what the load keeps, or one below zero (goods loaded
    // out of nothing), is refused and changes nothing.
    QCOMPARE(inputs.at(3).text, u"'1e308' não é um valor numérico válido"_s);
    QCOMPARE(inputs.at(5).text, u"Não está informada uma quantidade maior que zero."_s);
    QCOMPARE(lines(), u"7:1:2.000:10.00 7:2:3.500:9.75"_s);
    QCOMPARE(w.qryItens->FieldByName(u"CodItem"_s).AsInteger(), 2);

    tests::dialogs().answer(Button::No);
    w.ExcluirItem1->trigger();
    tests::dialogs().answer(Button::Yes);
    w.ExcluirItem1->trigger();
    QCOMPARE(tests::dialogs().takeTexts(), (QStringList{u"Deseja excluir este item?"_s, u"Deseja excluir este item?"_s}));
    QCOMPARE(lines(), u"7:1:2.000:10.00"_s);
    QCOMPARE(w.lblTotal->text(), u"Total: 20,00"_s);
}

void tst_CarregamentoItens::lineChangedAtAnotherDesk_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("excluir") << u"excluir"_s;
    QTest::newRow("alterar quantidade") << u"quantidade"_s;
    QTest::newRow("alterar preço") << u"preco"_s;
}

// Each action of the grid's menu acts on the line as the grid showed it:
// another workstation raised its quantity meanwhile, so nothing is written,
// the clerk is told which figure changed and the grid shows it as it now is.
void tst_CarregamentoItens::lineChangedAtAnotherDesk()
{
    QFETCH(QString, action);
    tests::exec(u"insert into loteitens (CodItem, CodLote, CodProd, Qtde, Preco) values "
                u"(1, 7, 1, 2, 10), (2, 7, 2, 1, 8)"_s);
    TfrmLancProdCarregamento w;
    QVERIFY(w.qryItens->Locate(u"CodItem"_s, 2));
    tests::SecondDesk desk;
    desk.act([] { tests::exec(u"update loteitens set Qtde = 4 where CodItem = 2"_s); });
    if (action == u"excluir") {
        tests::dialogs().answer(Button::Yes);
        tests::dialogs().answer(Button::Ok);
        w.ExcluirItem1->trigger();
    } else if (action == u"quantidade") {
        tests::dialogs().answerInput(u"3"_s);
        tests::dialogs().answer(Button::Ok);
        w.AlterarQuantidade1->trigger();
    } else {
        tests::dialogs().answerInput(u"9,75"_s);
        tests::dialogs().answer(Button::Ok);
        w.AlterarPreco1->trigger();
    }
    const QStringList told = tests::dialogs().takeTexts();
    QVERIFY2(!told.isEmpty() && told.last().startsWith(u"A quantidade do item mudou em outra estação (1"_s) &&
                 told.last().endsWith(u"; nada foi gravado."_s),
             qPrintable(told.join(u" / "_s)));
    QCOMPARE(lines().section(u' ', 1).section(u':', 0, 3), u"7:2:4.000:8.00"_s);
    QCOMPARE(w.qryItens->FieldByName(u"CodItem"_s).AsInteger(), 2);
    QCOMPARE(w.qryItens->FieldByName(u"Qtde"_s).AsFloat(), 4.0);
}

void tst_CarregamentoItens::searchesProductsForResale()
{
    TfrmLancProdCarregamento w;
    w.show();
    QApplication::setActiveWindow(&w);
    QStringList listed;
    tests::dialogs().onModal(u"TfrmProcProd2"_s, [&](QDialog *d) {
        auto *search = static_cast<TfrmProcProd2 *>(d);
        listed << gridRows(search->DBGrid1).join(u',');
        type(search->searchEdit, u"p"_s);
        listed << gridRows(search->DBGrid1).join(u',');
        type(search->searchEdit, u"c"_s);
        QTest::keyClick(search->DBGrid1, Qt::Key_Return);
        return 1;
    });
    leave(w.edtCodProd, w.edtQtde, u"99"_s);
    // Every resale product at first; raw materials drop out once typed.
    QCOMPARE(listed, (QStringList{u"1|ANEL,2|BRINCO,3|CORRENTE,4|PULSEIRA"_s, QString()}));
    QCOMPARE(w.edtCodProd->text(), u"3"_s);
    QCOMPARE(w.lblDescricao->text(), u"CORRENTE"_s);
    QVERIFY(w.btnInserir->isEnabled());
}

void tst_CarregamentoItens::printsTheLoadSheet()
{
    tests::exec(u"insert into loteitens (CodLote, CodProd, Qtde, Preco) values "
                u"(7, 2, 1.5, 8), (7, 1, 2, 12.9)"_s);
    TfrmLancProdCarregamento w;
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    // "Volumes" is 3,5 rounded; the signature five lines under the totals.
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  8+9..87+1        8  Relacao de Itens por Carregamento\n"
        u"01  89+2..96       128  Pagina 1 de 1\n"
        u"02  33+5..62+5      33  Carregamento: 7 - SERTAO NORTE\n"
        u"02  77+8..96       128  Impresso em: 16/03/2026 10:30:00\n"
        u"03  85+6..96       128  Impresso por: MARIA\n"
        u"04  1..4+2          64  Codigo\n"
        u"04  10..15+3        64  Descricao\n"
        u"04  70..71+8        64  Qtde\n"
        u"04  80..82+5        64  Preco\n"
        u"04  90..94+6        64  SubTotal\n"
        u"05  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"06  1..0+7          64  1\n"
        u"06  10..11+8        64  ANEL\n"
        u"06  70+3..70        64  2\n"
        u"06  82+8..85+3      64  12,90\n"
        u"06  92+8..95+3      64  25,80\n"
        u"07  1..0+7          64  2\n"
        u"07  10..13+2        64  BRINCO\n"
        u"07  68+9..70        64  1,5\n"
        u"07  83+5..85+3      64  8,00\n"
        u"07  92+8..95+3      64  12,00\n"
        u"08  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"09  1..7            64  Quantidade\n"
        u"09  20..20+4        64  02\n"
        u"09  30..33+9        64  Volumes\n"
        u"09  40..40+4        64  04\n"
        u"09  80..82+5        64  Total\n"
        u"09  92+8..95+3      64  37,80\n"
        u"14  1..51           32  ___________________________________________________\n"
        u"15  1..18+9         64  Responsavel: ANTONIO CARLOS\n"
        u"16  1..13+3         64  CPF: 123.456.789-00\n"));
}

void tst_CarregamentoItens::returnListSetsSoldAgainstLoaded()
{
    // ANEL loaded 10, sold 4 and 3; BRINCO loaded and not sold; CORRENTE sold
    // beyond what was loaded; PULSEIRA sold and never loaded; order 902 of
    // another load.
    tests::exec(u"insert into loteitens (CodLote, CodProd, Qtde, Preco) values "
                u"(7, 1, 10, 12.5), (7, 2, 4, 8), (7, 3, 1, 30), (8, 1, 50, 1)"_s);
    tests::exec(u"insert into pedido (numped, lote, dtfatura, Estatistica) values (900, 7, null, 'S'), "
                u"(901, 7, '2026-03-15', 'S'), (902, 8, null, 'S')"_s);
    tests::exec(u"insert into pedidoitens (numped, codprod, qt) values "
                u"(900, 1, 4), (901, 1, 3), (900, 3, 2), (901, 4, 1), (902, 2, 4)"_s);
    TfrmRelDevolucao w;
    QCOMPARE(w.lblLote->text(), u"SERTAO NORTE"_s);
    QCOMPARE(w.lblVendedor->text(), u"ANTONIO CARLOS"_s);
    QCOMPARE(gridRows(w.DBGrid1), (QStringList{u"1|ANEL|7|10|3|12,50|37,50"_s, u"2|BRINCO|0|4|4|8,00|32,00"_s,
                                               u"3|CORRENTE|2|1|-1|30,00|-30,00"_s}));
    QCOMPARE((QStringList{w.lblQuantidade->text(), w.lblVolumes->text(), w.lblTotal->text()}),
             (QStringList{u"Quantidade: 03"_s, u"Volumes: 06"_s, u"Total: 39,50"_s}));

    CodLoteAtual = u"0"_s;
    TfrmRelDevolucao none;
    QCOMPARE(gridRows(none.DBGrid1), QStringList{});
}

void tst_CarregamentoItens::printsTheReturnList()
{
    tests::exec(u"insert into loteitens (CodLote, CodProd, Qtde, Preco) values (7, 1, 10, 12.5), (7, 2, 4, 8)"_s);
    tests::exec(u"insert into pedido (numped, lote, Estatistica) values (900, 7, 'S')"_s);
    tests::exec(u"insert into pedidoitens (numped, codprod, qt) values (900, 1, 7)"_s);
    TfrmRelDevolucao w;
    const QString paper = tests::previewedPaper([&] { w.btnImprimir->click(); });
    QCOMPARE(paper, QString::fromUtf16(
        u"== página 1 de 1 ==\n"
        u"01  26+3..69+7      17  Relacao de Devolucao por Carregamento\n"
        u"01  89+2..96       128  Pagina 1 de 1\n"
        u"02  33+5..62+5      33  Carregamento: 7 - SERTAO NORTE\n"
        u"02  77+8..96       128  Impresso em: 16/03/2026 10:30:00\n"
        u"03  85+6..96       128  Impresso por: MARIA\n"
        u"04  1..4+2          64  Codigo\n"
        u"04  15..20+3        64  Descricao\n"
        u"04  45..51          64  Qt Vendido\n"
        u"04  55..62+4        64  Qt Carregado\n"
        u"04  65..72+4        64  Qt Devolucao\n"
        u"04  75..77+5        64  Preco\n"
        u"04  90..95+3        64  Sub-Total\n"
        u"05  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"06  1..0+7          64  1\n"
        u"06  10..11+8        64  ANEL\n"
        u"06  45..44+7        64  7\n"
        u"06  55..55+4        64  10\n"
        u"06  65..64+7        64  3\n"
        u"06  77+8..80+3      64  12,50\n"
        u"06  92+8..95+3      64  37,50\n"
        u"07  1..0+7          64  2\n"
        u"07  10..13+2        64  BRINCO\n"
        u"07  45..44+7        64  0\n"
        u"07  55..54+7        64  4\n"
        u"07  65..64+7        64  4\n"
        u"07  78+5..80+3      64  8,00\n"
        u"07  92+8..95+3      64  32,00\n"
        u"08  1..95           32  -----------------------------------------------------------------------------------------------\n"
        u"09  1..9+8          65  Quantidade: 02\n"
        u"09  40..46+7        65  Volumes: 07\n"
        u"09  80..83+2        65  Total:\n"
        u"09  92+8..95+3      65  69,50\n"));
}

// Descriptions of their column's full width and figures of millions: the
// description stops short of the quantity, every figure whole; the last
// column's within the page's 96 columns, smaller and without its dots.
void tst_CarregamentoItens::loadSheetAndReturnListAtFullWidth()
{
    const QString description = u"ANEL SOLITARIO OURO 18K COM ZIRCONIA CRAVACAO GARRA TAMANHO 18 "_s.leftJustified(100, u'X');
    const platform::TableRows lines({u"CodProd"_s, u"descricao"_s, u"Qtde"_s, u"Preco"_s, u"SubTotal"_s},
                                    {{123456, description, 12345, 9999999.99, 9999999.99}});
    QString paper = tests::previewedPaper([&] { // fails on a text over another
        loads::printLoadSheet(nullptr, lines, {.codlote = u"1"_s, .lote = u"LOTE"_s}, {});
    });
    QVERIFY2(tests::printedLines(paper).contains(u"123456|"_s + description.left(75) + u"|12345|9.999.999,99|9999999,99"_s),
             qPrintable(paper));
    const platform::TableRows returns({u"codprod"_s, u"descricao"_s, u"qt_vendido"_s, u"qt_carregado"_s,
                                       u"qt_devolucao"_s, u"Preco"_s, u"vl_devolucao"_s},
                                      {{123456, description, 12345, 23456, 11111, 9999999.99, 9999999.99}});
    paper = tests::previewedPaper([&] { loads::printReturnList(nullptr, returns, {.codlote = u"1"_s, .lote = u"LOTE"_s}); });
    QVERIFY2(tests::printedLines(paper).contains(u"123456|"_s + description.left(40) + u"|12345|23456|11111|9.999.999,99|9999999,99"_s),
             qPrintable(paper));
    // The total of millions stays within the page's 96 columns as the row's
    // does: smaller and without its dots, like the row's value above it.
    QVERIFY2(paper.count(QRegularExpression(u"  9999999,99\\n"_s)) == 2, qPrintable(paper));
}

void tst_CarregamentoItens::booksTripExpensesAndVouchers()
{
    TfrmLancContaPagarLote expense;
    QCOMPARE(expense.windowTitle(), u"Lançamento  de Despesas de Viagem"_s);
    QCOMPARE(expense.edtCodConta->text(), u"30"_s);
    QCOMPARE(expense.lblConta->text(), u"DESPESAS DE VIAGEM"_s);
    QCOMPARE(expense.edtData->typed(), u"16/03/2026"_s);
    QVERIFY(!expense.tsLancamento->isEnabled());
    expense.btnNovo->click();
    QCOMPARE(enabledButtons(&expense, {u"btnNovo"_s, u"btnSalvar"_s, u"btnCancelar"_s, u"btnSair"_s}),
             (QStringList{u"btnSalvar"_s, u"btnCancelar"_s}));
    expense.edtCodConta->setText(u"12"_s);
    expense.edtValor->setText(u"1.234,56"_s);
    expense.edtData->setText(u"15/03/2026"_s);
    tests::dialogs().answer(Button::No);
    expense.btnSalvar->click();
    QCOMPARE(tests::scalar(u"select count(*) from contaspagar"_s).toInt(), 0);
    tests::dialogs().answer(Button::Yes);
    expense.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             (QStringList{u"Deseja salvar este lançamento?"_s, u"Deseja salvar este lançamento?"_s}));
    QCOMPARE(enabledButtons(&expense, {u"btnNovo"_s, u"btnSalvar"_s, u"btnCancelar"_s, u"btnSair"_s}),
             (QStringList{u"btnNovo"_s, u"btnSair"_s}));

    TfrmLancValesViagem voucher;
    QCOMPARE(voucher.edtData->typed(), u"  /  /    "_s);
    voucher.btnNovo->click();
    voucher.edtValor->setText(u"200,00"_s);
    voucher.edtHistorico->setText(u"ADIANTAMENTO"_s);
    voucher.edtData->setText(u"16/03/2026"_s);
    tests::dialogs().answer(Button::Yes);
    voucher.btnSalvar->click();

    const QString columns = u"concat_ws('|', codfunc, dtlancamento, dtvencimento, dtpagamento, valor, vlpago, "
                            u"moeda, historico, codconta, quitado, codusur, nomeusur, codbanco, codusurbaixa, "
                            u"codlote)"_s;
    QCOMPARE(tests::scalar(u"select group_concat(%1 order by coddebito separator '\n') from contaspagar"_s
                               .arg(columns))
                 .toString()
                 .split(u'\n'),
             (QStringList{u"3|2026-03-16|2026-03-15|2026-03-15|1234.56|1234.56|5|LANÇAMENTO DE DESPESAS "
                          u"DE VIAGEM|12|S|4|MARIA|1|4|7"_s,
                          u"3|2026-03-16|2026-03-16|2026-03-16|200|200|1|ADIANTAMENTO - CAPITAO|31|S|4|"
                          u"MARIA|2|4|7"_s}));
}

// The voucher's payable carries the history typed and " - CAPITAO": a
// history that fills the column alone leaves no room for the name, and is
// refused by its caption before the question, nothing written; one that
// leaves the room is booked whole.
void tst_CarregamentoItens::voucherHistoryKeepsToItsColumn()
{
    const int room = tests::scalar(u"select character_maximum_length from information_schema.columns "
                                   u"where table_schema = database() and table_name = 'contaspagar' "
                                   u"and column_name = 'historico'"_s)
                         .toInt();
    TfrmLancValesViagem voucher;
    voucher.btnNovo->click();
    voucher.edtValor->setText(u"200,00"_s);
    voucher.edtData->setText(u"16/03/2026"_s);
    voucher.edtHistorico->setText(QString(room, u'A'));
    tests::dialogs().answer(Button::Ok);
    voucher.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"O Histórico tem %1 letras e cabem no máximo %2 neste lançamento; encurte-o e salve de novo."_s
                             .arg(room)
                             .arg(room - 10)});
    QCOMPARE(tests::scalar(u"select count(*) from contaspagar"_s).toInt(), 0);
    voucher.edtHistorico->setText(QString(room - 10, u'A'));
    tests::dialogs().answer(Button::Yes);
    voucher.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(), QStringList{u"Deseja salvar este lançamento?"_s});
    QCOMPARE(tests::scalar(u"select historico from contaspagar"_s).toString(), QString(room - 10, u'A') + u" - CAPITAO"_s);
}

void tst_CarregamentoItens::refusesTripPaymentsWithoutAccountOrLoad()
{
    // The expense's own parameter is wanted even with another account typed.
    tests::exec(u"update cadparametos set ContaDespesaViagem = null, ContaDespesaValeViagem = 0"_s);
    TfrmLancContaPagarLote expense;
    expense.btnNovo->click();
    expense.edtCodConta->setText(u"12"_s);
    tests::dialogs().answer(Button::Ok);
    expense.btnSalvar->click();
    TfrmLancValesViagem voucher;
    voucher.btnNovo->click();
    tests::dialogs().answer(Button::Ok);
    voucher.btnSalvar->click();
    const auto boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 2);
    QCOMPARE(boxes.at(0).text, u"Não é possível continuar com o processo de lançamento pelo fato de não ter conta "
                               u"informada no campo de CONTA DE DESPESAS DE VIAGEM no cadastro de parâmetros."_s);
    QCOMPARE(boxes.at(1).text, u"Não é possível continuar com o processo de lançamento pelo fato de não ter conta "
                               u"informada no campo de CONTA DE DESPESAS DE VALES DE VIAGEM no cadastro de "
                               u"parâmetros."_s);
    QCOMPARE(boxes.at(1).icon, platform::Icon::Warning);

    // A voucher with no date typed stops before anything is written.
    tests::exec(u"update cadparametos set ContaDespesaValeViagem = 31"_s);
    tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    voucher.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), u"'  /  /    ' não é uma data válida"_s);
    // Nor does the booking of a trip ever take a day left empty for today.
    QVERIFY_THROWS_EXCEPTION(platform::ConversionError,
                             finance::bookPaidToEmployee({.codfunc = 3,
                                                          .valor = platform::Money(200),
                                                          .moeda = u"1"_s,
                                                          .historico = u"ADIANTAMENTO"_s,
                                                          .codconta = 31,
                                                          .codbanco = 2,
                                                          .date = QDate(),
                                                          .codlote = 7}));
    // Without a current load nothing is booked.
    CodLoteAtual = u"0"_s;
    TfrmLancValesViagem none;
    none.btnNovo->click();
    none.edtData->setText(u"16/03/2026"_s);
    tests::dialogs().answer(Button::Ok);
    none.btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts(),
             QStringList{u"É necessário selecionar um lote para que o processo seja feito."_s});
    QCOMPARE(tests::scalar(u"select count(*) from contaspagar"_s).toInt(), 0);
}

// A trip expense is booked on an account of the register: a code that is no
// number, or names no account, is refused before the question, the code
// left to be mended, nothing written.
void tst_CarregamentoItens::refusesAnAccountThatIsNone_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("letras") << u"12A"_s;
    QTest::newRow("zero") << u"0"_s;
    QTest::newRow("sem conta") << u"99"_s;
    QTest::newRow("negativo") << u"-12"_s;
}

void tst_CarregamentoItens::refusesAnAccountThatIsNone()
{
    QFETCH(QString, code);
    TfrmLancContaPagarLote expense;
    expense.btnNovo->click();
    expense.edtCodConta->setText(code);
    tests::dialogs().answer(Button::Ok);
    expense.btnSalvar->click();
    const auto boxes = tests::dialogs().take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.at(0).text, u"A conta gerencial \"%1\" não está cadastrada. Informe o código de uma conta "
                               u"cadastrada."_s.arg(code));
    QCOMPARE(boxes.at(0).title, u"Atenção"_s);
    QCOMPARE(tests::scalar(u"select count(*) from contaspagar"_s).toInt(), 0);
    QCOMPARE(expense.edtCodConta->text(), code);
    QVERIFY(expense.btnSalvar->isEnabled());
}

// The trip's money is booked from the user's cash box (a voucher), the cash
// box 1 (an expense), on the parameters' account (a voucher), owed by the
// load's employee: any of them naming nothing is told before the question,
// nothing written, the entry left as typed.
void tst_CarregamentoItens::refusesTripMoneyThatNamesNothing_data()
{
    QTest::addColumn<bool>("voucher");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("told");
    // The words send the clerk to the one window that holds the load's employee.
    const QString noEmployee = u"O carregamento 7 não tem funcionário: informe-o no campo \"Cód. Vendedor:\" do "
                               u"cadastro de lote e lance de novo."_s;
    QTest::newRow("vale: conta dos parâmetros sem cadastro")
        << true << u"update cadparametos set ContaDespesaValeViagem = 99"_s
        << u"A conta gerencial 99 informada em \"CONTA DE DESPESAS DE VALES DE VIAGEM\" no cadastro de parâmetros "
           u"não está cadastrada: informe uma conta cadastrada. Nada foi gravado."_s;
    QTest::newRow("vale: caixa do usuário sem cadastro")
        << true << u"caixa 77"_s
        << u"O caixa 77 do usuário MARIA não está no cadastro de caixas e bancos: corrija o caixa dele no cadastro "
           u"de usuários. Nada foi gravado."_s;
    QTest::newRow("vale: usuário sem caixa")
        << true << u"caixa "_s
        << u"O usuário MARIA não tem caixa no cadastro de usuários: informe o caixa dele e entre de novo no "
           u"sistema. Nada foi gravado."_s;
    QTest::newRow("vale: carregamento sem funcionário") << true << u"funcionario 0"_s << noEmployee;
    QTest::newRow("despesa: carregamento sem funcionário") << false << u"funcionario 0"_s << noEmployee;
    QTest::newRow("despesa: funcionário do carregamento sem cadastro")
        << false << u"funcionario 44"_s
        << u"O funcionário 44 do carregamento 7 não está no cadastro de funcionários: informe outro no campo "
           u"\"Cód. Vendedor:\" do cadastro de lote e lance de novo."_s;
    QTest::newRow("despesa: caixa 1 sem cadastro")
        << false << u"delete from cadbanco where codbanco = 1"_s
        << u"O código 1 de \"Caixa da empresa\" não está no cadastro de caixas e bancos. Nada foi gravado."_s;
}

void tst_CarregamentoItens::refusesTripMoneyThatNamesNothing()
{
    QFETCH(bool, voucher);
    QFETCH(QString, change);
    QFETCH(QString, told);
    tests::exec(u"delete from cadbanco where codbanco = 77"_s);
    if (change.startsWith(u"caixa "_s))
        CurrentCashAccount = change.section(u' ', 1);
    else if (change.startsWith(u"funcionario "_s))
        CodFuncLoteAtual = change.section(u' ', 1);
    else
        tests::exec(change);
    std::unique_ptr<TripPaymentWindow> w;
    if (voucher)
        w = std::make_unique<TfrmLancValesViagem>();
    else
        w = std::make_unique<TfrmLancContaPagarLote>();
    w->show();
    w->btnNovo->click();
    w->edtValor->setText(u"200,00"_s);
    w->edtHistorico->setText(u"ADIANTAMENTO"_s);
    w->edtData->setText(u"16/03/2026"_s);
    // Refused before its question; where only the schema knows, after it.
    const bool asked = change.startsWith(u"delete"_s);
    if (asked)
        tests::dialogs().answer(Button::Yes);
    tests::dialogs().answer(Button::Ok);
    w->btnSalvar->click();
    QCOMPARE(tests::dialogs().takeTexts().last(), told);
    QCOMPARE(tests::scalar(u"select count(*) from contaspagar"_s).toInt(), 0);
    QVERIFY(w->btnSalvar->isEnabled());
    QCOMPARE(w->edtValor->text(), u"200,00"_s);
    tests::exec(u"insert ignore into cadbanco (codbanco, banco, caixa) values (1, 'CAIXA', 'S')"_s);
}

void tst_CarregamentoItens::leavingEndsTheCurrentLoad()
{
    const auto leaves = [](auto *w) -> QString {
        CodLoteAtual = u"7"_s;
        CodFuncLoteAtual = u"3"_s;
        w->show();
        w->btnSair->click();
        delete w;
        return CodLoteAtual + u"/"_s + CodFuncLoteAtual;
    };
    QCOMPARE(leaves(new TfrmLancProdCarregamento), u"0/0"_s);
    QCOMPARE(leaves(new TfrmLancContaPagarLote), u"0/0"_s);
    QCOMPARE(leaves(new TfrmLancValesViagem), u"0/0"_s);
    QCOMPARE(leaves(new TfrmRelDevolucao), u"0/0"_s);
}

// "Sair" stays enabled while a code is typed: a code no product has, left for
// "Sair", opens no search (any window or box opened fails the test), and
// "Sair" then closes the window. Mutant to plant: platform/wayout.cpp's
// isWayOut without the "Sair" caption.
void tst_CarregamentoItens::sairIsAWayOutOfATypedCode()
{
    TfrmLancProdCarregamento w;
    w.show();
    QApplication::setActiveWindow(&w);
    w.edtCodProd->setFocus();
    type(w.edtCodProd, u"999"_s);
    QVERIFY(w.btnSair->isEnabled());
    w.btnSair->setFocus();
    QCOMPARE(QApplication::focusWidget(), w.btnSair);
    QCOMPARE(w.edtCodProd->text(), u"999"_s);
    w.btnSair->click();
    QVERIFY(!w.isVisible());
}

TARVELO_TEST_MAIN(tst_CarregamentoItens)
#include "tst_carregamentoitens.moc"
